// libFX::CEQFilter: cookbook responses through its own stereo loop, limits and stability.
#include "libFXCEQFilter.h"

#include "CookbookBiquadDesign.h"
#include "CookbookResponse.h"
#include "FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Type, Q, gain and bandwidth mode are plain fields, and writing them triggers nothing. setFreq()
// therefore comes last: the tests read the coefficients right after this call, so they must be
// designed from the new values. The rate comes first because the stored frequency is limited to
// half of it.
void configure(libFX::CEQFilter& filter, long rate, int type, float hz, float q, float gainDb,
               bool bandwidthMode = false)
{
    filter.setSampleRate(rate);
    filter.mType = type;
    filter.mQ = q;
    filter.mGainDb = gainDb;
    filter.mQIsBandwidth = bandwidthMode;
    filter.setFreq(hz);
}

// The left channel of process(); the right one gets silence.
DspTest::BlockFilter leftChannel(libFX::CEQFilter& filter)
{
    // The filter is captured by reference, so it must outlive the returned function, and its
    // histories carry over from one call to the next. Input and output are the same pointers, so
    // the samples are overwritten in place.
    return [&filter](float* samples, int count) {
        std::vector<float> right(static_cast<size_t>(count), 0.0f);
        float* channels[2] = {samples, right.data()};
        filter.process(channels, channels, count);
    };
}

// Exact comparison works because both filters run the same design on equal inputs. A NaN
// coefficient makes the result false, even for two equally broken filters.
bool sameCoefficients(const libFX::CEQFilter& a, const libFX::CEQFilter& b)
{
    return a.mB0 == b.mB0 && a.mB1 == b.mB1 && a.mB2 == b.mB2 && a.mA1 == b.mA1 && a.mA2 == b.mA2;
}

}   // namespace

TEST(libFXCEQFilterTest, EveryTypeMatchesTheCookbookMagnitude)
{
    struct Case
    {
        long rate;
        float hz;
        float q;
        float gainDb;
    };
    const Case cases[] = {
        {44100, 150.0f, 0.707f, -9.0f}, {44100, 2500.0f, 3.0f, 15.0f}, {48000, 600.0f, 0.5f, 6.0f},
        {48000, 9000.0f, 1.2f, -18.0f}, {96000, 5000.0f, 6.0f, 12.0f},
    };
    const double probeRatios[] = {0.25, 0.5, 0.9, 1.0, 1.1, 2.0, 4.0};
    for (const Case& c : cases) {
        for (int type = 0; type < DSP::Filter::kNumCookbookTypes; ++type) {
            SCOPED_TRACE(testing::Message() << "rate " << c.rate << " type " << type << " f0 " << c.hz
                                            << " Q " << c.q << " gain " << c.gainDb);
            // A new filter for each case starts with silent histories, so no tail of an earlier
            // case gets into the impulse response.
            libFX::CEQFilter filter;
            configure(filter, c.rate, type, c.hz, c.q, c.gainDb);
            const std::vector<double> ir = DspTest::impulseResponse(leftChannel(filter), 1 << 15);
            for (double ratio : probeRatios) {
                const double probeHz = c.hz * ratio;
                // Close to the Nyquist frequency the comparison is left out. At 48000 Hz the limit
                // is 21600 Hz, so the 9000 Hz case drops its probe at 4 x 9000 = 36000 Hz but
                // keeps the one at 18000 Hz.
                if (probeHz > 0.45 * c.rate) {
                    continue;
                }
                const double expected =
                    DspTest::cookbookMagnitudeDb(type, probeHz, c.hz, c.rate, c.q, c.gainDb);
                const double measured = DspTest::magnitudeDbAt(ir, probeHz, c.rate);
                // In a deep null the level in dB depends on tiny rounding residues, so a close
                // match means nothing there; the output only has to be below -40 dB.
                if (expected < -50.0) {
                    EXPECT_LT(measured, -40.0) << "at " << probeHz;
                } else {
                    EXPECT_NEAR(measured, expected, 0.05) << "at " << probeHz;
                }
            }
        }
    }
}

TEST(libFXCEQFilterTest, DesignsBetween5And20000HzAndBelowNyquist)
{
    struct Case
    {
        long rate;
        float setHz;
        float storedHz;
        float designedHz;
    };
    // Two limits apply in turn: the stored frequency stays between 1 Hz and half the rate, the
    // designed one between 5 Hz and the lower of 20000 Hz and 0.4995 x rate. At 44100 Hz the
    // latter is about 22028 Hz, so 20000 wins; at 22050 Hz it is about 11014 Hz and wins itself.
    const Case cases[] = {
        {44100, 0.5f, 1.0f, 5.0f},
        {44100, 30000.0f, 22050.0f, 20000.0f},
        {96000, 30000.0f, 30000.0f, 20000.0f},
        {22050, 20000.0f, 11025.0f, 0.4995f * 22050.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz rate, set " << c.setHz);
        libFX::CEQFilter filter;
        configure(filter, c.rate, DSP::Filter::kHighShelf, c.setHz, 0.8f, -6.0f);
        EXPECT_FLOAT_EQ(filter.getFreq(), c.storedHz);
        libFX::CEQFilter reference;
        // The reference is set to the expected design frequency directly, which passes the limits
        // unchanged, so equal coefficients prove where the first filter was designed.
        configure(reference, c.rate, DSP::Filter::kHighShelf, c.designedHz, 0.8f, -6.0f);
        EXPECT_TRUE(sameCoefficients(filter, reference));
    }

    // Stored at 44100 Hz, then the rate drops: the design moves below the new Nyquist frequency.
    libFX::CEQFilter filter;
    configure(filter, 44100, DSP::Filter::kPeaking, 19000.0f, 2.0f, 12.0f);
    // No setFreq() follows, so the rate change alone has to redesign the filter.
    filter.setSampleRate(22050);
    libFX::CEQFilter reference;
    configure(reference, 22050, DSP::Filter::kPeaking, 0.4995f * 22050.0f, 2.0f, 12.0f);
    EXPECT_TRUE(sameCoefficients(filter, reference));
}

TEST(libFXCEQFilterTest, ChannelsAreIndependentAndInPlaceMatchesSeparateBuffers)
{
    const std::vector<float> noise = DspTest::whiteNoise(512);
    std::vector<float> left = noise;
    std::vector<float> right(noise.size(), 0.0f);
    libFX::CEQFilter inPlace;
    configure(inPlace, 48000, DSP::Filter::kPeaking, 1000.0f, 0.2f, 9.0f, true);
    float* channels[2] = {left.data(), right.data()};
    inPlace.process(channels, channels, static_cast<long>(noise.size()));

    std::vector<float> outLeft(noise.size()), outRight(noise.size());
    std::vector<float> inLeft = noise, inRight(noise.size(), 0.0f);
    libFX::CEQFilter separate;
    configure(separate, 48000, DSP::Filter::kPeaking, 1000.0f, 0.2f, 9.0f, true);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    // Two calls: the histories carry over between blocks.
    separate.process(in, out, 200);
    float* inRest[2] = {inLeft.data() + 200, inRight.data() + 200};
    float* outRest[2] = {outLeft.data() + 200, outRight.data() + 200};
    separate.process(inRest, outRest, static_cast<long>(noise.size()) - 200);

    // Exact equality holds only if each input sample is read before its output overwrites it,
    // since the first filter ran in place.
    EXPECT_EQ(left, outLeft);
    for (float sample : right) {
        EXPECT_EQ(sample, 0.0f);   // silence in stays silence: the left channel never leaks over
    }
    inPlace.reset();
    EXPECT_EQ(inPlace.mLeft.y1, 0.0f);
    EXPECT_EQ(inPlace.mLeft.x2, 0.0f);
}

TEST(libFXCEQFilterTest, ZeroOrNegativeQActsAsTheSmallestQ)
{
    for (int type = 0; type < DSP::Filter::kNumCookbookTypes; ++type) {
        libFX::CEQFilter reference;
        configure(reference, 44100, type, 3000.0f, DSP::Filter::kMinimumQ, -6.0f);
        // NaN needs its own case: every ordered comparison with it is false, so a plain "less than
        // the minimum" test would let it through into the coefficients.
        for (float q : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
            libFX::CEQFilter filter;
            configure(filter, 44100, type, 3000.0f, q, -6.0f);
            EXPECT_TRUE(sameCoefficients(filter, reference)) << "type " << type << " Q " << q;
        }
    }
}

TEST(libFXCEQFilterTest, StableAtEveryRateAcrossTheParameterRange)
{
    // The values go past the limits on purpose: 1 Hz is below the lowest design frequency, 96000
    // Hz above the highest, and a Q of 0 has to be raised to the minimum.
    const float frequencies[] = {1.0f, 5.0f, 30.0f, 1000.0f, 15000.0f, 20000.0f, 96000.0f};
    const float qs[] = {0.0f, 0.01f, 0.2f, 1.0f, 10.0f, 50.0f};
    const float gains[] = {-48.0f, -12.0f, 0.0f, 24.0f};
    for (double rate : DspTest::testSampleRates()) {
        for (bool bandwidthMode : {false, true}) {
            for (int type = 0; type < DSP::Filter::kNumCookbookTypes; ++type) {
                for (float hz : frequencies) {
                    for (float q : qs) {
                        for (float gainDb : gains) {
                            libFX::CEQFilter filter;
                            configure(filter, static_cast<long>(rate), type, hz, q, gainDb, bandwidthMode);
                            // Stability depends on the two feedback coefficients alone, so this
                            // wide sweep needs no audio. The assertion ends the test at the first
                            // unstable setting and prints it.
                            ASSERT_TRUE(DspTest::hasPolesInside(filter.mA1, filter.mA2))
                                << "rate " << rate << " type " << type << " f " << hz << " Q " << q
                                << " gain " << gainDb << " bw " << bandwidthMode;
                        }
                    }
                }
            }
        }
        for (int type = 0; type < DSP::Filter::kNumCookbookTypes; ++type) {
            libFX::CEQFilter filter;
            // At 5 Hz and Q 50 the poles lie very close to the unit circle, where rounding in the
            // running loop matters most, so here noise is really processed.
            configure(filter, static_cast<long>(rate), type, 5.0f, 50.0f, 24.0f);
            const DspTest::NoiseRun run = DspTest::runWhiteNoise(leftChannel(filter), 1 << 15);
            EXPECT_TRUE(run.isFinite);
            // A loose bound: 24 dB is a gain of about 16, so a peak near 10000 means a runaway
            // loop, not a loud resonance.
            EXPECT_LT(run.peak, 1.0e4) << "rate " << rate << " type " << type;
        }
    }
}
