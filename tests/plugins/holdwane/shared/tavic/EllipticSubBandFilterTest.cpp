// Elliptic sub-band filter: pass-through until designed, response at factors 2 and 4, the glide,
// pass-through for factors of 1 and below, and reset.
#include "tavic/EllipticSubBandFilter.h"
#include "FilterDesignHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using tavic::EllipticSubBandFilter;

namespace {

// Reads all the stages up to getMaxStages(), not just those in use, so values left in a spare
// stage also count when two filters are compared.
std::vector<double> coefficients(EllipticSubBandFilter& filter)
{
    std::vector<double> all;
    for (int i = 0; i < filter.getMaxStages(); ++i) {
        all.insert(all.end(),
                   {filter.b0()[i], filter.b1()[i], filter.b2()[i], filter.a1()[i], filter.a2()[i]});
    }
    return all;
}

// Sends the impulse through the filter itself, which advances its states. The comparison is exact:
// a stage that is merely close to unity fails.
bool isPassThrough(EllipticSubBandFilter& filter)
{
    const std::vector<double> response = HoldwaneTest::impulseResponse(filter, 64);
    for (size_t i = 0; i < response.size(); ++i) {
        if (response[i] != (i == 0 ? 1.0 : 0.0)) {
            return false;
        }
    }
    return true;
}

}   // namespace

TEST(EllipticSubBandFilterTest, FreshFilterPassesItsInput)
{
    EllipticSubBandFilter filter;
    EXPECT_EQ(filter.getNumStages(), 6);
    EXPECT_EQ(filter.getMaxStages(), 12);
    EXPECT_EQ(filter.getCurrentFactor(), 2.0);
    EXPECT_TRUE(isPassThrough(filter));
}

TEST(EllipticSubBandFilterTest, ResponseAtFactorsTwoAndFour)
{
    struct Case
    {
        double factor;
        double passEdgeHz;
        double stopEdgeHz;
    };
    // The pass edges are 0.9 x 22050 / factor: 9922.5 Hz for 2 and 4961.25 Hz for 4.
    const Case cases[] = {{2.0, 9922.5, 10816.0}, {4.0, 4961.25, 5573.0}};
    std::printf("factor | 0 Hz dB | pass band min..max dB | stop band max dB\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        EllipticSubBandFilter filter;
        filter.__update_coefs(c.factor);
        EXPECT_EQ(filter.getCurrentFactor(), c.factor);
        // The response must be long enough for the ringing to die away, because magnitudeDb sums
        // just these samples.
        const std::vector<double> response = HoldwaneTest::impulseResponse(filter, 32768);
        const double dcDb = HoldwaneTest::magnitudeDb(response, 0.0, 44100.0);
        double passMax = -1e9;
        double passMin = 1e9;
        for (int i = 0; i <= 300; ++i) {
            const double db = HoldwaneTest::magnitudeDb(response, c.passEdgeHz * i / 300.0, 44100.0);
            passMax = std::max(passMax, db);
            passMin = std::min(passMin, db);
        }
        double stopMax = -1e9;
        for (int i = 0; i <= 400; ++i) {
            const double hz = c.stopEdgeHz + (22050.0 - c.stopEdgeHz) * i / 400.0;
            // A frequency that falls exactly on a zero gives minus infinity, which max passes
            // over.
            stopMax = std::max(stopMax, HoldwaneTest::magnitudeDb(response, hz, 44100.0));
        }
        std::printf("%6.1f | %7.4f | %9.4f .. %7.4f | %8.2f\n", c.factor, dcDb, passMin, passMax, stopMax);
        EXPECT_NEAR(dcDb, 0.0, 1e-6);
        // With 0 dB at 0 Hz the ripple lies above that level, between 0 and 0.1 dB.
        EXPECT_LE(passMax, 0.1 + 1e-3);
        EXPECT_GE(passMin, -1e-3);
        // Attenuation is measured from the pass-band peak: with a peak of 0.1 dB the stop band
        // must stay at or below -95.8 dB.
        EXPECT_GE(passMax - stopMax, 95.9);
    }
}

TEST(EllipticSubBandFilterTest, FactorsOfOneAndBelowPassEverything)
{
    for (double factor : {1.0, 0.5}) {
        SCOPED_TRACE(factor);
        EllipticSubBandFilter filter;
        // A real design comes first, so that the pass-through below has to replace working
        // coefficients. The reported factor stays at 3 afterwards.
        filter.__update_coefs(3.0);
        filter.__update_coefs(factor);
        EXPECT_EQ(filter.getCurrentFactor(), 3.0);
        EXPECT_TRUE(isPassThrough(filter));
    }
}

TEST(EllipticSubBandFilterTest, GlideRedesignsEachSampleUntilClose)
{
    EllipticSubBandFilter filter;
    filter.setSubDivision(3.0);
    EXPECT_TRUE(isPassThrough(filter));   // storing the factor computes nothing
    filter.reset();
    // Starts the glide at 2 with its target at 3, a distance of exactly 1.
    filter.__update_coefs(2.0);
    filter.setSubDivision(3.0);
    int samples = 0;
    // The limit of 1000 ends the loop if the factor never converges.
    while (std::abs(filter.getCurrentFactor() - 3.0) > 0.00001 && samples < 1000) {
        filter.processGliding(0.0);
        ++samples;
    }
    // After 109 samples the distance is still about 0.0000103; after 110 it is about 0.0000093.
    EXPECT_EQ(samples, 110);   // 0.9^n below 0.00001 for a step of 1
    const std::vector<double> glided = coefficients(filter);
    EllipticSubBandFilter direct;
    // Designed at the factor the glide reached, about 2.99999, because the coefficients are
    // compared for exact equality and 3.0 would differ slightly.
    direct.__update_coefs(filter.getCurrentFactor());
    EXPECT_EQ(glided, coefficients(direct));
    // Close enough: further samples redesign nothing.
    filter.processGliding(0.0);
    EXPECT_EQ(glided, coefficients(filter));
}

TEST(EllipticSubBandFilterTest, AFactorThatNeverChangesStillFilters)
{
    // Construction leaves current = pending = 2 and pass-through stages; processing designs them.
    EllipticSubBandFilter filter;
    // The sample is silent; it serves to trigger the design.
    filter.processGliding(0.0);
    EXPECT_EQ(filter.getCurrentFactor(), 2.0);
    EllipticSubBandFilter direct;
    direct.__update_coefs(2.0);
    EXPECT_EQ(coefficients(filter), coefficients(direct));
    // After reset to a new pending factor the coefficients follow at the next sample.
    filter.setSubDivision(4.0);
    filter.reset();
    EXPECT_EQ(coefficients(filter), coefficients(direct));   // reset alone computes nothing
    filter.processGliding(0.0);
    direct.__update_coefs(4.0);
    // Equality after a single sample shows that reset moved the current factor straight to 4.
    // Gliding from 2 would have reached just 2.2 by now.
    EXPECT_EQ(coefficients(filter), coefficients(direct));
}

TEST(EllipticSubBandFilterTest, ResetClearsStatesAndKeepsCoefficients)
{
    EllipticSubBandFilter used;
    used.__update_coefs(2.5);
    // Fills the stage states, so that the reset below has something to clear.
    for (int i = 0; i < 500; ++i) {
        used.process(std::sin(i * 0.3));
    }
    const std::vector<double> before = coefficients(used);
    used.reset();
    EXPECT_EQ(before, coefficients(used));
    EllipticSubBandFilter fresh;
    fresh.__update_coefs(2.5);
    // Any state left in the used filter would add its decay to the impulse response and break the
    // exact match with the fresh one.
    EXPECT_EQ(HoldwaneTest::impulseResponse(used, 256), HoldwaneTest::impulseResponse(fresh, 256));
}
