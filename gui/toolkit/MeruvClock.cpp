// The toolkit's millisecond clock on the monotonic system clock.
#include "MeruvClock.h"

#include "IFrame.h"

#include <algorithm>
#include <chrono>

namespace Meruv {
namespace {

using Clock = std::chrono::steady_clock;

// The clock's origin: the first reading, taken by the module's static initialiser below (or by an
// earlier initialiser that reads the clock), so the 32-bit wrap lies many hours after load rather
// than after system start-up.
Clock::time_point moduleLoadTime()
{
    static const Clock::time_point origin = Clock::now();
    return origin;
}

[[maybe_unused]] const Clock::time_point gModuleLoadTime = moduleLoadTime();

uint32_t ticksSinceLoad()
{
    const auto elapsed = Clock::now() - moduleLoadTime();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 60>>>(elapsed);
    return uint32_t(std::max<int64_t>(ticks.count(), 0));
}

}   // namespace

int64_t Meruv_getTicks()
{
    const uint32_t product = ticksSinceLoad() * 1000u;   // wraps like the system tick product
    return int64_t(product / 60u);
}

float getFPSCoeff(int64_t& lastTime, float factor)
{
    const int64_t now = Meruv_getTicks();
    float step = float(now - lastTime) / (60.0f * factor);
    // A NaN (factor 0 with no time passed) counts as no step.
    if (!(step > 0.0f))
        step = 0.0f;
    step = std::min(step, 1.0f);
    lastTime = now;
    return step;
}

float getFPSCoeff(int64_t& lastTick)
{
    const int64_t now = int64_t(IFrame::getTicks());
    float step = float(now - lastTick) / 60.0f;
    if (!(step > 0.0f))
        step = 0.0f;
    step = std::min(step, 1000.0f);
    lastTick = now;
    return step;
}

}   // namespace Meruv
