// File types of the file dialog: extensions by index, copies that keep all three texts.
#include "CMeruvineFileType.h"

#include <gtest/gtest.h>

// Stores a description, an extension and a platform type in one file type, then checks lookup by
// index and reads the three texts back from a copy.
TEST(CMeruvineFileTypeTest, ExtensionsByIndexAndCopies)
{
    const Meruv::CMeruvineFileType type(qAudio::String("Insert FX Preset"), qAudio::String("fxPreset"),
                                        qAudio::String("fxPreset"));
    struct Case
    {
        int index;
        const char* expected;
    };
    // Only index 0 holds an extension; negative and too large indexes give an empty text.
    const Case cases[] = {{0, "fxPreset"}, {1, ""}, {-1, ""}, {1000, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(type.getExtension(c.index).str(), c.expected);
    }

    const Meruv::CMeruvineFileType copy = type;
    EXPECT_EQ(copy.getDescription().str(), "Insert FX Preset");
    ASSERT_EQ(copy.getExtensionList().size(), 1u);
    EXPECT_EQ(copy.getExtensionList()[0].str(), "fxPreset");
    ASSERT_EQ(copy.getPlatformTypes().size(), 1u);
    EXPECT_EQ(copy.getPlatformTypes()[0].str(), "fxPreset");
}
