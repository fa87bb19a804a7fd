// The file dialog: what reaches the platform's file panel and what comes back (scripted panels).
#include "CFileSelector.h"
#include "CScriptedDialogPresenter.h"

#include <gtest/gtest.h>

using namespace Meruv;
using MacOS::FilePanelMode;
using Strings = std::vector<std::string>;

namespace {

qAudio::String text(const char* value)
{
    return qAudio::String(std::string(value));
}

// Turns the toolkit strings into standard ones, so the lists compare directly with the scripted
// paths and print readably on failure.
Strings plain(const std::vector<qAudio::String>& texts)
{
    Strings result;
    for (const qAudio::String& value : texts)
        result.push_back(value.str());
    return result;
}

}   // namespace

TEST(CFileSelectorTest, EachModeHandsTheScriptedPathsBack)
{
    struct Case
    {
        int mode;
        FilePanelMode panel;
        MacOS::FilePanelResult answer;
        bool expected;
    };
    // Each row pairs the selector's mode number with the panel it must open, the scripted answer
    // and the result of run(). The last row expects false and an empty file list.
    const Case cases[] = {
        {0, FilePanelMode::kSave, {true, {"/home/u/Presets/Warm Pad.fxPreset"}}, true},
        {1, FilePanelMode::kOpen, {true, {"/a/one.fxPreset", "/a/two.fxPreset"}}, true},
        {2, FilePanelMode::kChooseFolder, {true, {"/music/Content"}}, true},
        {7, FilePanelMode::kChooseFolder, {true, {"/music"}}, true},   // any other mode chooses folders
        {1, FilePanelMode::kOpen, {false, {}}, false},                 // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The selector is not handed the presenter, so the presenter has to be alive whenever
        // run() is called. A new one for each case also starts with an empty list of shown panels.
        MacOS::CScriptedDialogPresenter presenter;
        presenter.answerNextFilePanel(c.answer);
        CFileSelector selector(nullptr);
        // Of the three texts only the second, the extension, is expected among the panel's allowed
        // extensions.
        selector.addFileType(CMeruvineFileType(text("Preset"), text("fxPreset"), text("FXPR")));
        selector.setTitle(text("Save Preset as..."));
        selector.setDefaultFileName(text("Warm Pad"));
        EXPECT_EQ(selector.run(c.mode), c.expected);
        EXPECT_EQ(plain(selector.getSelectedFiles()), c.answer.paths);
        // This has to be an assertion that stops the test, since the next line takes a reference
        // to the first entry.
        ASSERT_EQ(presenter.getShownFilePanels().size(), 1u);
        const MacOS::FilePanelRequest& shown = presenter.getShownFilePanels()[0];
        EXPECT_EQ(shown.mode, c.panel);
        EXPECT_EQ(shown.title, "Save Preset as...");
        EXPECT_EQ(shown.allowedExtensions, Strings{"fxPreset"});
        // Only the save panel proposes a name.
        EXPECT_EQ(shown.defaultFileName, c.mode == 0 ? "Warm Pad" : "");
    }
}

TEST(CFileSelectorTest, MultipleSelectionReachesOnlyTheOpenPanel)
{
    MacOS::CScriptedDialogPresenter presenter;
    CFileSelector selector(nullptr);
    selector.setMultipleSelection(true);
    // No answer is scripted, yet each panel is still recorded. The modes run in the order 1, 0, 2,
    // so entry 0 below is the open panel, entry 1 the save panel and entry 2 the folder panel.
    selector.run(1);
    selector.run(0);
    selector.run(2);
    ASSERT_EQ(presenter.getShownFilePanels().size(), 3u);
    EXPECT_TRUE(presenter.getShownFilePanels()[0].allowsMultipleSelection);
    EXPECT_FALSE(presenter.getShownFilePanels()[1].allowsMultipleSelection);
    EXPECT_FALSE(presenter.getShownFilePanels()[2].allowsMultipleSelection);
}

TEST(CFileSelectorTest, WithoutTypesEveryFileIsAllowedForOneRunOnly)
{
    MacOS::CScriptedDialogPresenter presenter;
    CFileSelector selector(nullptr);
    selector.run(0);
    // With no types added the panel gets the wildcard, but the selector's own list must be empty
    // again afterwards. A wildcard left behind would turn up in the second run next to fxPreset
    // and fxBank.
    EXPECT_EQ(presenter.getShownFilePanels().at(0).allowedExtensions, Strings{"*"});
    EXPECT_EQ(selector.getFileTypeCount(), 0);
    CMeruvineFileType two(text("Presets"), text("fxPreset"), text("*"));
    selector.addFileType(two);
    selector.addFileType(CMeruvineFileType(text("Banks"), text("fxBank"), text("*")));
    selector.run(0);
    // The extensions arrive in the order the types were added.
    EXPECT_EQ(presenter.getShownFilePanels().at(1).allowedExtensions, (Strings{"fxPreset", "fxBank"}));
    EXPECT_EQ(selector.getFileTypeCount(), 2);
}

TEST(CFileSelectorTest, StartFolderFollowsTheInitialPathOrTheLastChoice)
{
    struct Case
    {
        const char* name;
        bool always;
        const char* secondStart;
    };
    // Both cases start at the initial path, as nothing has been chosen yet. They differ only after
    // the first choice.
    const Case cases[] = {
        {"initial path always applies", true, "/home/u/My Presets"},
        {"remembered folder wins after a choice", false, "/tmp/elsewhere/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MacOS::CScriptedDialogPresenter presenter;
        // The two files lie in different folders, which shows that the first one decides:
        // "/tmp/elsewhere/a.fxPreset" is cut after its last slash to "/tmp/elsewhere/".
        presenter.answerNextFilePanel({true, {"/tmp/elsewhere/a.fxPreset", "/other/b.fxPreset"}});
        CFileSelector selector(nullptr);
        // The backslashes must reach the panel as forward slashes, as the check on the first start
        // folder shows.
        selector.setInitialPath(text("\\home\\u\\My Presets"), c.always);
        EXPECT_TRUE(selector.run(1));
        selector.run(1);   // cancelled: nothing chosen, the remembered folder stays
        selector.run(1);
        ASSERT_EQ(presenter.getShownFilePanels().size(), 3u);
        EXPECT_EQ(presenter.getShownFilePanels()[0].startFolder, "/home/u/My Presets");
        EXPECT_EQ(presenter.getShownFilePanels()[2].startFolder, c.secondStart);
    }
}

TEST(CFileSelectorTest, AFolderTextIsCopiedAsItStandsNeverReadAsAFormat)
{
    MacOS::CScriptedDialogPresenter presenter;
    // The percent sequences would be altered, or worse, if the folder were passed to a
    // printf-style function as its format. Cutting the last component "x" must leave the rest
    // unchanged, including the closing slash.
    presenter.answerNextFilePanel({true, {"/tmp/%s%n%d/x"}});
    CFileSelector selector(nullptr);
    selector.setInitialPath(text(""), false);
    EXPECT_TRUE(selector.run(2));
    EXPECT_EQ(selector.getLastFolder().str(), "/tmp/%s%n%d/");
    selector.run(2);
    EXPECT_EQ(presenter.getShownFilePanels().at(1).startFolder, "/tmp/%s%n%d/");
}
