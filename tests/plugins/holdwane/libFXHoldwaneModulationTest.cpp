// The Holdwane's envelopes while frozen: step timing at the tempo, the delay lines, and the settings
// each envelope moves.
#include "HoldwaneTestEngine.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace HoldwaneTest;

namespace {

constexpr int kTime = 0;
constexpr int kPitch = 1;
constexpr int kMisc3 = 4;
constexpr double kStepSamples = 5512.5;   // a sixteenth of a bar at 120 BPM

// Only envelope k runs, in steps, 16 steps to one bar, all steps at value.
void useOnlyStepEnvelope(CEngine& e, int k, float value)
{
    for (int other = 0; other < Holdwane::kEnvelopeCount; ++other) {
        e.setEnvelope(other, Holdwane::kEnvEnable, other == k ? 1.0f : 0.0f);
    }
    e.setEnvelope(k, Holdwane::kEnvMode, 1.0f);
    e.setEnvelope(k, Holdwane::kEnvNumSteps, 16.0f);
    e.setEnvelope(k, Holdwane::kEnvLength, 4.0f);   // "1 Bar"
    for (int s = 0; s < 16; ++s) {
        e.engine->getStepEnvelope(k)->setStepValue(s, value);
    }
}

}   // namespace

TEST(libFXHoldwaneModulationTest, StepsLastASixteenthOfABarAndSubBlocksEndOnThem)
{
    CEngine e;
    useOnlyStepEnvelope(e, kTime, 0.0f);
    e.set(Holdwane::kFreeze, 1.0f);
    const libFX::StepEnvelope* steps = e.engine->getStepEnvelope(kTime);
    EXPECT_DOUBLE_EQ(steps->getTickSampleLength(), kStepSamples);
    // The position read by the last sub-block of each block is where that sub-block starts: the
    // block's start, or the last step boundary inside the block (or one sample after it, where the
    // song position's rounding asks for one more split). A step starts at ceil(k x 5512.5).
    for (int start = 0; start < 40000; start += 44) {
        e.runSilence(44);
        int lastStart = start;
        for (int k = 1; k < 10; ++k) {
            // A boundary between two samples ends a sub-block of one sample just before it.
            for (double boundary : {std::floor(k * kStepSamples), std::ceil(k * kStepSamples)}) {
                if (boundary > start && boundary < start + 44) {
                    lastStart = std::max(lastStart, static_cast<int>(boundary));
                }
            }
        }
        const double position = steps->getCurrentPosition() * kStepSamples;
        ASSERT_GE(position, lastStart - 1e-6) << start;
        ASSERT_LE(position, lastStart + 1.0 + 1e-6) << start;
        // Sub-blocks never cross a boundary: the last one plays the step of the block's last sample.
        int step = 0;
        while (std::ceil((step + 1) * kStepSamples) <= start + 43) {
            ++step;
        }
        ASSERT_EQ(static_cast<int>(steps->getCurrentPosition()), step) << start;
    }
}

TEST(libFXHoldwaneModulationTest, AVolumeStepArrives7708SamplesLater)
{
    CEngine e;
    useOnlyStepEnvelope(e, kMisc3, 0.0f);
    libFX::StepEnvelope* steps = e.engine->getStepEnvelope(kMisc3);
    for (int s = 0; s < 16; ++s) {
        steps->setStepValue(s, s % 2 ? 0.0f : 1.0f);   // odd steps open the volume
    }
    e.set(Holdwane::kMiscEnv3 + Holdwane::kEnvFirstAmount + 3, -1.0f);   // "MiscEnv.3Volume"
    e.set(Holdwane::kFreeze, 1.0f);
    const Stereo out = e.run(Stereo::of(sine(1000.0, 44100.0, 24000)));

    // Step 1 starts at 5513 and opens the volume 7708 samples later, ramping over that step's first
    // sub-block; step 2 (11025) closes it again.
    const int opens = 5513 + 7708;
    const int closes = 11025 + 7708;
    size_t firstSound = 0;
    for (size_t i = 8000; i < out.frames(); ++i) {
        if (std::fabs(out.left[i]) > 0.02f) {
            firstSound = i;
            break;
        }
    }
    EXPECT_GE(firstSound, static_cast<size_t>(opens));
    EXPECT_LT(firstSound, static_cast<size_t>(opens + 8));
    size_t quiet = 0;
    for (size_t i = opens; i + 100 < out.frames(); ++i) {
        if (absMax(out.left, i, i + 100) < 0.02f) {
            quiet = i;
            break;
        }
    }
    EXPECT_GT(quiet, static_cast<size_t>(closes));
    EXPECT_LE(quiet, static_cast<size_t>(closes + 44));
}

TEST(libFXHoldwaneModulationTest, PitchStepsBendTheGrainPitchBy36Semitones)
{
    struct Case
    {
        float stepValue;
        float factor;
    };
    const Case cases[] = {{-1.0f, 0.125f}, {0.0f, 1.0f}, {1.0f, 8.0f}, {-0.5f, 0.35355339f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepValue);
        CEngine e;
        useOnlyStepEnvelope(e, kPitch, c.stepValue);
        e.set(Holdwane::kFreeze, 1.0f);
        e.runSilence(4096 + 44);
        EXPECT_NEAR(e.engine->getFreezingBuffer().getPitchFactor(), c.factor, 1e-5f * c.factor);
    }
}

TEST(libFXHoldwaneModulationTest, FilterSumsSetTheCornerFrequencies)
{
    struct Case
    {
        float highPassAmount;
        float lowPassAmount;
        float highPassHz;
        float lowPassHz;
    };
    // With sums of 0 the high-pass rests at 0 Hz (its glide stops at 2.5 Hz, below the filter's
    // 10 Hz floor) and the low-pass at 22050 Hz.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 22050.0f}, {0.5f, 0.0f, 11025.0f, 22050.0f}, {0.0f, -0.5f, 0.0f, 11025.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highPassAmount << " " << c.lowPassAmount);
        CEngine e;
        useOnlyStepEnvelope(e, kMisc3, 1.0f);
        e.set(Holdwane::kMiscEnv3 + Holdwane::kEnvFirstAmount + 1, c.highPassAmount);
        e.set(Holdwane::kMiscEnv3 + Holdwane::kEnvFirstAmount + 2, c.lowPassAmount);
        e.set(Holdwane::kFreeze, 1.0f);
        e.runSilence(7708 + 2000);
        EXPECT_NEAR(e.engine->getFilterPair().getHighPassFrequency(), c.highPassHz, 2.5f);
        EXPECT_NEAR(e.engine->getFilterPair().getLowPassFrequency(), c.lowPassHz, 2.5f);
    }
}

TEST(libFXHoldwaneModulationTest, TheTimeEnvelopeSlowsTheReplayOnlyWhileFrozen)
{
    struct Case
    {
        bool frozen;
        float stepValue;
        double speed;
    };
    // "Time Env. Speed" 1: an envelope value of 0 stops the replay, 1 leaves the speed.
    const Case cases[] = {{true, 0.0f, 0.0}, {true, 1.0f, 0.8}, {true, 0.5f, 0.4}, {false, 0.0f, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frozen << " " << c.stepValue);
        CEngine e;
        useOnlyStepEnvelope(e, kTime, c.stepValue);
        e.set(Holdwane::kTimeEnvSpeed, 1.0f);
        e.set(Holdwane::kSpeed, 0.8f);
        e.set(Holdwane::kFreeze, c.frozen ? 1.0f : 0.0f);
        e.runSilence(4090 + 44);
        EXPECT_NEAR(e.engine->getFreezingBuffer().getReplaySpeed(), c.speed, 1e-6);
    }
}

TEST(libFXHoldwaneModulationTest, PointEnvelopesRunFromTheMomentOfFreezing)
{
    // The default point rises from 0 to 1 over the envelope's length: a quarter of a bar in, the
    // speed is a quarter (after the speed line's 4090 samples).
    CEngine e;
    useOnlyStepEnvelope(e, kTime, 0.0f);
    e.setEnvelope(kTime, Holdwane::kEnvMode, 0.0f);
    e.set(Holdwane::kTimeEnvSpeed, 1.0f);
    e.runSilence(10000);
    e.set(Holdwane::kFreeze, 1.0f);
    e.runSilence(4090 + 22050);
    EXPECT_NEAR(e.engine->getFreezingBuffer().getReplaySpeed(), 0.25, 0.01);
    e.runSilence(22050);
    EXPECT_NEAR(e.engine->getFreezingBuffer().getReplaySpeed(), 0.5, 0.01);
}
