// Band smoothing of a fingerprint, and the Num Bands list.
#include "ReactolFingerprint.h"
#include "ReactolParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Reactol;

namespace {

std::unique_ptr<fingerprint_t> fingerprintWith(float (*level)(int bin))
{
    auto fp = std::make_unique<fingerprint_t>();
    std::memset(fp.get(), 0, sizeof(fingerprint_t));
    for (int k = 0; k < kMagnitudeCount; ++k) {
        fp->storedMagnitudes[k] = level(k);
    }
    return fp;
}

}   // namespace

TEST(ReactolFingerprintTest, BandsTakeTheLoudestBinAndHoldItAtTheirCentres)
{
    // A level rising by 1 dB per bin: each band's value is that of its last bin, which shows the edges.
    struct Case
    {
        int bands;
        std::vector<int> centres;    // the first band centres, in bins
        std::vector<float> values;   // the band values there
    };
    const Case cases[] = {
        // Edges 0, 25, 136.2, 742.5, 4046.1, 22050 Hz: bins 0, 9, 50, 275, 1503, 8192.
        {4, {4, 29, 163, 889, 4847}, {8, 49, 274, 1502, 8191}},
        // r = 1.11179: edges at bins 0, 9, 10, 11, 12, 14; the fourth centre (bin 12) lies in the fifth
        // band and takes its value.
        {64, {4, 9, 10, 12, 13}, {8, 9, 10, 13, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bands);
        auto fp = fingerprintWith([](int bin) { return static_cast<float>(bin); });
        processResolutionFilter(fp.get(), c.bands);
        for (size_t j = 0; j < c.centres.size(); ++j) {
            SCOPED_TRACE(j);
            EXPECT_FLOAT_EQ(fp->bandCurve[c.centres[j]], c.values[j]);
            if (static_cast<int>(j) < c.bands) {
                EXPECT_FLOAT_EQ(fp->bandValues[j], c.values[j]);
            }
            if (j > 0 && c.values[j] != c.values[j - 1]) {
                EXPECT_LT(fp->bandCurve[c.centres[j] - 1], c.values[j]);   // the step lands on the centre
            }
        }
        EXPECT_FLOAT_EQ(fp->storedMagnitudes[0], kFloorDb);   // DC is dropped
        EXPECT_FLOAT_EQ(fp->storedMagnitudes[1], 1.0f);
        for (int k : {8192, 8193, 16383}) {
            EXPECT_FLOAT_EQ(fp->bandCurve[k], kFloorDb) << k;
        }
    }
}

TEST(ReactolFingerprintTest, JoinsMoveAQuarterOfTheCosineAndStepAtTheNextCentre)
{
    // Two bands at -10 dB, the rest at +10 dB; four bands have their centres at bins 4, 29, 163, 889.
    auto fp = fingerprintWith([](int bin) { return bin < 50 ? -10.0f : 10.0f; });
    processResolutionFilter(fp.get(), 4);
    const float quarter = static_cast<float>(0.5 * (1.0 - std::cos(M_PI * 16383.0 / 65535.0)));   // 0.146
    struct Case
    {
        int bin;
        float level;
    };
    const Case cases[] = {
        {0, -10.0f},
        {3, -10.0f},    // below the first centre: the band's own value
        {29, -10.0f},   // a centre holds its band's value
        {30, -10.0f + 20.0f * static_cast<float>(0.5 * (1.0 - std::cos(M_PI * 489.0 / 65535.0)))},
        {100, -10.0f + 20.0f * quarter},   // the join stops a quarter into the table
        {162, -10.0f + 20.0f * quarter},
        {163, 10.0f},   // and the rest of the step comes here
        {5000, 10.0f},
        {8191, 10.0f},   // above the last centre: flat
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(fp->bandCurve[c.bin], c.level, 1e-4f) << c.bin;
    }
}

TEST(ReactolFingerprintTest, SilenceStaysAtTheFloorAndCountsOutsideTheListDoNothing)
{
    auto fp = fingerprintWith([](int) { return kFloorDb; });
    processResolutionFilter(fp.get(), 16);
    for (int k = 0; k < kFFTSize; ++k) {
        ASSERT_FLOAT_EQ(fp->bandCurve[k], kFloorDb) << k;
    }
    auto untouched = fingerprintWith([](int bin) { return static_cast<float>(bin); });
    for (int bands : {0, -1, 65}) {
        processResolutionFilter(untouched.get(), bands);
        EXPECT_FLOAT_EQ(untouched->storedMagnitudes[0], 0.0f);
        EXPECT_FLOAT_EQ(untouched->bandCurve[100], 0.0f);
    }
}

TEST(ReactolFingerprintTest, SanitizedLevelsAreFiniteAndBounded)
{
    std::vector<float> levels = {NAN, INFINITY, -INFINITY, 3.0e38f, -3.0e38f, -500.0f, 12.5f};
    sanitizeLevels(levels.data(), static_cast<int>(levels.size()));
    const std::vector<float> expected = {kFloorDb,       kFloorDb, kFloorDb, kLevelLimitDb,
                                         -kLevelLimitDb, -500.0f,  12.5f};
    EXPECT_EQ(levels, expected);
}

TEST(ReactolParametersTest, NumBandsListAndItsTexts)
{
    struct Case
    {
        float value;
        int bands;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, 4, "4"},   {1.0f, 8, "8"}, {2.0f, 16, "16"}, {3.0f, 24, "24"},  {4.0f, 32, "32"},
        {5.0f, 64, "64"}, {6.0f, 64, ""}, {7.0f, 64, ""},   {1.98f, 16, "16"}, {1.97f, 8, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(bandCountForValue(c.value), c.bands);
        char text[64] = "unchanged";
        renderNumBands(c.value, text, true);
        EXPECT_STREQ(text, c.text);
    }
}
