// The reverb's oscillator: a parabolic sine close to -height x sin(2 pi phase), stepping on demand.
#include "Modulator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Hallora;

TEST(ModulatorTest, FollowsANegativeSineOfItsPhase)
{
    Modulator modulator;
    modulator.setHeight(125.0f);
    modulator.setSpeed(0.01f);
    for (int step = 1; step <= 250; ++step) {
        modulator.process(1.0f);
        const double phase = std::fmod(0.01 * step, 1.0);
        ASSERT_NEAR(modulator.read(), -125.0 * std::sin(2.0 * M_PI * phase), 0.002 * 125.0) << step;
        ASSERT_GE(modulator.getPhase(), 0.0f);
        ASSERT_LT(modulator.getPhase(), 1.0f);
    }
}

TEST(ModulatorTest, ABlockStepsByItsLengthTimesTheSpeed)
{
    // Mode A's speed per frame: a block of 512 frames moves the phase by the fraction of 512 x 3.969.
    struct Case
    {
        float steps, speed, expectedPhase;
    };
    const Case cases[] = {{512.0f, 3.969f, 0.128f}, {64.0f, 4.123f, 0.872f}, {44100.0f, 4e-5f, 0.764f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Modulator modulator;
        modulator.setHeight(1.0f);
        modulator.setSpeed(c.speed);
        modulator.process(c.steps);
        EXPECT_NEAR(modulator.getPhase(), c.expectedPhase, 2e-3f);
    }
}

TEST(ModulatorTest, APhaseThatIsNoNumberStartsOver)
{
    Modulator modulator;
    modulator.setHeight(1.0f);
    modulator.setSpeed(NAN);
    modulator.process(1.0f);
    EXPECT_EQ(modulator.getPhase(), 0.0f);
    EXPECT_TRUE(std::isfinite(modulator.read()));
}
