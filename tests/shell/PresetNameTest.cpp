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
