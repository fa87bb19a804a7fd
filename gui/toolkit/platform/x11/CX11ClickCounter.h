// Counts the presses that make a double click on X11, which reports single presses only.
#pragma once

#include <cstdint>

namespace Meruv {
namespace X11 {

// A press of the same button within 500 ms of the previous one and at most 4 pixels from it in
// each direction continues the click series; any other press starts a new one. Main thread.
class CX11ClickCounter
{
public:
    static constexpr uint32_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickPixels = 4;

    // Records a press (timeMs from the X server's clock) and answers its click count (1, 2, …).
    int press(unsigned button, int x, int y, uint32_t timeMs);
    void reset() { mCount = 0; }

private:
    unsigned mButton = 0;
    int mX = 0;
    int mY = 0;
    uint32_t mTimeMs = 0;
    int mCount = 0;
};

}   // namespace X11
}   // namespace Meruv
