// The root of one open editor's view tree: events, focus, modal view, back buffer and redraw.
#pragma once

#include <cstdint>

#include "CViewContainer.h"
#include "CriticalSection.h"

class wuRzAGG;

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class CDirtyRectHelper;
class CMACBitmap;
class CMeruvineEditor;
class IFrame;
class IOSBitmap;
class IOSTextEdit;
class IPlatformOptionMenu;
class ITextEditCallback;

// Frame coordinates are the editor's plug-in coordinates. The platform backend delivers every
// event here; the frame applies the rules only the root knows (click remapping, the modal view,
// the focus view and tab navigation) before the events go down the tree.
//
// Redraw: views record dirty rectangles (at most 64, beyond that the whole frame); each idle tick
// draws them into the back buffer and asks the platform frame to show it. Locks, in this order:
// the frame lock (a whole redraw), then the lists lock (held only while a rectangle is recorded or
// the list is handed over). Code off the main thread never walks views: it uses
// CView::postDirty(), which the idle tick turns into setDirty(true).
//
// Split over CFrame.cpp (life, children, services), CFrameEvents.cpp, CFrameFocus.cpp,
// CFrameRedraw.cpp (dirty list and drawing) and CFrameIdle.cpp.
class CFrame : public CViewContainer
{
public:
    CFrame(const CRect& size, void* parentSystemView, CMeruvineEditor* editor);
    ~CFrame() override;
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    int remember() override;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& rect) override;
    // The frame's own flag only: set means the whole frame is redrawn on the next tick.
    bool isDirty() const override;
    void setDirty(bool flag = true) override;
    void invalidRect(const CRect& rect) override;
    bool invalid() override;

    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    bool onWheel(const CPoint& where, float distance, int64_t buttons) override;
    bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons) override;
    int64_t onKeyDown(MeruvKeyCode& keyCode) override;
    int64_t onKeyUp(MeruvKeyCode& keyCode) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;
    CMeruvineEditor* getEditor() const override { return mEditor; }

    bool isTypeOf(const char* name) const override;
    // The toolkit never copies a frame: answers null.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFrame"; }

    using CViewContainer::addView;
    bool removeView(CView* view, bool withForget = true) override;
    bool removeAll(bool withForget = true) override;
    bool advanceNextFocusView(CView* oldFocus, bool reverse = false) override;

    virtual bool close() { return false; }
    // One idle tick: posted dirty requests become dirty marks, then the platform frame paints.
    virtual bool idle();
    virtual void doIdleStuff() {}
    virtual uint32_t getTicks() const;
    virtual bool setPosition(double x, double y);
    virtual bool getPosition(double& x, double& y) const;
    virtual bool setSize(double width, double height);
    virtual bool getSize(CRect* rect) const;
    virtual bool getSize(CRect& rect) const;
    // Answers false when a modal view is set already or view is attached; null removes the modal
    // view without releasing it.
    virtual bool setModalView(CView* view);
    virtual CView* getModalView() const { return mModalView; }
    virtual void beginEdit(Tarsis::ParameterProperty* property);
    virtual void endEdit(Tarsis::ParameterProperty* property);
    virtual void performEdit(Tarsis::ParameterProperty* property);
    virtual CPoint getLastMousePosition() const { return mLastMousePosition; }
    virtual bool getCurrentMouseLocation(CPoint& point) const;
    virtual int64_t getCurrentMouseButtons() const;
    virtual void setCursor(CCursorType type);
    virtual void setFocusView(CView* view);
    virtual CView* getFocusView() const { return mFocusView; }
    // Called by every view's removed(): forgets it as mouse-over and focus view.
    virtual void onViewRemoved(CView* view);
    virtual void invalidate(const CRect&) {}
    virtual IPlatformOptionMenu* createOptionMenu();
    virtual IOSTextEdit* createOSTextEdit(ITextEditCallback* callback, CView* view);
    // The readout of the parameter under the mouse; the editor shell's frame shows it.
    virtual void setDataReadOutText(const char*) {}
    // The host tempo in beats per minute; -1 without an editor.
    virtual float getEffectTempo() const;

    CPoint& convertWorldToPlugin(CPoint& point) const;
    CPoint& convertPluginToWorld(CPoint& point) const;
    CRect convertPluginToWorld(CRect& rect) const;

    // Records rect (frame coordinates) for the next redraw. Main thread, or any thread that may
    // take the lists lock for a moment (never the audio thread: it uses postDirty).
    void addDirtyRect(const CRect& rect, CView* view = nullptr);
    // rect from view's parent coordinates to frame coordinates.
    CRect localRectToFrameRect(const CView* view, const CRect& rect) const;
    // A drawing context on the back buffer, owned by the caller.
    CDrawContext* createDrawContext();
    IFrame* getOSFrame() const { return mPlatformFrame; }
    void* getParentSystemView() const { return mParentSystemView; }
    wuRzAGG* getRenderer() const { return mRenderer; }
    IOSBitmap* getBackBuffer() const;
    // For tests and diagnostics: rectangles listed for the next redraw.
    int32_t getDirtyRectCount() const;

protected:
    int64_t remapButtons(int64_t buttons) const;
    void storeMouse(const CPoint& where, int64_t buttons);
    void clearFocus();
    void drawArea(CDrawContext* context, const CRect& area);

    void* mParentSystemView;
    CMeruvineEditor* mEditor;
    CView* mModalView = nullptr;
    CView* mFocusView = nullptr;
    wuRzAGG* mRenderer = nullptr;
    CMACBitmap* mBackBuffer = nullptr;
    CDirtyRectHelper* mDirtyList = nullptr;
    CDirtyRectHelper* mHandOverList = nullptr;
    IFrame* mPlatformFrame = nullptr;
    CPoint mLastMousePosition{-1.0, -1.0};
    int64_t mLastMouseButtons = 0;
    mutable Core::Threads::CriticalSection mFrameLock;
    mutable Core::Threads::CriticalSection mListsLock;
    uint64_t mPostedDirtySeen = 0;
};

}   // namespace Meruv
