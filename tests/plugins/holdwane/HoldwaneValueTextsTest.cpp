// The Holdwane's parameter table and the texts its hooks show.
#include "CFXHoldwane.h"
#include "HoldwaneSyncTimes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Holdwane;

// Other code indexes the table by row, so each row's numericId must equal its position. Collecting
// the ids in a set exposes duplicates, which would leave it smaller than kNumParams.
TEST(HoldwaneParametersTest, TableRowsAndLengthTables)
{
    std::set<std::string> ids;
    for (int row = 0; row < kNumParams; ++row) {
        const Tarsis::ParameterPropertySetup& setup = gHoldwaneParams[row];
        EXPECT_EQ(setup.numericId, row);
        EXPECT_TRUE(setup.automationAllowed) << setup.id;
        EXPECT_EQ(setup.initialValue, setup.defaultValue) << setup.id;
        ids.insert(setup.id);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kNumParams));
    EXPECT_EQ(gSyncTimes.getCount(), 33);
    // e_max is the last valid index, 32 of 33 entries, and each envelope's Length row must end
    // there so that its top value still finds an entry.
    EXPECT_EQ(e_max, gSyncTimes.getCount() - 1);
    for (int k = 0; k < kEnvelopeCount; ++k) {
        EXPECT_EQ(gHoldwaneParams[kEnvelopeFirstRow[k] + kEnvLength].maximum, static_cast<float>(e_max));
    }
    EXPECT_EQ(gSequencerTimes.getCount(), 16);
    // These ids pin the row arithmetic: a first row plus an offset must land on the named
    // parameter.
    EXPECT_STREQ(gHoldwaneParams[kTimeEnv + kEnvLoop].id, "Time Env. Loop");
    EXPECT_STREQ(gHoldwaneParams[kMiscEnv4 + kEnvFirstAmount + 4].id, "MiscEnv.4Reducer");
    EXPECT_STREQ(gHoldwaneParams[kSeqResolution].id, "SeqResolution");
}

TEST(HoldwaneValueTextsTest, TextsOfTheHookedRows)
{
    CFXHoldwane effect;
    // Asks the parameter for the text of a given value without setting that value, so a text that
    // depends on other rows uses their current settings.
    auto text = [&](int row, float value) {
        char out[Tarsis::ParameterProperty::kTextBufferSize] = {};
        effect.getParameterProperty(row)->getStringFromValue(value, out, 0);
        return std::string(out);
    };
    struct Case
    {
        int row;
        float value;
        float resolution;   // "SeqResolution" while the text is made
        const char* expected;
    };
    // The same value reads differently by row: 7 is "8 Bars" as an envelope length but "1 Bar" as
    // a resolution. A sequencer length index counts beats from one, so 3 means four beats: 4 x 4 =
    // 16 steps, or 4 x 3 = 12 with triplets. The mode switches at 0.5.
    const Case cases[] = {
        {kTimeEnv + kEnvLength, 7.0f, 3.0f, "8 Bars"},
        {kMiscEnv3 + kEnvLength, 32.0f, 3.0f, "32D Bars"},
        {kPitchEnv + kEnvLength, 4.99f, 3.0f, "1 Bar"},   // truncated, no rounding
        {kPitchEnv + kEnvLength, 11.0f, 3.0f, "1/16T"},
        {kSeqLength, 3.0f, 3.0f, "16"},
        {kSeqLength, 3.0f, 10.0f, "12"},   // a triplet resolution: three steps a beat
        {kSeqLength, 15.0f, 3.0f, "64"},
        {kSeqResolution, 3.0f, 3.0f, "1/16"},
        {kSeqResolution, 15.0f, 3.0f, "2T Bars"},
        {kSeqResolution, 7.0f, 3.0f, "1 Bar"},
        {kTimeEnv + kEnvMode, 0.49f, 3.0f, "Normal"},
        {kMiscEnv1 + kEnvMode, 0.5f, 3.0f, "Step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.value);
        // Set for every case because the effect is shared and an earlier resolution would change
        // the step counts.
        effect.getParameterProperty(kSeqResolution)->setValue(c.resolution);
        EXPECT_EQ(text(c.row, c.value), c.expected);
    }
    // "SeqOffset" counts in steps of the pattern's length: -0.5 of 16 steps is -8.
    effect.getParameterProperty(kSeqResolution)->setValue(3.0f);
    // Index 3 at "1/16" gives the 16 steps that both offsets below scale: 0.25 x 16 = 4.
    effect.getParameterProperty(kSeqLength)->setValue(3.0f);
    EXPECT_EQ(text(kSeqOffset, -0.5f), "-8");
    EXPECT_EQ(text(kSeqOffset, 0.25f), "4");
}
