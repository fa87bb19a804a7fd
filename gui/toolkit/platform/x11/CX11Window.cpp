// The editor's X11 window: creation, size, blit, cursor and the translation of its events.
#include "CX11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "IOSBitmap.h"
#include "X11Errors.h"

namespace Meruv {
namespace X11 {
namespace {

// Opens a private X connection with one window on it, shows the back buffer through putPixels()
// and turns X events into listener calls. open() must succeed first: it records the UI thread and
// the connection that later calls check before using Xlib. processEvents() drains the queue into
// dispatch(), which offers an event to a nested window's handler, then translates the editor
// window's own events for the listener. Keys the listener declines are sent on to the parent
// window. A callback may call close(), so mDisplay is tested again after such calls.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            StructureNotifyMask | FocusChangeMask;

// The windows open now, oldest first.
std::mutex gOpenWindowsMutex;
std::vector<const CX11Window*> gOpenWindows;

}   // namespace

CX11Window::~CX11Window()
{
    close();
}

bool CX11Window::open(unsigned long parent, int x, int y, int width, int height, const char* displayName)
{
    close();
    // Set after close(), which still has to compare against the thread of the earlier open().
    mUiThread = std::this_thread::get_id();
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        mLastError = "cannot open the X display";
        return false;
    }
    registerConnection(display);
    if (!chooseVisual(display, mVisual)) {
        unregisterConnection(display);
        XCloseDisplay(display);
        mLastError = "the X display offers no TrueColor visual";
        return false;
    }
    const int screen = DefaultScreen(display);
    const Window parentWindow = parent != 0 ? Window(parent) : RootWindow(display, screen);
    XSetWindowAttributes attributes{};
    // A window whose visual or depth differs from its parent's needs its own colormap and border
    // pixel; inheriting them would make the server answer BadMatch.
    attributes.colormap = mVisual.colormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.event_mask = kEventMask;
    mWidth = std::max(width, 1);
    mHeight = std::max(height, 1);
    // Requests are buffered and their errors arrive later, so the count is noted here and compared
    // after XSync.
    const int errorsBefore = errorCount();
    mWindow = XCreateWindow(display, parentWindow, x, y, unsigned(mWidth), unsigned(mHeight), 0,
                            mVisual.depth, InputOutput, static_cast<Visual*>(mVisual.visual),
                            CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    // Set before the check, because close() returns early on a null mDisplay and would leave the
    // connection open.
    mDisplay = display;
    mParent = parent;
    mGc = XCreateGC(display, mWindow, 0, nullptr);
    XMapWindow(display, mWindow);
    // A parent id the server does not know (a stale or wrong id from the host) fails here, not later.
    XSync(display, False);
    if (errorCount() != errorsBefore) {
        close();
        mLastError = "the host's parent window does not exist";
        return false;
    }
    mLastError = "";
    {
        std::lock_guard<std::mutex> lock(gOpenWindowsMutex);
        gOpenWindows.push_back(this);
    }
    return true;
}

void CX11Window::returnFocusToHost()
{
    if (mDisplay == nullptr || !isUiThread() || mParent == 0)
        return;
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(mDisplay, &focus, &revertTo);
    if (focus == mWindow || isNestedWindow(focus))
        XSetInputFocus(mDisplay, Window(mParent), RevertToParent, CurrentTime);
}

bool CX11Window::isNestedWindow(unsigned long window) const
{
    for (const Handler& handler : mHandlers)
        if (handler.window == window)
            return true;
    return false;
}

// Reads stored ids under the mutex and makes no Xlib call, hence no thread check.
unsigned long CX11Window::dialogOwner()
{
    std::lock_guard<std::mutex> lock(gOpenWindowsMutex);
    if (gOpenWindows.empty())
        return 0;
    const CX11Window* latest = gOpenWindows.back();
    return latest->mParent != 0 ? latest->mParent : latest->mWindow;
}

// A second call returns at once, as mDisplay is null by then. The listener and back buffer stay
// set for a later open(), but nested windows must register again.
void CX11Window::close()
{
    if (mDisplay == nullptr || !isUiThread())
        return;
    {
        std::lock_guard<std::mutex> lock(gOpenWindowsMutex);
        gOpenWindows.erase(std::remove(gOpenWindows.begin(), gOpenWindows.end(), this), gOpenWindows.end());
    }
    mHandlers.clear();
    if (mCursor != 0)
        XFreeCursor(mDisplay, mCursor);
    if (mGc != nullptr)
        XFreeGC(mDisplay, mGc);
    if (mWindow != 0)
        XDestroyWindow(mDisplay, mWindow);
    releaseVisual(mDisplay, mVisual);
    // Errors of the requests above still arrive through the handler.
    XSync(mDisplay, False);
    unregisterConnection(mDisplay);
    XCloseDisplay(mDisplay);
    mDisplay = nullptr;
    mWindow = 0;
    mParent = 0;
    mGc = nullptr;
    mCursor = 0;
    mCursorType = 0;
}

bool CX11Window::setSize(int x, int y, int width, int height)
{
    if (mDisplay == nullptr || !isUiThread())
        return false;
    // Recorded before the server confirms it: the ConfigureNotify that reports the same size then
    // finds no change, and onResized() is not called for our own request.
    mWidth = std::max(width, 1);
    mHeight = std::max(height, 1);
    XMoveResizeWindow(mDisplay, mWindow, x, y, unsigned(mWidth), unsigned(mHeight));
    XFlush(mDisplay);
    return true;
}

// Asks the server and waits for its reply; x and y are relative to the parent window.
bool CX11Window::getSize(int& x, int& y, int& width, int& height) const
{
    if (mDisplay == nullptr || !isUiThread())
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(mDisplay, mWindow, &attributes))
        return false;
    x = attributes.x;
    y = attributes.y;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool CX11Window::getPositionOnScreen(int& x, int& y) const
{
    if (mDisplay == nullptr || !isUiThread())
        return false;
    Window child = 0;
    return XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child) != 0;
}

bool CX11Window::getPointer(int& x, int& y, unsigned& state) const
{
    if (mDisplay == nullptr || !isUiThread())
        return false;
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    return XQueryPointer(mDisplay, mWindow, &root, &child, &rootX, &rootY, &x, &y, &state) != 0;
}

bool CX11Window::setCursor(int32_t cursorType)
{
    if (mDisplay == nullptr || !isUiThread())
        return false;
    // mCursorType starts at 0, so without the mCursor test a first request for type 0 would count
    // as already set.
    if (cursorType == mCursorType && mCursor != 0)
        return true;
    const Cursor cursor = XCreateFontCursor(mDisplay, cursorGlyphOfType(cursorType));
    XDefineCursor(mDisplay, mWindow, cursor);
    if (mCursor != 0)
        XFreeCursor(mDisplay, mCursor);
    mCursor = cursor;
    mCursorType = cursorType;
    XFlush(mDisplay);
    return true;
}

void CX11Window::setTitle(const char* title)
{
    if (mDisplay == nullptr || !isUiThread() || title == nullptr)
        return;
    XStoreName(mDisplay, mWindow, title);
}

void CX11Window::present()
{
    if (mBackBuffer != nullptr)
        showExposed(0, 0, int(mBackBuffer->getWidth()), int(mBackBuffer->getHeight()));
}

// Source and destination share the same coordinates, so buffer and window pixels match one to one.
// putPixels() cuts off what lies outside the buffer, as when the window is larger than it.
void CX11Window::showExposed(int x, int y, int width, int height)
{
    if (mDisplay == nullptr || mBackBuffer == nullptr || !isUiThread())
        return;
    putPixels(mDisplay, mWindow, mGc, mVisual.visual, mVisual.depth, mBackBuffer->getPixelPtr(),
              mBackBuffer->getWidth(), mBackBuffer->getHeight(), mBackBuffer->getBytesPerRow(), x, y, width,
              height, x, y);
    XFlush(mDisplay);
}

void CX11Window::drawImage(const unsigned char* pixels, uint32_t width, uint32_t height, uint32_t bytesPerRow,
                           const CRect& destination)
{
    if (mDisplay == nullptr || !isUiThread())
        return;
    putPixels(mDisplay, mWindow, mGc, mVisual.visual, mVisual.depth, pixels, width, height, bytesPerRow, 0, 0,
              int(width), int(height), int(destination.left), int(destination.top));
    XFlush(mDisplay);
}

int CX11Window::processEvents()
{
    if (mDisplay == nullptr || !isUiThread())
        return 0;
    int count = 0;
    // mDisplay is read again each round because a callback may have closed the window. XPending
    // also flushes our requests and reads new input, so events arriving meanwhile are handled too.
    while (mDisplay != nullptr && XPending(mDisplay) > 0) {
        XEvent event;
        XNextEvent(mDisplay, &event);
        // Skipped moves count as well: three queued moves in a row for one window add 3 but cause
        // one dispatch.
        ++count;
        // Only the last of a run of moves matters.
        if (event.type == MotionNotify && XPending(mDisplay) > 0) {
            XEvent next;
            XPeekEvent(mDisplay, &next);
            if (next.type == MotionNotify && next.xmotion.window == event.xmotion.window)
                continue;
        }
        dispatch(event);
    }
    return count;
}

bool CX11Window::waitForEvents(int timeoutMs)
{
    if (mDisplay == nullptr || !isUiThread())
        return false;
    // Events Xlib has already read sit in its own queue and no longer make the socket readable, so
    // poll() alone could sleep while work is waiting.
    if (XPending(mDisplay) > 0)
        return true;
    pollfd descriptor{ConnectionNumber(mDisplay), POLLIN, 0};
    // A negative timeout waits without limit. Running out of time gives 0 and an error -1, both
    // answered with false.
    return poll(&descriptor, 1, timeoutMs) > 0;
}

void CX11Window::flush()
{
    if (mDisplay != nullptr && isUiThread())
        XFlush(mDisplay);
}

int CX11Window::connectionFd() const
{
    return mDisplay != nullptr ? ConnectionNumber(mDisplay) : -1;
}

bool CX11Window::showIfExposed(XEvent& event)
{
    if (event.type != Expose || event.xexpose.window != mWindow)
        return false;
    showExposed(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
    return true;
}

// Removing first keeps one entry per window id: a second registration replaces the first, and
// dispatch() can stop at its first match. The handler is not owned.
void CX11Window::addEventHandler(unsigned long window, IX11EventHandler* handler)
{
    removeEventHandler(window);
    mHandlers.push_back({window, handler});
}

void CX11Window::removeEventHandler(unsigned long window)
{
    mHandlers.erase(std::remove_if(mHandlers.begin(), mHandlers.end(),
                                   [window](const Handler& entry) { return entry.window == window; }),
                    mHandlers.end());
}

void CX11Window::dispatch(XEvent& event)
{
    for (const Handler& entry : mHandlers) {
        if (entry.window == event.xany.window) {
            // The handler may remove itself: copy before the call.
            IX11EventHandler* handler = entry.handler;
            if (handler->handleEvent(event))
                return;
            // The loop must not go on after the call: a handler that changed mHandlers may have
            // invalidated its iterators.
            break;
        }
    }
    if (event.xany.window != mWindow)
        return;

    switch (event.type) {
    case Expose:
        showExposed(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
        break;
    case ConfigureNotify:
        // A plain move sends this event too; comparing the sizes keeps it from the listener.
        if (event.xconfigure.width != mWidth || event.xconfigure.height != mHeight) {
            mWidth = event.xconfigure.width;
            mHeight = event.xconfigure.height;
            if (mListener != nullptr)
                mListener->onResized(mWidth, mHeight);
        }
        break;
    case ButtonPress: {
        const XButtonEvent& button = event.xbutton;
        int32_t axis = 0;
        float distance = 0.0f;
        // X reports a wheel notch as a press of buttons 4 to 7, so it is sorted out before the
        // click counter can take it for a click.
        if (wheelOfButton(button.button, axis, distance)) {
            if (mListener != nullptr)
                mListener->onWheel(button.x, button.y, axis, distance, modifierBitsOfState(button.state));
            break;
        }
        const int64_t bit = buttonBitOfButton(button.button);
        if (bit == 0)
            break;
        int64_t buttons = bit | modifierBitsOfState(button.state);
        // From the second press of a series the mark is added: left button with Shift is 0x02 |
        // 0x10 = 0x12, then 0x412.
        if (mClicks.press(button.button, button.x, button.y, uint32_t(button.time)) >= 2)
            buttons |= 0x400;
        if (mListener != nullptr)
            mListener->onMouseDown(button.x, button.y, buttons);
        // Hosts do not give embedded windows the focus: a click on a control that takes keys takes
        // it; any other click gives it back. The wheel never moves it. (The click may have closed us.)
        if (mDisplay != nullptr) {
            // The click's own time, unlike CurrentTime, lets the server ignore the request if the
            // focus has changed since the click.
            if (mListener != nullptr && mListener->wantsKeys())
                XSetInputFocus(mDisplay, mWindow, RevertToParent, button.time);
            else
                returnFocusToHost();
        }
        break;
    }
    case ButtonRelease: {
        const XButtonEvent& button = event.xbutton;
        // The release that follows a wheel notch has no button bit, so it ends here without a call
        // to onMouseUp().
        const int64_t bit = buttonBitOfButton(button.button);
        if (bit != 0 && mListener != nullptr)
            mListener->onMouseUp(button.x, button.y, bit | modifierBitsOfState(button.state));
        break;
    }
    case MotionNotify:
        if (mListener != nullptr)
            mListener->onMouseMoved(event.xmotion.x, event.xmotion.y, buttonWordOfState(event.xmotion.state));
        break;
    case EnterNotify:
        // Entering is reported as a move, so the listener knows the position before the first
        // MotionNotify. Crossings made by a grab have another mode.
        if (mListener != nullptr && event.xcrossing.mode == NotifyNormal)
            mListener->onMouseMoved(event.xcrossing.x, event.xcrossing.y,
                                    buttonWordOfState(event.xcrossing.state));
        break;
    case LeaveNotify:
        // A grab (our pop-up menu) moves the pointer away without it leaving.
        if (mListener != nullptr && event.xcrossing.mode == NotifyNormal)
            mListener->onMouseExited(event.xcrossing.x, event.xcrossing.y,
                                     buttonWordOfState(event.xcrossing.state));
        break;
    case KeyPress:
        dispatchKey(event, true);
        break;
    case KeyRelease:
        dispatchKey(event, false);
        break;
    default:
        break;
    }
}

void CX11Window::dispatchKey(XEvent& event, bool down)
{
    if (mListener == nullptr)
        return;
    // A modifier alone is no key for the toolkit; it arrives with the next key and click.
    if (IsModifierKey(XLookupKeysym(&event.xkey, 0)))
        return;
    TranslatedKey key = translateKeyEvent(event);
    const int64_t answer = down ? mListener->onKeyDown(key) : mListener->onKeyUp(key);
    // A key the editor did not use goes on to the host's window (its shortcuts: play, record, …).
    if (answer != 1 && mParent != 0 && mDisplay != nullptr) {
        // Only the window field of the copy changes; key code, state and time stay as typed. With
        // True the server passes the event on to an ancestor when no client selected it on the
        // parent.
        XEvent forwarded = event;
        forwarded.xkey.window = mParent;
        XSendEvent(mDisplay, mParent, True, down ? KeyPressMask : KeyReleaseMask, &forwarded);
        XFlush(mDisplay);
    }
}

}   // namespace X11
}   // namespace Meruv
