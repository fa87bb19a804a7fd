// The LCD filter's weights on one covered column, neighbouring columns and gaps.
#include <map>

#include <gtest/gtest.h>

#include "scanline_storage_lcd.h"

namespace {

// Stores one row and reads it back as a column -> coverage map.
std::map<int, int> filteredRow(bool filter, const std::vector<std::pair<int, int>>& cells)
{
    agg::scanline_storage_lcd storage;
    storage.lcd_filter(filter);
    storage.prepare();
    agg::scanline_u8 in;
    in.reset(-10, 100);
    for (auto [x, cover] : cells) {
        in.add_cell(x, unsigned(cover));
    }
    in.finalize(7);
    storage.render(in);

    std::map<int, int> row;
    agg::scanline_u8 out;
    EXPECT_TRUE(storage.rewind_scanlines());
    out.reset(storage.min_x(), storage.max_x());
    while (storage.sweep_scanline(out)) {
        EXPECT_EQ(out.y(), 7);
        auto span = out.begin();
        for (unsigned i = 0; i < out.num_spans(); ++i, ++span) {
            for (int k = 0; k < span->len; ++k) {
                row[span->x + k] = span->covers[k];
            }
        }
    }
    return row;
}

}   // namespace

TEST(scanline_storage_lcdTest, TablesHoldTheFilterWeights)
{
    agg::scanline_storage_lcd storage;
    EXPECT_EQ(storage.primary()[255], 101);
    EXPECT_EQ(storage.secondary()[255], 50);
    EXPECT_EQ(storage.tertiary()[255], 25);
    EXPECT_EQ(storage.primary()[10], 3);
    EXPECT_EQ(storage.tertiary()[9], 0);
}

TEST(scanline_storage_lcdTest, OneFullColumnSpreadsOverFive)
{
    std::map<int, int> row = filteredRow(true, {{20, 255}});
    std::map<int, int> expected{{18, 25}, {19, 50}, {20, 101}, {21, 50}, {22, 25}};
    EXPECT_EQ(row, expected);

    // Unfiltered rows are stored as they are.
    EXPECT_EQ(filteredRow(false, {{20, 255}}), (std::map<int, int>{{20, 255}}));
}

TEST(scanline_storage_lcdTest, NeighboursAddUpAndGapsSplitSpans)
{
    // Two full columns: the middle columns collect two contributions each (max 251 for five).
    std::map<int, int> row = filteredRow(true, {{0, 255}, {1, 255}});
    std::map<int, int> expected{{-2, 25}, {-1, 75}, {0, 151}, {1, 151}, {2, 75}, {3, 25}};
    EXPECT_EQ(row, expected);

    // Columns far apart stay separate, with nothing in between.
    std::map<int, int> apart = filteredRow(true, {{0, 200}, {40, 200}});
    EXPECT_EQ(apart.count(20), 0u);
    EXPECT_EQ(apart.size(), 10u);
}
