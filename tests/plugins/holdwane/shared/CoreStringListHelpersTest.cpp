// Exact lookup of a text in a list of texts.
#include "CoreStringListHelpers.h"

#include <gtest/gtest.h>

// Pins down the lookup's result: the index of an entry that matches in full, or -1 when there is
// none, the count is not positive, or an argument is null.
TEST(CoreStringListHelpersTest, FindsOnlyExactEntries)
{
    const char* sizes[] = {"10", "20", "30", "60", "120", "300"};
    struct Case
    {
        const char* text;
        int count;
        int index;
    };
    // The count limits the search: "300" sits at index 5, so a count of 6 finds it and 5 does not.
    const Case cases[] = {
        {"60", 6, 3},   {"10", 6, 0}, {"300", 6, 5},  {"6", 6, -1},  {"600", 6, -1}, {" 60", 6, -1},
        {"60 ", 6, -1}, {"", 6, -1},  {"300", 5, -1}, {"10", 0, -1}, {"10", -3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Core::getIndexOfStringListItem(c.text, sizes, c.count), c.index);
    }
    const char* repeated[] = {"Aa", "aa", "aa"};
    EXPECT_EQ(Core::getIndexOfStringListItem("aa", repeated, 3), 1);   // case-sensitive, first match
    EXPECT_EQ(Core::getIndexOfStringListItem(nullptr, sizes, 6), -1);
    EXPECT_EQ(Core::getIndexOfStringListItem("10", nullptr, 6), -1);
}
