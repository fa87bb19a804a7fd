// The headless platform frame: injected input, the window image and the platform services.
#include "CHeadlessFrame.h"

#include <algorithm>
#include <cstring>

#include "CFrame.h"
#include "CHeadlessPlatform.h"
#include "CViewHold.h"
#include "IOSBitmap.h"

namespace Meruv {

namespace {

// Hands one injected mouse event to the frame at the position converted from window to frame
// coordinates; the frame is held for the call, since a handler may close it.
template <class Send> int64_t sendMouseEvent(CFrame* frame, const CPoint& where, Send send)
{
    // Once detachFrame has cleared the frame, an injected event is dropped and answered with 0,
    // which for a press is kMouseDownNotHandled.
    if (frame == nullptr)
        return 0;
    CObjectHold hold(frame);
    // The conversion rewrites its argument, so it works on a copy and the caller's point stays in
    // window coordinates.
    CPoint point = where;
    return send(*frame, frame->convertWorldToPlugin(point));
}

}   // namespace

CHeadlessFrame::CHeadlessFrame(CFrame* frame, const CRect& rect, void* parentSystemView,
                               CHeadlessPlatform* platform)
    : IFrame(frame), mPlatform(platform), mParentSystemView(parentSystemView), mNativeRect(rect)
{
    // A negative double must not be converted to an unsigned type, so an empty or inverted
    // rectangle gives a size of 0; a width of 100.7 gives 100 pixels.
    mWindowWidth = rect.width() > 0.0 ? uint32_t(rect.width()) : 0u;
    mWindowHeight = rect.height() > 0.0 ? uint32_t(rect.height()) : 0u;
    mWindow.assign(size_t(mWindowWidth) * mWindowHeight, 0xFF000000u);
}

CHeadlessFrame::~CHeadlessFrame()
{
    mFrame = nullptr;
    // The platform's destructor clears this pointer in frames that outlive it. Otherwise the frame
    // must leave the platform's list here, or getLastFrame could answer a deleted object.
    if (mPlatform != nullptr)
        mPlatform->frameDestroyed(this);
}

bool CHeadlessFrame::getGlobalPosition(CPoint&) const
{
    return false;
}

bool CHeadlessFrame::setSize(const CRect& rect)
{
    // Only the size of the argument counts and the origin stays: with left at 10, a rectangle from
    // 50 to 350 gives a right edge of 310.
    mNativeRect.right = mNativeRect.left + rect.width();
    mNativeRect.bottom = mNativeRect.top + rect.height();
    return true;
}

bool CHeadlessFrame::getSize(CRect& rect) const
{
    rect = mNativeRect;
    return true;
}

bool CHeadlessFrame::getCurrentMousePosition(CPoint& point) const
{
    // Stored in window coordinates and converted on each query, so the answer follows the frame's
    // current conversion. Before any input it starts from (-1, -1).
    point = mMousePosition;
    if (mFrame != nullptr)
        mFrame->convertWorldToPlugin(point);
    return true;
}

bool CHeadlessFrame::getCurrentMouseButtons(int64_t&) const
{
    return false;   // like a window system that cannot tell outside its events
}

bool CHeadlessFrame::setMouseCursor(CCursorType type)
{
    mCursor = type;
    return true;
}

bool CHeadlessFrame::invalidRect(const CRect&)
{
    // The whole back buffer is shown at once, as a native view shows it in its next draw.
    ++mShowCount;
    // This object is the graphics context as well, so the buffer's pixels come back through
    // drawImage. The show count rises even when there is no buffer.
    if (mFrame != nullptr && mFrame->getBackBuffer() != nullptr)
        mFrame->getBackBuffer()->drawToContext(static_cast<IOSGraphicsContext*>(this), nullptr, nullptr);
    return true;
}

void CHeadlessFrame::drawImage(const unsigned char* pixels, uint32_t width, uint32_t height,
                               uint32_t bytesPerRow, const CRect& destination)
{
    // Only the destination's top left corner is used, cut to whole pixels; the image is copied one
    // to one and never scaled.
    const int left = int(destination.left);
    const int top = int(destination.top);
    for (uint32_t row = 0; row < height; ++row) {
        const int y = top + int(row);
        // The signed comparison matters, because positions may be negative. With top at -2, rows 0
        // and 1 are skipped and row 2 lands on window row 0.
        if (y < 0 || y >= int(mWindowHeight))
            continue;
        for (uint32_t column = 0; column < width; ++column) {
            const int x = left + int(column);
            if (x < 0 || x >= int(mWindowWidth))
                continue;
            uint32_t word = 0;
            // Rows are bytesPerRow apart, which may be more than width * 4. The copy through
            // memcpy also works when the source bytes are not aligned for a 32-bit read.
            std::memcpy(&word, pixels + size_t(row) * bytesPerRow + size_t(column) * 4u, 4);
            mWindow[size_t(y) * mWindowWidth + size_t(x)] = word | 0xFF000000u;   // a window is opaque
        }
    }
}

CColor CHeadlessFrame::windowPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= int(mWindowWidth) || y >= int(mWindowHeight))
        return kTransparentCColor;
    const uint32_t word = mWindow[size_t(y) * mWindowWidth + size_t(x)];
    // Alpha is in the top byte, then red, green and blue: 0xFF204060 gives red 0x20, green 0x40,
    // blue 0x60 and alpha 0xFF.
    return CColor{uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word), uint8_t(word >> 24)};
}

IOSTextEdit* CHeadlessFrame::createPlatformTextEdit(CFrame*, ITextEditCallback* callback, CView* view)
{
    return mPlatform != nullptr ? mPlatform->newTextField(callback, view) : nullptr;
}

IPlatformOptionMenu* CHeadlessFrame::createOptionMenu(CFrame*)
{
    return mPlatform != nullptr ? mPlatform->newOptionMenu() : nullptr;
}

int64_t CHeadlessFrame::mouseDown(const CPoint& where, int64_t buttons)
{
    // Recorded before delivery, so a handler that asks for the current mouse position gets the
    // point of this very event.
    mMousePosition = where;
    return sendMouseEvent(mFrame, where, [buttons](CFrame& frame, const CPoint& point) {
        return frame.onMouseDown(point, buttons);
    });
}

int64_t CHeadlessFrame::mouseUp(const CPoint& where, int64_t buttons)
{
    mMousePosition = where;
    return sendMouseEvent(mFrame, where, [buttons](CFrame& frame, const CPoint& point) {
        return frame.onMouseUp(point, buttons);
    });
}

int64_t CHeadlessFrame::mouseMove(const CPoint& where, int64_t buttons)
{
    mMousePosition = where;
    return sendMouseEvent(mFrame, where, [buttons](CFrame& frame, const CPoint& point) {
        return frame.onMouseMoved(point, buttons);
    });
}

int64_t CHeadlessFrame::mouseExit(const CPoint& where)
{
    mMousePosition = where;
    return sendMouseEvent(mFrame, where,
                          [](CFrame& frame, const CPoint& point) { return frame.onMouseExited(point, 0); });
}

void CHeadlessFrame::click(const CPoint& where, int64_t buttons)
{
    mouseDown(where, buttons);
    // The release is sent whatever the press answered, and without the double-click bit: 0x402
    // goes down, 0x02 comes up.
    mouseUp(where, buttons & ~int64_t(kDoubleClick));
}

void CHeadlessFrame::drag(const CPoint& from, const CPoint& to, int steps, int64_t buttons)
{
    mouseDown(from, buttons);
    // At least one step avoids a division by zero and ensures a move that reaches the end point
    // before the release.
    steps = std::max(steps, 1);
    for (int step = 1; step <= steps; ++step) {
        // With 4 steps from x 0 to x 100 the moves are at 25, 50, 75 and 100; the starting point
        // gets only the press.
        const double t = double(step) / double(steps);
        mouseMove(CPoint(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), buttons);
    }
    mouseUp(to, buttons);
}

bool CHeadlessFrame::wheel(const CPoint& where, float deltaX, float deltaY, int64_t modifiers)
{
    mMousePosition = where;
    if (mFrame == nullptr)
        return false;
    // One hold spans both axis steps, since the handler of the first may close the frame that the
    // second still needs.
    CObjectHold hold(mFrame);
    CPoint point = where;
    mFrame->convertWorldToPlugin(point);
    const int64_t buttons = modifiers & kModifierBits;
    bool taken = false;
    // The call stands left of the || so that it runs even when taken is already true; swapped, a
    // taken horizontal step would suppress the vertical one.
    if (deltaX != 0.0f)
        taken = mFrame->onWheel(point, kMouseWheelAxisX, deltaX, buttons) || taken;
    // Checked again because a handler of the horizontal step may have led to detachFrame.
    if (deltaY != 0.0f && mFrame != nullptr)
        taken = mFrame->onWheel(point, kMouseWheelAxisY, deltaY, buttons) || taken;
    return taken;
}

int64_t CHeadlessFrame::keyDown(MeruvKeyCode keyCode)
{
    if (mFrame == nullptr)
        return -1;
    CObjectHold hold(mFrame);
    return mFrame->onKeyDown(keyCode);
}

int64_t CHeadlessFrame::keyUp(MeruvKeyCode keyCode)
{
    if (mFrame == nullptr)
        return -1;
    CObjectHold hold(mFrame);
    return mFrame->onKeyUp(keyCode);
}

int64_t CHeadlessFrame::pressKey(int64_t character, uint8_t virtualKey, uint8_t modifiers)
{
    MeruvKeyCode keyCode;
    keyCode.character = character;
    keyCode.virt = virtualKey;
    keyCode.modifier = modifiers;
    // The key code is passed by value, so the release carries the same code as the press. Only the
    // answer to the press is reported.
    const int64_t answer = keyDown(keyCode);
    keyUp(keyCode);
    return answer;
}

}   // namespace Meruv
