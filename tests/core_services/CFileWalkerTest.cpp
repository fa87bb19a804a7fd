// The folder scan by extension: matching, names without extension, folders, odd names and paths.
#include "CFileWalker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, named after the running test, so files made by one test
// cannot show up in another's listing.
class CFileWalkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mRoot = fs::path(TARSIS_TEST_BINARY_DIR) / "walker" / info->name();
        // Nothing cleans up after a test, so files of an earlier run may still be here; they go
        // first, or the exact list comparisons would see them.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }

    // The temporary stream closes at the end of the statement, so the file is on disk before any
    // scan. A sub-folder within name must already exist, since opening the stream does not create
    // it.
    void file(const std::string& name) const { std::ofstream(mRoot / name) << "x"; }

    // The order the folder listing gives, which the walker keeps.
    std::vector<std::string> listingOrder() const
    {
        // The standard leaves the order of directory_iterator unspecified, so the expected order
        // has to be read at run time and cannot be written down as a constant.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mRoot)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path mRoot;
};

// Copies the entries into strings of its own, so a test can sort the result without touching the
// walker's list.
std::vector<std::string> texts(const qAudio::StringList* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) {
        out.push_back((*list)[i].c_str());
    }
    return out;
}

}   // namespace

TEST_F(CFileWalkerTest, ListsMatchingFilesInFolderOrderAndTheSubFolders)
{
    file("A.fingerprint");
    file("b.FINGERPRINT");
    file("c.txt");
    // Appears in no expected list below, not even for "*.*": names with a leading dot are left
    // out.
    file(".d.fingerprint");
    fs::create_directory(mRoot / "Pop");
    fs::create_directory(mRoot / "e.fingerprint");   // a folder, whatever its name

    std::vector<std::string> expectedFiles;
    for (const std::string& name : listingOrder()) {
        if (name == "A.fingerprint" || name == "b.FINGERPRINT") {
            expectedFiles.push_back(name);
        }
    }
    struct Case
    {
        const char* pattern;
        long flags;
        std::vector<std::string> files;   // in any order; the listing's order is checked below
    };
    // Only the walker's result is sorted before the comparison, so the names here must stand in
    // ascending byte order: "A" (65) before "b" (98). The second pattern differs in case from both
    // files and still has to match them.
    const Case cases[] = {
        {"*.fingerprint", 0, {"A.fingerprint", "b.FINGERPRINT"}},
        {"*.Fingerprint", qAudio::CFileWalker::kNamesWithoutExtension, {"A", "b"}},
        {"*.*", 0, {"A.fingerprint", "b.FINGERPRINT", "c.txt"}},
        {"*.*", qAudio::CFileWalker::kNamesWithoutExtension, {"A", "b", "c"}},
        {"*.wav", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " flags " + std::to_string(c.flags));
        qAudio::CFileWalker walker(mRoot.string().c_str(), c.pattern, c.flags);
        std::vector<std::string> files = texts(walker.getFiles());
        std::vector<std::string> sorted = files;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.files);
        std::vector<std::string> folders = texts(walker.getFolders());
        std::sort(folders.begin(), folders.end());
        // The same two folders are expected in every case: neither the pattern nor the flag
        // applies to folders, so "*.wav" still lists both and "e.fingerprint" keeps its extension.
        EXPECT_EQ(folders, (std::vector<std::string>{"Pop", "e.fingerprint"}));
    }
    qAudio::CFileWalker walker(mRoot.string().c_str(), "*.fingerprint", 0);
    // Compared unsorted this time, so a walker that reordered the entries would fail here although
    // it passes the cases above.
    EXPECT_EQ(texts(walker.getFiles()), expectedFiles);
}

TEST_F(CFileWalkerTest, PercentSignsAndBackslashesAreTakenAsTheyStand)
{
    fs::create_directory(mRoot / "100%s");
    // "%s", "%d" and "%n" are printf conversions; a path or name used as a format string would
    // come out changed or crash.
    std::ofstream(mRoot / "100%s" / "50%d %n.fingerprint") << "x";
    std::string folder = (mRoot / "100%s").string();
    // Turns every separator of the path into a backslash, so the scan succeeds only if the walker
    // accepts backslashes as separators.
    std::replace(folder.begin(), folder.end(), '/', '\\');

    qAudio::CFileWalker walker(folder.c_str(), "*.fingerprint", qAudio::CFileWalker::kNamesWithoutExtension);
    EXPECT_EQ(texts(walker.getFiles()), (std::vector<std::string>{"50%d %n"}));
}

TEST_F(CFileWalkerTest, UpdateRescansAndAMissingFolderListsNothing)
{
    // The constructor scans by itself; a folder that does not exist gives empty lists, not null
    // ones.
    qAudio::CFileWalker walker((mRoot / "missing").string().c_str(), "*.fingerprint", 0);
    EXPECT_EQ(walker.getFiles()->count(), 0);
    EXPECT_EQ(walker.getFolders()->count(), 0);

    // The walker was built before this folder existed, so only the update() below can bring the
    // new file into its list.
    fs::create_directory(mRoot / "missing");
    file("missing/x.fingerprint");
    walker.update();
    EXPECT_EQ(texts(walker.getFiles()), (std::vector<std::string>{"x.fingerprint"}));

    walker.setBaseDir(mRoot.string().c_str());
    EXPECT_EQ(walker.getFiles()->count(), 1);   // moved, not yet scanned
    walker.update();
    // The root holds just the folder "missing"; the file inside it must not be listed, because the
    // scan does not descend.
    EXPECT_EQ(walker.getFiles()->count(), 0);
    EXPECT_EQ(texts(walker.getFolders()), (std::vector<std::string>{"missing"}));
}
