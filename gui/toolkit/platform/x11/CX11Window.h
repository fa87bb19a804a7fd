// The editor's X11 window: a child of the host's window that shows the back buffer and reports input.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "CX11ClickCounter.h"
#include "IOSGraphicsContext.h"
#include "IX11WindowListener.h"
#include "X11Blit.h"

struct _XDisplay;
struct _XGC;

namespace Meruv {

class IOSBitmap;

namespace X11 {

// Owns its own connection to the X server, so that the host's connection and event loop are never
// touched. Xlib is used only on the UI thread, the thread that called open(); calls from any other
// thread do nothing and answer false. The host's run loop (or a test) calls processEvents() when
// the connection's descriptor is readable and on every idle tick.
class CX11Window : public IOSGraphicsContext
{
public:
    CX11Window() = default;
    ~CX11Window() override;
    CX11Window(const CX11Window&) = delete;
    CX11Window& operator=(const CX11Window&) = delete;

    // Connects to displayName (null: $DISPLAY) and makes a window of width x height at (x, y) inside
    // parent (an X11 window id; 0 makes a top-level window, for stand-alone programs). False, with
    // the reason in lastError(), when there is no display or no usable visual; nothing is left open.
    bool open(unsigned long parent, int x, int y, int width, int height, const char* displayName = nullptr);
    void close();
    bool isOpen() const { return mDisplay != nullptr; }
    const char* lastError() const { return mLastError; }

    bool setSize(int x, int y, int width, int height);
    bool getSize(int& x, int& y, int& width, int& height) const;
    bool getPositionOnScreen(int& x, int& y) const;
    // The pointer in window pixels and the X button/modifier state; false when not on the screen.
    bool getPointer(int& x, int& y, unsigned& state) const;
    // A shape from the X cursor font (see cursorGlyphOfType).
    bool setCursor(int32_t cursorType);
    int32_t getCursor() const { return mCursorType; }
    void setTitle(const char* title);

    void setListener(IX11WindowListener* listener) { mListener = listener; }
    // The buffer shown again on Expose (not owned; null shows nothing).
    void setBackBuffer(IOSBitmap* buffer) { mBackBuffer = buffer; }
    // The whole back buffer, now.
    void present();
    // IOSGraphicsContext: shows the pixels at destination's top-left.
    void drawImage(const unsigned char* pixels, uint32_t width, uint32_t height, uint32_t bytesPerRow,
                   const CRect& destination) override;

    // Handles every queued event; answers how many. Nested windows (text field) get theirs first.
    int processEvents();
    // Waits up to timeoutMs for input on the connection; true when there is some.
    bool waitForEvents(int timeoutMs);
    void flush();
    int connectionFd() const;

    // Serves an Expose of the editor window met by a nested event loop (pop-up menu); answers
    // whether the event was one.
    bool showIfExposed(union _XEvent& event);

    // Gives the keyboard back to the host's window when this window or a nested one holds it.
    void returnFocusToHost();
    bool isNestedWindow(unsigned long window) const;
    void addEventHandler(unsigned long window, IX11EventHandler* handler);
    void removeEventHandler(unsigned long window);

    bool isUiThread() const { return std::this_thread::get_id() == mUiThread; }
    // The window a dialog should stay above: the host's window of the editor window opened last
    // and still open (the editor window itself when it is a top-level window); 0 when none is open.
    static unsigned long dialogOwner();
    _XDisplay* display() const { return mDisplay; }
    unsigned long window() const { return mWindow; }
    _XGC* gc() const { return mGc; }
    const X11VisualChoice& visual() const { return mVisual; }

private:
    void dispatch(union _XEvent& event);
    void dispatchKey(union _XEvent& event, bool down);
    void showExposed(int x, int y, int width, int height);

    _XDisplay* mDisplay = nullptr;
    unsigned long mWindow = 0;
    unsigned long mParent = 0;   // the host's window; 0 for a top-level window
    _XGC* mGc = nullptr;
    X11VisualChoice mVisual;
    unsigned long mCursor = 0;
    int32_t mCursorType = 0;
    int mWidth = 0;
    int mHeight = 0;
    std::thread::id mUiThread;
    IX11WindowListener* mListener = nullptr;
    IOSBitmap* mBackBuffer = nullptr;
    CX11ClickCounter mClicks;
    const char* mLastError = "";
    struct Handler
    {
        unsigned long window;
        IX11EventHandler* handler;
    };
    std::vector<Handler> mHandlers;
};

}   // namespace X11
}   // namespace Meruv
