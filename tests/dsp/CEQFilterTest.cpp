// DSP::Filter::CEQFilter: cookbook responses, frequency limits, bandwidth mode and stability.
#include "CEQFilter.h"

#include "CookbookBiquadDesign.h"
#include "CookbookResponse.h"
#include "FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using DSP::Filter::CEQFilter;

namespace {

// Runs one channel the way engines do: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 in 32-bit floats.
DspTest::BlockFilter ownerLoop(CEQFilter& filter)
{
    // The filter is held by reference and its left history carries on from one call to the next,
    // so it must outlive the returned function. The right history is not touched.
    return [&filter](float* samples, int count) {
        CEQFilter::History& h = filter.mLeft;
        for (int i = 0; i < count; ++i) {
            const float x = samples[i];
            const float y = filter.mB0 * x + filter.mB1 * h.x1 + filter.mB2 * h.x2 - filter.mA1 * h.y1 -
                            filter.mA2 * h.y2;
            // The older slots are filled first; storing x in x1 before moving x1 to x2 would lose
            // the previous input. The output y is already computed, so the shift cannot affect it.
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;
            samples[i] = y;
        }
    };
}

void configure(CEQFilter& filter, long rate, int type, float hz, float q, float gainDb)
{
    // The rate comes first because the stored frequency is limited to half of it. With the default
    // 44100 still in place, 30000 Hz would be cut to 22050 Hz even for a filter meant to run at
    // 96000.
    filter.setSampleRate(rate);
    filter.setFilterType(type);
    filter.SetQ(q);
    filter.setGain(gainDb);
    filter.setFreq(hz);
}

// Compares exactly, and a coefficient that is not a number equals nothing, so a broken design
// cannot pass as a match. Histories and stored settings are left out.
bool sameCoefficients(const CEQFilter& a, const CEQFilter& b)
{
    return a.mB0 == b.mB0 && a.mB1 == b.mB1 && a.mB2 == b.mB2 && a.mA1 == b.mA1 && a.mA2 == b.mA2;
}

}   // namespace

TEST(CEQFilterTest, EveryTypeMatchesTheCookbookMagnitude)
{
    // 32-bit coefficients hold a design to 0.05 dB down to about a thousandth of the rate.
    struct RateCase
    {
        long rate;
        float frequencies[3];
    };
    // The last row starts higher because 100 / 96000 is about 0.00104, right at the precision
    // limit, while 400 / 96000 is about 0.0042.
    const RateCase rateCases[] = {
        {44100, {100.0f, 1000.0f, 8000.0f}},
        {48000, {100.0f, 1000.0f, 8000.0f}},
        {96000, {400.0f, 2000.0f, 16000.0f}},
    };
    const float qs[] = {0.5f, 0.707f, 2.0f, 8.0f};
    const float shelfGains[] = {-12.0f, 6.0f, 18.0f};
    const double probeRatios[] = {0.25, 0.5, 0.9, 1.0, 1.1, 2.0, 4.0};
    for (const RateCase& rateCase : rateCases) {
        const long rate = rateCase.rate;
        for (int type = 0; type < DSP::Filter::kNumCookbookTypes; ++type) {
            for (float hz : rateCase.frequencies) {
                for (float q : qs) {
                    for (float gainDb : shelfGains) {
                        // This relies on the types that ignore the gain being numbered below
                        // kPeaking. They run once, with the first gain in the list.
                        if (type < DSP::Filter::kPeaking && gainDb != shelfGains[0]) {
                            continue;   // the gain only shapes the peaking and shelf types
                        }
                        SCOPED_TRACE(testing::Message() << "rate " << rate << " type " << type << " f0 " << hz
                                                        << " Q " << q << " gain " << gainDb);
                        CEQFilter filter;
                        configure(filter, rate, type, hz, q, gainDb);
                        // The response has to die out within these 32768 samples, or the missing
                        // tail would falsify the level. A 100 Hz band-pass with Q 8 at 44100 Hz
                        // falls by a factor e in about 8 / (pi * 100) seconds, some 1120 samples.
                        const std::vector<double> ir = DspTest::impulseResponse(ownerLoop(filter), 1 << 15);
                        for (double ratio : probeRatios) {
                            const double probeHz = hz * ratio;
                            // Keeps the probes clear of half the rate. For 8000 Hz at 44100 the
                            // ratio 4 would mean 32000 Hz, above the limit of 19845 Hz, so it is
                            // skipped, while 16000 Hz is still measured.
                            if (probeHz > 0.45 * rate) {
                                continue;
                            }
                            const double expected =
                                DspTest::cookbookMagnitudeDb(type, probeHz, hz, rate, q, gainDb);
                            const double measured = DspTest::magnitudeDbAt(ir, probeHz, rate);
                            // Near a null the level in decibels runs towards minus infinity, and
                            // the slightest rounding of a coefficient shifts it by many decibels.
                            // An upper bound is the only sensible check there.
                            if (expected < -50.0) {
                                EXPECT_LT(measured, -40.0) << "at " << probeHz;   // a notch's null
                            } else {
                                EXPECT_NEAR(measured, expected, 0.05) << "at " << probeHz;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(CEQFilterTest, FrequencyIsStoredAndDesignedWithinItsLimits)
{
    struct Case
    {
        long rate;
        float setHz;
        float storedHz;
        float designedHz;   // a filter set to this frequency has the same coefficients
    };
    // Storing and designing have separate limits. At 44100 a setting of 0.5 Hz is stored as 1 but
    // designed at 5, and 30000 is stored as 22050 but designed at 22000. At 96000 the same 30000
    // is stored unchanged, yet the design still stops at 22000.
    const Case cases[] = {
        {44100, 0.5f, 1.0f, 5.0f},
        {44100, -100.0f, 1.0f, 5.0f},
        {44100, 30000.0f, 22050.0f, 22000.0f},
        {96000, 30000.0f, 30000.0f, 22000.0f},
        {48000, 1000.0f, 1000.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz rate, set " << c.setHz);
        CEQFilter filter;
        configure(filter, c.rate, DSP::Filter::kPeaking, c.setHz, 1.0f, 6.0f);
        EXPECT_FLOAT_EQ(filter.getFreq(), c.storedHz);
        CEQFilter reference;
        configure(reference, c.rate, DSP::Filter::kPeaking, c.designedHz, 1.0f, 6.0f);
        EXPECT_TRUE(sameCoefficients(filter, reference));
    }
}

TEST(CEQFilterTest, LowerRateKeepsTheDesignBelowNyquist)
{
    // 20000 Hz stored at 44100 Hz, then the rate drops: the design follows the new Nyquist limit.
    CEQFilter filter;
    configure(filter, 44100, DSP::Filter::kPeaking, 20000.0f, 2.0f, 12.0f);
    filter.setSampleRate(22050);
    CEQFilter reference;
    // The expected design limit is 0.4995 * 22050, about 11014 Hz, just under the Nyquist
    // frequency of 11025. At 44100 the same factor gives about 22028 Hz, so there the fixed 22000
    // Hz limit comes first.
    configure(reference, 22050, DSP::Filter::kPeaking, 0.4995f * 22050.0f, 2.0f, 12.0f);
    EXPECT_TRUE(sameCoefficients(filter, reference));
    EXPECT_TRUE(DspTest::hasPolesInside(filter.mA1, filter.mA2));

    // A zero or negative rate is ignored.
    filter.setSampleRate(0);
    filter.setSampleRate(-48000);
    EXPECT_FLOAT_EQ(filter.getSampleRate(), 22050.0f);
    EXPECT_TRUE(sameCoefficients(filter, reference));
}

TEST(CEQFilterTest, PeakingWithoutGainIsFlatAndUnknownTypeIsSilent)
{
    CEQFilter flat;
    configure(flat, 44100, DSP::Filter::kPeaking, 1000.0f, 3.0f, 0.0f);
    // With 0 dB the numerator equals the denominator, so the two cancel and the filter passes its
    // input unchanged, whatever the Q.
    EXPECT_FLOAT_EQ(flat.mB0, 1.0f);
    EXPECT_FLOAT_EQ(flat.mB1, flat.mA1);
    EXPECT_FLOAT_EQ(flat.mB2, flat.mA2);

    CEQFilter silent;
    // Type 9 matches no design, and the result must be exact silence: neither the impulse nor any
    // feedback of it may reach the output.
    configure(silent, 44100, 9, 1000.0f, 1.0f, 6.0f);
    const std::vector<double> ir = DspTest::impulseResponse(ownerLoop(silent), 64);
    for (double sample : ir) {
        EXPECT_EQ(sample, 0.0);
    }
}

TEST(CEQFilterTest, BandwidthModeSpansTheOctavesBetweenHalfPowerPoints)
{
    // The constant-peak band-pass in bandwidth mode falls 3 dB at BW octaves apart, also at high
    // frequencies where the design corrects for the bilinear warping.
    struct Case
    {
        float hz;
        float octaves;
    };
    const Case cases[] = {{1000.0f, 1.0f}, {500.0f, 2.0f}, {6000.0f, 0.5f}, {12000.0f, 1.0f}};
    const double rate = 44100.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.octaves << " octaves");
        CEQFilter filter;
        filter.setQIsBandWidth(true);
        // Bandwidth mode is already on, so the value passed in the place of Q is read as octaves.
        configure(filter, static_cast<long>(rate), DSP::Filter::kBandPassPeak, c.hz, c.octaves, 0.0f);
        const std::vector<double> ir = DspTest::impulseResponse(ownerLoop(filter), 1 << 15);
        // Finds one edge by bisection. The inside frequency stays above half power, 10 log10(0.5)
        // = -3.0103 dB, and the outside one at or below it. The geometric mean halves the distance
        // in octaves, and the conditional picks which end moves there. This works upwards and
        // downwards alike, as long as the level crosses the threshold once between the two
        // starting points.
        auto halfPowerEdge = [&](double insideHz, double outsideHz) {
            for (int i = 0; i < 60; ++i) {
                const double middle = std::sqrt(insideHz * outsideHz);
                (DspTest::magnitudeDbAt(ir, middle, rate) > -3.0103 ? insideHz : outsideHz) = middle;
            }
            return std::sqrt(insideHz * outsideHz);
        };
        const double lower = halfPowerEdge(c.hz, c.hz / 16.0);
        // Sixteen times 6000 Hz would be 96000 Hz, beyond the spectrum, so the search starts at
        // about 22046 Hz instead. For 1000 Hz the start stays at 16000 Hz.
        const double upper = halfPowerEdge(c.hz, std::min(c.hz * 16.0, 0.4999 * rate));
        // One octave around 1000 Hz has edges near 707 and 1414 Hz, a ratio of 2 and so a log2 of
        // 1.
        EXPECT_NEAR(std::log2(upper / lower), c.octaves, 0.01);
    }
}

TEST(CEQFilterTest, ShelvesReadTheStoredValueAsQInBandwidthMode)
{
    for (int type : {DSP::Filter::kLowShelf, DSP::Filter::kHighShelf}) {
        CEQFilter bandwidthMode;
        bandwidthMode.setQIsBandWidth(true);
        configure(bandwidthMode, 44100, type, 1000.0f, 1.0f, 9.0f);
        CEQFilter qMode;
        configure(qMode, 44100, type, 1000.0f, 1.0f, 9.0f);
        // For a band-pass the two modes would differ, since one octave corresponds to a Q of about
        // 1.41 rather than 1. Equal coefficients show that the shelves do not convert the value.
        EXPECT_TRUE(sameCoefficients(bandwidthMode, qMode)) << "type " << type;
    }
}

TEST(CEQFilterTest, ZeroNegativeOrMissingQActsAsTheSmallestQ)
{
    // A value that is not a number fails every ordered comparison, so a plain test for being below
    // the minimum would let it through. It is listed to make sure that it ends at the minimum too.
    const float badQs[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (bool bandwidthMode : {false, true}) {
        for (int type = 0; type < DSP::Filter::kNumCookbookTypes; ++type) {
            CEQFilter reference;
            reference.setQIsBandWidth(bandwidthMode);
            configure(reference, 44100, type, 1000.0f, DSP::Filter::kMinimumQ, 6.0f);
            for (float q : badQs) {
                SCOPED_TRACE(testing::Message() << "type " << type << " Q " << q << " bw " << bandwidthMode);
                CEQFilter filter;
                filter.setQIsBandWidth(bandwidthMode);
                configure(filter, 44100, type, 1000.0f, q, 6.0f);
                EXPECT_TRUE(sameCoefficients(filter, reference));
                // Two infinite coefficients would compare as equal, so being finite is checked
                // separately.
                EXPECT_TRUE(std::isfinite(filter.mB0) && std::isfinite(filter.mA1) &&
                            std::isfinite(filter.mA2));
            }
        }
    }
}

TEST(CEQFilterTest, HistoriesSurviveSettersUntilCleared)
{
    CEQFilter filter;
    // Eight different values make it visible if a setter clears a history or mixes up channels or
    // slots.
    filter.mLeft = {1.0f, 2.0f, 3.0f, 4.0f};
    filter.mRight = {5.0f, 6.0f, 7.0f, 8.0f};
    // Goes through all the setters on a filter with a history. They may change coefficients only,
    // because dropping the history at each parameter change would break into a running signal.
    configure(filter, 48000, DSP::Filter::kLowShelf, 300.0f, 0.7f, -6.0f);
    filter.setQIsBandWidth(true);
    EXPECT_EQ(filter.mLeft.y2, 4.0f);
    EXPECT_EQ(filter.mRight.x1, 5.0f);
    filter.Clear();
    EXPECT_EQ(filter.mLeft.x1, 0.0f);
    EXPECT_EQ(filter.mLeft.y2, 0.0f);
    EXPECT_EQ(filter.mRight.x1, 0.0f);
    EXPECT_EQ(filter.mRight.y2, 0.0f);
}

TEST(CEQFilterTest, StableAtEveryRateAcrossTheParameterRange)
{
    // The list goes past the design limits on both sides, with 1 Hz and 96000 Hz, and the Q list
    // starts at 0, so the limiting is swept along with the designs.
    const float frequencies[] = {1.0f, 5.0f, 20.0f, 200.0f, 2000.0f, 11000.0f, 20000.0f, 22000.0f, 96000.0f};
    const float qs[] = {0.0f, 0.01f, 0.1f, 0.707f, 4.0f, 20.0f, 50.0f};
    const float gains[] = {-48.0f, -12.0f, 0.0f, 12.0f, 24.0f};
    for (double rate : DspTest::testSampleRates()) {
        for (bool bandwidthMode : {false, true}) {
            for (int type = 0; type < DSP::Filter::kNumCookbookTypes; ++type) {
                for (float hz : frequencies) {
                    for (float q : qs) {
                        for (float gainDb : gains) {
                            CEQFilter filter;
                            filter.setQIsBandWidth(bandwidthMode);
                            configure(filter, static_cast<long>(rate), type, hz, q, gainDb);
                            // Low frequencies with a high Q put the poles very close to the unit
                            // circle, where rounding to 32 bits could push them onto or over it.
                            // The first failure ends the test, which keeps this large sweep from
                            // flooding the log.
                            ASSERT_TRUE(DspTest::hasPolesInside(filter.mA1, filter.mA2))
                                << "rate " << rate << " type " << type << " f " << hz << " Q " << q
                                << " gain " << gainDb << " bw " << bandwidthMode << " a1 " << filter.mA1
                                << " a2 " << filter.mA2;
                        }
                    }
                }
            }
        }
        // White noise through the most demanding corners stays finite and bounded.
        for (int type = 0; type < DSP::Filter::kNumCookbookTypes; ++type) {
            // These are the two ends of the design range, combined with the smallest and the
            // largest Q and the highest gain of the sweep.
            for (float hz : {5.0f, 22000.0f}) {
                for (float q : {0.0f, 50.0f}) {
                    CEQFilter filter;
                    configure(filter, static_cast<long>(rate), type, hz, q, 24.0f);
                    const DspTest::NoiseRun run = DspTest::runWhiteNoise(ownerLoop(filter), 1 << 15);
                    EXPECT_TRUE(run.isFinite);
                    // A gain of 24 dB is a factor of about 16 and a Q of 50 a resonance of about
                    // 50, so the bound leaves ample room for a stable filter and still catches
                    // growing output.
                    EXPECT_LT(run.peak, 1.0e4)
                        << "rate " << rate << " type " << type << " f " << hz << " Q " << q;
                }
            }
        }
    }
}

TEST(CEQFilterTest, SilentUntilTheFirstSetter)
{
    CEQFilter filter;
    // A new filter has no design yet. Zero coefficients mean silence rather than pass-through
    // until a setter computes the first set.
    EXPECT_EQ(filter.mB0, 0.0f);
    EXPECT_EQ(filter.mA1, 0.0f);
    EXPECT_EQ(filter.mA2, 0.0f);
    EXPECT_EQ(filter.getFreq(), 0.0f);
    EXPECT_EQ(filter.getSampleRate(), 44100.0f);
    // The default Q of 0 counts as the smallest Q: the first setter gives a usable filter.
    filter.setFreq(1000.0f);
    EXPECT_TRUE(std::isfinite(filter.mB0));
    EXPECT_TRUE(DspTest::hasPolesInside(filter.mA1, filter.mA2));
}

TEST(CEQFilterTest, BandsInSeriesInOnePassAreSeparatePassesBitForBit)
{
    // The one-pass pair and four against one band after the other, with and without an output
    // offset, over blocks of every awkward length; the histories carry on between blocks.
    struct Band
    {
        float hz, q, gainDb;
    };
    const Band bands[4] = {
        {700.0f, 1.5f, 9.0f}, {3000.0f, 0.7f, -6.0f}, {120.0f, 2.0f, 4.0f}, {9000.0f, 0.5f, 7.0f}};
    for (int count : {2, 4}) {
        for (float offset : {0.0f, 1e-24f}) {
            SCOPED_TRACE(testing::Message() << count << " bands, offset " << offset);
            // Series and twins are designed alike but own separate histories, so neither path can
            // influence the other.
            CEQFilter series[4], twins[4];
            for (int b = 0; b < 4; ++b) {
                for (CEQFilter* band : {&series[b], &twins[b]}) {
                    configure(*band, 48000, DSP::Filter::kPeaking, bands[b].hz, bands[b].q, bands[b].gainDb);
                }
            }
            std::vector<float> left = DspTest::whiteNoise(1000, 5u), right = DspTest::whiteNoise(1000, 6u);
            std::vector<float> expectedLeft = left, expectedRight = right;
            int start = 0;
            // The lengths add up to the 1000 samples of the noise. The empty block must change
            // nothing, and those of 1 to 3 samples are shorter than the chain of four bands.
            for (int length : {0, 1, 2, 3, 17, 64, 500, 413}) {
                float* io[2] = {left.data() + start, right.data() + start};
                // The pair and the group of four are separate overloads; with two bands the last
                // two filters of each array stay unused.
                if (count == 2) {
                    CEQFilter::filterStereoInSeries(series[0], series[1], io, length, offset);
                } else {
                    CEQFilter::filterStereoInSeries(series[0], series[1], series[2], series[3], io, length,
                                                    offset);
                }
                float* expected[2] = {expectedLeft.data() + start, expectedRight.data() + start};
                // Each band filters in place, so its output is the input of the next. The order
                // must match the argument order above, since rounding in 32-bit floats depends on
                // it.
                for (int b = 0; b < count; ++b) {
                    twins[b].filterStereo(expected, expected, length, offset);
                }
                start += length;
            }
            EXPECT_EQ(left, expectedLeft);
            EXPECT_EQ(right, expectedRight);
        }
    }
}

TEST(CEQFilterTest, DesignsWithMemoryEqualDesignsWithout)
{
    // A run of designs where gain, frequency, Q, mode, rate and type change one or several at a
    // time: the remembered sines and gain term never leave a stale value behind.
    struct Step
    {
        int type;
        double hz;
        double rate;
        float q;
        float gainDb;
        bool bandwidth;
    };
    // Each row is compared with the one before it, so the order matters. The low-pass row has no
    // use for the gain, and the peaking row after it needs the gain term again at the same 12 dB.
    const Step steps[] = {
        {DSP::Filter::kPeaking, 1000.0, 48000.0, 1.0f, 6.0f, true},
        {DSP::Filter::kPeaking, 1000.0, 48000.0, 1.0f, -3.0f, true},     // gain only
        {DSP::Filter::kPeaking, 1200.0, 48000.0, 1.0f, -3.0f, true},     // frequency only
        {DSP::Filter::kPeaking, 1200.0, 48000.0, 2.5f, -3.0f, true},     // Q only
        {DSP::Filter::kPeaking, 1200.0, 48000.0, 2.5f, -3.0f, false},    // mode only
        {DSP::Filter::kLowShelf, 1200.0, 48000.0, 2.5f, -3.0f, false},   // type only
        {DSP::Filter::kLowShelf, 1200.0, 44100.0, 2.5f, -3.0f, false},   // rate only
        {DSP::Filter::kHighShelf, 300.0, 44100.0, 0.7f, 12.0f, true},    // all at once
        {DSP::Filter::kLowPass, 300.0, 44100.0, 0.7f, 12.0f, true},
        {DSP::Filter::kPeaking, 300.0, 44100.0, 0.7f, 12.0f, true},
    };
    // Lives outside the loop so that each design finds what the previous one left behind; a new
    // memory per step would test nothing.
    DSP::Filter::CookbookDesignMemory memory;
    for (const Step& step : steps) {
        DSP::Filter::CookbookSettings settings;
        settings.type = step.type;
        settings.designHz = step.hz;
        settings.sampleRate = step.rate;
        settings.q = step.q;
        settings.gainDb = step.gainDb;
        settings.qIsBandwidth = step.bandwidth;
        const DSP::Filter::CookbookCoefficients remembered =
            DSP::Filter::designCookbookBiquad(settings, &memory);
        // Without the memory argument everything is computed anew. The comparison is exact,
        // because a remembered term has to be the very value that a fresh computation gives.
        const DSP::Filter::CookbookCoefficients fresh = DSP::Filter::designCookbookBiquad(settings);
        EXPECT_EQ(remembered.b0, fresh.b0);
        EXPECT_EQ(remembered.b1, fresh.b1);
        EXPECT_EQ(remembered.b2, fresh.b2);
        EXPECT_EQ(remembered.a1, fresh.a1);
        EXPECT_EQ(remembered.a2, fresh.a2);
    }
}

TEST(CEQFilterTest, UpdateCoeffsSetsEverythingInOneDesign)
{
    // The same coefficients as the setters one after the other; the frequency is kept as given
    // while the design stays within its limits.
    struct Case
    {
        int type;
        float hz;
        float q;
        float gainDb;
        bool bandwidth;
        float designedHz;
    };
    // Unlike setFreq, which would store 30000 Hz as 22050 at this rate, the call keeps 30000 as
    // given and designs at 22000. In the same way 2 Hz is kept and designed at 5.
    const Case cases[] = {
        {DSP::Filter::kBandPassPeak, 500.0f, 0.1f, 0.0f, true, 500.0f},
        {DSP::Filter::kPeaking, 2000.0f, 2.0f, -9.0f, false, 2000.0f},
        {DSP::Filter::kHighShelf, 30000.0f, 0.7f, 6.0f, false, 22000.0f},
        {DSP::Filter::kLowPass, 2.0f, 0.707f, 0.0f, false, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.hz);
        CEQFilter filter;
        // The rate is not among the arguments of update_coeffs, so it has to be set beforehand.
        filter.setSampleRate(44100);
        filter.update_coeffs(c.type, c.hz, c.q, c.gainDb, c.bandwidth);
        EXPECT_FLOAT_EQ(filter.getFreq(), c.hz);
        CEQFilter reference;
        reference.setQIsBandWidth(c.bandwidth);
        // The reference receives a frequency already within the limits, so its own limiting
        // changes nothing and the coefficients can be compared directly.
        configure(reference, 44100, c.type, c.designedHz, c.q, c.gainDb);
        EXPECT_TRUE(sameCoefficients(filter, reference));
    }

    // A frequency or gain that is no number keeps the last one.
    CEQFilter filter;
    filter.update_coeffs(DSP::Filter::kPeaking, 1000.0f, 1.0f, 6.0f, false);
    CEQFilter reference;
    reference.update_coeffs(DSP::Filter::kPeaking, 1000.0f, 1.0f, 6.0f, false);
    // Type, Q and mode repeat the first call, so only the two unusable values could alter the
    // design. The filter must stay at 1000 Hz and 6 dB.
    filter.update_coeffs(DSP::Filter::kPeaking, std::numeric_limits<float>::quiet_NaN(), 1.0f,
                         std::numeric_limits<float>::infinity(), false);
    EXPECT_FLOAT_EQ(filter.getFreq(), 1000.0f);
    EXPECT_TRUE(sameCoefficients(filter, reference));
}
