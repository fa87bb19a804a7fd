// The toolkit's millisecond clock and the animation step.
#include "MeruvClock.h"
#include "CHeadlessPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        int64_t elapsedMs;   // how long ago the stored stamp lies
        float lowest;
        float highest;
    };
    const Case cases[] = {
        {180, 0.5f, 1.0f},     // 180 / 360, plus whatever passed meanwhile
        {400, 1.0f, 1.0f},     // clamped
        {-5000, 0.0f, 0.0f},   // a stamp in the future gives no step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedMs);
        const int64_t before = Meruv_getTicks() - c.elapsedMs;
        int64_t lastTime = before;
        const float step = getFPSCoeff(lastTime, 6.0f);
        // The clock reading the step was computed from is the one stored back.
        EXPECT_GE(lastTime, before + c.elapsedMs);
        EXPECT_LE(lastTime, Meruv_getTicks());
        const float expected = std::clamp(float(lastTime - before) / 360.0f, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(step, expected);
        EXPECT_GE(step, c.lowest);
        EXPECT_LE(step, c.highest);
    }
}

TEST(MeruvClockTest, UnscaledFPSCoeffOnTheToolkitClock)
{
    CHeadlessPlatform platform;   // its fake clock is the toolkit's clock while it lives
    struct Case
    {
        uint32_t advanceMs;
        float expected;
    };
    const Case cases[] = {
        {0, 0.0f},                                                                // twice within one tick
        {10, 10.0f / 60.0f}, {3000, 50.0f}, {60000, 1000.0f}, {90000, 1000.0f},   // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advanceMs);
        int64_t lastTick = int64_t(platform.milliseconds());
        platform.advance(c.advanceMs);
        EXPECT_FLOAT_EQ(getFPSCoeff(lastTick), c.expected);
        EXPECT_EQ(lastTick, int64_t(platform.milliseconds()));
        EXPECT_FLOAT_EQ(getFPSCoeff(lastTick), 0.0f);
    }
    int64_t future = int64_t(platform.milliseconds()) + 5000;
    EXPECT_FLOAT_EQ(getFPSCoeff(future), 0.0f);
}

}   // namespace
}   // namespace Meruv
