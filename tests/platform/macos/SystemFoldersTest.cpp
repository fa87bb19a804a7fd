// Per-user folders: the desktop and the Application Support folder on Linux.
#include "SystemFolders.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>

using MacOS::FolderKind;

namespace {

// The tests arrange environment variables, a user-dirs file and folders inside a TemporaryHome,
// then check which path findFolder returns. For the desktop the sources are tried in turn:
// XDG_DESKTOP_DIR, the user-dirs file, the Desktop folder and finally the home folder itself. For
// application support it is the data home, which is made when missing.
std::string testName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}   // namespace

TEST(SystemFoldersTest, DesktopComesFromTheFirstSourceThatNamesAFolder)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    const auto root = home.root();
    std::filesystem::create_directories(root / "Schreibtisch");
    std::filesystem::create_directories(root / "Elsewhere");
    std::filesystem::create_directories(home.configHome());
    struct Case
    {
        const char* label;
        // No value means that the variable is not set for this row.
        std::optional<std::string> variable;
        std::optional<std::string> userDirsLine;   // none: no user-dirs file
        bool hasDesktopFolder;
        std::filesystem::path expected;
    };
    // In "variable names no folder", Missing does not exist, so the user-dirs line decides; its
    // $HOME becomes the root and gives root/Schreibtisch.
    const Case cases[] = {
        {"variable", (root / "Elsewhere").string(), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"", true,
         root / "Elsewhere"},
        {"variable with slash", (root / "Elsewhere/").string(), std::nullopt, true, root / "Elsewhere"},
        {"variable names no folder", (root / "Missing").string(), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"",
         true, root / "Schreibtisch"},
        {"relative variable ignored", std::string("Elsewhere"), std::nullopt, true, root / "Desktop"},
        {"user-dirs absolute", std::nullopt, ("XDG_DESKTOP_DIR=\"" + (root / "Elsewhere").string() + "\""),
         true, root / "Elsewhere"},
        {"user-dirs names no folder", std::nullopt, "XDG_DESKTOP_DIR=\"$HOME/Gone\"", true, root / "Desktop"},
        {"no desktop at all", std::nullopt, std::nullopt, false, root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        home.set("XDG_DESKTOP_DIR", c.variable);
        // All rows share one home, so the file and the Desktop folder left by the row before must
        // be removed or set up again.
        std::filesystem::remove(home.configHome() / "user-dirs.dirs");
        if (c.userDirsLine)
            std::ofstream(home.configHome() / "user-dirs.dirs") << "# comment\n" << *c.userDirsLine << "\n";
        if (c.hasDesktopFolder)
            std::filesystem::create_directories(home.desktop());
        else
            std::filesystem::remove_all(home.desktop());
        std::string path;
        ASSERT_TRUE(MacOS::findFolder(FolderKind::kDesktop, path));
        // The comparison is on text, so a trailing slash in the variable must be gone from the
        // result.
        EXPECT_EQ(path, c.expected.string());
    }
}

TEST(SystemFoldersTest, ApplicationSupportIsTheDataHomeCreatedOnDemand)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    for (FolderKind kind : {FolderKind::kLocalApplicationSupport, FolderKind::kUserApplicationSupport}) {
        // Both kinds give the same folder; left in place from the first pass, it would hide
        // whether the second call creates it.
        std::filesystem::remove_all(home.root() / ".local");
        std::string path;
        ASSERT_TRUE(MacOS::findFolder(kind, path));
        EXPECT_EQ(path, home.dataHome().string());
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
    // Without the variable the data home is ~/.local/share.
    home.set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(MacOS::dataHome(), (home.root() / ".local/share").string());
    // A relative path counts as unset, so the config home falls back to .config in the home
    // folder.
    home.set("XDG_CONFIG_HOME", std::string("relative/config"));
    EXPECT_EQ(MacOS::configHome(), (home.root() / ".config").string());
}
