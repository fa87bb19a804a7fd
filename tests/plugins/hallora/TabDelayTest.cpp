// The reverb's multi-tap delay: pass-through, tap positions and gains, tap time 0, block runs.
#include "TabDelay.h"

#include "HalloraTestSignals.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Hallora;
using HalloraTest::impulse;

namespace {

// Works on its own copy, so the caller's input stays intact for comparison with the output.
std::vector<float> run(TabDelay& delay, std::vector<float> samples)
{
    for (float& sample : samples) {
        delay.processSample(sample);
    }
    return samples;
}

}   // namespace

TEST(TabDelayTest, WithoutActiveTapsTheInputPassesAndIsStillRecorded)
{
    struct Case
    {
        int amount;
    };
    for (const Case c : {Case{0}, Case{11}, Case{-1}}) {
        SCOPED_TRACE(c.amount);
        auto delay = std::make_unique<TabDelay>();
        delay->setTime(0, 50);
        delay->setFeedback(0, 0.5f);
        delay->setAmount(c.amount);
        const std::vector<float> noise = DspTest::whiteNoise(200);
        // Compared bit for bit: tap 0 has a time and a gain, yet none of these amounts may let it
        // sound.
        EXPECT_EQ(run(*delay, noise), noise);
        // The ring kept recording: one tap now reads the noise 50 samples back.
        delay->setAmount(1);
        // Silent input leaves only the tap audible. The first new sample is number 200, so the tap
        // reads noise[150] at half gain.
        const std::vector<float> after = run(*delay, std::vector<float>(10, 0.0f));
        for (int i = 0; i < 10; ++i) {
            EXPECT_FLOAT_EQ(after[size_t(i)], 0.5f * noise[size_t(200 - 50 + i)]);
        }
    }
}

TEST(TabDelayTest, EachTapAddsTheInputAtItsTimeAndGain)
{
    auto delay = std::make_unique<TabDelay>();
    const int times[6] = {683, 1149, 2253, 3183, 3849, 5853};
    const float gains[6] = {0.6f, 0.6f, 0.55f, 0.5f, 0.4f, 0.4f};
    for (int k = 0; k < 6; ++k) {
        delay->setTime(k, times[k]);
        delay->setFeedback(k, gains[k]);
    }
    delay->setAmount(6);
    // 6000 samples reach past the longest tap, 5853. The exact comparison below also shows that
    // taps read the recorded input and not the output: otherwise the 0.6 tap at 683 would echo
    // again at 1366.
    const std::vector<float> out = run(*delay, impulse(6000));
    std::vector<float> expected(6000, 0.0f);
    expected[0] = 1.0f;
    for (int k = 0; k < 6; ++k) {
        expected[size_t(times[k])] = gains[k];
    }
    EXPECT_EQ(out, expected);
}

TEST(TabDelayTest, TapTimeZeroReadsTheSampleFromOneRingAgo)
{
    auto delay = std::make_unique<TabDelay>();
    delay->setTime(0, 0);
    delay->setFeedback(0, 1.0f);
    delay->setAmount(1);
    // Three samples more than the ring, so that the returning impulse and one sample after it are
    // still inside the output.
    std::vector<float> input = impulse(TabDelay::kRingLength + 3, 1, 0.25f);
    const std::vector<float> out = run(*delay, input);
    // The impulse at sample 1 comes back once the ring has gone round, at sample 35001.
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_FLOAT_EQ(out[TabDelay::kRingLength + 1], 0.25f);
    // The search starts at 2 to skip the direct impulse; with threshold 0, any sound before the
    // ring has gone round fails the test.
    EXPECT_EQ(HalloraTest::firstAbove(out, 0.0f, 2), TabDelay::kRingLength + 1);
}

TEST(TabDelayTest, TimesOutsideTheRingAndUnknownTapsAreIgnored)
{
    auto delay = std::make_unique<TabDelay>();
    delay->setTime(0, 100);
    // Valid times run from 0 to kRingLength - 1; a rejected one leaves the earlier 100 in place.
    for (int time : {-1, TabDelay::kRingLength, 1 << 30}) {
        delay->setTime(0, time);
        EXPECT_EQ(delay->getTime(0), 100);
    }
    delay->setTime(TabDelay::kMaxTaps, 5);
    delay->setFeedback(-1, 1.0f);
    // An unknown tap reads as time 0, not as the 5 just passed in.
    EXPECT_EQ(delay->getTime(TabDelay::kMaxTaps), 0);
}

TEST(TabDelayTest, AFadedChangeBendsAboutAsLittleAsTheToneItself)
{
    // One tap moving half a period, from 450 to 550 samples, on a 220 Hz tone: at once it jumps,
    // faded it glides.
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        auto delay = std::make_unique<TabDelay>();
        delay->setTime(0, 450);
        delay->setFeedback(0, 1.0f);
        delay->setAmount(1);
        const std::vector<float> tone = HalloraTest::sine(8000, 220.0, 44100.0, 0.5f);
        // The block before the change is cut short (62 x 64 = 3968, then 32), so the tap moves
        // exactly at sample 4000. Unfaded, the tap then switches from tone sample 3550 to 3450,
        // close to opposite peaks, a jump of about 0.97.
        const std::vector<float> out = HalloraTest::runInBlocks(
            tone, {64}, [&](float& x) { delay->processSample(x); },
            [&](float* x, int n) { delay->processBlock(x, n); }, 4000,
            [&] {
                if (fade) {
                    // The fade has to begin before the new time is set, while the tap still holds
                    // the old one.
                    delay->beginFade();
                }
                delay->setTime(0, 550);
            });
        // Measured from 1000 on, because the tap's own entry at sample 450 would add a bend that
        // isn't the tone's.
        const float toneBend = HalloraTest::largestBend(out, 1000, 4000);
        const float changeBend = HalloraTest::largestBend(out, 4000, 8000);
        if (fade) {
            EXPECT_LT(changeBend, 3.0f * toneBend);
        } else {
            EXPECT_GT(changeBend, 20.0f * toneBend);
        }
    }
}

// Runs two identically set delays over the same noise, one by single samples and one in mixed
// blocks, and demands bit-equal output, also across a cross-faded change of taps.
TEST(TabDelayTest, BlocksGiveWhatSingleSamplesGive)
{
    // Taps shorter than some blocks (5 and 40) make those blocks run sample by sample.
    struct Case
    {
        int shortestTap;
    };
    for (const Case c : {Case{103}, Case{40}, Case{5}, Case{0}}) {
        SCOPED_TRACE(c.shortestTap);
        auto single = std::make_unique<TabDelay>();
        auto blocks = std::make_unique<TabDelay>();
        for (TabDelay* delay : {single.get(), blocks.get()}) {
            const int times[6] = {c.shortestTap, 1149, 2253, 3183, 3849, 5853};
            for (int k = 0; k < 6; ++k) {
                delay->setTime(k, times[k]);
                delay->setFeedback(k, 0.5f - 0.05f * k);
            }
            delay->setAmount(6);
        }
        // Longer than the ring, so the write position wraps during the run and blocks meet the
        // ring's end.
        const std::vector<float> input = DspTest::whiteNoise(TabDelay::kRingLength + 5000);
        // These helpers return lambdas that refer to the delay itself, not to a copy, so the delay
        // must outlive the run.
        const auto perSample = [&](TabDelay& delay) { return [&](float& x) { delay.processSample(x); }; };
        const auto perBlock = [&](TabDelay& delay) {
            return [&](float* x, int n) { delay.processBlock(x, n); };
        };
        // Half way through, the taps move and change their gains by a cross-fade.
        const auto change = [&](TabDelay& delay) {
            return [&] {
                delay.beginFade();
                delay.setTime(1, 1500);
                // From here on a tap of 30 is shorter than the blocks of 64 and 40, even in the
                // case that starts with 103 as its shortest.
                delay.setTime(5, 30);
                delay.setFeedback(2, -0.3f);
            };
        };
        // The change must hit both runs at the same sample. With 40000 samples that is 20000,
        // where the block run shortens a block of 40 to 6 to stop there.
        const size_t half = input.size() / 2;
        const std::vector<float> expected = HalloraTest::runInBlocks(
            input, {1}, perSample(*single), perBlock(*single), half, change(*single));
        // The length of 1 goes through processSample, so this run also switches between both entry
        // points on one delay, which must share the same state.
        const std::vector<float> got = HalloraTest::runInBlocks(
            input, {64, 17, 3, 64, 1, 40}, perSample(*blocks), perBlock(*blocks), half, change(*blocks));
        EXPECT_EQ(got, expected);
    }
}
