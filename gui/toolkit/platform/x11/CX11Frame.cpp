// The X11 platform frame: window, blit, input delivery and the platform services.
#include "CX11Frame.h"

#include "CFrame.h"
#include "CViewHold.h"
#include "CX11OptionMenu.h"
#include "CX11TextField.h"
#include "IOSBitmap.h"
#include "MeruvKeyCode.h"

namespace Meruv {
namespace X11 {
namespace {

// Hosts a toolkit frame in an X11 window. The constructor opens the window, registers as its
// listener and starts a timer whose ticks work through the window's event queue. Input arrives in
// the listener methods, which convert window positions to plug-in coordinates and pass them to the
// frame under a hold; pixels go the other way when invalidRect presents the back buffer. The frame
// pointer is shared by all of this and may become null during any event, so it is checked before
// use.
constexpr uint32_t kPumpIntervalMs = 10;

MeruvKeyCode toKeyCode(const TranslatedKey& key)
{
    MeruvKeyCode code;
    code.character = key.character;
    code.virt = key.virtualKey;
    code.modifier = key.modifiers;
    return code;
}

// Keeps the frame alive while one event goes down its tree. A handler may close the editor and so
// drop every other reference: then the frame goes with this hold, and the platform frame lets go
// of it first, so that later events of the same batch reach nothing.
class CFrameCall
{
public:
    // Binds to the platform frame's own pointer, not to a copy, so that the destructor can clear
    // it for later events. The platform frame must therefore outlive this object, which
    // processEvents ensures with its own hold.
    explicit CFrameCall(CFrame*& frame) : mSlot(frame), mFrame(frame)
    {
        if (mFrame != nullptr)
            mFrame->remember();
    }
    ~CFrameCall()
    {
        if (mFrame == nullptr)
            return;
        // A count of 1 means that only this hold is left and forget() will destroy the frame. The
        // pointer is cleared first, so code that runs during the destruction already finds null.
        if (mFrame->getNbReference() == 1)
            mSlot = nullptr;
        mFrame->forget();
    }
    // A copy would call forget() a second time for a single remember().
    CFrameCall(const CFrameCall&) = delete;
    CFrameCall& operator=(const CFrameCall&) = delete;

private:
    CFrame*& mSlot;
    CFrame* mFrame;
};

}   // namespace

CX11Frame::CX11Frame(CFrame* frame, const CRect& rect, void* parentSystemView) : IFrame(frame), mRect(rect)
{
    // The parent is an X window id carried in a pointer-sized value; it is never dereferenced.
    const unsigned long parent = reinterpret_cast<unsigned long>(parentSystemView);
    // If the window can't be opened, there is no listener and no timer. The object stays usable,
    // but invalidRect, text fields and menus refuse because the window is not open.
    if (!mWindow.open(parent, int(rect.left), int(rect.top), int(rect.width()), int(rect.height())))
        return;
    mWindow.setListener(this);
    mWindow.setTitle("Editor");
    mPumpTimer = Core::installEventLoopTimer(kPumpIntervalMs, &CX11Frame::onPumpTimer, this);
}

CX11Frame::~CX11Frame()
{
    // The timer carries a raw pointer to this object, so it goes before anything else is taken
    // down.
    Core::removeEventLoopTimer(mPumpTimer);
    // The field belongs to its control and may live longer than this object, so it has to let go
    // before the window closes.
    if (mTextField != nullptr)
        mTextField->detach();
    mFrame = nullptr;
    mWindow.close();
}

void CX11Frame::onPumpTimer(void* self)
{
    static_cast<CX11Frame*>(self)->processEvents();
}

int CX11Frame::processEvents()
{
    // A handler may close the editor; keep ourselves alive until the queue is done.
    CObjectHold hold(this);
    return mWindow.processEvents();
}

bool CX11Frame::getGlobalPosition(CPoint& point) const
{
    int x = 0;
    int y = 0;
    if (!mWindow.getPositionOnScreen(x, y))
        return false;
    point = CPoint(x, y);
    return true;
}

bool CX11Frame::setSize(const CRect& rect)
{
    mRect.right = mRect.left + rect.width();
    mRect.bottom = mRect.top + rect.height();
    return mWindow.setSize(int(mRect.left), int(mRect.top), int(mRect.width()), int(mRect.height()));
}

bool CX11Frame::getSize(CRect& rect) const
{
    int x = 0, y = 0, width = 0, height = 0;
    if (!mWindow.getSize(x, y, width, height)) {
        // When the window can't report its geometry, the last requested rectangle is given, and
        // the answer is true only while the window is open.
        rect = mRect;
        return mWindow.isOpen();
    }
    rect = CRect(x, y, x + width, y + height);
    return true;
}

bool CX11Frame::getCurrentMousePosition(CPoint& point) const
{
    int x = 0;
    int y = 0;
    unsigned state = 0;
    if (!mWindow.getPointer(x, y, state))
        return false;
    point = toPlugin(x, y);
    return true;
}

bool CX11Frame::getCurrentMouseButtons(int64_t& buttons) const
{
    int x = 0;
    int y = 0;
    unsigned state = 0;
    if (!mWindow.getPointer(x, y, state))
        return false;
    buttons = buttonWordOfState(state);
    return true;
}

bool CX11Frame::setMouseCursor(CCursorType type)
{
    return mWindow.setCursor(type);
}

bool CX11Frame::invalidRect(const CRect&)
{
    // The whole back buffer goes out at once; the frame decides what it redrew.
    if (mFrame == nullptr || !mWindow.isOpen())
        return false;
    // Handed over on every call, so that present() works with the buffer the frame has now.
    mWindow.setBackBuffer(mFrame->getBackBuffer());
    mWindow.present();
    return true;
}

void* CX11Frame::getSystemWindow() const
{
    return reinterpret_cast<void*>(mWindow.window());
}

bool CX11Frame::wantsKeys() const
{
    // An open text field needs the keys whatever view has the focus; without one, the focus view
    // decides.
    if (mTextField != nullptr)
        return true;
    const CView* focus = mFrame != nullptr ? mFrame->getFocusView() : nullptr;
    return focus != nullptr && focus->wantsFocus();
}

CPoint CX11Frame::toPlugin(double x, double y) const
{
    CPoint point(x, y);
    if (mFrame != nullptr)
        mFrame->convertWorldToPlugin(point);
    return point;
}

void CX11Frame::onMouseDown(double x, double y, int64_t buttons)
{
    if (mFrame == nullptr)
        return;
    // Declared after the null check and before the call into the frame. When it goes out of scope
    // mFrame may have become null, so nothing may use the frame after it. The other input handlers
    // follow the same pattern.
    CFrameCall call(mFrame);
    mFrame->onMouseDown(toPlugin(x, y), buttons);
}

void CX11Frame::onMouseUp(double x, double y, int64_t buttons)
{
    if (mFrame == nullptr)
        return;
    CFrameCall call(mFrame);
    mFrame->onMouseUp(toPlugin(x, y), buttons);
}

void CX11Frame::onMouseMoved(double x, double y, int64_t buttons)
{
    if (mFrame == nullptr)
        return;
    CFrameCall call(mFrame);
    mFrame->onMouseMoved(toPlugin(x, y), buttons);
}

void CX11Frame::onMouseExited(double x, double y, int64_t buttons)
{
    if (mFrame == nullptr)
        return;
    CFrameCall call(mFrame);
    mFrame->onMouseExited(toPlugin(x, y), buttons);
}

void CX11Frame::onWheel(double x, double y, int32_t axis, float distance, int64_t buttons)
{
    if (mFrame == nullptr)
        return;
    CFrameCall call(mFrame);
    mFrame->onWheel(toPlugin(x, y), CMouseWheelAxis(axis), distance, buttons);
}

int64_t CX11Frame::onKeyDown(TranslatedKey& key)
{
    if (mFrame == nullptr)
        return -1;
    CFrameCall call(mFrame);
    MeruvKeyCode code = toKeyCode(key);
    // The answer is taken before the guard is destroyed, so it is still returned when the handler
    // has closed the editor.
    return mFrame->onKeyDown(code);
}

int64_t CX11Frame::onKeyUp(TranslatedKey& key)
{
    if (mFrame == nullptr)
        return -1;
    CFrameCall call(mFrame);
    MeruvKeyCode code = toKeyCode(key);
    return mFrame->onKeyUp(code);
}

IOSTextEdit* CX11Frame::createPlatformTextEdit(CFrame*, ITextEditCallback* callback, CView* view)
{
    if (!mWindow.isOpen() || !mWindow.isUiThread() || callback == nullptr)
        return nullptr;
    // One field at a time: a new edit ends the previous one's window (its control still owns it).
    if (mTextField != nullptr)
        mTextField->detach();
    // Kept only as a pointer to the current field. The field gets this object so that it can
    // report its end through textFieldClosed.
    mTextField = new CX11TextField(this, mWindow, callback, view);
    return mTextField;
}

void CX11Frame::textFieldClosed(CX11TextField* field)
{
    // An older field may close after a newer one has replaced it. If A was detached when B opened,
    // A's report must not clear the pointer to B.
    if (mTextField == field)
        mTextField = nullptr;
}

IPlatformOptionMenu* CX11Frame::createOptionMenu(CFrame*)
{
    if (!mWindow.isOpen() || !mWindow.isUiThread())
        return nullptr;
    // Each call makes a new menu and keeps no pointer to it here, unlike the text field.
    return new CX11OptionMenu(this);
}

}   // namespace X11
}   // namespace Meruv
