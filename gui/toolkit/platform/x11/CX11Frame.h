// The platform frame on X11: the editor's window in the host's window, its input and its services.
#pragma once

#include "CX11Window.h"
#include "IEventLoop.h"
#include "IFrame.h"

namespace Meruv {
namespace X11 {

class CX11TextField;

// Made by the X11 backend's factory (CX11Platform) when a frame opens; parentSystemView is the
// host's X11 window id (null makes a top-level window, for stand-alone programs). The window
// follows the frame's size; the back buffer is shown after each redraw and on Expose. Input is
// handled on the UI thread: on a 10 ms timer of the current event loop, and whenever the host or
// a program calls processEvents(). Xlib is touched only on the thread that made the frame.
class CX11Frame : public IFrame, private IX11WindowListener
{
public:
    CX11Frame(CFrame* frame, const CRect& rect, void* parentSystemView);
    ~CX11Frame() override;

    // False when the window could not be made (no display); the reason is in lastError().
    bool isOpen() const { return mWindow.isOpen(); }
    const char* lastError() const { return mWindow.lastError(); }

    bool getGlobalPosition(CPoint& point) const override;
    bool setSize(const CRect& rect) override;
    bool getSize(CRect& rect) const override;
    bool getCurrentMousePosition(CPoint& point) const override;
    bool getCurrentMouseButtons(int64_t& buttons) const override;
    bool setMouseCursor(CCursorType type) override;
    bool invalidRect(const CRect& rect) override;
    IOSTextEdit* createPlatformTextEdit(CFrame* frame, ITextEditCallback* callback, CView* view) override;
    IPlatformOptionMenu* createOptionMenu(CFrame* frame) override;
    // The X11 window id of the editor window.
    void* getSystemWindow() const override;

    // Handles every queued X event; answers how many.
    int processEvents();
    CX11Window& getWindow() { return mWindow; }
    // The frame is going away: no event reaches it any more.
    void detachFrame() { mFrame = nullptr; }
    // The open text field, or null; it tells us when it goes.
    CX11TextField* getTextField() const { return mTextField; }
    void textFieldClosed(CX11TextField* field);

private:
    static void onPumpTimer(void* self);

    void onMouseDown(double x, double y, int64_t buttons) override;
    void onMouseUp(double x, double y, int64_t buttons) override;
    void onMouseMoved(double x, double y, int64_t buttons) override;
    void onMouseExited(double x, double y, int64_t buttons) override;
    void onWheel(double x, double y, int32_t axis, float distance, int64_t buttons) override;
    int64_t onKeyDown(TranslatedKey& key) override;
    int64_t onKeyUp(TranslatedKey& key) override;
    bool wantsKeys() const override;

    CPoint toPlugin(double x, double y) const;

    CX11Window mWindow;
    CRect mRect;
    Core::EventLoopTimer mPumpTimer;
    CX11TextField* mTextField = nullptr;   // owned by the control that edits
};

}   // namespace X11
}   // namespace Meruv
