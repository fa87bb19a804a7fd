// Double-click detection from press times and positions.
#include "CX11ClickCounter.h"

#include <cstdlib>

namespace Meruv {
namespace X11 {

int CX11ClickCounter::press(unsigned button, int x, int y, uint32_t timeMs)
{
    // Unsigned difference: the server clock wraps after 49 days.
    const uint32_t elapsedMs = timeMs - mTimeMs;
    const bool continues = mCount > 0 && button == mButton && elapsedMs <= kDoubleClickMs &&
                           std::abs(x - mX) <= kDoubleClickPixels && std::abs(y - mY) <= kDoubleClickPixels;
    mCount = continues ? mCount + 1 : 1;
    mButton = button;
    mX = x;
    mY = y;
    mTimeMs = timeMs;
    return mCount;
}

}   // namespace X11
}   // namespace Meruv
