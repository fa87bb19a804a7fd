// Readout button: the hint text handed to the frame on hover and press, cleared on exit.
#include "CActionButtonWithReadoutText.h"

#include <cstring>

#include "CFrame.h"

namespace Reactol {

// Adds a hint text to the bitmap action button. Each mouse handler runs the inherited handling
// first, keeps its answer, then updates the frame's readout line and returns that answer
// unchanged. setReadoutText() only stores the text, so a new hint appears with the next mouse
// event on the button.
CActionButtonWithReadoutText::CActionButtonWithReadoutText(const Meruv::CRect& size,
                                                           Meruv::CControlListener* listener, long tag,
                                                           Meruv::CBitmap* bitmap, int frameHeight, bool fade,
                                                           float fadeSpeed)
    : Meruv_ActionButton(size, listener, tag, bitmap, frameHeight, fade, fadeSpeed)
{}

void CActionButtonWithReadoutText::setReadoutText(const char* text)
{
    // strncpy writes no terminator when the text has 63 characters or more, so the last byte is
    // set separately.
    std::strncpy(mReadout, text != nullptr ? text : "", kReadoutCapacity - 1);
    mReadout[kReadoutCapacity - 1] = 0;
}

void CActionButtonWithReadoutText::showReadout()
{
    // Without a frame there is no readout line, and the hint is dropped.
    if (getFrame() != nullptr)
        getFrame()->setDataReadOutText(mReadout);
}

int64_t CActionButtonWithReadoutText::onMouseDown(const Meruv::CPoint& where, int64_t buttons)
{
    const int64_t result = Meruv_ActionButton::onMouseDown(where, buttons);
    showReadout();
    return result;
}

int64_t CActionButtonWithReadoutText::onMouseUp(const Meruv::CPoint& where, int64_t buttons)
{
    const int64_t result = Meruv_ActionButton::onMouseUp(where, buttons);
    // The button must still exist when the inherited call returns, because showReadout() reads its
    // members.
    showReadout();
    return result;
}

int64_t CActionButtonWithReadoutText::onMouseMoved(const Meruv::CPoint& where, int64_t buttons)
{
    const int64_t result = Meruv_ActionButton::onMouseMoved(where, buttons);
    showReadout();
    return result;
}

int64_t CActionButtonWithReadoutText::onMouseEntered(const Meruv::CPoint& where, int64_t buttons)
{
    const int64_t result = Meruv_ActionButton::onMouseEntered(where, buttons);
    showReadout();
    return result;
}

int64_t CActionButtonWithReadoutText::onMouseExited(const Meruv::CPoint& where, int64_t buttons)
{
    // Calls CControl directly, passing over any exit handling of Meruv_ActionButton, unlike the
    // other handlers.
    const int64_t result = CControl::onMouseExited(where, buttons);
    if (getFrame() != nullptr)
        getFrame()->setDataReadOutText("");
    return result;
}

}   // namespace Reactol
