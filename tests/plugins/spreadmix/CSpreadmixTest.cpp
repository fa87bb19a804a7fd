// libFX::CSpreadmix: band sums, mid/side levels, gains, split glides, band counts and odd input.
#include "CSpreadmix.h"
#include "SpreadmixParameters.h"

#include "../platterine/shared/CrossoverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using libFX::CSpreadmix;

namespace {

// At this rate one millisecond is 48 frames, the glide chunk length that the split glide test
// expects and bases its frequencies on.
constexpr float kRate = 48000.0f;

struct Stereo
{
    // Both channels must have the same length: render and the loops in the tests take the count
    // from left and index right with it.
    std::vector<float> left, right;
};

// The engine as the effect leaves it after a reset: unity levels and gains, mix 1 unless told.
std::unique_ptr<CSpreadmix> makeEngine(int bands, int slopeIndex = 1, float split1 = 250.0f,
                                       float split2 = 4000.0f, float split3 = 8000.0f)
{
    // Everything is set before the reset, so the engine starts on these values instead of gliding
    // or fading to them. The slope is passed as an index into gSlopeTable, not as a table value.
    auto engine = std::make_unique<CSpreadmix>(Spreadmix::gSlopeTable, Spreadmix::gNum_SlopeNames);
    engine->setSampleRate(kRate);
    engine->setBlockSize(256);
    engine->setParameter(CSpreadmix::kMix, 1.0f);
    engine->setParameter(CSpreadmix::kSplit1Hz, split1);
    engine->setParameter(CSpreadmix::kSplit1Hz + 1, split2);
    engine->setParameter(CSpreadmix::kSplit1Hz + 2, split3);
    engine->setParameter(CSpreadmix::kSlope, float(slopeIndex));
    engine->setParameter(CSpreadmix::kBandCount, float(bands));
    engine->reset();
    return engine;
}

// Bands count from 0 here and their parameters sit three apart, so band 1 writes its gain to
// kGainBand1 + 3. Tests that compare from the first sample call reset afterwards.
void setBand(CSpreadmix& engine, int band, float side, float mid, float gain)
{
    engine.setParameter(CSpreadmix::kSideBand1 + 3 * band, side);
    engine.setParameter(CSpreadmix::kMidBand1 + 3 * band, mid);
    engine.setParameter(CSpreadmix::kGainBand1 + 3 * band, gain);
}

// The input is taken by value because process wants non-const pointers. Engine state carries over
// from one call to the next, so a test can render, change a parameter and render on.
Stereo render(CSpreadmix& engine, Stereo in, int block = 256)
{
    Stereo out{std::vector<float>(in.left.size()), std::vector<float>(in.left.size())};
    // The last block takes what is left: 1000 frames in blocks of 256 run as 256, 256, 256 and
    // 232.
    for (size_t at = 0; at < in.left.size(); at += size_t(block)) {
        const int n = int(std::min<size_t>(size_t(block), in.left.size() - at));
        float* ins[2] = {in.left.data() + at, in.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        engine.process(ins, outs, n, 0.0);
    }
    return out;
}

// The two channels get different noise, so the signal has a side part as well as a mid part; the
// mid/side test would have no side output to measure otherwise.
Stereo noise(int frames)
{
    return {DspTest::whiteNoise(frames, 5u), DspTest::whiteNoise(frames, 6u)};
}

// RMS of the difference between a and b, starting at index from. The start must lie below
// a.size(), or the division is by zero, and b must be at least as long as a.
double rms(const std::vector<float>& a, const std::vector<float>& b, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < a.size(); ++i) {
        const double d = double(a[i]) - b[i];
        sum += d * d;
    }
    return std::sqrt(sum / double(a.size() - from));
}

}   // namespace

TEST(CSpreadmixTest, OneBandIsTheInput)
{
    // One band needs no split, so the processed signal equals the dry one and any blend of the two
    // is the input again, at mix 0.3 as at mix 1.
    for (float mix : {1.0f, 0.3f}) {
        auto engine = makeEngine(1);
        engine->setParameter(CSpreadmix::kMix, mix);
        const Stereo in = noise(2048);
        const Stereo out = render(*engine, in);
        for (size_t i = 0; i < in.left.size(); ++i) {
            ASSERT_NEAR(out.left[i], in.left[i], 1e-6) << i;
            ASSERT_NEAR(out.right[i], in.right[i], 1e-6) << i;
        }
    }
}

TEST(CSpreadmixTest, UnityBandsGiveTheInputThroughTheAllpassesOfTheSplitsInUse)
{
    struct Case
    {
        int bands;
        int slopeIndex;
        // One split fewer than bands: two bands use only the first, three the first two.
        std::vector<double> splitsInUseHz;
    };
    const Case cases[] = {
        {2, 0, {250.0}},
        {2, 3, {250.0}},
        {3, 1, {250.0, 4000.0}},
        {3, 2, {250.0, 4000.0}},
        {4, 1, {250.0, 4000.0, 8000.0}},
        {4, 3, {250.0, 4000.0, 8000.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bands << " bands, slope index " << c.slopeIndex);
        auto engine = makeEngine(c.bands, c.slopeIndex);
        // The first 16384 samples hold the impulse and its tail, the 4096 after them noise. One
        // render thus serves both the sample comparison and the frequency response.
        const std::vector<float> input = CrossoverTest::impulseThenNoise(1 << 14, 4096);
        const Stereo out = render(*engine, {input, input});
        CrossoverTest::ReferenceChain reference;
        for (double hz : c.splitsInUseHz) {
            // Dividing the table value by 12 gives the filter order: 12 becomes 1 and 96 becomes
            // 8.
            reference.add(kRate, hz, Spreadmix::gSlopeTable[c.slopeIndex] / 12);
        }
        double largest = 0.0;
        // The reference is a running filter that keeps state between samples, so it must be fed
        // each input sample exactly once and in order.
        for (size_t i = 0; i < input.size(); ++i) {
            largest = std::max(largest, std::fabs(out.left[i] - reference(input[i])));
        }
        // The four-band form runs its compensation allpasses on single-precision coefficients, which
        // move poles near 250 Hz a little: still more than 80 dB down.
        EXPECT_LT(largest, c.bands == 4 ? 1e-4 : 2e-6);
        // Only the impulse part goes into the response; the noise behind it would spoil the
        // magnitudes. Allpasses turn phase but leave level alone, so each probed frequency must
        // sit at 0 dB.
        const std::vector<double> response(out.left.begin(), out.left.begin() + (1 << 14));
        for (double hz = 20.0; hz < 20000.0; hz *= 1.3) {
            ASSERT_NEAR(DspTest::magnitudeDbAt(response, hz, kRate), 0.0, 0.01) << hz;
        }
    }
}

TEST(CSpreadmixTest, SideAndMidLevelsMakeMonoOrOnlySide)
{
    struct Case
    {
        float side;
        float mid;
        float rightSign;   // out.right = sign x out.left
    };
    // With no side both outputs carry the mid, so right equals left; with no mid they carry the
    // side with opposite signs. The levels 2.5 and 3 show that a boost keeps this relation.
    const Case cases[] = {{0.0f, 1.0f, 1.0f}, {0.0f, 2.5f, 1.0f}, {1.0f, 0.0f, -1.0f}, {3.0f, 0.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " mid " << c.mid);
        auto engine = makeEngine(4);
        for (int band = 0; band < 4; ++band) {
            setBand(*engine, band, c.side, c.mid, 1.0f);
        }
        // The relation is checked from sample 0, so the new levels have to be in force before the
        // first block.
        engine->reset();
        const Stereo out = render(*engine, noise(4096));
        double energy = 0.0;
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_NEAR(out.right[i], c.rightSign * out.left[i], 1e-5) << i;
            energy += double(out.left[i]) * out.left[i];
        }
        // Silence would pass the sign check for either sign, so the output must also carry real
        // energy.
        EXPECT_GT(energy, 1.0);
    }
}

TEST(CSpreadmixTest, BandGainScalesThatBandOnly)
{
    // band 2 = (all gains 1) - (band 2 at gain 0); its level at -6 dB against that reference.
    const Stereo in = noise(24000);
    // Each gain gets a new engine and the same input, so the three renders differ by nothing but
    // the gain of band index 1, the second band.
    auto renderWithBand2Gain = [&in](float gain) {
        auto engine = makeEngine(4);
        setBand(*engine, 1, 1.0f, 1.0f, gain);
        engine->reset();
        return render(*engine, in);
    };
    const Stereo unity = renderWithBand2Gain(1.0f);
    const Stereo without = renderWithBand2Gain(0.0f);
    const Stereo lowered = renderWithBand2Gain(std::pow(10.0f, -6.0f / 20.0f));
    const double bandLevel = rms(unity.left, without.left, 0);
    EXPECT_GT(bandLevel, 0.1);
    // Subtracting the render without the band leaves 0.501 x band 2 over 1 x band 2, and 20
    // log10(0.501) is -6 dB.
    EXPECT_NEAR(20.0 * std::log10(rms(lowered.left, without.left, 0) / bandLevel), -6.0, 0.01);
    EXPECT_NEAR(20.0 * std::log10(rms(lowered.right, without.right, 0) / rms(unity.right, without.right, 0)),
                -6.0, 0.01);
}

TEST(CSpreadmixTest, SplitTargetsAreReachedInOneStepOrGlideByMilliseconds)
{
    struct Case
    {
        float targetHz;
        int frames;         // processed in one call
        float expectedHz;   // split 1 afterwards (from 250 Hz)
    };
    // Share of the remaining distance covered per chunk. From 250 towards 1250 Hz the first chunk
    // adds 6.85 Hz, giving 256.85; two chunks reach about 263.65 and three about 270.41. The 4
    // frames left over from 100 count as a full chunk.
    const double step = 0.00685;
    const Case cases[] = {
        {250.15f, 48, 250.15f},                                                      // one jump
        {250.05f, 480, 250.0f},                                                      // too close to move
        {1250.0f, 48, float(250.0 + 1000.0 * step)},                                 // one millisecond
        {1250.0f, 100, float(250.0 + 1000.0 * (1.0 - std::pow(1.0 - step, 3.0)))},   // 48 + 48 + 4
        {1250.0f, 96, float(250.0 + 1000.0 * (1.0 - std::pow(1.0 - step, 2.0)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetHz << " over " << c.frames);
        auto engine = makeEngine(2);
        EXPECT_EQ(engine->getGlideChunkFrames(), 48);
        engine->setParameter(CSpreadmix::kSplit1Hz, c.targetHz);
        // The block length equals the frame count, so process gets all frames in one call, even
        // the 480 that exceed the block size of 256.
        render(*engine, noise(c.frames), c.frames);
        EXPECT_NEAR(engine->getCurrentSplitHz(0), c.expectedHz, 0.01);
        // With two bands split 1 runs on the middle split, so the filter itself must have followed
        // the glided value.
        EXPECT_NEAR(engine->getCrossover().middleSplit().left().getCrossoverFrequency(), c.expectedHz, 0.01);
    }
}

TEST(CSpreadmixTest, BandCountMovesSplitOneBetweenMiddleAndLowerSplit)
{
    auto engine = makeEngine(2, 1, 300.0f, 3000.0f, 9000.0f);
    tavic2::CrossOver4Way& crossover = engine->getCrossover();
    // Two bands use the middle split alone. With three, split 1 moves to the lower split and split
    // 2 takes the middle; the fourth band adds split 3 on the upper one.
    EXPECT_EQ(crossover.middleSplit().left().getCrossoverFrequency(), 300.0);
    EXPECT_TRUE(crossover.middleSplit().isActive());
    EXPECT_FALSE(crossover.lowerSplit().isActive());
    engine->setParameter(CSpreadmix::kBandCount, 3.0f);
    render(*engine, noise(512));   // the switch waits for its fade-out
    EXPECT_EQ(engine->getBandCount(), 3);
    EXPECT_EQ(crossover.lowerSplit().left().getCrossoverFrequency(), 300.0);
    EXPECT_EQ(crossover.middleSplit().left().getCrossoverFrequency(), 3000.0);
    EXPECT_TRUE(crossover.lowerSplit().isActive());
    EXPECT_FALSE(crossover.upperSplit().isActive());
    engine->setParameter(CSpreadmix::kBandCount, 4.0f);
    engine->reset();   // switches at once
    EXPECT_EQ(crossover.upperSplit().left().getCrossoverFrequency(), 9000.0);
    EXPECT_TRUE(crossover.upperSplit().isActive());
}

TEST(CSpreadmixTest, BandCountsOutsideOneToFourAreSilent)
{
    for (float count : {0.0f, 5.0f, -3.0f, 1e9f}) {
        auto engine = makeEngine(3);
        engine->setParameter(CSpreadmix::kBandCount, count);
        // The engine was running three bands, so the first 512 frames leave room for the fade-out
        // and only the rest must be zero.
        const Stereo out = render(*engine, noise(1024));
        EXPECT_EQ(*std::max_element(out.left.begin() + 512, out.left.end()), 0.0f) << count;
        // A valid count must bring the sound back without a reset, again after up to 512 frames.
        engine->setParameter(CSpreadmix::kBandCount, 2.0f);
        const Stereo back = render(*engine, noise(1024));
        EXPECT_GT(*std::max_element(back.left.begin() + 512, back.left.end()), 0.1f) << count;
    }
}

TEST(CSpreadmixTest, SlopeIndexesOutsideTheTableTakeTheNearestEnd)
{
    struct Case
    {
        float index;
        int expectedOrder;
    };
    // -2 is read as index 0 and 7 as index 3, giving orders 12 / 12 = 1 and 96 / 12 = 8. 1.98
    // already counts as index 2, order 48 / 12 = 4, where plain truncation would pick index 1.
    const Case cases[] = {{-2.0f, 1}, {0.0f, 1}, {2.99f, 8}, {7.0f, 8}, {1.98f, 4}};
    for (const Case& c : cases) {
        auto engine = makeEngine(4);
        engine->setParameter(CSpreadmix::kSlope, c.index);
        engine->reset();
        tavic2::CrossOver4Way& crossover = engine->getCrossover();
        EXPECT_EQ(crossover.middleSplit().left().getOrder(), c.expectedOrder) << c.index;
        EXPECT_EQ(crossover.lowerSplit().right().getOrder(), c.expectedOrder) << c.index;
        EXPECT_EQ(crossover.upperSplit().left().getOrder(), c.expectedOrder) << c.index;
    }
}

TEST(CSpreadmixTest, SlopeAndBandCountSwitchWithoutAClick)
{
    // A low and a high tone; the largest step between neighbouring output samples must stay near
    // what the tones themselves make, through a fade out, the switch and a fade in.
    struct Case
    {
        int parameter;
        float value;
    };
    const Case cases[] = {{CSpreadmix::kSlope, 3.0f},
                          {CSpreadmix::kBandCount, 2.0f},
                          {CSpreadmix::kBandCount, 1.0f},
                          {CSpreadmix::kSlope, 0.0f}};
    // 38 blocks, with the change at 4864 = 19 x 256, so it falls on a block border halfway
    // through.
    const int frames = 256 * 38;
    Stereo in{std::vector<float>(frames), std::vector<float>(frames)};
    for (int i = 0; i < frames; ++i) {
        in.left[size_t(i)] = float(0.4 * std::sin(2.0 * M_PI * 100.0 * i / kRate) +
                                   0.4 * std::sin(2.0 * M_PI * 1000.0 * i / kRate));
        in.right[size_t(i)] = in.left[size_t(i)];
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " to " << c.value);
        auto engine = makeEngine(4);
        Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
        for (int at = 0; at < frames; at += 256) {
            // The parameter changes between two blocks of one unbroken signal, which is why this
            // loop calls process itself instead of using render.
            if (at == 4864) {
                engine->setParameter(c.parameter, c.value);
            }
            float* ins[2] = {in.left.data() + at, in.right.data() + at};
            float* outs[2] = {out.left.data() + at, out.right.data() + at};
            engine->process(ins, outs, 256, 0.0);
        }
        float steadyStep = 0.0f, switchStep = 0.0f;
        // The first 2400 frames, 50 ms, are left out so that the filters' start does not raise the
        // steady figure.
        for (int i = 2400; i < frames; ++i) {
            const float step = std::fabs(out.left[size_t(i)] - out.left[size_t(i - 1)]);
            (i < 4864 ? steadyStep : switchStep) = std::max(i < 4864 ? steadyStep : switchStep, step);
        }
        // The tones alone step by at most about 0.052 + 0.005 = 0.058 per sample, so the limit is
        // about 0.069; a hard cut near a peak would go far beyond it.
        EXPECT_LT(switchStep, 1.2f * steadyStep);
        // An engine that ignored the change would also be free of clicks, so the band count cases
        // must show the new count.
        EXPECT_EQ(engine->getBandCount(), c.parameter == CSpreadmix::kBandCount ? int(c.value) : 4);
    }
}

TEST(CSpreadmixTest, MutedBandsFadeOutAndStaySilentAcrossAReset)
{
    const Stereo in = noise(8192);
    // The reference has its low band at gain 0 before the first sample, so it gives the high band
    // alone from the start.
    auto reference = makeEngine(2);
    setBand(*reference, 0, 1.0f, 1.0f, 0.0f);
    reference->reset();
    const Stereo onlyHigh = render(*reference, in);

    auto engine = makeEngine(2);
    // No reset follows, so the mute has to fade in while audio runs.
    engine->setBandMuteState(true, false, false, false);
    const Stereo fading = render(*engine, in);
    // A fade of a few hundred frames, then the band is gone.
    EXPECT_GT(rms(fading.left, onlyHigh.left, 0), 1e-3);
    // Both engines filter the same input, so once the fade is over in the second half their
    // outputs agree.
    EXPECT_LT(rms(std::vector<float>(fading.left.begin() + 4096, fading.left.end()),
                  std::vector<float>(onlyHigh.left.begin() + 4096, onlyHigh.left.end()), 0),
              1e-5);

    // A reset does not bring the muted band back for a moment.
    engine->reset();
    // Both are reset so that their filters start from the same state and the outputs can be
    // compared from sample 0.
    reference->reset();
    const Stereo afterReset = render(*engine, in);
    const Stereo referenceAfter = render(*reference, in);
    EXPECT_LT(rms(afterReset.left, referenceAfter.left, 0), 1e-6);
}

TEST(CSpreadmixTest, NonFiniteInputIsForgottenAtTheNextBlock)
{
    // Each count uses a different set of splits, and recursive filters would hold a NaN in their
    // state for good if it were not cleared.
    for (int bands : {2, 3, 4}) {
        auto engine = makeEngine(bands);
        Stereo bad = noise(256);
        bad.left[17] = std::numeric_limits<float>::quiet_NaN();
        bad.right[200] = std::numeric_limits<float>::infinity();
        // The output of the bad block itself is not checked; the requirement starts with the first
        // sample of the next call.
        render(*engine, bad);
        engine->setParameter(CSpreadmix::kMix, std::numeric_limits<float>::quiet_NaN());
        engine->setParameter(CSpreadmix::kGainBand1, std::numeric_limits<float>::infinity());
        const Stereo out = render(*engine, noise(1024));
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i]))
                << bands << " bands, " << i;
        }
    }
}

TEST(CSpreadmixTest, BlocksLongerThanTheBlockSizeRunInPieces)
{
    auto whole = makeEngine(3);
    auto pieces = makeEngine(3);
    // Calls of 250 frames now run as 64, 64, 64 and 58, while the other engine takes each in one
    // go.
    pieces->setBlockSize(64);
    const Stereo in = noise(1000);
    const Stereo a = render(*whole, in, 250);
    const Stereo b = render(*pieces, in, 250);
    // Exact equality: cutting a call into pieces must not change a single bit of the output.
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}
