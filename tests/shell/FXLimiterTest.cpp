// FXLimiter on signals: transparency below full scale, peaks held at or below it, automatic
// release, reset and a look-ahead that follows the sample rate.
#include "FXLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Drives a limiter with synthetic sines, lone peaks and non-finite samples, then checks the output
// and the gain it reports. A test takes a limiter with a 2 ms look-ahead from makeLimiter, changes
// settings if needed and usually feeds it through runLimiter, which returns both processed
// channels. The limiter keeps its delayed samples and gain between runs, so a test that reuses one
// has to call reset for a clean start. Output is compared with input shifted by the look-ahead.
struct Limited
{
    std::vector<float> left;
    std::vector<float> right;
};

// The caller owns the returned limiter; the tests put it straight into a unique_ptr.
FXLimiter* makeLimiter(float rate = 44100.0f, float releaseMs = 50.0f)
{
    auto* limiter = new FXLimiter();
    limiter->setSampleRate(rate);
    limiter->setLookAhead(2.0f);
    limiter->setBlocksize(512);
    limiter->setParameter(FXLimiter::kReleaseMs, releaseMs);
    return limiter;
}

// Runs left/right through the limiter in 512-sample blocks.
Limited runLimiter(FXLimiter& limiter, std::vector<float> left, std::vector<float> right)
{
    // Blocks match the size given to setBlocksize, and the last one may be shorter: 44100 samples
    // make 86 full blocks and one of 68.
    for (size_t at = 0; at < left.size(); at += 512) {
        const long frames = static_cast<long>(std::min<size_t>(512, left.size() - at));
        // Processing is in place, on this function's own copies, so the caller's input stays
        // intact for comparison.
        limiter.process(left.data() + at, right.data() + at, frames);
    }
    return {left, right};
}

std::vector<float> sineSignal(size_t frames, float amplitude, float hz = 441.0f)
{
    std::vector<float> signal(frames);
    for (size_t i = 0; i < frames; ++i) {
        // The divisor is fixed at 44100 whatever rate the limiter runs at. The default 441 Hz
        // gives a period of exactly 100 samples.
        signal[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / 44100.0));
    }
    return signal;
}

// An empty signal gives 0. A NaN is skipped, because std::max keeps its first argument when the
// comparison fails, so finiteness needs its own check.
float absMax(const std::vector<float>& signal)
{
    float largest = 0.0f;
    for (float v : signal) {
        largest = std::max(largest, std::fabs(v));
    }
    return largest;
}

}   // namespace

TEST(FXLimiterTest, SignalBelowFullScalePassesDelayedByTheLookAhead)
{
    std::unique_ptr<FXLimiter> limiter(makeLimiter());
    // 2 ms at 44.1 kHz is 88.2 samples; the expected count is the whole part plus one.
    EXPECT_EQ(limiter->getLookAheadSamples(), 89);
    const std::vector<float> input = sineSignal(4096, 0.5f);
    const Limited out = runLimiter(*limiter, input, input);
    for (size_t i = 0; i < 89; ++i) {
        ASSERT_EQ(out.left[i], 0.0f) << i;
    }
    for (size_t i = 89; i < input.size(); ++i) {
        ASSERT_NEAR(out.left[i], input[i - 89], 1e-6f) << i;
        ASSERT_NEAR(out.right[i], input[i - 89], 1e-6f) << i;
    }
    EXPECT_EQ(limiter->getCurrentGain(), 1.0f);
}

TEST(FXLimiterTest, SinglePeaksOfEitherSignAreHeldAtFullScale)
{
    for (float peak : {4.0f, -4.0f}) {
        SCOPED_TRACE(peak);
        std::unique_ptr<FXLimiter> limiter(makeLimiter());
        std::vector<float> input(1024, 0.0f);
        input[300] = peak;
        const Limited out = runLimiter(*limiter, input, input);
        EXPECT_LE(absMax(out.left), 1.0f);
        EXPECT_LE(absMax(out.right), 1.0f);
        EXPECT_GT(std::fabs(out.left[389]), 0.1f);   // the peak leaves, limited, a look-ahead later
        EXPECT_EQ(std::signbit(out.left[389]), std::signbit(peak));
        // The run ends 635 samples, about 14 ms, after the peak leaves, so with a 50 ms release
        // the gain is still recovering.
        EXPECT_LT(limiter->getCurrentGain(), 1.0f);
    }
}

TEST(FXLimiterTest, BurstTwelveDecibelsOverFullScaleStaysAtOrBelowIt)
{
    std::unique_ptr<FXLimiter> limiter(makeLimiter());
    std::vector<float> input = sineSignal(44100, 0.25f);
    const std::vector<float> burst = sineSignal(8820, 4.0f);   // +12 dB, 200 ms
    // The burst covers input samples 11025 to 19844 and leaves 89 later, so the range 15000 to
    // 19000 checked below lies wholly inside it.
    std::copy(burst.begin(), burst.end(), input.begin() + 11025);
    const Limited out = runLimiter(*limiter, input, input);
    EXPECT_LE(absMax(out.left), 1.0f);
    // Most of the burst comes out near full scale, not squashed to silence.
    EXPECT_GT(absMax(std::vector<float>(out.left.begin() + 15000, out.left.begin() + 19000)), 0.8f);
}

TEST(FXLimiterTest, AutomaticReleaseMovesWithinItsRange)
{
    std::unique_ptr<FXLimiter> limiter(makeLimiter(44100.0f, 0.9f));
    std::vector<float> loud = sineSignal(22050, 32.0f);   // about 30 dB of reduction
    std::vector<float> quiet = sineSignal(44100, 0.1f);
    float largest = 0.0f;
    for (size_t at = 0; at < loud.size(); at += 512) {
        const long frames = static_cast<long>(std::min<size_t>(512, loud.size() - at));
        limiter->process(loud.data() + at, loud.data() + at, frames);
        // Read after every block, since the largest value may occur before the loud signal ends.
        largest = std::max(largest, limiter->getAutomaticReleaseMs());
    }
    EXPECT_NEAR(largest, 651.1f, 1.0f);
    const float afterLoud = limiter->getAutomaticReleaseMs();
    std::vector<float> right = quiet;
    runLimiter(*limiter, quiet, right);
    const float afterQuiet = limiter->getAutomaticReleaseMs();
    EXPECT_LT(afterQuiet, afterLoud - 100.0f);   // falls back once the reduction ends
    EXPECT_GE(afterQuiet, 1.1f - 1e-3f);
}

TEST(FXLimiterTest, ResetGivesSilenceForSilenceAndUnityGain)
{
    std::unique_ptr<FXLimiter> limiter(makeLimiter());
    // The output is discarded; this run only fills the delay line and pulls the gain down, so that
    // reset has something to clear.
    runLimiter(*limiter, sineSignal(2048, 4.0f), sineSignal(2048, 4.0f));
    limiter->reset();
    EXPECT_EQ(limiter->getCurrentGain(), 1.0f);
    // Silent input means that any loud sample left in the delay line would show up in the output.
    const Limited out = runLimiter(*limiter, std::vector<float>(1024), std::vector<float>(1024));
    EXPECT_EQ(absMax(out.left), 0.0f);
    EXPECT_EQ(absMax(out.right), 0.0f);
    EXPECT_EQ(limiter->getCurrentGain(), 1.0f);
}

TEST(FXLimiterTest, LookAheadWindowFollowsTheSampleRate)
{
    struct Case
    {
        float rate;
        long samples;
    };
    // Whole part of 2 ms plus one at each rate: 48 kHz gives 96 + 1, and 22.05 kHz gives 44.1,
    // hence 45.
    const Case cases[] = {{44100.0f, 89}, {48000.0f, 97}, {96000.0f, 193}, {22050.0f, 45}};
    // One limiter serves all cases, so the window has to grow and shrink with setSampleRate alone;
    // the look-ahead time is not set again.
    std::unique_ptr<FXLimiter> limiter(makeLimiter());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        limiter->setSampleRate(c.rate);
        EXPECT_EQ(limiter->getLookAheadSamples(), c.samples);
        EXPECT_EQ(limiter->getWindowLength(), c.samples);
        // A lone peak right after a quiet stretch is caught: window and delay line agree.
        limiter->reset();
        std::vector<float> input(2048, 0.0f);
        input[1000] = 8.0f;
        const Limited out = runLimiter(*limiter, input, input);
        EXPECT_LE(absMax(out.left), 1.0f);
        EXPECT_NE(out.left[1000 + c.samples], 0.0f);
    }
}

TEST(FXLimiterTest, BypassPassesTheSignalDelayed)
{
    std::unique_ptr<FXLimiter> limiter(makeLimiter());
    limiter->setParameter(FXLimiter::kBypass, 1.0f);
    std::vector<float> input(1024, 0.0f);
    input[10] = 4.0f;
    const Limited out = runLimiter(*limiter, input, input);
    // The peak at 10 leaves at 10 + 89 = 99 with its full value, so bypass skips the gain but
    // keeps the delay.
    EXPECT_EQ(out.left[99], 4.0f);
    EXPECT_EQ(limiter->getCurrentGain(), 1.0f);
}

TEST(FXLimiterTest, NonFiniteInputNeverStopsTheLimiting)
{
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    for (float value : bad) {
        SCOPED_TRACE(value);
        std::unique_ptr<FXLimiter> limiter(makeLimiter());
        std::vector<float> left = sineSignal(8192, 2.0f);
        std::vector<float> right = left;
        // The bad samples sit in different channels at different times, so each channel is tried
        // separately.
        left[1000] = value;
        right[3000] = value;
        const Limited out = runLimiter(*limiter, left, right);
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
            ASSERT_LE(std::fabs(out.left[i]), 1.0f) << i;
            ASSERT_LE(std::fabs(out.right[i]), 1.0f) << i;
        }
        // Still limiting, not stuck at zero gain: the last block peaks close to full scale.
        const std::vector<float> tail(out.left.end() - 512, out.left.end());
        // 512 samples hold five full periods of the sine, so the tail contains peaks whatever its
        // phase.
        EXPECT_GT(absMax(tail), 0.9f);
        // Holding an amplitude of 2 at full scale takes a gain near 0.5; a higher reading would
        // mean the limiter had let go.
        EXPECT_LT(limiter->getCurrentGain(), 0.6f);
    }
}
