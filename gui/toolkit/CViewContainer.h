// A view that holds, draws and routes events to an ordered list of child views.
#pragma once

#include <vector>

#include "CColor.h"
#include "CView.h"

namespace Meruv {

// The container's check message, recognised by pointer, not by text.
extern const char* const kMsgCheckIfViewContainer;

// Children are placed in the container's own coordinates (its top-left is their origin). The
// first child is drawn first; the last is drawn on top and hit first. The container holds one
// reference to each child. Event handlers work on a snapshot of the children in which every child
// is remembered for the call, so a handler may remove views (itself included) or run a nested
// event loop. Main thread.
class CViewContainer : public CView
{
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() override;

    int64_t notify(CBaseObject* sender, const char* message) override;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    bool isDirty() const override;
    void invalidRect(const CRect& rect) override;
    void setVisible(bool flag) override;

    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    bool hitTest(const CPoint& where, int64_t buttons = -1) override;
    bool onWheel(const CPoint& where, float distance, int64_t buttons) override;
    bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons) override;

    bool onDrop(CDragContainer* drag, const CPoint& where) override;
    void onDragEnter(CDragContainer* drag, const CPoint& where) override;
    void onDragLeave(CDragContainer* drag, const CPoint& where) override;
    void onDragMove(CDragContainer* drag, const CPoint& where) override;

    // Offered to the children from the last to the first, whatever their flags.
    int64_t onKeyDown(MeruvKeyCode& keyCode) override;
    int64_t onKeyUp(MeruvKeyCode& keyCode) override;

    void setViewSize(const CRect& rect, bool invalid = true) override;
    void parentSizeChanged() override;
    CPoint& frameToLocal(CPoint& point) const override;
    CPoint& localToFrame(CPoint& point) const override;
    void looseFocus() override;
    void takeFocus() override;
    bool removed(CView* parent) override;
    bool attached(CView* parent) override;

    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CViewContainer"; }

    // Children. addView takes over the caller's reference; false for null or attached views.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true);
    // Inserts before `before` (at the end when it is not a child); neither attaches nor marks.
    virtual bool addView(CView* view, CView* before);
    // withForget releases the container's reference; without it the reference goes to the caller.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    virtual bool isChild(CView* view) const;
    virtual int64_t getNbViews() const { return int64_t(mChildren.size()); }
    virtual CView* getView(int64_t index) const;
    // point in the container's own coordinates.
    virtual CView* getViewAt(const CPoint& point, bool deep = false) const;
    // point in the container's parent coordinates.
    virtual CViewContainer* getContainerAt(const CPoint& point, bool deep = false);

    virtual void setBackgroundColor(const CColor& color);
    virtual CColor getBackgroundColor() const { return mBackgroundColor; }
    virtual void setBackgroundOffset(const CPoint& offset) { mBackgroundOffset = offset; }
    virtual const CPoint& getBackgroundOffset() const { return mBackgroundOffset; }
    // rect in the container's own coordinates.
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    virtual void useOffscreen(bool flag) { mOffscreen = flag; }
    // Tab navigation below this container; no wrap-around.
    virtual bool advanceNextFocusView(CView* oldFocus, bool reverse = false);
    // A redisplay of the container's area, not a redraw.
    virtual bool invalid();
    virtual bool invalidateDirtyViews();
    virtual void setSubViewsVisible(bool flag);
    // With withChildren, every child's visibility first (setSubViewsVisible); then the container's
    // own flag only, so that without it each child keeps its own flag.
    void setVisible(bool flag, bool withChildren);
    using CView::getVisibleSize;
    // rect in the container's own coordinates; answers the visible part, in the same coordinates.
    virtual CRect getVisibleSize(const CRect& rect) const;
    virtual bool checkUpdateRect(CView* view, const CRect& rect) const;
    virtual bool hitTestSubViews(const CPoint& where, int64_t buttons = -1);

    // Moves a child to the end of the list: drawn last, hit first.
    void bringViewToFront(CView* view);
    // Shift the context's offsets by the container's floored top-left, and put them back.
    void modifyDrawContext(CPoint save[2], CDrawContext* context);
    void restoreDrawContext(CDrawContext* context, const CPoint save[2]);

    CView* getMouseOverView() const { return mMouseOverView; }
    CView* getCapturedView() const { return mCapturedView; }

    // Main thread, idle tick: turns the posted dirty requests of every descendant into setDirty(true).
    void applyPostedDirty();

protected:
    // The point in the children's coordinates.
    CPoint toLocal(const CPoint& where) const { return CPoint(where.x - mSize.left, where.y - mSize.top); }
    bool isEligibleForMouse(CView* child, const CPoint& local, int64_t buttons) const;
    void trackMouseOver(const CPoint& local, int64_t buttons);
    void clearReferencesTo(CView* view);
    void drawChildren(CDrawContext* context, const CRect& localUpdate);

    std::vector<CView*> mChildren;
    CView* mMouseOverView = nullptr;
    CColor mBackgroundColor = kBlackCColor;
    CPoint mBackgroundOffset;
    bool mOffscreen = false;
    CView* mDragView = nullptr;
    CView* mCapturedView = nullptr;
};

}   // namespace Meruv
