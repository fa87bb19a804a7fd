// The preset list of a content folder: what is listed and in which order, the current entry
// across refreshes, finding, renaming and deleting files, and the overwrite question.
#include "PresetFolderFixture.h"

#include "CPresetInterface.h"
#include "CSingleFXPresetInterface.h"

#include <algorithm>

using namespace ShellTest;
namespace fs = std::filesystem;

namespace {

using PresetListTest = PresetFolderTest;

// What the folder listing delivers, in its order: files of the folder, and where a sub-folder
// stands, the files inside it. Only names ending in ".fxPreset" (once) are kept.
std::vector<std::string> expectedOrder(const fs::path& folder)
{
    // The extension is 9 characters long and its first occurrence must end the name. "A.fxPreset"
    // gives 1 + 9 = 10, its full length, while "x.fxPreset.fxPreset" gives 10 against 19 and is
    // dropped. Without the npos test the sum would wrap around to 8 and let through names of eight
    // characters that lack the extension.
    auto isPreset = [](const std::string& name) {
        const size_t at = name.find(".fxPreset");
        return name[0] != '.' && at != std::string::npos && at + 9 == name.size();
    };
    std::vector<std::string> out;
    // The order of a directory iterator is unspecified, so this is comparable with the preset list
    // only while the folder stays unchanged between the two readings.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            for (const fs::directory_entry& inner : fs::directory_iterator(entry.path())) {
                const std::string innerName = inner.path().filename().string();
                // Folders inside a category are skipped, whatever their name, which limits the
                // listing to one level.
                if (!inner.is_directory() && isPreset(innerName)) {
                    out.push_back(name + "/" + innerName.substr(0, innerName.size() - 9));
                }
            }
        } else if (isPreset(name) && name != "Default Preset.fxPreset") {
            // Entries are written without the extension, and those in a category as "Bass/Deep",
            // the form that the tests also pass to indexOf.
            out.push_back(name.substr(0, name.size() - 9));
        }
    }
    return out;
}

}   // namespace

// Of the nine files written here three may be listed. The others fail for a leading dot, a wrong,
// repeated or differently cased extension, a second folder level, or a backslash in a name at the
// top.
TEST_F(PresetListTest, ListsPresetFilesOfTheFolderAndOneLevelOfCategories)
{
    writePreset("A.fxPreset", 1.0f);
    writeFile("notes.txt", "text");
    writeFile(".hidden.fxPreset", "hidden");
    writePreset("Bass/Deep.fxPreset", 1.0f);
    writePreset("Bass/Old/Inner.fxPreset", 1.0f);
    writeFile("x.fxPreset.fxPreset", "twice");
    writeFile("Upper.FXPRESET", "case");
    writeFile("Backup.fxPreset.bak", "backup");
    writeFile("Top\\Slash.fxPreset", "backslash at the top");
    // A backslash rules out a file at the top but not one inside a category, so this one is
    // expected in the list.
    writeFile("Lead/Back\\Slash.fxPreset", "backslash in a category");

    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    std::vector<std::string> listed = entries(presets);
    // Sorted because the folder may deliver its entries in any order; this test is about which
    // files are listed, not where.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "Bass/Deep", "Lead/Back\\Slash"}));

    const auto* deep = presets.getPresetInfo(indexOf(presets, "Bass/Deep"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->path, pathOf("Bass/Deep.fxPreset"));
    EXPECT_EQ(deep->category, "Bass");
    const auto* top = presets.getPresetInfo(indexOf(presets, "A"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->path, pathOf("A.fxPreset"));
    EXPECT_TRUE(top->category.empty());

    // The indexes just below and just past the list give null for the info, and the one past it
    // also for the name.
    EXPECT_EQ(presets.getPresetInfo(-1), nullptr);
    EXPECT_EQ(presets.getPresetInfo(presets.getNumPresets()), nullptr);
    EXPECT_EQ(presets.getPresetName(presets.getNumPresets()), nullptr);
}

TEST_F(PresetListTest, KeepsTheOrderOfTheFolderListingWithCategoriesInPlace)
{
    for (const char* name : {"Kick", "Snare", "Hat", "Crash", "Ride"}) {
        writePreset(std::string(name) + ".fxPreset", 1.0f);
    }
    for (const char* name : {"Wide", "Narrow", "Deep"}) {
        writePreset(std::string("Pads/") + name + ".fxPreset", 1.0f);
        writePreset(std::string("Bass/") + name + ".fxPreset", 1.0f);
    }
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    // The expected order comes from an independent reading of the same folder, so the presets must
    // not be sorted and a category's files must stand where the folder does.
    EXPECT_EQ(entries(presets), expectedOrder(mContent));
    // Five files at the top and three in each of two categories make 11. The count also rules out
    // that two empty lists were compared.
    EXPECT_EQ(presets.getNumPresets(), 11);
}

TEST_F(PresetListTest, TheDefaultPresetIsHiddenOnlyDirectlyInTheFolder)
{
    writePreset("Default Preset.fxPreset", 0.5f);
    writePreset("Factory/Default Preset.fxPreset", 0.5f);
    writePreset("Other.fxPreset", 0.5f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    std::vector<std::string> listed = entries(presets);
    std::sort(listed.begin(), listed.end());
    // The same file name inside a category is an ordinary preset and stays listed.
    EXPECT_EQ(listed, (std::vector<std::string>{"Factory/Default Preset", "Other"}));

    // Any case of the name.
    for (const char* name : {"default preset.fxPreset", "DEFAULT PRESET.fxPreset"}) {
        SCOPED_TRACE(name);
        // The earlier spelling has to go first, since on a file system that ignores case it would
        // be the same file and keep its old name. In the second round it is already gone, and
        // remove then just returns false.
        fs::remove(pathOf("Default Preset.fxPreset"));
        writePreset(name, 0.5f);
        presets.refresh_list();
        // The two are the default preset in Factory and Other, so the respelled file at the top
        // was left out.
        EXPECT_EQ(presets.getNumPresets(), 2);
        fs::remove(pathOf(name));
    }
}

TEST_F(PresetListTest, MissingFolderIsCreatedAndUnreadableEntriesAreListedNotFatal)
{
    ASSERT_FALSE(exists(folder()));
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    // Constructing the interface is enough to create the folder; nothing has been saved or
    // refreshed yet.
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_EQ(presets.getNumPresets(), 0);

    // A link to nowhere and a file of garbage are entries like any other.
    fs::create_symlink(mHome.root() / "nowhere.fxPreset", pathOf("Broken.fxPreset"));
    writeFile("Garbage.fxPreset", "not a preset at all");
    writePreset("Good.fxPreset", 0.5f);
    presets.refresh_list();
    // All three count, so the listing goes by file name and does not depend on whether a preset
    // can be read.
    EXPECT_EQ(presets.getNumPresets(), 3);
}

TEST_F(PresetListTest, TheCurrentEntryFollowsItsFileAcrossRefreshes)
{
    for (const char* name : {"A", "B", "C", "D"}) {
        writePreset(std::string(name) + ".fxPreset", 1.0f);
    }
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    // Loading is what makes an entry current; a newly built list has none.
    presets.loadPreset(indexOf(presets, "C"));

    // Files come and go outside the program; the current entry still names C.
    for (const char* name : {"A", "B", "D"}) {
        fs::remove(pathOf(std::string(name) + ".fxPreset"));
    }
    for (const char* name : {"E", "F", "G", "H"}) {
        writePreset(std::string(name) + ".fxPreset", 1.0f);
    }
    // The list changes from A, B, C, D to C, E, F, G, H, so the index C had before may now belong
    // to another file. That is why the entry is compared by its path below.
    presets.refresh_list();
    // This has to stop the test on failure, because an index of -1 would give a null info for the
    // next line to follow.
    ASSERT_GE(presets.getCurrentIndex(), 0);
    EXPECT_EQ(presets.getPresetInfo(presets.getCurrentIndex())->path, pathOf("C.fxPreset"));

    // Its file gone, there is no current entry: Delete or Save never reach another file.
    fs::remove(pathOf("C.fxPreset"));
    presets.refresh_list();
    EXPECT_EQ(presets.getCurrentIndex(), -1);
}

TEST_F(PresetListTest, SetIndexToFileFindsPathsAndKeepsTheCurrentEntryForUnknownOnes)
{
    writePreset("A.fxPreset", 1.0f);
    writePreset("Bass/Deep.fxPreset", 1.0f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);

    // The rows run in order on one list, and each starts from the current entry left by the row
    // before. The rows for unknown files expect Bass/Deep only because an earlier row selected it,
    // so moving a row changes what it tests.
    struct Case
    {
        const char* name;
        // True reads the name as relative to the preset folder, false as a full path.
        bool inPresetFolder;
        std::string expected;   // entry made current; "" for none
    };
    // Kept in a variable because the table stores only the character pointer, which must stay
    // valid through the loop.
    const std::string deepPath = pathOf("Bass/Deep.fxPreset");
    const Case cases[] = {
        {"Bass/Deep.fxPreset", true, "Bass/Deep"},
        {"A.fxPreset", true, "A"},
        {deepPath.c_str(), false, "Bass/Deep"},
        {"Bass\\Deep.fxPreset", true, "Bass/Deep"},   // backslashes read as "/"
        {"Bass/deep.fxPreset", true, "Bass/Deep"},    // not listed (case-sensitive): unchanged
        {"Missing.fxPreset", true, "Bass/Deep"},      // unchanged
        {nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        presets.setIndexToFile(c.name, c.inPresetFolder);
        // Only the row with the null name expects no entry: null clears the current one, while an
        // unknown name leaves it alone.
        EXPECT_EQ(presets.getCurrentIndex(), c.expected.empty() ? -1 : indexOf(presets, c.expected));
    }
}

TEST_F(PresetListTest, RenameMovesTheFileWithinItsFolderAndKeepsItCurrent)
{
    writePreset("Bass/Deep.fxPreset", 0.5f);
    writePreset("A.fxPreset", 1.0f);
    // Read before the rename, to show that the file is moved with its bytes unchanged and not
    // saved anew from the effect.
    const std::string content = readFile(pathOf("Bass/Deep.fxPreset"));
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);

    presets.renameCurrentPreset("Wide");   // nothing current: nothing happens
    EXPECT_TRUE(exists(pathOf("Bass/Deep.fxPreset")));

    presets.loadPreset(indexOf(presets, "Bass/Deep"));
    presets.renameCurrentPreset("Wide");
    EXPECT_FALSE(exists(pathOf("Bass/Deep.fxPreset")));
    EXPECT_EQ(readFile(pathOf("Bass/Wide.fxPreset")), content);
    EXPECT_EQ(presets.getCurrentIndex(), indexOf(presets, "Bass/Wide"));
    // Nothing was called Wide in that folder, so there was nothing to ask about.
    EXPECT_TRUE(mDialogs.getShownAlerts().empty());

    // Renaming to its own name leaves the file as it is, without a question.
    presets.renameCurrentPreset("Wide");
    EXPECT_EQ(readFile(pathOf("Bass/Wide.fxPreset")), content);
    EXPECT_TRUE(mDialogs.getShownAlerts().empty());
}

TEST_F(PresetListTest, RenameOntoAnotherFileAsksFirst)
{
    // The two files hold different gains, so their contents tell afterwards which one survived.
    writePreset("Lead.fxPreset", 0.5f);
    writePreset("Pad.fxPreset", 1.5f);
    const std::string lead = readFile(pathOf("Lead.fxPreset"));
    const std::string pad = readFile(pathOf("Pad.fxPreset"));
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);

    presets.loadPreset(indexOf(presets, "Lead"));
    mDialogs.pressNext("Cancel");
    presets.renameCurrentPreset("Pad");
    ASSERT_EQ(mDialogs.getShownAlerts().size(), 1u);
    EXPECT_EQ(mDialogs.getShownAlerts()[0].message, "Preset Exists");
    EXPECT_EQ(readFile(pathOf("Lead.fxPreset")), lead);
    EXPECT_EQ(readFile(pathOf("Pad.fxPreset")), pad);
    // After a cancelled question both files are untouched and the preset is still the current one.
    EXPECT_EQ(presets.getCurrentIndex(), indexOf(presets, "Lead"));

    mDialogs.pressNext("Ok");
    presets.renameCurrentPreset("Pad");
    EXPECT_FALSE(exists(pathOf("Lead.fxPreset")));
    // The file under the new name holds the bytes of Lead; the former Pad is replaced.
    EXPECT_EQ(readFile(pathOf("Pad.fxPreset")), lead);
    EXPECT_EQ(presets.getCurrentIndex(), indexOf(presets, "Pad"));
}

TEST_F(PresetListTest, RenameRefusesNamesThatAreNotOnePlainFileName)
{
    writePreset("Bass/Deep.fxPreset", 0.5f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    presets.loadPreset(indexOf(presets, "Bass/Deep"));
    const int current = presets.getCurrentIndex();
    // Renaming refuses a name that contains a folder, whereas Save Preset in the browser keeps its
    // last part. Both kinds of slash, a leading dot and a line break are refused as well.
    for (const char* name : {"../Escaped", "Sub/Name", "Back\\Slash", "..", ".hidden", "", "Line\nBreak"}) {
        SCOPED_TRACE(name);
        presets.renameCurrentPreset(name);
        EXPECT_TRUE(exists(pathOf("Bass/Deep.fxPreset")));
        EXPECT_EQ(presets.getCurrentIndex(), current);
    }
    presets.renameCurrentPreset(nullptr);
    EXPECT_TRUE(exists(pathOf("Bass/Deep.fxPreset")));
    EXPECT_FALSE(exists(pathOf("Escaped.fxPreset")));
    // The default-made iterator marks the end, so this counts whatever lies below the folder. Two
    // entries mean that no refused name left a file or folder under some other spelling.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(mContent), {}), 2);   // Bass and its file
}

TEST_F(PresetListTest, DeleteAsksAndEndsWithoutACurrentEntry)
{
    writePreset("Bass/Deep.fxPreset", 0.5f);
    writePreset("A.fxPreset", 0.5f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);

    presets.loadPreset(indexOf(presets, "Bass/Deep"));
    mDialogs.pressNext("Cancel");
    presets.deletePreset(indexOf(presets, "Bass/Deep"));
    ASSERT_EQ(mDialogs.getShownAlerts().size(), 1u);
    EXPECT_EQ(mDialogs.getShownAlerts()[0].message, "Warning!");
    // The question shows the preset name without its extension and the full path on a second line,
    // which tells apart presets of the same name in different categories.
    EXPECT_EQ(mDialogs.getShownAlerts()[0].informativeText,
              "Do you really want to delete \"Deep\" ?\n(" + pathOf("Bass/Deep.fxPreset") + ")");
    EXPECT_TRUE(exists(pathOf("Bass/Deep.fxPreset")));
    // Even a cancelled deletion drops the current entry, though the file stays. It therefore has
    // to be loaded again before the second attempt.
    EXPECT_EQ(presets.getCurrentIndex(), -1);

    presets.loadPreset(indexOf(presets, "Bass/Deep"));
    mDialogs.pressNext("Ok");
    presets.deletePreset(indexOf(presets, "Bass/Deep"));
    EXPECT_FALSE(exists(pathOf("Bass/Deep.fxPreset")));
    EXPECT_TRUE(exists(pathOf("A.fxPreset")));
    EXPECT_EQ(entries(presets), std::vector<std::string>{"A"});
    EXPECT_EQ(presets.getCurrentIndex(), -1);

    // Indexes outside the list ask nothing.
    presets.deletePreset(-1);
    // The count is one past the last valid index.
    presets.deletePreset(presets.getNumPresets());
    // The two alerts are those of the cancelled and the confirmed deletion, so the calls outside
    // the list added none.
    EXPECT_EQ(mDialogs.getShownAlerts().size(), 2u);
}

TEST_F(PresetListTest, OverwriteQuestionOnlyForExistingFilesWithNamesShownLiterally)
{
    // The name contains printf conversions. Used as part of a format string it would be altered or
    // read missing arguments, so the alert must show it unchanged.
    writePreset("100%s %n.fxPreset", 0.5f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);

    // True means that writing may go ahead. For a file that does not exist this is the answer
    // without any dialog.
    EXPECT_TRUE(presets.doAskOverwriteFile("Missing", true));
    EXPECT_TRUE(presets.doAskOverwriteFile(pathOf("Missing.fxPreset").c_str(), false));
    EXPECT_TRUE(mDialogs.getShownAlerts().empty());

    mDialogs.pressNext("Cancel");
    // With true the name stands without folder and extension, with false it is a complete path.
    // Both forms must lead to the same file and the same text.
    EXPECT_FALSE(presets.doAskOverwriteFile("100%s %n", true));
    mDialogs.pressNext("Ok");
    EXPECT_TRUE(presets.doAskOverwriteFile(pathOf("100%s %n.fxPreset").c_str(), false));
    ASSERT_EQ(mDialogs.getShownAlerts().size(), 2u);
    for (const MacOS::AlertRequest& alert : mDialogs.getShownAlerts()) {
        EXPECT_EQ(alert.message, "Preset Exists");
        EXPECT_EQ(alert.informativeText,
                  "File \"100%s %n\" alread Exists, overwrite ?\n(" + pathOf("100%s %n.fxPreset") + ")");
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Cancel", "Ok"}));
    }
}

TEST(CPresetInterfaceTest, BaseListUsesItsOwnFileTypeAndOffersNothing)
{
    // The trailing slash is needed because the file names below are simply appended to it.
    const std::string folder = scratchFolder("base-list") + "/";
    // The unnamed stream is closed at the end of its statement, so the file is complete before the
    // list is read.
    std::ofstream(folder + "One.corvaneFX") << "x";
    std::ofstream(folder + "Two.fxPreset") << "x";
    CPresetInterface presets;
    presets.setPresetFolder(folder.c_str());
    // The folder has to be set before the refresh, which reads the files from it.
    presets.refresh_list();
    // Two.fxPreset is left out, as that extension is not the one of the base list's own file type.
    EXPECT_EQ(presets.getNumPresets(), 1);
    EXPECT_STREQ(presets.getPresetName(0), "One");
    EXPECT_EQ(presets.getPresetType().getExtension(0).str(), "corvaneFX");
    EXPECT_EQ(presets.getPresetType().getDescription().str(), "Corvane FX Preset");
    EXPECT_EQ(presets.getInterfaceFlags(), 0);
    EXPECT_FALSE(presets.savePreset("One", true));
    EXPECT_STREQ(presets.getNameEditPresetName(), "NoName");
    EXPECT_STREQ(presets.getPresetFolder(), folder.c_str());
}
