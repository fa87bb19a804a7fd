// The description list and the whole-file base class.
#include "TarsisPluginList.h"
#include "CFileFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Tarsis;

// Twelve items take three blocks of five, so the pushes have to go through repeated growth, and
// item 11 shows that the last one arrived intact.
TEST(TarsisPluginListTest, GrowsByFiveAndDeepCopies)
{
    TarsisPluginList list;
    EXPECT_EQ(list.count(), 0);
    for (int i = 0; i < 12; ++i) {
        TarsisFX_Description description;
        description.pluginID = i;
        description.name = "n";
        list.push(description);
    }
    ASSERT_EQ(list.count(), 12);
    EXPECT_EQ(list[11]->pluginID, 11);

    TarsisPluginList copy;
    copy = list;
    ASSERT_EQ(copy.count(), 12);
    // Indexing yields a pointer, so different pointers with equal IDs mean the copy holds items of
    // its own.
    EXPECT_NE(copy[3], list[3]);
    EXPECT_EQ(copy[3]->pluginID, 3);
    copy = copy;   // self-assignment keeps the items
    EXPECT_EQ(copy.count(), 12);
    TarsisPluginList constructed(list);
    EXPECT_EQ(constructed[0]->name, list[0]->name);
}

namespace {

class PlainFile : public CFileFormat
{};

}   // namespace

TEST(CFileFormatTest, SavesAndLoadsWholeFiles)
{
    const std::string folder = std::string(TARSIS_TEST_BINARY_DIR) + "/fileformat";
    std::filesystem::create_directories(folder);
    PlainFile format;
    EXPECT_STREQ(format.getFileExt(), ".none");
    // These are 25 bytes: 12, the inner zero, 11 more and the closing NUL. Text handling would
    // stop after 12, so the length travels separately.
    const char data[] = "preset bytes\0with a zero";
    ASSERT_TRUE(format.saveToFile((folder + "/p.bin").c_str(), data, sizeof(data)));
    char* loaded = nullptr;
    long length = 0;
    ASSERT_TRUE(format.loadFromFile((folder + "/p.bin").c_str(), &loaded, length));
    ASSERT_EQ(length, static_cast<long>(sizeof(data)));
    EXPECT_EQ(std::string(loaded, length), std::string(data, sizeof(data)));
    // The load allocated this buffer, so it goes back through the format object.
    format.releaseBuffer(loaded);

    // Reset first, so that the null check below proves a failed load leaves the pointer alone.
    loaded = nullptr;
    EXPECT_FALSE(format.loadFromFile((folder + "/missing.bin").c_str(), &loaded, length));
    EXPECT_EQ(loaded, nullptr);
}
