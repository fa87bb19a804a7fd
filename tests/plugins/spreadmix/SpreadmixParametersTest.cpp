// The Spreadmix parameter table and the texts of its list parameters.
#include "SpreadmixParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Spreadmix;

TEST(SpreadmixParametersTest, ListTextsTakeTheIndexPlusAFiftiethWithinTheList)
{
    struct Case
    {
        void (*render)(float, char*, bool);
        float value;
        const char* expected;
    };
    // 1.98 + 0.02 reaches index 2, "3 Bands", while 1.97 gives 1.99 and stays at index 1. Values
    // below the list and NaN take the first text. 40 and 1e30 take the last, and 1e30 does not fit
    // an int, so the limit has to come before any conversion.
    const Case cases[] = {
        {renderBandCount, 0.0f, "1 Band"},   {renderBandCount, -1.0f, "1 Band"},
        {renderBandCount, 1.98f, "3 Bands"}, {renderBandCount, 1.97f, "2 Bands"},
        {renderBandCount, 3.0f, "4 Bands"},  {renderBandCount, 40.0f, "4 Bands"},
        {renderBandCount, NAN, "1 Band"},    {renderSlopeNames, 0.0f, "12"},
        {renderSlopeNames, 2.99f, "96"},     {renderSlopeNames, 1.985f, "48"},
        {renderSlopeNames, -7.0f, "12"},     {renderSlopeNames, 1e30f, "96"},
    };
    for (const Case& c : cases) {
        // The old text makes a function that writes nothing fail.
        char text[256] = "stale";
        c.render(c.value, text, true);
        EXPECT_STREQ(text, c.expected) << c.value;
    }
}

TEST(SpreadmixParametersTest, RowsAreNumberedInOrderAndSplitShortNamesEndInASpace)
{
    for (int row = 0; row < kNumParams; ++row) {
        // Parameter ids serve directly as row indexes, as in gCentrixParams[kMidLevel2] below, so
        // a row out of order would describe the wrong parameter.
        EXPECT_EQ(gCentrixParams[row].numericId, row);
        EXPECT_EQ(gCentrixParams[row].automationAllowed, row != kBandCount) << row;
    }
    for (int row : {kSplitFreq1, kSplitFreq2, kSplitFreq3}) {
        const char* name = gCentrixParams[row].shortName;
        EXPECT_EQ(name[std::strlen(name) - 1], ' ') << row;
    }
    EXPECT_EQ(gCentrixParams[kMidLevel2].curve, 2.11f);
    EXPECT_EQ(gSlopeTable[3], 96);
}
