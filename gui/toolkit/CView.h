// The base of everything shown in an editor: a rectangle with flags, a background and attributes.
#pragma once

#include <atomic>
#include <cstdint>

#include "CBaseObject.h"
#include "CRect.h"
#include "MeruvKeyCode.h"
#include "MouseEvents.h"

namespace Meruv {

class CBitmap;
class CDragContainer;
class CDrawContext;
class CFrame;
class CMeruvineEditor;

// A view's size is in its parent's coordinates (for a direct child of the frame: frame
// coordinates). Views only mark themselves dirty; the frame repaints the marked areas on its next
// idle tick. Everything runs on the main thread except remember/forget and postDirty().
//
// Subclasses that override one onWheel add `using CView::onWheel;` so the other stays visible.
class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    CView(const CView& other);
    ~CView() override;
    CView& operator=(const CView&) = delete;

    // Drawing. draw paints the background bitmap into the size rectangle and clears the dirty flag;
    // drawRect just calls draw.
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    // True when the size rectangle overlaps rect; touching edges count.
    virtual bool checkUpdate(const CRect& rect) const;

    virtual bool isDirty() const { return mDirty; }
    // true records the view's visible part in the frame's dirty list. Main thread; other threads
    // use postDirty().
    virtual void setDirty(bool flag = true);
    // A request to show the back buffer again over rect (parent coordinates), not a redraw.
    virtual void invalidRect(const CRect& rect);
    virtual void setVisible(bool flag);
    virtual void setEnabled(bool flag);

    // Mouse (points in the parent's coordinates). See MouseEvents.h for the answers.
    virtual int64_t onMouseDown(const CPoint& where, int64_t buttons);
    virtual int64_t onMouseUp(const CPoint& where, int64_t buttons);
    virtual int64_t onMouseMoved(const CPoint& where, int64_t buttons);
    virtual int64_t onMouseEntered(const CPoint& where, int64_t buttons);
    virtual int64_t onMouseExited(const CPoint& where, int64_t buttons);
    // True inside the mouseable area, all four edges included.
    virtual bool hitTest(const CPoint& where, int64_t buttons = -1);
    virtual bool onWheel(const CPoint& where, float distance, int64_t buttons);
    // Vertical, or any axis with shift held: onWheel(distance); horizontal: onWheel(-distance).
    virtual bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons);
    virtual void setMouseWheelState(bool flag) { mWheelActive = flag; }
    virtual bool isWheelActive() const { return mWheelActive; }
    virtual void setMouseEnabled(bool flag) { mMouseEnabled = flag; }
    virtual bool getMouseEnabled() const { return mMouseEnabled; }
    virtual void setMouseableArea(const CRect& rect) { mMouseableArea = rect; }
    virtual CRect& getMouseableArea(CRect& rect) const;
    virtual const CRect& getMouseableArea() const { return mMouseableArea; }

    virtual bool onDrop(CDragContainer* drag, const CPoint& where);
    virtual void onDragEnter(CDragContainer* drag, const CPoint& where);
    virtual void onDragLeave(CDragContainer* drag, const CPoint& where);
    virtual void onDragMove(CDragContainer* drag, const CPoint& where);

    // Keys answer 1 when used, -1 when not.
    virtual int64_t onKeyDown(MeruvKeyCode& keyCode);
    virtual int64_t onKeyUp(MeruvKeyCode& keyCode);

    // Changes the size rectangle, not the mouseable area. With invalid, the area left and the new
    // area are both repainted.
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    virtual CRect& getViewSize(CRect& rect) const;
    virtual const CRect& getViewSize() const { return mSize; }
    // The part of the size rectangle the ancestors let show, in the parent's coordinates.
    virtual CRect getVisibleSize() const;
    virtual void parentSizeChanged() {}
    virtual CPoint& frameToLocal(CPoint& point) const;
    virtual CPoint& localToFrame(CPoint& point) const;

    virtual void looseFocus() {}
    virtual void takeFocus() {}
    virtual bool wantsFocus() const { return mWantsFocus; }
    virtual void setWantsFocus(bool flag) { mWantsFocus = flag; }

    // Takes a reference to bitmap (null allowed) and marks the view dirty.
    virtual void setBackground(CBitmap* bitmap);
    virtual CBitmap* getBackground() const { return mBackground; }
    virtual void setTransparency(bool flag) { mTransparent = flag; }
    virtual bool getTransparency() const { return mTransparent; }

    // Tree membership; answers false when already attached (attached) or not attached (removed).
    virtual bool removed(CView* parent);
    virtual bool attached(CView* parent);
    virtual void setParentView(CView* view) { mParent = view; }
    // Takes a reference to frame unless frame is the view itself.
    virtual void setFrame(CFrame* frame);
    virtual CMeruvineEditor* getEditor() const;

    // The type family: the class name, and true for it and every base class name.
    virtual bool isTypeOf(const char* name) const;
    virtual CView* newCopy() const;
    virtual const char* getClassName() const { return "CView"; }

    // The plug-in instance's sample rate; 44100 without a frame or editor.
    virtual float getSampleRate() const;

    // Asked by containers when a modifier click (shift, command, option, control) reaches a
    // CControl: a control answers true when its listener took the click (controlModifierClicked).
    // Plain views never take it.
    virtual bool takesModifierClick(int64_t buttons);

    // Any thread, any time, also while the editor closes: asks for setDirty(true) on the main
    // thread's next idle tick. Touches nothing but this view's own flag and a module-wide counter,
    // so it never walks the tree, takes no lock and never allocates. The caller must only keep the
    // view itself alive for the duration of the call (as a parameter listener is).
    void postDirty();
    // Main thread (the frame's idle tick): takes the posted request, if any.
    bool takePostedDirty() { return mDirtyPosted.exchange(false, std::memory_order_acquire); }
    // Changes whenever any view posts; lets an idle tick skip its walk when nothing was posted.
    static uint64_t getPostedDirtySequence();

    // True when the visible flag is set and the view shows inside every ancestor.
    bool isVisible() const;
    bool getVisibleFlag() const { return mVisible; }
    bool getEnabled() const { return mEnabled; }
    bool isAttached() const { return mAttached; }
    CView* getParentView() const { return mParent; }
    CFrame* getFrame() const { return mFrame; }

    // Attributes: byte strings stored under 32-bit ids. getAttribute answers false (copying
    // nothing) when the id is unknown or inSize is smaller than the stored size.
    bool getAttribute(uint32_t id, int64_t inSize, void* outData, int64_t& outSize) const;
    bool setAttribute(uint32_t id, int64_t size, const void* data);

protected:
    CRect mSize;
    CRect mMouseableArea;
    bool mDirty = false;
    bool mMouseEnabled = true;
    bool mTransparent = false;
    bool mWantsFocus = false;
    bool mAttached = false;
    bool mVisible = true;
    bool mEnabled = true;
    bool mWheelActive = true;
    CBitmap* mBackground = nullptr;
    CFrame* mFrame = nullptr;
    CView* mParent = nullptr;

private:
    struct Attribute;
    void freeAttributes();

    Attribute* mAttributes = nullptr;
    std::atomic<bool> mDirtyPosted{false};
};

}   // namespace Meruv
