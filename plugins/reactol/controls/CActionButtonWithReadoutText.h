// A bitmap action button that writes a hint text into the frame's readout line.
#pragma once

#include <cstdint>

#include "Meruv_ActionButton.h"

namespace Reactol {

// While the mouse is over the button or presses it, the frame's readout line shows the button's
// hint; leaving the button clears the line, also while a button is still held. Main thread.
class CActionButtonWithReadoutText : public Meruv_ActionButton
{
public:
    static constexpr int kReadoutCapacity = 64;   // at most 63 characters

    // The action button reporting to a listener under a tag; no hint yet.
    CActionButtonWithReadoutText(const Meruv::CRect& size, Meruv::CControlListener* listener, long tag,
                                 Meruv::CBitmap* bitmap, int frameHeight, bool fade, float fadeSpeed);

    // Null gives the empty hint.
    void setReadoutText(const char* text);
    const char* getReadoutText() const { return mReadout; }

    // The button's own handling and answer; then the hint goes to the frame's readout line.
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    // The control's own handling (which writes the readout of a parameter the button has not got),
    // then the hint: the first move onto the button shows it too.
    int64_t onMouseEntered(const Meruv::CPoint& where, int64_t buttons) override;
    // The control's own handling, then the readout line is cleared.
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;

private:
    void showReadout();

    char mReadout[kReadoutCapacity] = {};
};

}   // namespace Reactol
