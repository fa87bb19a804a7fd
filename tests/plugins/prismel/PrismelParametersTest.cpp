// The Prismel parameter table, its note lengths and shapes, and the value texts hosts show.
#include "PrismelParameters.h"
#include "CFXFEQ1.h"
#include "PrismelSyncTimes.h"
#include "PrismelValueTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Prismel;

// Formats a value through the row's own property of the given effect. The text can depend on other
// rows of that effect, as the LFO speed does on the sync row, so a test sets those first and
// passes the same effect.
std::string textOf(CFXFEQ1& effect, int row, float value, bool withUnit = true)
{
    // Zeroed, so the returned string is empty if the formatter writes nothing.
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    effect.getParameterProperty(row)->getStringFromValue(
        value, text, withUnit ? long(Tarsis::ParameterProperty::kRenderWithUnit) : 0L);
    return text;
}

// First checks the rules that hold for every row, then compares a sample of rows exactly, names
// included.
TEST(PrismelParametersTest, TableRules)
{
    for (int row = 0; row < kNumParams; ++row) {
        SCOPED_TRACE(gVocoderParams[row].id);
        const Tarsis::ParameterPropertySetup& setup = gVocoderParams[row];
        // Code addresses parameters by row, so a row's id must stay equal to its place in the
        // table.
        EXPECT_EQ(setup.numericId, row);
        EXPECT_TRUE(setup.automationAllowed);
        EXPECT_EQ(setup.initialValue, setup.defaultValue);
        // The first 16 rows are four filters of four rows each: row 13 is in group 13 / 4 = 3, the
        // fourth filter, at place 13 % 4 = 1, its high pass. Only the two cutoffs of each filter
        // have a curve.
        const bool cutoff = row < 16 && (row % 4 == kFilterLowPass || row % 4 == kFilterHighPass);
        EXPECT_EQ(setup.curve, cutoff ? 30.0f : 0.0f);
    }
    struct Row
    {
        int row;
        const char* id;
        const char* longName;
        const char* shortName;
        float maximum;
        float initial;
    };
    // The id and the long name are separate strings: they differ in rows 16 and 17. Low pass
    // starts at its maximum and high pass at 0, so the starting cutoffs leave the whole band open.
    const Row rows[] = {
        {0, "LP Frequency 1", "LP Frequency 1", "LP Freq 1", 22050.0f, 22050.0f},
        {13, "HP Frequency 4", "HP Frequency 4", "HP Freq 4", 22050.0f, 0.0f},
        {16, "MorphEnable", "Morph LFO Enable", "Morph Enable", 1.0f, 0.0f},
        {17, "MorphSpeed", "Morph LFO Speed", "Morph Speed", 32.0f, 3.0f},
        {27, "Envelope 1 Morph Rotate", "Envelope 1 Morph Rotate", "Env.1 Morph Rot.", 1.0f, 0.0f},
        {60, "Envelope 4 Speed", "Envelope 4 Speed", "Env.4 Speed", 32.0f, 4.0f},
        {70, "LFO 1 Shape", "LFO 1 Shape", "LFO.1 Shape", 16.0f, 0.0f},
        {72, "LFO 1 Sync", "LFO 1 Sync", "LFO.1 Sync", 1.0f, 1.0f},
        {86, "LFO 2 Phase Offset", "LFO 2 Phase Offset", "LFO.2 Ph.Offset", 1.0f, 0.0f},
        {87, "LFO 2 Offset", "LFO 2 Offset", "LFO.2 Offset", 1.0f, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_STREQ(gVocoderParams[r.row].id, r.id);
        EXPECT_STREQ(gVocoderParams[r.row].longName, r.longName);
        EXPECT_STREQ(gVocoderParams[r.row].shortName, r.shortName);
        EXPECT_EQ(gVocoderParams[r.row].maximum, r.maximum);
        EXPECT_EQ(gVocoderParams[r.row].initialValue, r.initial);
    }
    EXPECT_EQ(gVocoderParams[71].unitType, 15);
    EXPECT_EQ(gVocoderParams[84].unitType, 15);
}

TEST(PrismelParametersTest, NoteLengthList)
{
    // An assert, because the entries below are dereferenced by index.
    ASSERT_EQ(gSyncTimes.getCount(), gNumEnvSpeed);
    EXPECT_EQ(gSyncTimesRef, &gSyncTimes);
    struct Entry
    {
        int index;
        const char* name;
        double bars;
    };
    // The list holds the same eleven lengths three times: straight from 0, triplet from 11 at 2/3
    // of the length, dotted from 22 at 3/2. So 16 is 1 bar * 2/3, and 32 is 32 bars * 1.5 = 48.
    const Entry entries[] = {
        {0, "1/32", 1.0 / 32},   {3, "1/4", 0.25},        {5, "1 Bar", 1.0},
        {6, "2 Bars", 2.0},      {10, "32 Bars", 32.0},   {11, "1/32T", 1.0 / 48},
        {16, "1T Bar", 2.0 / 3}, {22, "1/32D", 1.5 / 32}, {32, "32D Bars", 48.0},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.index);
        EXPECT_STREQ(gSyncTimes.getEntry(e.index)->name, e.name);
        EXPECT_NEAR(gSyncTimes.getEntry(e.index)->bars, e.bars, 1e-6);
    }
}

TEST(PrismelParametersTest, ValueTexts)
{
    CFXFEQ1 effect;
    struct Case
    {
        int row;
        float value;
        bool withUnit;
        const char* text;
    };
    const int lfoSpeed = lfoFirstRow(0) + kLFOSpeed;
    // Envelope and morph speeds are list indexes with the fraction dropped after the tolerance:
    // 2.99 + 0.02 reaches 3, "1/4", while 2.97 + 0.02 stays at 2, "1/8". The free LFO speed is not
    // linear: 0.5 gives 5.01 Hz, about a quarter of the 20 Hz maximum.
    const Case free[] = {
        {envelopeFirstRow(0) + kEnvelopeSpeed, 3.0f, true, "1/4"},
        {envelopeFirstRow(0) + kEnvelopeSpeed, 2.99f, true, "1/4"},   // the 0.02 tolerance
        {envelopeFirstRow(0) + kEnvelopeSpeed, 2.97f, true, "1/8"},
        {envelopeFirstRow(3) + kEnvelopeSpeed, 4.0f, true, "1/2"},
        {kMorphSpeed, 32.0f, true, "32D Bars"},
        {kMorphSpeed, 5.0f, true, "1 Bar"},
        {lfoFirstRow(0) + kLFOShape, 0.0f, true, "Sine"},
        {lfoFirstRow(1) + kLFOShape, 16.0f, true, "Rnd Tri"},
        {lfoFirstRow(0) + kLFOShape, 3.0f, true, "Tri"},
        {lfoSpeed, 0.0f, true, "0.01Hz"},
        {lfoSpeed, 0.5f, true, "5.01Hz"},
        {lfoSpeed, 1.0f, true, "20.00Hz"},
        {lfoSpeed, 0.5f, false, "5.01"},
        {lfoSpeed, 1.0f, false, "20.00"},
    };
    // LFO 1 starts with sync at 1, so without this its speed would read as a note length.
    effect.getParameterProperty(lfoFirstRow(0) + kLFOSync)->setValue(0.0f);
    for (const Case& c : free) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.value);
        EXPECT_EQ(textOf(effect, c.row, c.value, c.withUnit), c.text);
    }
    // Synced, the speed names a straight note length; the sync row counts as on from 0.5.
    const Case synced[] = {
        {lfoSpeed, 0.0f, true, "32 Bars"},
        {lfoSpeed, 1.0f, true, "1/32"},
        {lfoSpeed, 0.05f, true, "16 Bars"},
        {lfoSpeed, 0.95f, true, "1/32"},
    };
    effect.getParameterProperty(lfoFirstRow(0) + kLFOSync)->setValue(0.5f);
    for (const Case& c : synced) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.value);
        EXPECT_EQ(textOf(effect, c.row, c.value, c.withUnit), c.text);
    }
    // Filled beforehand, so the empty result shows that the call wrote to the buffer.
    char text[Tarsis::ParameterProperty::kTextBufferSize] = "unchanged";
    __render_beat_time(-3.0f, text, true);
    EXPECT_STREQ(text, "");
    // NaN compares false with both ends of a range, so it needs its own case beside the negative
    // index.
    __render_beat_time(std::nanf(""), text, true);
    EXPECT_STREQ(text, "");
    __render_lfo_speed(nullptr, text, true, nullptr, 1.0f);   // no sync parameter: free
    EXPECT_STREQ(text, "20.00Hz");
    // The index runs against the speed, since faster means a shorter note. The synced texts above
    // fit 10 * (1 - speed) with the fraction dropped: 0.05 gives 9.5, so 9, "16 Bars".
    EXPECT_EQ(__get_lfo_speed_index(0.0f), 10);
    EXPECT_EQ(__get_lfo_speed_index(1.0f), 0);
    // The shape row's value is a place in its list, not the shape number: place 15 stands for 23.
    EXPECT_EQ(__convertLFOShape(15.0f), 23);
}

TEST(PrismelParametersTest, CutoffRowsFollowTheirCurve)
{
    CFXFEQ1 effect;
    Tarsis::ParameterProperty* lowPass = effect.getParameterProperty(kFilterLowPass);
    // The middle of the travel lands near 22050 / 32, which leaves half of the control for the low
    // frequencies.
    lowPass->setValue_Normalized(0.5f);
    EXPECT_NEAR(lowPass->getCurrentValue(), 689.0f, 5.0f);   // not 11025 Hz
    // Row 87 is the last. One past it, both lookups return null instead of reading beyond the
    // table.
    EXPECT_EQ(effect.getPPSetup(87), &gVocoderParams[87]);
    EXPECT_EQ(effect.getPPSetup(88), nullptr);
    EXPECT_EQ(effect.getParameterProperty(88), nullptr);
}

}   // namespace
