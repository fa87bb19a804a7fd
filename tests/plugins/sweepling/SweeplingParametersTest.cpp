// The parameter table, the tempo divisions and the value texts.
#include "SweeplingParameters.h"
#include "SweeplingDivisions.h"
#include "SweeplingValueTexts.h"
#include "libFXSweepling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

using namespace Sweepling;
using libFX::libFXSweepling;

TEST(SweeplingParametersTest, RowsAreNumberedAndUnique)
{
    std::set<std::string> ids;
    int automatable = 0;
    for (int i = 0; i < kNumParams; ++i) {
        const Tarsis::ParameterPropertySetup& row = gSweeplingParams[i];
        SCOPED_TRACE(row.id);
        // The table is indexed by parameter id throughout, so a row out of place would give one
        // parameter another's range and default.
        EXPECT_EQ(row.numericId, i);
        EXPECT_EQ(row.initialValue, row.defaultValue);
        // Taking the smaller and the larger of the two limits lets a row run from high to low and
        // still pass.
        EXPECT_GE(row.defaultValue, std::min(row.minimum, row.maximum));
        EXPECT_LE(row.defaultValue, std::max(row.minimum, row.maximum));
        // The insert reports false when the id is already in the set, which is how a duplicate
        // shows up.
        EXPECT_TRUE(ids.insert(row.id).second);
        // The limit leaves room for 127 characters and a terminator in a 128-byte buffer.
        EXPECT_LT(std::strlen(row.longName), 128u);
        automatable += row.automationAllowed ? 1 : 0;
    }
    // Time offset, both slopes and both envelope lengths are hidden from hosts.
    EXPECT_EQ(automatable, 70);
}

TEST(SweeplingParametersTest, RowsTheEngineAddressesByBlock)
{
    struct Case
    {
        int id;
        const char* stringID;
        float min, max, initial, curve;
    };
    const Case cases[] = {
        {kMix, "Mix", 0, 1, 1, 0},
        {kTimeOffset, "TimeOffset", -4, 4, 0, 0},
        {kLPCutoff, "LPCutoff", 20, 22050, 22050, 30},
        {kHPResonance, "HPRes", 0, 1, 0, 0},
        {kVolume, "Volume", 0, 2, 1, 0},
        {kEQ2Frequency, "EQ2Frequency", 20, 18000, 4000, 30},
        {kEnv1Length, "Env1Length", 0, 11, 4, 0},
        {kEnv2ToEQ2Q, "Env2ToEQ2Q", -1, 1, 0, 0},
        {kLFO1Rate, "LFO1Rate", 0.001f, 100, 2, 30},
        {kLFO1RateSynced, "LFO1RateSynced", 0, 23, 6, 0},
        {kLFO2Offset, "LFO2Offset", -1, 1, 0, 0},
        {kLFO2ToEQ2Q, "LFO2ToEQ2Q", -1, 1, 0, 0},
        {kAutomation2, "Automation2", 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const Tarsis::ParameterPropertySetup& row = gSweeplingParams[c.id];
        SCOPED_TRACE(c.stringID);
        EXPECT_STREQ(row.id, c.stringID);
        EXPECT_EQ(row.minimum, c.min);
        EXPECT_EQ(row.maximum, c.max);
        EXPECT_EQ(row.initialValue, c.initial);
        EXPECT_EQ(row.curve, c.curve);
    }
    // Both LFOs and both envelopes have their rows in the same order, so a row of the second one
    // is found by adding 19 or 9 to that of the first. A row inserted into one block only would
    // break this.
    EXPECT_EQ(kLFO2State - kLFO1State, 19);
    EXPECT_EQ(kEnv2State - kEnv1State, 9);
    EXPECT_EQ(kAutomation1, 73);
}

// The rate is tempo / 60 divided by the length in quarter notes. At 120 BPM there are 2 quarters a
// second, so a bar of 4 gives 0.5 Hz, a dotted quarter 2 / 1.5 and 32 bars 2 / 128 = 1/64 Hz.
TEST(SweeplingDivisionsTest, HzFromDivision)
{
    struct Case
    {
        int id;
        float tempo, rate;
        double hz;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Ids 7, 18 and 29 are the plain, dotted and triplet quarter, eleven apart. An id out of
    // range, or a tempo or sample rate that is zero, negative or not finite where tried here,
    // gives 0 Hz. The sample rate does not otherwise change the result in these cases.
    const Case cases[] = {
        {7, 120, 44100, 2.0},           // a quarter note
        {5, 120, 44100, 0.5},           // one bar
        {18, 120, 44100, 1.0 / 0.75},   // dotted quarter
        {29, 120, 48000, 3.0},          // triplet quarter
        {0, 120, 48000, 1.0 / 64.0},    // 32 bars
        {7, 60, 48000, 1.0},          {33, 120, 44100, 0.0}, {-1, 120, 44100, 0.0},
        {7, 0, 44100, 0.0},           {7, -90, 44100, 0.0},  {7, nan, 44100, 0.0},
        {7, inf, 44100, 0.0},         {7, 120, 0, 0.0},      {7, 120, nan, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.tempo << " bpm, " << c.rate << " Hz");
        EXPECT_NEAR(libFXSweepling::getHzFromSyncTime(c.id, c.tempo, c.rate), c.hz, 1e-4);
    }
}

TEST(SweeplingDivisionsTest, NearestDivisionToARate)
{
    // The quarter note runs at 2 Hz at this tempo, only 0.1 Hz away.
    EXPECT_EQ(libFXSweepling::getSyncTimeFromHz(2.1f, 120, 44100, g_lfo_sync_rates, kLFOSyncRateCount), 7);
    // Without candidates every id is searched: 1.3 Hz is nearest to the dotted quarter.
    EXPECT_EQ(libFXSweepling::getSyncTimeFromHz(1.3f, 120, 44100, nullptr, 0), 18);
    // 1/32T (24 Hz at 120 bpm) is only among all ids, not among the LFO rates.
    EXPECT_EQ(libFXSweepling::getSyncTimeFromHz(24.0f, 120, 44100, nullptr, 0), 32);
    // With the triplet missing from the candidates, the nearest is the plain 1/32 (id 10) at 16
    // Hz.
    EXPECT_EQ(libFXSweepling::getSyncTimeFromHz(24.0f, 120, 44100, g_lfo_sync_rates, kLFOSyncRateCount), 10);
    // At tempo 0 every candidate is 0 Hz: the first one wins.
    EXPECT_EQ(libFXSweepling::getSyncTimeFromHz(2.0f, 0, 44100, g_lfo_sync_rates, kLFOSyncRateCount), 1);
}

TEST(SweeplingDivisionsTest, NamesMultipliersAndLists)
{
    // Names treat a bad id differently from the rates above: 40 is pulled back to the last
    // division and -1 to the first, so there is always a text to show. With the flag set, whole
    // bars are worded as bars; without it they appear as fractions.
    EXPECT_STREQ(libFXSweepling::getStringFromSynceTime(40, true), "1/32T");
    EXPECT_STREQ(libFXSweepling::getStringFromSynceTime(-1, false), "32/1");
    EXPECT_STREQ(libFXSweepling::getStringFromSynceTime(16, true), "1D Bar");
    EXPECT_FLOAT_EQ(libFXSweepling::getQuarterMultiplierFromSyncTime(5), 4.0f);
    EXPECT_FLOAT_EQ(libFXSweepling::getQuarterMultiplierFromSyncTime(18), 1.5f);
    EXPECT_FLOAT_EQ(libFXSweepling::getQuarterMultiplierFromSyncTime(29), 0.6666667f);
    // The probes sit on the block edges. Two envelope blocks of 9 rows run from 17 to 34, and two
    // LFO blocks of 19 run from 35 to 72. So 34 is still envelope 2, 53 is the last row of LFO 1,
    // 54 the first of LFO 2, and 73 belongs to neither.
    EXPECT_EQ(libFXSweepling::getEnvelopeIndexFromParameter(17), 0);
    EXPECT_EQ(libFXSweepling::getEnvelopeIndexFromParameter(34), 1);
    EXPECT_EQ(libFXSweepling::getEnvelopeIndexFromParameter(35), -1);
    EXPECT_EQ(libFXSweepling::getLFOIndexFromParameter(53), 0);
    EXPECT_EQ(libFXSweepling::getLFOIndexFromParameter(54), 1);
    EXPECT_EQ(libFXSweepling::getLFOIndexFromParameter(73), -1);
    // Defaults select "1 Bar", "1/4" and the sine.
    EXPECT_EQ(
        g_envelope_lengths[listPosition(gSweeplingParams[kEnv1Length].defaultValue, kEnvelopeLengthCount)],
        5);
    // These parameters hold a position in a list and not a division id: the default position 6
    // leads to id 7. Anything that calls the engine has to translate first.
    EXPECT_EQ(
        g_lfo_sync_rates[listPosition(gSweeplingParams[kLFO1RateSynced].defaultValue, kLFOSyncRateCount)], 7);
    EXPECT_EQ(g_lfo_shapes[listPosition(gSweeplingParams[kLFO1Shape].defaultValue, kLFOShapeListCount)], 3);
}

TEST(SweeplingValueTextsTest, Texts)
{
    using Render = void (*)(float, char*, bool);
    struct Case
    {
        Render render;
        float value;
        const char* text;
    };
    // The cases sit on the edges: zero has no plus sign, the slope changes only above 0.5, and
    // positions outside a list (99 and -5) show its last or first entry.
    const Case cases[] = {
        {renderTimeOffset, 3.0f, "+3 x 16th"},    {renderTimeOffset, 0.0f, "0 x 16th"},
        {renderTimeOffset, -2.0f, "-2 x 16th"},   {renderFilterSlope, 0.5f, "12 db/Oct"},
        {renderFilterSlope, 0.51f, "24 db/Oct"},  {renderLFOShapeText, 0.0f, "Sine"},
        {renderLFOShapeText, 4.0f, "Square"},     {renderLFOShapeText, 16.0f, "Peak Soft"},
        {renderLFOShapeText, 99.0f, "Peak Soft"}, {renderLFORateSynced, 6.0f, "1/4"},
        {renderLFORateSynced, 10.0f, "4/1T"},     {renderLFORateSynced, 23.0f, "1/16D"},
        {renderLFORateSynced, -5.0f, "16/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The renderers get no buffer length, so the caller must provide enough room for the
        // longest text.
        char text[256] = {};
        c.render(c.value, text, true);
        EXPECT_STREQ(text, c.text);
    }

    const char* names[kEnvelopeLengthCount];
    for (int i = 0; i < kEnvelopeLengthCount; ++i) {
        // The renderer is given the texts ready made, in list order, so names must follow
        // g_envelope_lengths entry by entry.
        names[i] = libFXSweepling::getStringFromSynceTime(g_envelope_lengths[i], true);
    }
    struct LengthCase
    {
        float value;
        const char* text;
    };
    // 3.99 shows "1 Bar", the text at position 4, so values are rounded and not cut down to 3. The
    // parameter's maximum of 11 gives the same text as 10.
    const LengthCase lengths[] = {
        {11.0f, "1/4T"}, {10.0f, "1/4T"}, {3.99f, "1 Bar"}, {0.0f, "1/16"}, {7.0f, "8 Bars"}};
    for (const LengthCase& c : lengths) {
        char text[256] = {};
        renderEnvelopeLength(nullptr, text, true, names, c.value);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}
