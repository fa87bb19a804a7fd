// tavic2::LinkwitzRileyCrossOver: band sums, levels at the split, slopes, limits and state handling.
#include "tavic2/LinkwitzRileyCrossOver.h"

#include "../CrossoverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using tavic2::LinkwitzRileyCrossOver;

namespace {

// Measures a two-band crossover from outside, through its band outputs, and from inside, through
// its coefficients and filter state. Most checks set up an object with configure, collect both
// bands with runBands or impulseBands, and compare them with a reference allpass, a formula or a
// second crossover. Filter state lives on between calls, so configure ends by clearing it, and the
// tests on rate changes and non-finite input rely on what earlier runs left behind.
struct Bands
{
    std::vector<double> low;
    std::vector<double> high;
};

// Continues from the state the crossover already has and leaves the new state in it, so two calls
// in a row act like one longer input.
Bands runBands(LinkwitzRileyCrossOver& crossover, const std::vector<float>& input)
{
    Bands bands;
    for (float x : input) {
        float low, high;
        crossover.processSample(x, low, high);
        bands.low.push_back(low);
        bands.high.push_back(high);
    }
    return bands;
}

// The result is the impulse response only if the crossover is at rest, as it is after configure.
// The length must be at least 1, because the first sample is written without a check.
Bands impulseBands(LinkwitzRileyCrossOver& crossover, int length)
{
    std::vector<float> impulse(static_cast<size_t>(length), 0.0f);
    impulse[0] = 1.0f;
    return runBands(crossover, impulse);
}

void configure(LinkwitzRileyCrossOver& crossover, double rate, int slope, double hz)
{
    crossover.setSampleRate(rate);
    crossover.setSlope(slope);
    crossover.setCrossoverFrequency(hz);
    // Setting a new rate keeps the filter state, so a run that should start from silence needs
    // this explicit clearing.
    crossover.resetBuffers();
}

// Compares the designs exactly and ignores the filter state, so a crossover that has already run
// can be held against a fresh one. A NaN coefficient counts as a difference.
bool sameCoefficients(LinkwitzRileyCrossOver& a, LinkwitzRileyCrossOver& b)
{
    tavic2::BiquadCascade* pairs[][2] = {{&a.getFirstLowPass(), &b.getFirstLowPass()},
                                         {&a.getSecondLowPass(), &b.getSecondLowPass()},
                                         {&a.getAllpass(), &b.getAllpass()}};
    for (auto& pair : pairs) {
        tavic2::BiquadCascade& x = *pair[0];
        tavic2::BiquadCascade& y = *pair[1];
        // Differing stage counts end the comparison here, before the loop could index past the
        // shorter cascade.
        if (x.getNumStages() != y.getNumStages()) {
            return false;
        }
        for (int i = 0; i < x.getNumStages(); ++i) {
            if (x.a1()[i] != y.a1()[i] || x.a2()[i] != y.a2()[i] || x.b0()[i] != y.b0()[i] ||
                x.b1()[i] != y.b1()[i] || x.b2()[i] != y.b2()[i]) {
                return false;
            }
        }
    }
    return true;
}

struct Setting
{
    double rate;
    int slope;
    double hz;
};

// Gives 3 x 4 x 3 = 36 combinations; the slopes stand for orders 1, 2, 4 and 8.
std::vector<Setting> everySetting()
{
    std::vector<Setting> settings;
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        for (int slope : {12, 24, 48, 96}) {
            for (double hz : {100.0, 1000.0, 10000.0}) {
                settings.push_back({rate, slope, hz});
            }
        }
    }
    return settings;
}

}   // namespace

TEST(LinkwitzRileyCrossOverTest, LowPlusHighIsTheInputThroughTheAllpass)
{
    const std::vector<float> input = CrossoverTest::impulseThenNoise(4096, 4096);
    for (const Setting& s : everySetting()) {
        SCOPED_TRACE(testing::Message() << s.rate << " Hz rate, " << s.slope << " dB/oct at " << s.hz);
        LinkwitzRileyCrossOver crossover(8);
        configure(crossover, s.rate, s.slope, s.hz);
        CrossoverTest::ReferenceAllpass reference(s.rate, s.hz, s.slope / 12);
        const Bands bands = runBands(crossover, input);
        double largest = 0.0;
        for (size_t i = 0; i < input.size(); ++i) {
            // The reference advances by one sample with each call, so it must see the same input
            // in the same order as the crossover.
            largest = std::max(largest, std::fabs(bands.low[i] + bands.high[i] - reference(input[i])));
        }
        EXPECT_LT(largest, 1e-6);
    }
}

TEST(LinkwitzRileyCrossOverTest, BandsAreSixDbDownAtTheSplitAndFallAtTheSetSlope)
{
    for (const Setting& s : everySetting()) {
        SCOPED_TRACE(testing::Message() << s.rate << " Hz rate, " << s.slope << " dB/oct at " << s.hz);
        LinkwitzRileyCrossOver crossover(8);
        configure(crossover, s.rate, s.slope, s.hz);
        const Bands bands = impulseBands(crossover, 1 << 15);
        // Half the amplitude is 20 log10(0.5) = -6.02 dB. Both bands sit there at the split, which
        // lets them add up to full level.
        EXPECT_NEAR(DspTest::magnitudeDbAt(bands.low, s.hz, s.rate), -6.02, 0.02);
        EXPECT_NEAR(DspTest::magnitudeDbAt(bands.high, s.hz, s.rate), -6.02, 0.02);

        // One octave of the analog prototype (the bilinear transform bends the digital axis) ending
        // 100 dB down, above the floor of the float outputs: the low band above the split, the high
        // band below it. A Linkwitz-Riley band of order 2N falls by 20 log10((1 + (2r)^2N) / (1 + r^2N))
        // over the octave r .. 2r, which tends to 12 N dB.
        const int order = s.slope / 12;
        // Chosen so that (2r)^2N is 1e5, which puts the far end of the octave 100 dB down. For 24
        // dB per octave N is 2, 2r is about 17.8 and r about 8.9.
        const double r = 0.5 * std::pow(1e5, 1.0 / (2.0 * order));
        const double expectedFall =
            20.0 * std::log10((1.0 + std::pow(2.0 * r, 2 * order)) / (1.0 + std::pow(r, 2 * order)));
        using CrossoverTest::warpedHz;
        const double lowFall = DspTest::magnitudeDbAt(bands.low, warpedHz(s.hz, r, s.rate), s.rate) -
                               DspTest::magnitudeDbAt(bands.low, warpedHz(s.hz, 2.0 * r, s.rate), s.rate);
        // The high band mirrors the low one, so the ratios are inverted: the octave runs from 1/r
        // down to 0.5/r times the split.
        const double highFall = DspTest::magnitudeDbAt(bands.high, warpedHz(s.hz, 1.0 / r, s.rate), s.rate) -
                                DspTest::magnitudeDbAt(bands.high, warpedHz(s.hz, 0.5 / r, s.rate), s.rate);
        EXPECT_NEAR(lowFall, expectedFall, 0.1);
        EXPECT_NEAR(highFall, expectedFall, 0.1);
        // Guards the formula itself. At 96 dB per octave r is only about 1.03, still close to the
        // split, so the expected fall is about 91.9 dB and just clears the bound of 91.
        EXPECT_GT(expectedFall, s.slope - 5.0);
    }
}

TEST(LinkwitzRileyCrossOverTest, OddOrdersInvertTheHighBand)
{
    // At the Nyquist frequency the low band is gone and the high band is the allpass there: -1 for
    // a first-order Butterworth, +1 for the even orders.
    const double rate = 48000.0;
    for (int slope : {12, 24, 48, 96}) {
        LinkwitzRileyCrossOver crossover(8);
        configure(crossover, rate, slope, 1000.0);
        const Bands bands = impulseBands(crossover, 1 << 14);
        const double expected = slope == 12 ? -1.0 : 1.0;
        // The response is real at 0 Hz and at Nyquist, so its real part carries the sign that a
        // level in dB would hide.
        EXPECT_NEAR(DspTest::responseAt(bands.high, rate / 2.0, rate).real(), expected, 1e-3) << slope;
        EXPECT_NEAR(DspTest::responseAt(bands.low, 0.0, rate).real(), 1.0, 1e-4) << slope;
    }
}

TEST(LinkwitzRileyCrossOverTest, StartsAtOneKilohertzWithTwentyFourDbPerOctave)
{
    LinkwitzRileyCrossOver fresh(8);
    EXPECT_EQ(fresh.getOrder(), 2);
    EXPECT_EQ(fresh.getCrossoverFrequency(), 1000.0);
    EXPECT_EQ(fresh.getSampleRate(), 44100.0);
    EXPECT_EQ(fresh.getFirstLowPass().getNumStages(), 1);
    // Matching coefficients show that a new object is already designed for its default settings,
    // not merely storing them.
    LinkwitzRileyCrossOver configured(8);
    configure(configured, 44100.0, 24, 1000.0);
    EXPECT_TRUE(sameCoefficients(fresh, configured));
}

TEST(LinkwitzRileyCrossOverTest, SlopesOutsideTheOrdersKeepTheOrder)
{
    struct Case
    {
        int slope;
        int expectedOrder;   // starting from 48 dB per octave
        int expectedStages;
    };
    // Each order is 12 dB per octave: 120 would be order 10 and 6 less than one order, so both
    // leave order 4 in place, as do 0 and -24. A stage covers two orders and an odd one takes a
    // stage to itself, so order 3 needs 2 stages.
    const Case cases[] = {
        {96, 8, 4}, {12, 1, 1}, {36, 3, 2}, {120, 4, 2}, {6, 4, 2}, {0, 4, 2}, {-24, 4, 2},
    };
    for (const Case& c : cases) {
        LinkwitzRileyCrossOver crossover(8);
        configure(crossover, 44100.0, 48, 1000.0);
        crossover.setSlope(c.slope);
        EXPECT_EQ(crossover.getOrder(), c.expectedOrder) << c.slope;
        EXPECT_EQ(crossover.getFirstLowPass().getNumStages(), c.expectedStages) << c.slope;
        EXPECT_EQ(crossover.getAllpass().getNumStages(), c.expectedStages) << c.slope;
    }
}

TEST(LinkwitzRileyCrossOverTest, FrequenciesAboveTheLimitAreDesignedAtTheLimit)
{
    for (double rate : {44100.0, 96000.0}) {
        LinkwitzRileyCrossOver atLimit(8);
        // For a rate of 44100 Hz the limit is 22027.95 Hz, just under Nyquist, where the tangent
        // in the bilinear transform's frequency warping has its pole.
        configure(atLimit, rate, 48, 0.4995 * rate);
        for (double hz : {0.4996 * rate, 0.5 * rate, 2.0 * rate}) {
            LinkwitzRileyCrossOver above(8);
            configure(above, rate, 48, hz);
            EXPECT_TRUE(sameCoefficients(above, atLimit)) << hz;
            // The getter returns the frequency that was asked for, not the limited one used for
            // the design.
            EXPECT_EQ(above.getCrossoverFrequency(), hz);
        }
    }
}

TEST(LinkwitzRileyCrossOverTest, RateChangesRedesignAndKeepTheState)
{
    LinkwitzRileyCrossOver crossover(8);
    configure(crossover, 44100.0, 48, 700.0);
    runBands(crossover, DspTest::whiteNoise(300));
    // Order 4 has two stages, so index 1 is the last. It must be nonzero, or a cleared state would
    // pass for a kept one further down.
    const double stateBefore = crossover.getAllpass().y1()[1];
    ASSERT_NE(stateBefore, 0.0);

    // Setting the current rate again, zero, a negative rate, NaN or infinity must leave both the
    // stored rate and the design as they are.
    const double ignoredRates[] = {44100.0, 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity()};
    LinkwitzRileyCrossOver reference(8);
    configure(reference, 44100.0, 48, 700.0);
    for (double rate : ignoredRates) {
        crossover.setSampleRate(rate);
        EXPECT_EQ(crossover.getSampleRate(), 44100.0) << rate;
        EXPECT_TRUE(sameCoefficients(crossover, reference)) << rate;
    }

    crossover.setSampleRate(96000.0);
    LinkwitzRileyCrossOver at96k(8);
    configure(at96k, 96000.0, 48, 700.0);
    EXPECT_TRUE(sameCoefficients(crossover, at96k));
    // The new design takes over with the old state still in the filters; a caller that wants
    // silence has to reset the buffers itself.
    EXPECT_EQ(crossover.getAllpass().y1()[1], stateBefore);
}

TEST(LinkwitzRileyCrossOverTest, ABlockWithNaNSilencesTheChannelForThatBlockOnly)
{
    LinkwitzRileyCrossOver crossover(8);
    configure(crossover, 48000.0, 24, 500.0);
    std::vector<float> block = DspTest::whiteNoise(64);
    block[10] = std::numeric_limits<float>::quiet_NaN();
    runBands(crossover, block);
    block[10] = std::numeric_limits<float>::infinity();
    // No reset comes between the two blocks, so the second one starts from the state the NaN left.
    runBands(crossover, block);

    crossover.resetNonFiniteState();
    LinkwitzRileyCrossOver fresh(8);
    configure(fresh, 48000.0, 24, 500.0);
    const std::vector<float> next = DspTest::whiteNoise(256, 99u);
    const Bands healed = runBands(crossover, next);
    const Bands expected = runBands(fresh, next);
    // Exact equality needs a state fully back at zero, since fresh has processed nothing before
    // this block.
    EXPECT_EQ(healed.low, expected.low);
    EXPECT_EQ(healed.high, expected.high);
}

TEST(LinkwitzRileyCrossOverTest, FiniteStateSurvivesTheBlockCheck)
{
    LinkwitzRileyCrossOver crossover(8);
    configure(crossover, 48000.0, 96, 2000.0);
    runBands(crossover, DspTest::whiteNoise(100));
    // Order 8 has four stages, so this is the last stage of the second low-pass, reached by the
    // noise only through all the stages before it.
    const double state = crossover.getSecondLowPass().y2()[3];
    crossover.resetNonFiniteState();
    EXPECT_EQ(crossover.getSecondLowPass().y2()[3], state);
    // Without this, a state that was zero all along would satisfy the comparison above.
    EXPECT_NE(state, 0.0);
}
