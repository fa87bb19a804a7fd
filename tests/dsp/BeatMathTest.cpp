// Note-value durations and labels.
#include "BeatMath.h"

#include <gtest/gtest.h>

#include <string>

// Checks the duration and the label of each note-value number against one table, then the
// dependence on tempo.
TEST(BeatMathTest, DurationsAndLabelsOfEveryNoteValue)
{
    struct Case
    {
        int type;
        float msAt120;
        const char* label;
    };
    // Each step from 1 to 11 halves the time: at 120 beats a minute a quarter lasts 60000 / 120 =
    // 500 ms, an eighth 250 ms. Numbers outside that range give a whole note's time and an empty
    // label.
    const Case cases[] = {
        {1, 8000.0f, "4/1"}, {2, 4000.0f, "2/1"},    {3, 2000.0f, "1/1"},    {4, 1000.0f, "1/2"},
        {5, 500.0f, "1/4"},  {6, 250.0f, "1/8"},     {7, 125.0f, "1/16"},    {8, 62.5f, "1/32"},
        {9, 31.25f, "1/64"}, {10, 15.625f, "1/128"}, {11, 7.8125f, "1/256"}, {0, 2000.0f, ""},
        {12, 2000.0f, ""},   {-1, 2000.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_FLOAT_EQ(DSP::Math::getBeatTime_ms(120.0f, c.type), c.msAt120);
        EXPECT_EQ(std::string(DSP::Math::getBeatTimeString(c.type)), c.label);
    }
    // A tempo of zero must give 0, not the infinity of a division.
    EXPECT_EQ(DSP::Math::getBeatTime_ms(0.0f, 5), 0.0f);
    EXPECT_FLOAT_EQ(DSP::Math::getBeatTime_ms(60.0f, 5), 1000.0f);
}
