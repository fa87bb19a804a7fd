// The toolkit's millisecond clock, read by animations and timers.
#pragma once

#include <cstdint>

namespace Meruv {

// Milliseconds from a tick count of 60 per second that starts when the module is loaded:
// ticks * 1000 taken as an unsigned 32-bit product, divided by 60. The product wraps after about
// 19.9 hours of the module being loaded, and the clock then falls back towards 0; readers of
// elapsed times treat a backward step as no time at all. Result between 0 and 71,582,788. Any thread.
int64_t Meruv_getTicks();

// The step of one animation frame: (now - lastTime) / (60 * factor), clamped to 0..1, with now
// stored into lastTime. A stamp in the future (or a clock that wrapped) gives 0. Factor 6 makes a
// full step after 360 ms. Main thread (lastTime belongs to the caller).
float getFPSCoeff(int64_t& lastTime, float factor);

// The unscaled step for fades that scale it themselves: (now - lastTick) / 60 with now the
// toolkit's clock (IFrame::getTicks, so the installed test clock where there is one), clamped to
// 0..1000, with now stored into lastTick. 3 seconds give 50; a stamp in the future gives 0.
// Main thread (lastTick belongs to the caller).
float getFPSCoeff(int64_t& lastTick);

}   // namespace Meruv
