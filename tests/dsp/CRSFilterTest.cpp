// libFX::CRSFilter: limits, the coefficient cache, slopes, the low-pass/high-pass sum and stability.
#include "CRSFilter.h"

#include "tavic2/BiquadCascade.h"
#include "tavic2/CascadeDirectForm1.h"

#include "FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using libFX::CRSFilter;

namespace {

DspTest::BlockFilter blockOf(CRSFilter& filter)
{
    return [&filter](float* samples, int count) { filter.processBuffer(samples, samples, count); };
}

std::vector<double> impulseResponseOf(CRSFilter& filter, int length = 1 << 15)
{
    return DspTest::impulseResponse(blockOf(filter), length);
}

void configure(CRSFilter& filter, double rate, int type, int slope, double hz)
{
    filter.setSampleRate(rate);
    filter.setType(type);
    filter.setSlope(slope);
    filter.setCrossoverFrequency(hz);
    filter.resetBuffers();
}

bool sameDesign(CRSFilter& a, CRSFilter& b)
{
    tavic2::BiquadCascade& x = a.getAllpassCascade();
    tavic2::BiquadCascade& y = b.getAllpassCascade();
    if (x.getNumStages() != y.getNumStages()) {
        return false;
    }
    for (int i = 0; i < x.getNumStages(); ++i) {
        if (x.a1()[i] != y.a1()[i] || x.a2()[i] != y.a2()[i] || x.b0()[i] != y.b0()[i]) {
            return false;
        }
    }
    return true;
}

double warpedHz(double hz, double ratio, double rate)
{
    return rate / M_PI * std::atan(ratio * std::tan(M_PI * hz / rate));
}

}   // namespace

TEST(CRSFilterTest, CrossoverFrequencyIsFlooredAndLimited)
{
    struct Case
    {
        double setHz;
        double expectedHz;
    };
    const Case cases[] = {{5.0, 10.0}, {30000.0, 22000.0}, {1000.7, 1000.0}, {-3.0, 10.0}, {NAN, 10.0}};
    CRSFilter filter(8);
    for (const Case& c : cases) {
        filter.setCrossoverFrequency(c.setHz);
        EXPECT_EQ(filter.getFrequency(), c.expectedHz) << c.setHz;
    }
}

TEST(CRSFilterTest, CacheSlotsFollowTheWarpedAxis)
{
    struct Case
    {
        double hz;
        int slot;
    };
    const Case cases[] = {
        {10.0, 26},      {1000.0, 1376},  {1001.0, 1377},  {10000.0, 2606}, {10005.0, 2606},
        {20000.0, 2742}, {20050.0, 2742}, {22000.0, 2755}, {22050.0, 2756},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRSFilter::cacheSlotOf(c.hz), c.slot) << c.hz;
    }
}

TEST(CRSFilterTest, FrequencyInAFilledSlotReusesItsDesignUntilInvalidated)
{
    CRSFilter swept(8);
    swept.setCrossoverFrequency(10000.0);
    swept.setCrossoverFrequency(10005.0);   // same slot: keeps the 10000 Hz design
    CRSFilter at10000(8);
    at10000.setCrossoverFrequency(10000.0);
    CRSFilter at10005(8);
    at10005.setCrossoverFrequency(10005.0);
    EXPECT_TRUE(sameDesign(swept, at10000));
    EXPECT_FALSE(sameDesign(swept, at10005));

    // Another slot gets its own design; coming back to the first slot finds the cached one.
    swept.setCrossoverFrequency(1000.0);
    swept.setCrossoverFrequency(10003.0);
    EXPECT_TRUE(sameDesign(swept, at10000));

    // A slope change (even to the same slope) empties the cache and redesigns at the frequency.
    CRSFilter at10003(8);
    at10003.setCrossoverFrequency(10003.0);
    EXPECT_FALSE(sameDesign(swept, at10003));
    swept.setSlope(24);
    EXPECT_TRUE(sameDesign(swept, at10003));

    // So does a rate change, which also redesigns for the new rate.
    CRSFilter at48k(8);
    at48k.setSampleRate(48000.0);
    at48k.setCrossoverFrequency(10003.0);
    swept.setSampleRate(48000.0);
    EXPECT_TRUE(sameDesign(swept, at48k));
}

TEST(CRSFilterTest, SlopeSelectsTheOrderWithinTheMaximum)
{
    struct Case
    {
        int maxOrder;
        int slope;
        int expectedOrder;
    };
    const Case cases[] = {
        {8, 30, 2},   {8, 8, 2},   {8, 108, 2}, {8, 96, 8},
        {8, 12, 1},   {8, -24, 2}, {4, 96, 2},  {20, 144, 12},   // the maximum is limited to 12
        {20, 156, 2}, {0, 24, 1},                                // a maximum below 1 becomes 1
    };
    for (const Case& c : cases) {
        CRSFilter filter(c.maxOrder);
        filter.setSlope(c.slope);
        EXPECT_EQ(filter.getOrder(), c.expectedOrder) << "max " << c.maxOrder << " slope " << c.slope;
        EXPECT_EQ(filter.getAllpassCascade().getNumStages(), (c.expectedOrder + 1) / 2);
    }
}

TEST(CRSFilterTest, ButterworthOrderIsSetDirectlyWithinTheMaximum)
{
    struct Case
    {
        int maxOrder;
        int order;
        int expectedOrder;
    };
    const Case cases[] = {
        {8, 2, 2}, {8, 1, 1}, {8, 8, 8}, {8, 9, 2}, {8, 0, 2}, {8, -3, 2}, {4, 5, 2}, {20, 12, 12},
    };
    for (const Case& c : cases) {
        CRSFilter filter(c.maxOrder);
        filter.setButterworthOrder(c.order);
        EXPECT_EQ(filter.getOrder(), c.expectedOrder) << "max " << c.maxOrder << " order " << c.order;
        EXPECT_EQ(filter.getAllpassCascade().getNumStages(), (c.expectedOrder + 1) / 2);
    }

    // Every call empties the cache, even an order that is kept: a swept filter gets the design
    // of its exact frequency again, and the new order shapes the response at once.
    CRSFilter swept(8);
    swept.setCrossoverFrequency(10000.0);
    swept.setCrossoverFrequency(10003.0);
    CRSFilter at10003(8);
    at10003.setCrossoverFrequency(10003.0);
    EXPECT_FALSE(sameDesign(swept, at10003));
    swept.setButterworthOrder(99);
    EXPECT_TRUE(sameDesign(swept, at10003));

    CRSFilter lowPass(8);
    lowPass.setSampleRate(44100.0);
    lowPass.setCrossoverFrequency(708.0);
    lowPass.setButterworthOrder(4);
    lowPass.setButterworthOrder(2);
    lowPass.resetBuffers();
    const std::vector<double> response = impulseResponseOf(lowPass);
    EXPECT_NEAR(DspTest::magnitudeDbAt(response, 708.0, 44100.0), -6.02, 0.02);
    // Two squared second-order sections: 24 dB per octave well above the corner (on the warped axis).
    const double octave = DspTest::magnitudeDbAt(response, warpedHz(708.0, 8.0, 44100.0), 44100.0) -
                          DspTest::magnitudeDbAt(response, warpedHz(708.0, 4.0, 44100.0), 44100.0);
    EXPECT_NEAR(octave, -24.0, 0.1);
}

TEST(CRSFilterTest, EverySlopeHasSquaredButterworthShapeAndTheSumIsAllpass)
{
    const double rate = 48000.0;
    const double hz = 1000.0;
    for (int slope : {12, 24, 36, 48, 60, 72, 84, 96}) {
        SCOPED_TRACE(testing::Message() << slope << " dB/octave");
        CRSFilter lowPass(8);
        configure(lowPass, rate, CRSFilter::kLowPass, slope, hz);
        CRSFilter highPass(8);
        configure(highPass, rate, CRSFilter::kHighPass, slope, hz);
        const int order = slope / 12;
        const std::vector<double> lp = impulseResponseOf(lowPass);
        const std::vector<double> hp = impulseResponseOf(highPass);

        // Both sides -6.02 dB at the crossover; away from it each octave adds the slope: the squared
        // Butterworth magnitude 1 / (1 + x^2N) on the warped axis. The high-pass is the difference of
        // two paths rounded to 32-bit floats, which limits its accuracy deep in the stop band.
        for (double ratio : {0.25, 0.5, 0.8, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 8.0}) {
            const double x2n = std::pow(ratio, 2.0 * order);
            const double expectedLow = -20.0 * std::log10(1.0 + x2n);
            const double expectedHigh = -20.0 * std::log10(1.0 + 1.0 / x2n);
            const double probeHz = warpedHz(hz, ratio, rate);
            if (expectedLow > -110.0) {
                EXPECT_NEAR(DspTest::magnitudeDbAt(lp, probeHz, rate), expectedLow, 0.01)
                    << "ratio " << ratio;
            }
            if (expectedHigh > -80.0) {
                EXPECT_NEAR(DspTest::magnitudeDbAt(hp, probeHz, rate), expectedHigh,
                            expectedHigh > -50.0 ? 0.01 : 1.0)
                    << "ratio " << ratio;
            }
        }

        // Low-pass plus high-pass is the all-pass twin: flat magnitude, and the twin's own output.
        tavic2::BiquadCascade twin(12);
        twin.copySettingsFrom(&lowPass.getAllpassCascade());
        const std::vector<double> allpass = DspTest::impulseResponse(
            [&twin](double x) { return tavic2::runDirectForm1RoundingStages(twin, static_cast<float>(x)); },
            static_cast<int>(lp.size()));
        std::vector<double> sum(lp.size());
        double worst = 0.0;
        for (size_t i = 0; i < lp.size(); ++i) {
            sum[i] = lp[i] + hp[i];
            worst = std::max(worst, std::fabs(sum[i] - allpass[i]));
        }
        EXPECT_LT(worst, 1e-6);
        for (double probeHz : {20.0, 300.0, 1000.0, 3000.0, 15000.0}) {
            EXPECT_NEAR(DspTest::magnitudeDbAt(sum, probeHz, rate), 0.0, 0.001) << probeHz;
        }
    }
}

TEST(CRSFilterTest, TypeOtherThanHighPassIsLowPass)
{
    CRSFilter odd(8);
    configure(odd, 44100.0, 5, 24, 500.0);
    CRSFilter lowPass(8);
    configure(lowPass, 44100.0, CRSFilter::kLowPass, 24, 500.0);
    EXPECT_EQ(impulseResponseOf(odd, 2048), impulseResponseOf(lowPass, 2048));
}

TEST(CRSFilterTest, ResetBuffersForgetsThePast)
{
    for (int type : {CRSFilter::kLowPass, CRSFilter::kHighPass}) {
        CRSFilter used(8);
        configure(used, 44100.0, type, 96, 700.0);
        DspTest::runWhiteNoise(blockOf(used), 4096);
        used.resetBuffers();
        CRSFilter fresh(8);
        configure(fresh, 44100.0, type, 96, 700.0);
        EXPECT_EQ(impulseResponseOf(used, 4096), impulseResponseOf(fresh, 4096)) << "type " << type;
    }
}

TEST(CRSFilterTest, StableAtEveryRateAcrossTheParameterRange)
{
    const double frequencies[] = {10.0, 40.0, 500.0, 5000.0, 15000.0, 22000.0};
    for (double rate : DspTest::testSampleRates()) {
        for (int type : {CRSFilter::kLowPass, CRSFilter::kHighPass}) {
            for (int slope : {12, 24, 48, 96}) {
                for (double hz : frequencies) {
                    SCOPED_TRACE(testing::Message()
                                 << "rate " << rate << " type " << type << " slope " << slope << " f " << hz);
                    CRSFilter filter(8);
                    configure(filter, rate, type, slope, hz);
                    tavic2::BiquadCascade& poles = filter.getAllpassCascade();
                    for (int i = 0; i < poles.getNumStages(); ++i) {
                        ASSERT_TRUE(DspTest::hasPolesInside(poles.a1()[i], poles.a2()[i])) << "stage " << i;
                    }
                    const DspTest::NoiseRun run = DspTest::runWhiteNoise(blockOf(filter), 1 << 13);
                    ASSERT_TRUE(run.isFinite);
                    EXPECT_LT(run.peak, 8.0);
                }
            }
            // A sweep over the whole range through the cache, one step per millisecond of noise.
            CRSFilter swept(8);
            configure(swept, rate, type, 96, 10.0);
            const int chunk = static_cast<int>(rate / 1000.0);
            std::vector<float> noise = DspTest::whiteNoise(chunk * 400);
            for (int step = 0; step < 400; ++step) {
                swept.setCrossoverFrequency(10.0 * std::pow(2200.0, step / 399.0));
                swept.processBuffer(noise.data() + step * chunk, noise.data() + step * chunk, chunk);
            }
            for (float sample : noise) {
                ASSERT_TRUE(std::isfinite(sample));
                ASSERT_LT(std::fabs(sample), 8.0f);
            }
        }
    }
}

TEST(CRSFilterTest, StereoProcessingIsBothMonoFiltersBitForBit)
{
    // Every slope and type, blocks shorter and longer than the stereo pass, in place and not, and
    // a left and right filter that differ (run one after the other).
    const std::vector<float> noiseLeft = DspTest::whiteNoise(2000, 3u);
    const std::vector<float> noiseRight = DspTest::whiteNoise(2000, 4u);
    for (int type : {CRSFilter::kLowPass, CRSFilter::kHighPass}) {
        for (int slope : {12, 24, 48, 72, 96}) {
            for (int rightSlope : {slope, slope == 12 ? 96 : 12}) {
                SCOPED_TRACE(testing::Message()
                             << "type " << type << " slope " << slope << "/" << rightSlope);
                CRSFilter left(8), right(8), monoLeft(8), monoRight(8);
                configure(left, 48000.0, type, slope, 900.0);
                configure(monoLeft, 48000.0, type, slope, 900.0);
                configure(right, 48000.0, type, rightSlope, 900.0);
                configure(monoRight, 48000.0, type, rightSlope, 900.0);
                std::vector<float> stereoLeft = noiseLeft, stereoRight = noiseRight;
                std::vector<float> outLeft(noiseLeft.size()), outRight(noiseRight.size());
                std::vector<float> expectedLeft = noiseLeft, expectedRight = noiseRight;
                int start = 0;
                for (int length : {1, 5, 128, 129, 300, 7, 1000, 430}) {
                    const bool inPlace = length % 2 == 1;
                    float* in[2] = {stereoLeft.data() + start, stereoRight.data() + start};
                    float* out[2] = {inPlace ? in[0] : outLeft.data() + start,
                                     inPlace ? in[1] : outRight.data() + start};
                    CRSFilter::processStereo(left, right, in, out, length);
                    if (!inPlace) {
                        std::copy_n(out[0], length, in[0]);
                        std::copy_n(out[1], length, in[1]);
                    }
                    monoLeft.processBuffer(expectedLeft.data() + start, expectedLeft.data() + start, length);
                    monoRight.processBuffer(expectedRight.data() + start, expectedRight.data() + start,
                                            length);
                    start += length;
                }
                EXPECT_EQ(stereoLeft, expectedLeft);
                EXPECT_EQ(stereoRight, expectedRight);
            }
        }
    }
}

TEST(CRSFilterTest, TwinTakesTheDesignItWouldMakeItself)
{
    // The right channel of a pair takes the left one's design while rate, type and order agree,
    // and designs for itself when they do not; either way it filters as if it had designed.
    CRSFilter left(8), twin(8), own(8);
    for (CRSFilter* filter : {&left, &twin, &own}) {
        configure(*filter, 48000.0, CRSFilter::kHighPass, 24, 500.0);
    }
    for (double hz : {480.0, 1500.0, 1510.0, 90.0, 21000.0}) {
        left.setCrossoverFrequency(hz);
        twin.setCrossoverFrequencyLike(left);
        own.setCrossoverFrequency(hz);
        EXPECT_EQ(twin.getFrequency(), own.getFrequency());
        EXPECT_TRUE(sameDesign(twin, own)) << hz;
    }
    own.setSlope(48);
    twin.setSlope(48);
    twin.setCrossoverFrequencyLike(left);   // the left one still runs at 24 dB: no copy
    own.setCrossoverFrequency(left.getFrequency());
    EXPECT_EQ(twin.getOrder(), 4);
    EXPECT_TRUE(sameDesign(twin, own));
    EXPECT_EQ(impulseResponseOf(twin, 2048), impulseResponseOf(own, 2048));
}
