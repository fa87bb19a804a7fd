// The packer packs a folder at build time; the embedded archives read back byte for byte.
#include "ChunkBytes.h"
#include "ResourceAccess.h"
#include "ResourceArchiveFormat.h"
#include "kTestArchiveAuto.h"
#include "kTestArchivePacked.h"
#include "kTestArchiveRaw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <zlib.h>

// POSIX leaves the declaration of environ to the program; runPacker hands it on so that the packer
// inherits the environment.
extern char** environ;

namespace fs = std::filesystem;
using namespace Tarsis::ResourceArchive;
using Tarsis::ChunkBytes::readI32;

namespace {

const fs::path kFixture = fs::path(TARSIS_TEST_SOURCE_DIR) / "fixture";

// Every file the packer must take, in the byte order it writes them.
const std::vector<std::string> kExpectedNames = {
    "Empty.dat",
    "Noise.bin",
    "Presets/Filter Effects/Wide Sweep.fxPreset",
    "Readme.txt",
};

// Opened in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// vector, the same as an empty file.
std::vector<char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row of the entry table. For an entry stored as it is, packedSize holds kStoredRawMarker
// instead of a length.
struct TableEntry
{
    std::string name;
    int32_t rawSize;
    int32_t packedSize;
};

// Reads the entry table the way the format describes it, independent of the store.
std::vector<TableEntry> readTable(const char* archive, long size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(archive);
    // These checks use EXPECT because ASSERT cannot return from a function that has a result.
    EXPECT_GE(size, kHeaderSize + kTableHeaderSize);
    EXPECT_EQ(std::string(archive, 10), std::string(kMagic, 10));
    EXPECT_EQ(readI32(bytes + kTableHeaderOffsetField), 20);
    EXPECT_EQ(readI32(bytes + kBlockSizeField), 8192);
    // 20 is the table header offset that was compared with the stored field just above.
    const unsigned char* header = bytes + 20;
    const int32_t tableSize = readI32(header + kTableSizeField);
    const int32_t count = readI32(header + kEntryCountField);
    EXPECT_EQ(tableSize, count * kEntrySize);
    EXPECT_EQ(readI32(header + kDataAreaOffsetField), 20 + readI32(header + kPackedTableSizeField));

    // The spare byte keeps the buffer from being empty even when the table has no entries.
    std::vector<unsigned char> table(size_t(tableSize) + 1);
    uLongf tableLength = uLongf(table.size());
    EXPECT_EQ(uncompress(table.data(), &tableLength, header + kTableHeaderSize,
                         uLong(readI32(header + kPackedTableSizeField))),
              Z_OK);
    std::vector<TableEntry> entries;
    for (int32_t index = 0; index < count; ++index) {
        // Entries have a fixed size, so the index alone gives the position. The name starts the
        // entry and is read up to its NUL.
        const unsigned char* at = table.data() + index * kEntrySize;
        entries.push_back(
            {reinterpret_cast<const char*>(at), readI32(at + kRawSizeField), readI32(at + kPackedSizeField)});
    }
    return entries;
}

// Runs the packer and waits for it. Returns its exit code, or -1 if it could not be started or did
// not exit normally.
int runPacker(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all = {TARSIS_RESOURCE_PACKER};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of "all", which must not be changed or released before
    // posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct EmbeddedArchive
{
    const char* label;
    const char* data;
    long size;
};

// The same fixture folder in the three storage modes. The storage mode test picks entries by
// index, so the order matters.
const EmbeddedArchive kArchives[] = {
    {"auto", kTestArchiveAuto, kTestArchiveAuto_size},
    {"raw", kTestArchiveRaw, kTestArchiveRaw_size},
    {"packed", kTestArchivePacked, kTestArchivePacked_size},
};

}   // namespace

TEST(ResourcePackerTest, EveryEntryReadsBackByteIdenticalInEachMode)
{
    for (const EmbeddedArchive& archive : kArchives) {
        SCOPED_TRACE(archive.label);
        SetResourcePtr(archive.data, archive.size);
        ASSERT_EQ(GetNumberOfResources(), int(kExpectedNames.size()));
        for (int index = 0; index < GetNumberOfResources(); ++index) {
            const std::string name = GetResourceName(index);
            SCOPED_TRACE(name);
            EXPECT_EQ(name, kExpectedNames[size_t(index)]);
            // Starts at a wrong value, so that the empty file passes only if GetResource really
            // writes a size of 0.
            unsigned long size = 99;
            char* bytes = GetResource(name.c_str(), size);
            // Holds for Empty.dat too: a resource of zero bytes is still a found one and gives a
            // pointer.
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(std::vector<char>(bytes, bytes + size), readFile(kFixture / name));
            closeResource(bytes);
        }
        // Releases this archive before the next round sets another one.
        FreeResources();
    }
}

TEST(ResourcePackerTest, StorageModesChooseRawOrPackedEntries)
{
    // auto deflates the text, keeps the noise raw (deflating it would only grow it).
    struct Case
    {
        const EmbeddedArchive& archive;
        const char* name;
        bool isPacked;
    };
    const Case cases[] = {
        {kArchives[0], "Readme.txt", true},  {kArchives[0], "Noise.bin", false},
        {kArchives[1], "Readme.txt", false}, {kArchives[1], "Noise.bin", false},
        {kArchives[2], "Readme.txt", true},  {kArchives[2], "Noise.bin", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive.label) + " " + c.name);
        // Without this flag a name missing from the table would pass, since the loop would skip
        // each row without checking anything.
        bool found = false;
        for (const TableEntry& entry : readTable(c.archive.data, c.archive.size)) {
            if (entry.name != c.name)
                continue;
            found = true;
            EXPECT_EQ(entry.rawSize, int32_t(readFile(kFixture / c.name).size()));
            if (c.isPacked) {
                EXPECT_GT(entry.packedSize, 0);
            } else {
                EXPECT_EQ(entry.packedSize, kStoredRawMarker);
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST(ResourcePackerTest, RawEntriesAreScrambledInTheArchive)
{
    // The noise file's bytes must not appear in the clear in the raw archive.
    const std::vector<char> noise = readFile(kFixture / "Noise.bin");
    // Built with an explicit length, because the archive is binary and would otherwise end at its
    // first zero byte.
    const std::string archive(kTestArchiveRaw, size_t(kTestArchiveRaw_size));
    EXPECT_EQ(archive.find(std::string(noise.data(), 64)), std::string::npos);
    // scramble works in place, so it gets a copy. The search succeeds because scrambling the first
    // 64 bytes alone gives the same bytes as the start of the scrambled entry.
    std::vector<char> scrambled(noise.begin(), noise.begin() + 64);
    scramble(reinterpret_cast<unsigned char*>(scrambled.data()), scrambled.size());
    EXPECT_NE(archive.find(std::string(scrambled.data(), scrambled.size())), std::string::npos);
}

TEST(ResourcePackerTest, SameFolderGivesTheSameArchive)
{
    const fs::path out = fs::path(TARSIS_TEST_BINARY_DIR) / "repacked.res";
    // No mode is given, so the result is compared with the auto archive made at build time.
    ASSERT_EQ(runPacker({kFixture.string(), out.string()}), 0);
    const std::vector<char> repacked = readFile(out);
    EXPECT_EQ(repacked, std::vector<char>(kTestArchiveAuto, kTestArchiveAuto + kTestArchiveAuto_size));
}

TEST(ResourcePackerTest, RefusesWhatItCannotPackAndWritesNothing)
{
    const fs::path work = fs::path(TARSIS_TEST_BINARY_DIR) / "packer-refusals";
    // The last step leaves an out.res behind, and one from an earlier run would break the checks
    // that no output exists.
    fs::remove_all(work);
    // A relative name of 256 bytes or more does not fit the name field.
    const fs::path longName = work / "long" / std::string(200, 'a') / (std::string(60, 'b') + ".png");
    // The relative name has 200 + 1 + 60 + 4 = 265 bytes. It is split over a folder and a file
    // because common file systems allow at most 255 bytes in a single name.
    fs::create_directories(longName.parent_path());
    std::ofstream(longName) << "x";
    fs::create_directories(work / "ok");
    std::ofstream(work / "ok" / "One.txt") << "one";
    // Holds a file with the same relative name as the one in "ok", so packing both folders would
    // give two entries called One.txt.
    fs::create_directories(work / "again");
    std::ofstream(work / "again" / "One.txt") << "another one";

    struct Case
    {
        const char* label;
        std::vector<std::string> arguments;
    };
    const fs::path out = work / "out.res";
    const Case cases[] = {
        {"missing folder", {(work / "absent").string(), out.string()}},
        {"name too long", {(work / "long").string(), out.string()}},
        {"unknown mode", {"--mode", "zip", (work / "ok").string(), out.string()}},
        {"missing output", {(work / "ok").string()}},
        {"one name in two folders", {(work / "ok").string(), (work / "again").string(), out.string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(runPacker(c.arguments), 0);
        // The cases share one output path, so a file written by any of them would also show up in
        // those that follow.
        EXPECT_FALSE(fs::exists(out));
    }
    // The same folder and output path work when the arguments are right, so the refusals above
    // come from the arguments and not from the setup.
    EXPECT_EQ(runPacker({(work / "ok").string(), out.string()}), 0);
    EXPECT_TRUE(fs::exists(out));
}

TEST(ResourcePackerTest, SeveralFoldersMakeOneArchiveInNameOrder)
{
    const fs::path work = fs::path(TARSIS_TEST_BINARY_DIR) / "packer-folders";
    fs::remove_all(work);
    fs::create_directories(work / "images");
    fs::create_directories(work / "factory" / "presets" / "Bass");
    std::ofstream(work / "images" / "Knob.png") << "knob";
    std::ofstream(work / "images" / "Background.png") << "background";
    std::ofstream(work / "factory" / "presets" / "Bass" / "Deep.fxPreset") << "deep";
    const fs::path out = work / "out.res";
    // Names are relative to the folder each file was found under, so neither "images" nor
    // "factory" appears in them.
    ASSERT_EQ(runPacker({(work / "images").string(), (work / "factory").string(), out.string()}), 0);
    const std::vector<char> archive = readFile(out);
    std::vector<std::string> names;
    for (const TableEntry& entry : readTable(archive.data(), long(archive.size())))
        names.push_back(entry.name);
    // Sorted by name over both folders: Background comes before Knob although it was written
    // later, and the lower-case "presets" follows the capitals in byte order.
    EXPECT_EQ(names, (std::vector<std::string>{"Background.png", "Knob.png", "presets/Bass/Deep.fxPreset"}));
}
