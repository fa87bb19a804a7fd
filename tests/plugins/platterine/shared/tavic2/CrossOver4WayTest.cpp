// tavic2::CrossOver4Way: band sums of the two-, three- and four-band forms, compensation cascades.
#include "tavic2/CrossOver4Way.h"

#include "../CrossoverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using tavic2::CrossOver4Way;

namespace {

// Checks that the bands of a multi-way crossover add back up to the input with nothing but a phase
// turn, that the two compensation cascades follow the outer splits, that the active flag leaves
// the split unchanged, and that a NaN or infinity can be cleared out. A Layout goes through tune,
// which sets rate, slopes and frequencies; bandSums then sends samples one by one through
// splitFrame and adds up the bands. The filters carry state from frame to frame, so sample order
// matters and the flatness check takes a second, newly tuned object.
struct Layout
{
    int bands;
    // Two bands use the middle entry alone, three use the first two and four use all; tune does
    // not pass on the unused zeros.
    double splitsHz[3];   // lower, middle, upper (the ones in use)
    // In dB per octave; dividing by 12 gives the filter order, so 96 means order 8.
    int slope;
};

// Tunes the splits as owners do for the band count and runs one frame into bands.
void tune(CrossOver4Way& crossover, const Layout& layout, double rate)
{
    crossover.setSampleRate(rate);
    // Splits are addressed as (stage, index): (0, 0) is the middle one, (1, 0) the lower and (1,
    // 1) the upper.
    for (int stage = 0; stage < 2; ++stage) {
        for (int index = 0; index < 2; ++index) {
            crossover.setSlope(layout.slope, stage, index);
        }
    }
    if (layout.bands == 2) {
        crossover.setCrossoverFrequency(layout.splitsHz[1], 0, 0);
    } else {
        crossover.setCrossoverFrequency(layout.splitsHz[0], 1, 0);
        crossover.setCrossoverFrequency(layout.splitsHz[1], 0, 0);
        if (layout.bands == 4) {
            crossover.setCrossoverFrequency(layout.splitsHz[2], 1, 1);
        }
    }
    // Clearing last lets the run start from silence, whatever the filters held before tuning.
    crossover.resetBuffers();
}

// A count other than 2 or 3 is taken as four bands, so left and right need room for four floats.
void splitFrame(CrossOver4Way& crossover, int bands, float inL, float inR, float* left, float* right)
{
    if (bands == 2) {
        crossover.splitTwoBands(inL, inR, left, right);
    } else if (bands == 3) {
        crossover.splitThreeBands(inL, inR, left, right);
    } else {
        crossover.splitFourBands(inL, inR, left, right);
    }
}

// Sums of the bands per channel for a mono input on the left and its negation on the right.
std::vector<double> bandSums(CrossOver4Way& crossover, int bands, const std::vector<float>& input,
                             std::vector<double>* rightSums = nullptr)
{
    std::vector<double> sums;
    for (float x : input) {
        float left[4] = {}, right[4] = {};
        // The negated right channel makes a mix-up of the channels show as a sum of the wrong
        // sign.
        splitFrame(crossover, bands, x, -x, left, right);
        double sumL = 0.0, sumR = 0.0;
        for (int b = 0; b < bands; ++b) {
            sumL += left[b];
            sumR += right[b];
        }
        sums.push_back(sumL);
        // Sums are appended without clearing, so the caller hands in an empty vector.
        if (rightSums != nullptr) {
            rightSums->push_back(sumR);
        }
    }
    return sums;
}

const Layout kLayouts[] = {
    {2, {0.0, 1000.0, 0.0}, 24},      {2, {0.0, 300.0, 0.0}, 96},       {3, {200.0, 2000.0, 0.0}, 12},
    {3, {120.0, 5000.0, 0.0}, 48},    {4, {150.0, 1500.0, 8000.0}, 24}, {4, {80.0, 900.0, 12000.0}, 96},
    {4, {250.0, 4000.0, 8000.0}, 12}, {4, {300.0, 2500.0, 7000.0}, 48},
};

}   // namespace

TEST(CrossOver4WayTest, BandsAddUpToTheInputThroughTheAllpassOfEverySplitInUse)
{
    const double rate = 48000.0;
    const std::vector<float> input = CrossoverTest::impulseThenNoise(4096, 4096);
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(testing::Message() << layout.bands << " bands, " << layout.slope << " dB/oct");
        CrossOver4Way crossover;
        tune(crossover, layout, rate);
        CrossoverTest::ReferenceChain referenceL, referenceR;
        for (int split = 0; split < 3; ++split) {
            // The middle split serves all band counts, the lower joins at three and the upper at
            // four. The reference must hold exactly these, since one more allpass would turn the
            // phase and spoil the match.
            const bool inUse = layout.bands == 4 || (layout.bands == 3 && split < 2) || split == 1;
            if (inUse) {
                referenceL.add(rate, layout.splitsHz[split], layout.slope / 12);
                referenceR.add(rate, layout.splitsHz[split], layout.slope / 12);
            }
        }
        std::vector<double> sumsR;
        const std::vector<double> sumsL = bandSums(crossover, layout.bands, input, &sumsR);
        double largest = 0.0;
        for (size_t i = 0; i < input.size(); ++i) {
            // The references have state of their own, so they are called once per sample and in
            // order.
            largest = std::max(largest, std::fabs(sumsL[i] - referenceL(input[i])));
            largest = std::max(largest, std::fabs(sumsR[i] - referenceR(-input[i])));
        }
        // The bands come out as floats while the reference runs in double, so the match is close
        // but not exact.
        EXPECT_LT(largest, 2e-6);

        // The sum is flat: only the phase turns.
        CrossOver4Way fresh;
        tune(fresh, layout, rate);
        std::vector<float> impulse(1 << 15, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<double> response = bandSums(fresh, layout.bands, impulse);
        // The steps give 31 frequencies, from 20 Hz up to 20 x 1.25^30, about 16.2 kHz.
        for (double hz = 20.0; hz < 20000.0; hz *= 1.25) {
            ASSERT_NEAR(DspTest::magnitudeDbAt(response, hz, rate), 0.0, 0.01) << hz;
        }
    }
}

TEST(CrossOver4WayTest, CompensationCascadesCopyTheUpperAndLowerAllpass)
{
    CrossOver4Way crossover;
    for (tavic2::BiquadCascadeStereo* cascade : {&crossover.compensationA(), &crossover.compensationB()}) {
        // Before a split is set, b0 is 1 and the other coefficients add up to 0, as in a stage
        // that passes its input through.
        ASSERT_EQ(cascade->getNumStages(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(cascade->b0()[i], 1.0);
            EXPECT_EQ(cascade->b1()[i] + cascade->b2()[i] + cascade->a1()[i] + cascade->a2()[i], 0.0);
        }
    }

    // A stage that selects no split still rebuilds them.
    crossover.setCrossoverFrequency(500.0, 7, 0);
    EXPECT_EQ(crossover.compensationA().getNumStages(), 1);
    EXPECT_EQ(crossover.compensationA().a1()[0], crossover.upperSplit().left().getAllpass().a1()[0]);

    // Orders 8 and 3 need 4 and 2 stages, so a copy taken from the wrong split would already
    // differ in its stage count.
    crossover.setSlope(96, 1, 1);
    crossover.setSlope(36, 1, 0);
    crossover.setCrossoverFrequency(9000.0, 1, 1);
    crossover.setCrossoverFrequency(90.0, 1, 0);
    crossover.setSlope(48, 1, 2);   // no split: index 2 of stage 1
    EXPECT_EQ(crossover.upperSplit().left().getOrder(), 8);
    EXPECT_EQ(crossover.lowerSplit().right().getOrder(), 3);
    struct Pair
    {
        tavic2::BiquadCascade* copy;
        tavic2::BiquadCascade* original;
    };
    const Pair pairs[] = {{&crossover.compensationA(), &crossover.upperSplit().left().getAllpass()},
                          {&crossover.compensationB(), &crossover.lowerSplit().left().getAllpass()}};
    for (const Pair& pair : pairs) {
        // The counts must agree before the loop, which indexes both cascades by the copy's count.
        ASSERT_EQ(pair.copy->getNumStages(), pair.original->getNumStages());
        for (int i = 0; i < pair.copy->getNumStages(); ++i) {
            EXPECT_EQ(pair.copy->b0()[i], pair.original->b0()[i]);
            EXPECT_EQ(pair.copy->b2()[i], pair.original->b2()[i]);
            EXPECT_EQ(pair.copy->a2()[i], pair.original->a2()[i]);
        }
    }
}

TEST(CrossOver4WayTest, ASplitFlaggedInactiveStillSplits)
{
    const Layout layout = {4, {200.0, 2000.0, 9000.0}, 48};
    CrossOver4Way active, inactive;
    tune(active, layout, 44100.0);
    tune(inactive, layout, 44100.0);
    inactive.setBandActive(false, 1, 1);
    inactive.setBandActive(false, 0, 0);
    EXPECT_FALSE(inactive.upperSplit().isActive());
    EXPECT_FALSE(inactive.middleSplit().isActive());
    EXPECT_TRUE(inactive.lowerSplit().isActive());
    const std::vector<float> noise = DspTest::whiteNoise(1000);
    for (float x : noise) {
        float a[4], b[4], ar[4], br[4];
        active.splitFourBands(x, x, a, ar);
        inactive.splitFourBands(x, x, b, br);
        for (int band = 0; band < 4; ++band) {
            ASSERT_EQ(a[band], b[band]);
        }
    }
}

TEST(CrossOver4WayTest, NonFiniteInputIsForgottenAtTheNextBlock)
{
    const Layout layout = {4, {200.0, 2000.0, 9000.0}, 24};
    CrossOver4Way hit, fresh;
    tune(hit, layout, 48000.0);
    tune(fresh, layout, 48000.0);
    float left[4], right[4];
    // The NaN enters on the left and the infinity on the right, so both channels' filters are hit
    // before the reset.
    hit.splitFourBands(std::numeric_limits<float>::quiet_NaN(), 0.5f, left, right);
    hit.splitFourBands(0.1f, std::numeric_limits<float>::infinity(), left, right);
    hit.resetNonFiniteState();
    const std::vector<float> noise = DspTest::whiteNoise(300);
    // Equality with a fresh crossover means the reset left no trace in the left channel's sums; a
    // remaining NaN would fail too, as it equals nothing, not even itself.
    EXPECT_EQ(bandSums(hit, 4, noise), bandSums(fresh, 4, noise));
}
