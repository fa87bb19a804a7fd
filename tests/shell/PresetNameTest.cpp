// Preset names made into one harmless path component.
#include "PresetName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PresetNameTest, NamesBecomeOnePathComponent)
{
    struct Case
    {
        const char* name;
        bool safe;
        const char* copied;
    };
    const Case cases[] = {
        {"Bright", true, "Bright"},
        {"Warm Pad 2", true, "Warm Pad 2"},
        {"../../etc/passwd", false, "_.._etc_passwd"},
        {"a/b", false, "a_b"},
        {"a\\b", false, "a_b"},
        {".hidden", false, "hidden"},
        {"..", false, ""},
        {"tab\there", false, "tab_here"},
        {"line\nbreak", false, "line_break"},
        {"", false, ""},
        {"Größe", true, "Größe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSafePresetName(c.name), c.safe);
        char out[128];
        copySafePresetName(out, sizeof(out), c.name);
        EXPECT_STREQ(out, c.copied);
    }
    EXPECT_FALSE(isSafePresetName(nullptr));
}

TEST(PresetNameTest, CopiesStayWithinTheirBuffer)
{
    const std::string longName(300, 'n');
    char out[128];
    std::memset(out, 'x', sizeof(out));
    copySafePresetName(out, sizeof(out), longName.c_str());
    EXPECT_EQ(std::string(out), std::string(127, 'n'));
    char tiny[1] = {'x'};
    copySafePresetName(tiny, sizeof(tiny), "abc");
    EXPECT_EQ(tiny[0], '\0');
    copySafePresetName(out, sizeof(out), nullptr);
    EXPECT_STREQ(out, "");
}

TEST(PresetNameTest, CutsFallBetweenCharacters)
{
    // "é" is two bytes, "€" three, "🎹" four. A capacity of n keeps at most n - 1 bytes.
    struct Case
    {
        const char* name;
        size_t capacity;
        const char* copied;
    };
    const Case cases[] = {
        {"ab\xC3\xA9", 4, "ab"},                             // would end after the first byte of é
        {"ab\xC3\xA9", 5, "ab\xC3\xA9"},                     // fits exactly
        {"a\xE2\x82\xAC\xE2\x82\xAC", 6, "a\xE2\x82\xAC"},   // the second € is cut: left out
        {"a\xE2\x82\xAC", 4, "a"},                           // two of the three bytes of €
        {"\xF0\x9F\x8E\xB9x", 4, ""},                        // three of the four bytes of 🎹
        {"\xF0\x9F\x8E\xB9x", 5, "\xF0\x9F\x8E\xB9"},
        {"old\xC3", 128, "old"},                   // stored already cut by an older save
        {"bad\x80\x80", 128, "bad\x80\x80"},       // no UTF-8: taken as it is
        {"..\xC3\xA9t\xC3\xA9", 5, "\xC3\xA9t"},   // leading dots go first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " into " << c.capacity);
        char out[128];
        copySafePresetName(out, c.capacity, c.name);
        EXPECT_STREQ(out, c.copied);
    }
    EXPECT_EQ(utf8PrefixLength("ab\xC3\xA9", 3), 2u);
    EXPECT_EQ(utf8PrefixLength(nullptr, 10), 0u);
}

TEST(PresetNameTest, PlainCopiesKeepTheNameAndCutBetweenCharacters)
{
    struct Case
    {
        const char* name;
        size_t capacity;
        const char* copied;
    };
    const Case cases[] = {
        {"../As It Is", 128, "../As It Is"},   // no cleaning: only the cut
        {"ab\xC3\xA9", 4, "ab"},
        {"abcdef", 4, "abc"},
        {nullptr, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.name ? c.name : "(null)") << " into " << c.capacity);
        char out[128];
        std::memset(out, 'x', sizeof(out));
        copyPresetName(out, c.capacity, c.name);
        EXPECT_STREQ(out, c.copied);
    }
    char same[16] = "Same Buffer";
    copyPresetName(same, 5, same);
    EXPECT_STREQ(same, "Same");
}
