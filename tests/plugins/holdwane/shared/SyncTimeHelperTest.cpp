// Note-length table: names, lengths in samples and hertz, nearest entry, unusable tempos.
#include "SyncTimeHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using libFX::SyncTimeHelper;

namespace {

// Checks a table of note lengths built from zero-terminated lists of bar multipliers and a set of
// family bits: 2 for straight, 4 for triplet, 8 for dotted. Entries are then looked up by index,
// turned into samples or hertz at a tempo, or searched for by frequency. The same longer list with
// all three families (14 = 2 + 4 + 8) serves most of the tests, so the indexes they expect depend
// on its order.
const float kSmallList[] = {0.0625f, 1.0f, 2.0f, 0.0f};
// The Holdwane envelope lengths: 11 multipliers, all three families.
const float kEnvelopeTimes[] = {0.0625f, 0.125f, 0.25f, 0.5f,  1.0f,  2.0f,
                                4.0f,    8.0f,   16.0f, 24.0f, 32.0f, 0.0f};

}   // namespace

TEST(SyncTimeHelperTest, NamesAndBarsPerFamily)
{
    struct Case
    {
        long flags;
        const char* names[3];
        const char* shortNames[3];
        // Triplets last two thirds of the straight length and dotted notes one and a half times
        // it: 0.0625 bars becomes about 0.0416667 or 0.09375.
        double bars[3];
        int kind;
    };
    const Case cases[] = {
        {2, {"1/16", "1 Bar", "2 Bars"}, {"1/16", "1/1", "2/1"}, {0.0625, 1.0, 2.0}, 2},
        {4, {"1/16T", "1T Bar", "2T Bars"}, {"1/16T", "1/1T", "2/1T"}, {0.0416666, 0.6666666, 1.3333333}, 4},
        {8, {"1/16D", "1D Bar", "2D Bars"}, {"1/16D", "1/1D", "2/1D"}, {0.09375, 1.5, 3.0}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The closing zero ends the list and makes no entry, so four floats give three entries.
        SyncTimeHelper table(kSmallList, c.flags);
        ASSERT_EQ(table.getCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const SyncTimeHelper::beat_info_t* entry = table.getEntry(i);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(std::string(entry->name), c.names[i]);
            EXPECT_EQ(std::string(entry->shortName), c.shortNames[i]);
            EXPECT_NEAR(entry->bars, c.bars[i], 1e-6);
            EXPECT_EQ(entry->kind, c.kind);
        }
    }
}

TEST(SyncTimeHelperTest, FamiliesAppendInOrderAndOddListsBehave)
{
    SyncTimeHelper envelope(kEnvelopeTimes, 14);
    // Eleven multipliers in three families give 33 entries, each family a run of eleven: straight
    // from 0, triplet from 11, dotted from 22. Changing the list's length shifts every later index
    // used in these tests.
    ASSERT_EQ(envelope.getCount(), 33);
    EXPECT_STREQ(envelope.getEntry(0)->name, "1/16");
    EXPECT_STREQ(envelope.getEntry(10)->name, "32 Bars");
    EXPECT_STREQ(envelope.getEntry(11)->name, "1/16T");
    EXPECT_STREQ(envelope.getEntry(22)->name, "1/16D");
    EXPECT_STREQ(envelope.getEntry(32)->name, "32D Bars");
    EXPECT_EQ(envelope.getEntry(33), nullptr);
    EXPECT_EQ(envelope.getEntry(-1), nullptr);

    // A multiplier between 0.5 and 1 is named one bar but keeps its own length.
    const float threeQuarters[] = {0.75f, 0.0f};
    SyncTimeHelper odd(threeQuarters, 2);
    ASSERT_EQ(odd.getCount(), 1);
    EXPECT_STREQ(odd.getEntry(0)->name, "1 Bar");
    EXPECT_STREQ(odd.getEntry(0)->shortName, "1/1");
    EXPECT_DOUBLE_EQ(odd.getEntry(0)->bars, 0.75);

    // A zero in first place ends the list at once, so the 1.0 behind it is never reached; a null
    // list likewise gives an empty table.
    const float startsWithZero[] = {0.0f, 1.0f, 0.0f};
    EXPECT_EQ(SyncTimeHelper(startsWithZero, 14).getCount(), 0);
    EXPECT_EQ(SyncTimeHelper(nullptr, 14).getCount(), 0);

    // The sequencer table is built in two calls: straight, then triplets.
    SyncTimeHelper sequencer(nullptr, 0);
    const float normal[] = {1.0f / 128, 1.0f / 64, 1.0f / 32, 1.0f / 16, 1.0f / 8, 0.25f, 0.5f, 1.0f, 0.0f};
    const float triplets[] = {1.0f / 64, 1.0f / 32, 1.0f / 16, 1.0f / 8, 0.25f, 0.5f, 1.0f, 2.0f, 0.0f};
    sequencer.init_with_multiplier(normal, 2);
    // A second call appends to the table instead of replacing it: eight straight entries take 0 to
    // 7, and the triplets start at 8.
    sequencer.init_with_multiplier(triplets, 4);
    ASSERT_EQ(sequencer.getCount(), 16);
    EXPECT_STREQ(sequencer.getEntry(0)->name, "1/128");
    EXPECT_STREQ(sequencer.getEntry(8)->name, "1/64T");
    EXPECT_STREQ(sequencer.getEntry(15)->name, "2T Bars");
}

TEST(SyncTimeHelperTest, LengthsInSamplesAndHertz)
{
    SyncTimeHelper table(kEnvelopeTimes, 14);
    struct Case
    {
        const char* name;
        int index;
        double tempo;
        double rate;
        double samples;
        double hz;
    };
    // A bar is four beats, so at 120 BPM it lasts 4 * 60 / 120 = 2 seconds, or 88200 samples at
    // 44100 Hz. A sixteenth of that is 5512.5 samples, which is 8 Hz. Indexes outside the table,
    // -1 and 33, fall back to one bar.
    const Case cases[] = {
        {"1 Bar", 4, 120.0, 44100.0, 88200.0, 0.5},
        {"1/16", 0, 120.0, 44100.0, 5512.5, 8.0},
        {"1/16", 0, 140.0, 48000.0, 48000.0 * 60.0 / 140.0 / 4.0, 140.0 / 15.0},
        {"2 Bars", 5, 90.0, 96000.0, 2.0 * 4.0 * 60.0 / 90.0 * 96000.0, 90.0 / 480.0},
        {"1/4T", 13, 120.0, 44100.0, 22050.0 * 2.0 / 3.0, 3.0},
        {"1/8T", 12, 100.0, 48000.0, 0.125 * 2.4 * 48000.0 * 2.0 / 3.0, 1.0 / (0.125 * 2.4 * 2.0 / 3.0)},
        {"1D Bar", 26, 120.0, 44100.0, 132300.0, 1.0 / 3.0},
        {"1/8D", 23, 60.0, 44100.0, 0.125 * 4.0 * 1.5 * 44100.0, 1.0 / 0.75},
        {"32D Bars", 32, 200.0, 44100.0, 48.0 * 1.2 * 44100.0, 1.0 / 57.6},
        {"outside: one bar", -1, 120.0, 44100.0, 88200.0, 0.5},
        {"past the end: one bar", 33, 120.0, 44100.0, 88200.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two fallback rows have no entry, and getEntry answers null for them, so their names
        // can't be compared.
        if (c.index >= 0 && c.index < table.getCount()) {
            EXPECT_STREQ(table.getEntry(c.index)->name, c.name);
        }
        // Lengths are kept at single precision: a relative error of 1e-7 is expected.
        EXPECT_NEAR(table.getBeatTime_samples(c.index, c.tempo, c.rate), c.samples, c.samples * 2e-7);
        EXPECT_NEAR(table.getBeatTime_Hz(c.index, c.tempo), c.hz, c.hz * 2e-7);
    }
}

TEST(SyncTimeHelperTest, NearestIndexFromHertz)
{
    SyncTimeHelper table(kEnvelopeTimes, 14);
    struct Case
    {
        double hz;
        double tempo;
        int index;
    };
    // At 120 BPM the 1/16T lasts 0.0416667 * 2 = 0.0833 seconds, hence 12 Hz, the highest
    // frequency in the table. The 32D Bars entry lasts 48 * 2 = 96 seconds, about 0.0104 Hz, the
    // lowest.
    const Case cases[] = {
        {0.5, 120.0, 4},       // one bar
        {8.0, 120.0, 0},       // 1/16
        {7.9, 120.0, 0},       // nearest is still 1/16
        {12.0, 120.0, 11},     // 1/16T at 120 BPM
        {3.0, 120.0, 13},      // 1/4T
        {1000.0, 120.0, 11},   // above every entry: the shortest, 1/16T
        {0.0, 120.0, 32},      // below every entry: the longest, 32D Bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(table.getIndexFromHz(c.hz, c.tempo), c.index);
    }
    // Two entries equally near (both one bar): the earlier one wins.
    const float twins[] = {1.0f, 0.0f};
    SyncTimeHelper same(twins, 2);
    same.init_with_multiplier(twins, 2);
    EXPECT_EQ(same.getIndexFromHz(0.5, 120.0), 0);
    // An empty table also answers 0, so a caller can't take that index as proof that an entry
    // exists.
    EXPECT_EQ(SyncTimeHelper(nullptr, 0).getIndexFromHz(1.0, 120.0), 0);
}

TEST(SyncTimeHelperTest, UnusableTempoGivesZero)
{
    SyncTimeHelper table(kEnvelopeTimes, 14);
    const double tempos[] = {0.0, -120.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double tempo : tempos) {
        SCOPED_TRACE(tempo);
        EXPECT_EQ(table.getBeatTime_samples(4, tempo, 44100.0), 0.0);
        EXPECT_EQ(table.getBeatTime_Hz(4, tempo), 0.0);
        // Index 0 is also the valid 1/16 entry, so this result alone doesn't tell an unusable
        // tempo from a real match.
        EXPECT_EQ(table.getIndexFromHz(1.0, tempo), 0);
    }
}
