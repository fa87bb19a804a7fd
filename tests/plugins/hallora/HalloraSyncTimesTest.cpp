// The Hallora's pre-delay sync steps: durations, the nearest step to a duration, their texts.
#include "HalloraSyncTimes.h"

#include <gtest/gtest.h>

using namespace Hallora;

// A quarter note lasts 60000 / tempo ms: at 120 bpm index 3 gives 500 ms and index 0, an eighth of
// that, 62.5 ms. Index 4 is the triplet of index 0, two thirds of it: 41.67 ms.
TEST(HalloraSyncTimesTest, BeatTimes)
{
    struct Case
    {
        float tempo;
        int index;
        float ms;
    };
    // Tempo 0 must give 0 ms, and indices outside 0 to 7 still give a duration.
    const Case cases[] = {{120.0f, 0, 62.5f},    {120.0f, 3, 500.0f}, {120.0f, 4, 41.6667f},
                          {120.0f, 7, 333.333f}, {60.0f, 3, 1000.0f}, {0.0f, 2, 0.0f},
                          {120.0f, -1, 2000.0f}, {120.0f, 9, 125.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(getBeatTime_ms(c.tempo, c.index), c.ms, 1e-3f) << c.tempo << " " << c.index;
    }
    struct Nearest
    {
        float ms, tempo;
        int index;
    };
    // At 100 bpm "1/32" is 75 ms and "1/32T" 50 ms: a tie goes to the one tried first.
    const Nearest nearest[] = {{35.0f, 120.0f, 4}, {62.5f, 120.0f, 0}, {52.0f, 120.0f, 4},
                               {62.5f, 100.0f, 0}, {87.5f, 100.0f, 0}, {10000.0f, 120.0f, 3},
                               {0.0f, 120.0f, 4},  {100.0f, 0.0f, 0}};
    // 52 ms at 120 bpm is 10.33 ms from index 4 but 10.5 ms from index 0, so the triplet wins.
    for (const Nearest& n : nearest) {
        EXPECT_EQ(get_beattime_from_ms(n.ms, n.tempo), n.index) << n.ms << " " << n.tempo;
    }
}

TEST(HalloraSyncTimesTest, TwelveTextsOfWhichEightAreFilled)
{
    qAudio::String table[kSyncTimeStringCount];
    // A marker beyond the eight filled slots shows that the others keep their content.
    table[9] = std::string("kept");
    initializeSyncTimeStrings(table);
    const char* expected[] = {"1/32", "1/16", "1/8", "1/4",  "1/32T", "1/16T",
                              "1/8T", "1/4T", "",    "kept", "",      ""};
    for (int i = 0; i < kSyncTimeStringCount; ++i) {
        EXPECT_STREQ(table[i].c_str(), expected[i]) << i;
    }
    // A null table has to be tolerated; returning at all is the check.
    initializeSyncTimeStrings(nullptr);
}
