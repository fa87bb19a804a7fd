// File panels: zenity's argument vector, its answer, and what happens without it.
#include "ZenityFilePanel.h"
#include "CScriptedDialogPresenter.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace MacOS;

namespace {

using Arguments = std::vector<std::string>;

// Drives three steps of a file panel: building the chooser's argument vector, parsing its printed
// answer, and running a whole panel from request to result. request() fills in the panel, and
// FakeChooser writes a small shell script into a TemporaryHome and registers it as the program to
// run, so the home has to be created first and outlive the chooser. A CScriptedDialogPresenter
// collects alerts, which lets a test tell a quiet cancel from a reported failure. The last test
// uses that presenter alone, as the source of panel answers.
FilePanelRequest request(FilePanelMode mode, std::string folder, std::string name, Arguments extensions,
                         bool multiple = false, std::string title = "")
{
    FilePanelRequest panel;
    panel.mode = mode;
    panel.startFolder = std::move(folder);
    panel.defaultFileName = std::move(name);
    panel.allowedExtensions = std::move(extensions);
    panel.allowsMultipleSelection = multiple;
    panel.title = std::move(title);
    return panel;
}

// A stand-in chooser: records its arguments one per line, prints the answer it was given and
// exits with the given code.
class FakeChooser
{
public:
    // The answer is pasted between single quotes in the script, so it must not contain a single
    // quote itself; newlines are fine and are printed as they are. The argument record is opened
    // for appending, so a second run of the same chooser would add to it.
    FakeChooser(TestSupport::TemporaryHome& home, const std::string& answer, int exitCode)
        : mScript(home.root() / "fake-zenity"), mRecord(home.root() / "arguments.txt")
    {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before it is made executable and run. The line on stderr is noise that
        // must not turn up among the paths.
        std::ofstream(mScript) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \""
                               << mRecord.string() << "\"; done\nprintf '%s' '" << answer
                               << "'\necho warning >&2\nexit " << exitCode << "\n";
        // A file created through ofstream has no execute permission, and without it the script
        // could not be started.
        std::filesystem::permissions(mScript, std::filesystem::perms::owner_all);
        // mScript is a member, so this pointer stays valid until the destructor has withdrawn it.
        setFilePanelProgram(mScript.c_str());
    }
    // The program setting outlives this object, so it is withdrawn here; a later panel in the same
    // process would otherwise be pointed at a script that goes away with the home.
    ~FakeChooser() { setFilePanelProgram(nullptr); }

    // Gives an empty string when the script has not run, because the record file does not exist
    // then.
    std::string record() const
    {
        std::ifstream in(mRecord);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path mScript;
    std::filesystem::path mRecord;
};

}   // namespace

TEST(ZenityFilePanelTest, ArgumentVectorOfEachPanel)
{
    struct Case
    {
        const char* name;
        FilePanelRequest panel;
        Arguments expected;
    };
    // Vectors are compared whole, so order counts too. A folder without a name ends in exactly one
    // slash: "/data" becomes "/data/" and "/tmp/" stays as it is. The default name is used for
    // saving and left out for opening, and a "*" among the types removes the filter even beside
    // "wav".
    const Case cases[] = {
        {"save with folder, name and one type",
         request(FilePanelMode::kSave, "/home/u/Presets", "My Sound", {"fxPreset"}, false,
                 "Save Preset as..."),
         {"zenity", "--file-selection", "--save", "--title=Save Preset as...",
          "--filename=/home/u/Presets/My Sound", "--file-filter=*.fxPreset"}},
        {"save without a folder proposes the bare name",
         request(FilePanelMode::kSave, "", "Take 1", {"fxPreset"}),
         {"zenity", "--file-selection", "--save", "--filename=Take 1", "--file-filter=*.fxPreset"}},
        {"save for any file: no filter, folder kept with its slash",
         request(FilePanelMode::kSave, "/tmp/", "", {"*"}),
         {"zenity", "--file-selection", "--save", "--filename=/tmp/"}},
        {"open one file of two types, a dot before an extension dropped",
         request(FilePanelMode::kOpen, "/data", "ignored", {"fxPreset", ".fxp"}),
         {"zenity", "--file-selection", "--filename=/data/", "--file-filter=*.fxPreset *.fxp"}},
        {"open several files, every file allowed when one type is *",
         request(FilePanelMode::kOpen, "", "", {"wav", "*"}, true),
         {"zenity", "--file-selection", "--multiple", "--separator=\n"}},
        {"folders are never filtered and never multiple",
         request(FilePanelMode::kChooseFolder, "/music", "", {"fxPreset"}, true, "Content"),
         {"zenity", "--file-selection", "--directory", "--title=Content", "--filename=/music/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zenityFilePanelArguments(c.panel, "zenity"), c.expected);
    }
}

TEST(ZenityFilePanelTest, OutputLinesBecomePaths)
{
    EXPECT_EQ(parseZenityFilePanelOutput("/a/b c.fxPreset\n"), Arguments{"/a/b c.fxPreset"});
    // Lines are split at newlines alone, so the "|" stays inside the first path. The blank line
    // yields no entry, and "/c" counts although no newline follows it.
    EXPECT_EQ(parseZenityFilePanelOutput("/a|1\n/b\n\n/c"), (Arguments{"/a|1", "/b", "/c"}));
    EXPECT_TRUE(parseZenityFilePanelOutput("").empty());
}

TEST(ZenityFilePanelTest, RunsTheChooserWithoutAShellAndReadsItsAnswer)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "ZenityRun");
    CScriptedDialogPresenter presenter;
    // Text that a shell would expand: had the title passed through one, the touch command would
    // create the file "injected" in the home.
    const std::string hostile = "x$(touch " + (home.root() / "injected").string() + ");`id`";
    {
        FakeChooser chooser(home, "/p/one.fxPreset\n/p/two words.fxPreset\n", 0);
        const FilePanelResult result = runZenityFilePanel(
            request(FilePanelMode::kOpen, "/p", "", {"fxPreset"}, true, hostile), presenter);
        EXPECT_TRUE(result.confirmed);
        EXPECT_EQ(result.paths, (Arguments{"/p/one.fxPreset", "/p/two words.fxPreset"}));
        // The brackets show where each argument starts and ends. The separator is a real newline,
        // so its closing bracket lands on the next line, and the title must come back character
        // for character.
        EXPECT_EQ(chooser.record(), "[--file-selection]\n[--multiple]\n[--separator=\n]\n[--title=" +
                                        hostile + "]\n[--filename=/p/]\n[--file-filter=*.fxPreset]\n");
    }
    EXPECT_FALSE(std::filesystem::exists(home.root() / "injected"));
    EXPECT_TRUE(presenter.getShownAlerts().empty());
}

// Exit code 1 counts as the user cancelling, while 5 stands for a chooser that failed. Both blocks
// share one presenter, so the final count of one alert also shows that the cancel added none.
TEST(ZenityFilePanelTest, CancelIsQuietAndOtherFailuresAreShown)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "ZenityFails");
    CScriptedDialogPresenter presenter;
    {
        FakeChooser chooser(home, "", 1);
        const FilePanelResult result =
            runZenityFilePanel(request(FilePanelMode::kSave, "", "", {}), presenter);
        EXPECT_FALSE(result.confirmed);
        EXPECT_TRUE(presenter.getShownAlerts().empty());
    }
    {
        // The script prints a path before failing; with a non-zero exit code that output must not
        // reach the result.
        FakeChooser chooser(home, "/half/chosen", 5);
        const FilePanelResult result =
            runZenityFilePanel(request(FilePanelMode::kOpen, "", "", {}), presenter);
        EXPECT_FALSE(result.confirmed);
        EXPECT_TRUE(result.paths.empty());
        EXPECT_EQ(presenter.getShownAlerts().size(), 1u);
    }
}

TEST(ZenityFilePanelTest, WithoutTheChooserAnAlertIsShownAndThePanelIsCancelled)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "ZenityMissing");
    CScriptedDialogPresenter presenter;
    // The home was emptied when it was created, so nothing can exist under this name and the start
    // has to fail.
    setFilePanelProgram((home.root() / "no-such-zenity").c_str());
    // The presenter's own default panel is the chooser; this one answers from a script, so call the
    // chooser directly with it as the place for the alert.
    const FilePanelResult result =
        runZenityFilePanel(request(FilePanelMode::kChooseFolder, "", "", {}), presenter);
    setFilePanelProgram(nullptr);
    EXPECT_FALSE(result.confirmed);
    // ASSERT rather than EXPECT, because the lines below index the first alert.
    ASSERT_EQ(presenter.getShownAlerts().size(), 1u);
    EXPECT_EQ(presenter.getShownAlerts()[0].message, "The file dialog cannot be shown.");
    EXPECT_NE(presenter.getShownAlerts()[0].informativeText.find("zenity"), std::string::npos);
}

TEST(ZenityFilePanelTest, ScriptedPresenterAnswersPanelsInOrderThenCancels)
{
    CScriptedDialogPresenter presenter;
    // Queues one answer for two panels. The requests go through dialogPresenter(), yet it is this
    // local object that answers and records them, so constructing it is enough to put it in place.
    // The second panel finds no answer left and is cancelled, but is still recorded.
    presenter.answerNextFilePanel({true, {"/x/a.fxPreset"}});
    const FilePanelRequest panel = request(FilePanelMode::kSave, "/x", "a", {"fxPreset"});
    const FilePanelResult first = dialogPresenter().runFilePanel(panel);
    const FilePanelResult second = dialogPresenter().runFilePanel(panel);
    EXPECT_TRUE(first.confirmed);
    EXPECT_EQ(first.paths, Arguments{"/x/a.fxPreset"});
    EXPECT_FALSE(second.confirmed);
    ASSERT_EQ(presenter.getShownFilePanels().size(), 2u);
    EXPECT_EQ(presenter.getShownFilePanels()[0].defaultFileName, "a");
}
