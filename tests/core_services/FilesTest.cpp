// Path splitting, folder creation, whole-file writes, the file classes and the folder lister.
#include "AlignedMemory.h"
#include "CFastFile.h"
#include "CFileDataStream.h"
#include "CFileIterator.h"
#include "FilePaths.h"
#include "qAudioString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder in the build tree for each test.
class FilesTest : public ::testing::Test
{
protected:
    // Runs before the body of each TEST_F in this fixture. There is no TearDown, so a test's files
    // stay on disk until the next run of the same test clears them.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder bears the test's own name, so tests of this fixture don't see each other's
        // files as long as their names differ.
        mRoot = fs::path(TARSIS_TEST_BINARY_DIR) / "files" / info->name();
        // Leftovers of an earlier run would break checks such as is_empty(mRoot) or the exact set
        // of listed names. remove_all does not treat a missing folder as an error, so the first
        // run passes here too.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }

    // Joins as std::filesystem does: a trailing slash in the argument is kept, which the folder
    // tests rely on, and an absolute argument would replace mRoot, so pass relative names.
    std::string at(const std::string& relative) const { return (mRoot / relative).string(); }

    fs::path mRoot;
};

}   // namespace

// Runs one table through both sets of functions: the free ones, which take just the path, and the
// Core::File ones, which fill a buffer of the caller's. Both must split a path the same way.
TEST(PathSplittingTest, NameExtensionAndFolder)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* ext;
        const char* folder;
    };
    // The rows fix the splitting rules. The folder part ends with the last slash or backslash,
    // whichever comes later, or with a drive colon, and keeps that character. The extension starts
    // at the last dot of what follows and keeps its dot, so "Warm.pad.fxPreset" gives "Warm.pad"
    // and ".fxPreset". Missing parts are empty strings, not null.
    const Case cases[] = {
        {"C:\\Folder\\Name.fxPreset", "Name", ".fxPreset", "C:\\Folder\\"},
        {"/home/u/presets/Warm.pad.fxPreset", "Warm.pad", ".fxPreset", "/home/u/presets/"},
        {"/home/u/presets/NoExtension", "NoExtension", "", "/home/u/presets/"},
        {"/home/u/presets/", "", "", "/home/u/presets/"},
        {"/home/u.v/file", "file", "", "/home/u.v/"},   // a dot in a folder is no extension
        {"mixed/sep\\name.txt", "name", ".txt", "mixed/sep\\"},
        {"name.txt", "name", ".txt", ""},
        {"C:name.txt", "name", ".txt", "C:"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(getFileName(c.path), c.name);
        EXPECT_STREQ(getFileExt(c.path), c.ext);
        EXPECT_STREQ(getFilePath(c.path), c.folder);
        char name[64];
        char ext[64];
        EXPECT_STREQ(Core::File::getFileName(c.path, name, sizeof(name)), c.name);
        EXPECT_STREQ(Core::File::getFileExtension(c.path, ext, sizeof(ext)), c.ext);
    }
    EXPECT_STREQ(getFileName(nullptr), "");
    // Case is ignored, but the whole extension must match: ".fxPresets" has one letter more and
    // fails, as does a name without an extension.
    EXPECT_TRUE(checkFileExtention("X.FXPRESET", ".fxPreset"));
    EXPECT_FALSE(checkFileExtention("X.fxPresets", ".fxPreset"));
    EXPECT_FALSE(checkFileExtention("X", ".fxPreset"));
}

TEST(PathSplittingTest, OutputsStayInsideTheirBuffers)
{
    // The 1000-letter name comes back with 255 characters and the 501-character extension with
    // 127, its dot included. Changing either limit in the functions means changing these numbers.
    const std::string longName = "/f/" + std::string(1000, 'n') + "." + std::string(500, 'e');
    EXPECT_EQ(std::strlen(getFileName(longName.c_str())), 255u);
    EXPECT_EQ(std::strlen(getFileExt(longName.c_str())), 127u);

    char out[8];
    std::memset(out, '#', sizeof(out));
    char guard[4] = {'#', '#', '#', '#'};
    // The size passed counts the terminator. With 5, four letters and the NUL fill out[0] to
    // out[4], so out[5] must still hold the '#' put there by memset.
    Core::File::getFileName("/x/abcdefghijk.txt", out, 5);
    EXPECT_STREQ(out, "abcd");
    EXPECT_EQ(out[5], '#');
    // Size 4 leaves room for the dot, two letters and the terminator.
    Core::File::getFileExtension("/x/a.abcdefgh", out, 4);
    EXPECT_STREQ(out, ".ab");
    // The path has 9 characters and the buffer 8 bytes, so the first 7 are converted and kept:
    // four letters with three separators between them.
    Core::File::convertFilePath(1, "a/b/c/d/e", out, sizeof(out));
    EXPECT_STREQ(out, "a\\b\\c\\d");
    EXPECT_EQ(guard[0], '#');
}

TEST(PathSplittingTest, ConvertFilePathTurnsSeparators)
{
    // A first argument of 1 turns separators into backslashes; 0 and the arbitrary 7 both give
    // forward slashes. Separators that already have the wanted form stay, so mixed paths come out
    // uniform.
    EXPECT_STREQ(Core::File::convertFilePath(1, "/a/b\\c"), "\\a\\b\\c");
    EXPECT_STREQ(Core::File::convertFilePath(0, "\\a\\b/c"), "/a/b/c");
    EXPECT_STREQ(Core::File::convertFilePath(7, "C:\\x"), "C:/x");
    // The cast chooses between the const char* and the String* form, which a bare nullptr would
    // leave ambiguous. Null in gives null out.
    EXPECT_EQ(Core::File::convertFilePath(0, static_cast<const char*>(nullptr)), nullptr);
}

TEST(PathSplittingTest, ConvertFilePathOnAStringReplacesItsContent)
{
    qAudio::String path(std::string("a/b/c"));
    // The String form returns the converted text and also stores it in the object. The third call
    // depends on this: it converts back what the first one left in path.
    EXPECT_STREQ(Core::File::convertFilePath(1, &path), "a\\b\\c");
    EXPECT_STREQ(path.c_str(), "a\\b\\c");
    EXPECT_STREQ(Core::File::convertFilePath(0, &path), "a/b/c");

    // 3000 backslashes exceed what the conversion keeps. The result is cut to 2047 characters, so
    // the "%s" at the end lies beyond the cut and just slashes remain.
    qAudio::String longPath(std::string(3000, '\\') + "%s");
    EXPECT_EQ(std::string(Core::File::convertFilePath(0, &longPath)), std::string(2047, '/'));
    EXPECT_EQ(Core::File::convertFilePath(0, static_cast<qAudio::String*>(nullptr)), nullptr);
}

TEST_F(FilesTest, FolderCreationWithAndWithoutTheLastComponent)
{
    // On a POSIX system a backslash is an ordinary character in a file name. Finding "a" and "a/b"
    // as two nested folders therefore shows that the function itself treats it as a separator.
    EXPECT_TRUE(Core::File::mkDirRecursive(at("a\\b").c_str()));
    EXPECT_TRUE(fs::is_directory(at("a")));
    EXPECT_TRUE(fs::is_directory(at("a/b")));

    // Unlike the Core::File version above, this free function creates just the folders that a
    // separator follows. "c/d" makes "c" and takes "d" for a file name; with the trailing slash in
    // "c/d/", "d" is made as well.
    mkDirRecursive(at("c/d").c_str());
    EXPECT_TRUE(fs::is_directory(at("c")));
    EXPECT_FALSE(fs::exists(at("c/d")));

    mkDirRecursive(at("c/d/").c_str());   // existing parents are no error
    EXPECT_TRUE(fs::is_directory(at("c/d")));
}

TEST_F(FilesTest, FoldersGetNoSetIdOrStickyBits)
{
    // The mask is fixed so that the result doesn't depend on the environment: 0777 without 022
    // leaves 0755. It belongs to the whole process, so it is put back before the ASSERT below,
    // which could leave the test early.
    const mode_t previous = umask(022);
    Core::File::mkDirRecursive(at("mode/inner").c_str());
    umask(previous);
    struct stat status
    {};
    ASSERT_EQ(stat(at("mode/inner").c_str(), &status), 0);
    // 07777 keeps the set-id and sticky bits along with the nine permission bits. Masking with
    // 0777 would hide the very bits this test looks for.
    EXPECT_EQ(status.st_mode & 07777, 0755u);
}

TEST_F(FilesTest, OverlongFolderPathCreatesNoCutFolder)
{
    // The last component alone has 1200 characters. Its parent "long" must still be made, and a
    // folder with a shortened name would show up as an entry inside it.
    const std::string tail(1200, 'q');
    const std::string path = at("long/") + tail;
    Core::File::mkDirRecursive(path.c_str());
    EXPECT_TRUE(fs::is_directory(at("long")));
    EXPECT_TRUE(fs::is_empty(at("long")));
}

TEST_F(FilesTest, WholeBufferWritesAndSizes)
{
    const char data[] = "0123456789";
    // The two writers report differently: the free function returns true or false, the Core::File
    // one 0 for success and -1 for failure. Testing the second as a bool would turn its meaning
    // round.
    EXPECT_TRUE(saveBufferToFile(at("ten.bin").c_str(), data, 10));
    EXPECT_EQ(Core::File::getFileSize(at("ten.bin").c_str()), 10);
    EXPECT_EQ(Core::File::saveBufferToFile(at("ten.bin").c_str(), data, 4), 0);   // truncates
    EXPECT_EQ(Core::File::getFileSize(at("ten.bin").c_str()), 4);
    // The parent folder "missing" does not exist, and the writers don't create it.
    EXPECT_FALSE(saveBufferToFile(at("missing/x.bin").c_str(), data, 10));
    EXPECT_EQ(Core::File::saveBufferToFile(at("missing/x.bin").c_str(), data, 10), -1);
    // A missing file has size 0 here, so a caller can't tell it from an empty one by this value
    // alone.
    EXPECT_EQ(Core::File::getFileSize(at("missing/x.bin").c_str()), 0);

    const std::string big(100000, 'z');
    ASSERT_TRUE(saveBufferToFile(at("big.bin").c_str(), big.data(), static_cast<long>(big.size())));
    FILE* file = std::fopen(at("big.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // With an open file, fsize counts from the current position to the end: 100000 - 1000 = 99000.
    // The form that takes a path, tested further below, gives the size of the whole file.
    std::fseek(file, 1000, SEEK_SET);
    EXPECT_EQ(fsize(file), 99000);
    EXPECT_EQ(std::ftell(file), 1000);   // position restored
    std::fclose(file);
}

TEST_F(FilesTest, FastFileOpensFilesButNotFolders)
{
    Core::File::CFastFile file;
    EXPECT_FALSE(file.open(mRoot.string().c_str(), Core::File::CFastFile::kWrite));
    EXPECT_TRUE(file.hasFailed());
    // A successful open must also clear the failure recorded by the attempt on the folder before
    // it.
    ASSERT_TRUE(file.open(at("w.bin").c_str(), Core::File::CFastFile::kWrite));
    EXPECT_FALSE(file.hasFailed());
    std::fputs("abc", file.getHandle());
    // The text written with fputs may still sit in the stream's buffer. Reading it back works
    // because opening again closes the first handle, which flushes it.
    ASSERT_TRUE(file.open(at("w.bin").c_str(), Core::File::CFastFile::kRead));   // closes the first
    char text[4] = {};
    EXPECT_EQ(std::fread(text, 1, 3, file.getHandle()), 3u);
    EXPECT_STREQ(text, "abc");
    EXPECT_FALSE(file.open(at("none.bin").c_str(), Core::File::CFastFile::kRead));
    EXPECT_TRUE(file.hasFailed());
}

TEST_F(FilesTest, FastFileTakesUserNamesLiterally)
{
    // A name with conversion specifiers stays text: "%s" in the format, never the format.
    const std::string name = "preset %s %n %x.bin";
    CFastFile writer;
    // The name is an argument, so its "%s", "%n" and "%x" must reach the file name unchanged. If
    // the finished path were formatted a second time, they would call for arguments that were
    // never passed.
    ASSERT_TRUE(writer.openFormatted("%s/%s", CFastFile::kWrite, mRoot.string().c_str(), name.c_str()));
    EXPECT_EQ(writer.write("12345", 5), 5u);
    EXPECT_EQ(writer.getPosition(), 5);
    writer.close();
    // Writing after close reports 0 bytes, so a caller that compares the count with its request
    // notices the failure.
    EXPECT_EQ(writer.write("1", 1), 0u);
    EXPECT_TRUE(fs::exists(at(name)));

    CFastFile plain;
    // open takes its path as plain text too. Opening for reading succeeds just when the name on
    // disk is exactly this one.
    ASSERT_TRUE(plain.open(at(name).c_str(), CFastFile::kRead));
    EXPECT_EQ(plain.getPosition(), 0);
}

TEST_F(FilesTest, FastFileRefusesPathsThatDoNotFit)
{
    // Both ways in are tried: the ready path through open, and the same path produced by
    // formatting. Each must refuse and return false instead of opening a shortened name.
    const std::string longPath = at(std::string(300, 'p'));
    Core::File::CFastFile core;
    EXPECT_FALSE(core.open(longPath.c_str(), Core::File::CFastFile::kWrite));
    EXPECT_FALSE(core.openFormatted("%s", Core::File::CFastFile::kWrite, longPath.c_str()));
    EXPECT_TRUE(core.hasFailed());
    CFastFile plain;
    EXPECT_FALSE(plain.openFormatted("%s", CFastFile::kWrite, longPath.c_str()));
    EXPECT_TRUE(plain.hasFailed());
    // Nothing with a cut name appeared either.
    EXPECT_TRUE(fs::is_empty(mRoot));
}

TEST_F(FilesTest, FastFileReadsSeeksAndSizes)
{
    Core::File::CFastFile file;
    char buffer[16] = {};
    // Nothing open: every answer says so.
    EXPECT_EQ(file.read(buffer, 4), 0u);
    // Seeking and sizing answer -1 with no file open, since 0 would be a valid offset or size.
    // Reading answers 0 bytes.
    EXPECT_EQ(file.seekTo(0, Core::File::CFastFile::kFromStart), -1);
    EXPECT_EQ(file.getSize(), -1);

    ASSERT_TRUE(saveBufferToFile(at("ten.bin").c_str(), "0123456789", 10));
    ASSERT_TRUE(file.open(at("ten.bin").c_str(), Core::File::CFastFile::kRead));
    EXPECT_EQ(file.getSize(), 10);
    EXPECT_EQ(file.read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.getOffset(), 4);

    struct Case
    {
        long long offset;
        int from;
        int64_t expected;
    };
    // The rows form a sequence, each starting where the one before ended, so their order matters.
    // After the 4-byte read: 4 + 2 = 6, then 10 - 3 = 7, then 0 + 1 = 1. The last two rows move
    // nothing and report 1 again.
    const Case cases[] = {
        {2, Core::File::CFastFile::kFromCurrent, 6}, {-3, Core::File::CFastFile::kFromEnd, 7},
        {1, Core::File::CFastFile::kFromStart, 1},   {5, 7, 1},   // unknown origin only reports
        {-5, Core::File::CFastFile::kFromStart, 1},               // before the start: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(file.seekTo(c.offset, c.from), c.expected);
        EXPECT_EQ(file.getOffset(), c.expected);
    }
    EXPECT_EQ(file.getSize(), 10);   // the size leaves the offset alone
    EXPECT_EQ(file.getOffset(), 1);
    // From offset 1 of 10 bytes, 9 are left, so a request for 100 returns 9. The next read returns
    // 0, which marks the end.
    EXPECT_EQ(file.read(buffer, 100), 9u);   // up to the end
    EXPECT_EQ(std::string(buffer, 9), "123456789");
    EXPECT_EQ(file.read(buffer, 1), 0u);
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.getOffset(), 0);

    EXPECT_EQ(fsize(at("ten.bin").c_str()), 10);
    EXPECT_EQ(fsize(at("none.bin").c_str()), 0);
}

TEST_F(FilesTest, FileDataStreamReadsAndRefusesWrites)
{
    Core::CFileDataStream stream;
    char buffer[8] = {};
    // Before openRead the stream reports -1 for size and seek, and eof is true, so a loop that
    // reads until eof ends at once.
    EXPECT_EQ(stream.sizeOfStream(), -1);
    EXPECT_EQ(stream.seek(0, Core::IStreamInterface::kSeekFromStart), -1);
    EXPECT_TRUE(stream.eof());
    EXPECT_EQ(stream.getStreamType(), 0);

    const std::string name = "pattern %s %n.bin";   // taken literally
    ASSERT_TRUE(saveBufferToFile(at(name).c_str(), "abcdef", 6));
    ASSERT_TRUE(stream.openRead(at(name).c_str()));
    EXPECT_EQ(stream.sizeOfStream(), 6);
    EXPECT_FALSE(stream.eof());
    // A refused write returns 0 and must not move the position: the read after it still starts at
    // "abcd".
    EXPECT_EQ(stream.write(buffer, 4), 0);
    EXPECT_EQ(stream.read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // 6 - 1 = 5, so one byte is left and the read of 4 returns 1. Reaching the end sets eof, and
    // the seeks that follow work from there all the same.
    EXPECT_EQ(stream.seek(-1, Core::IStreamInterface::kSeekFromEnd), 5);
    EXPECT_EQ(stream.read(buffer, 4), 1);
    EXPECT_TRUE(stream.eof());
    EXPECT_EQ(stream.seek(2, Core::IStreamInterface::kSeekFromStart), 2);
    EXPECT_EQ(stream.seek(1, Core::IStreamInterface::kSeekFromCurrent), 3);
    EXPECT_EQ(stream.read(buffer, -1), 0);
    EXPECT_EQ(Core::File::getFileSize(at(name).c_str()), 6);   // nothing was written
    // A failed openRead doesn't keep the earlier file: the size is -1 afterwards, not 6.
    EXPECT_FALSE(stream.openRead(at("none.bin").c_str()));
    EXPECT_EQ(stream.sizeOfStream(), -1);
}

TEST_F(FilesTest, IteratorListsVisibleFilesAndFoldersWithSlash)
{
    // Each temporary ofstream is destroyed at the end of its statement, so the file is written and
    // closed before the listing starts.
    std::ofstream(at(".hidden")) << "x";
    std::ofstream(at("x.fxPreset")) << "x";
    fs::create_directory(at("Sub"));
    fs::create_directory(at(".cache"));

    CFileIterator iterator(mRoot.string().c_str(), false, 0);
    // Folder entries arrive in no particular order, so the names are compared as a set.
    std::set<std::string> names;
    char name[CFileIterator::kMaxName];
    while (iterator.findNext(name)) {
        names.insert(name);
    }
    // Both entries that start with a dot are left out, the file and the folder. A folder's name
    // carries a leading slash, which is how callers tell it from a file.
    EXPECT_EQ(names, (std::set<std::string>{"x.fxPreset", "/Sub"}));
    EXPECT_FALSE(iterator.findNext(name));

    // A folder that doesn't exist is no special case for the caller: the iterator can be made and
    // its listing is empty.
    CFileIterator missing(at("nowhere").c_str(), false, 1);
    EXPECT_FALSE(missing.findNext(name));
}

TEST_F(FilesTest, IteratorEndsItsListingOnFindClose)
{
    // Two files are needed: after one findNext another entry is still waiting, so the false below
    // comes from findClose and not from a listing that ran out.
    std::ofstream(at("a.txt")) << "x";
    std::ofstream(at("b.txt")) << "x";
    CFileIterator iterator(mRoot.string().c_str(), false, 0);
    char name[CFileIterator::kMaxName];
    ASSERT_TRUE(iterator.findNext(name));
    iterator.findClose();
    EXPECT_FALSE(iterator.findNext(name));
    iterator.findClose();   // a second close does nothing

    // Closing before the first findNext ends the listing too, though the folder holds two files.
    // findNext must not open it afterwards.
    CFileIterator unopened(mRoot.string().c_str(), false, 0);
    unopened.findClose();
    EXPECT_FALSE(unopened.findNext(name));
}

TEST_F(FilesTest, LoadBufferFromFileAndFileExists)
{
    const std::string path = at("six.bin");
    std::ofstream(path, std::ios::binary) << "abcdef";
    EXPECT_TRUE(Core::File::fileExists(path.c_str()));
    EXPECT_TRUE(Core::File::fileExists(mRoot.string().c_str()));   // folders count too
    EXPECT_FALSE(Core::File::fileExists(at("none.bin").c_str()));
    EXPECT_FALSE(Core::File::fileExists(nullptr));

    struct Case
    {
        const char* name;
        long length;
        int result;
        const char* buffer;   // what the 8-byte buffer, filled with '-', holds afterwards
    };
    // The result is 0 even when the file is shorter than asked: six bytes are read for a length of
    // 8 and the last two dashes remain. Callers that need the exact count must get it elsewhere,
    // for example from getFileSize.
    const Case cases[] = {
        {"six.bin", 4, 0, "abcd----"},
        {"six.bin", 8, 0, "abcdef--"},   // a shorter file leaves the rest as it was
        {"six.bin", 0, 0, "--------"},
        {"none.bin", 8, -1, "--------"},
        {"", 8, -1, "--------"},   // the test's folder: it cannot be read as a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.length));
        // Eight dashes and a terminator. The lengths in the table go up to 8, so the ninth byte
        // stays NUL and the buffer can be compared as a string.
        char buffer[9] = "--------";
        EXPECT_EQ(Core::File::loadBufferFromFile(at(c.name).c_str(), buffer, c.length), c.result);
        EXPECT_STREQ(buffer, c.buffer);
    }
    // With no buffer the function returns the requested length and doesn't need the file: the
    // missing one gives 4 as well.
    EXPECT_EQ(Core::File::loadBufferFromFile(path.c_str(), nullptr, 4), 4);
    EXPECT_EQ(Core::File::loadBufferFromFile(at("none.bin").c_str(), nullptr, 4), 4);
}

TEST(AlignedMemoryTest, FreesTheBlockWhoseAddressPrecedesTheAlignedBlock)
{
    // The layout the vector library's allocator uses: raw block, then the aligned block with
    // the raw address in the word before it.
    void* raw = std::malloc(64 + 16 + sizeof(void*));
    // Skipping one pointer first guarantees room for the stored address. Adding 15 and clearing
    // the low four bits rounds up to a multiple of 16. With 8-byte pointers, raw 0x1010 gives base
    // 0x1018 and aligned 0x1020, and the word at 0x1018 holds raw. Rounding adds at most 15, so 64
    // usable bytes remain.
    auto base = reinterpret_cast<uintptr_t>(raw) + sizeof(void*);
    auto* aligned = reinterpret_cast<void**>((base + 15) & ~uintptr_t(15));
    aligned[-1] = raw;
    // This releases raw through the stored word, so the test must not free raw itself. A null
    // pointer has no such word and must be accepted without reading one.
    aligned_free(aligned);   // AddressSanitizer reports a leak or a bad free otherwise
    aligned_free(nullptr);
}
