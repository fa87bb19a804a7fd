// The toolkit's millisecond clock and the animation step.
#include "MeruvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Meruv {
namespace {

TEST(MeruvClockTest, CountsSixtiethsFromModuleLoad)
{
    const int64_t before = Meruv_getTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int64_t after = Meruv_getTicks();
    EXPECT_GE(before, 0);
    // Far below the wrap: the clock starts when the module loads, not when the system did.
    EXPECT_LT(after, 60 * 60 * 1000);
    // 100 ms is 6 ticks; the tick clock steps in 16.7 ms.
    EXPECT_GE(after - before, 83);
}

TEST(MeruvClockTest, FPSCoeffIsElapsedOverSixtyTimesFactorClamped)
{
    struct Case
    {
        int64_t elapsedMs;
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {180, 0.5f, 0.06f},    // 180 / 360, within a tick or two
        {400, 1.0f, 0.0f},     // clamped
        {-5000, 0.0f, 0.0f},   // stamp in the future
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedMs);
        int64_t lastTime = Meruv_getTicks() - c.elapsedMs;
        const float step = getFPSCoeff(lastTime, 6.0f);
        EXPECT_NEAR(step, c.expected, c.tolerance);
        const int64_t now = Meruv_getTicks();
        EXPECT_LE(lastTime, now);
        EXPECT_GE(lastTime, now - 50);
    }
}

}   // namespace
}   // namespace Meruv
