// Message boxes and the questions before deleting or overwriting a file.
#include "MessageBox.h"
#include "CScriptedDialogPresenter.h"
#include "FileDialogs.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using MacOS::AlertStyle;
using MacOS::CScriptedDialogPresenter;

TEST(MessageBoxTest, ButtonsStylesAndAnswersByType)
{
    struct Case
    {
        // Types 0, 1 and 2 choose the button set; 9 stands for an unknown type, which behaves like
        // 0. The affirmative button, Ok or Yes, answers 1 and the other answers 0. Return presses
        // the first button listed, so a question answered by Return alone gives 0.
        int type;
        const char* press;   // "" presses Return
        int expectedAnswer;
        std::vector<std::string> expectedButtons;
        AlertStyle expectedStyle;
    };
    const Case cases[] = {
        {0, "", 1, {"Ok"}, AlertStyle::kWarning},
        {0, "Ok", 1, {"Ok"}, AlertStyle::kWarning},
        {1, "", 0, {"No", "Yes"}, AlertStyle::kInformational},
        {1, "Yes", 1, {"No", "Yes"}, AlertStyle::kInformational},
        {1, "No", 0, {"No", "Yes"}, AlertStyle::kInformational},
        {2, "", 0, {"Cancel", "Ok"}, AlertStyle::kInformational},
        {2, "Ok", 1, {"Cancel", "Ok"}, AlertStyle::kInformational},
        {2, "Cancel", 0, {"Cancel", "Ok"}, AlertStyle::kInformational},
        {9, "", 1, {"Ok"}, AlertStyle::kWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.press);
        // ShowMessageBox is handed no presenter: it finds this one while the object lives. A fresh
        // one for each case also starts with an empty list of alerts, so the count of 1 below
        // holds.
        CScriptedDialogPresenter script;
        script.pressNext(c.press);
        EXPECT_EQ(ShowMessageBox(c.type, "Title", "Text"), c.expectedAnswer);
        ASSERT_EQ(script.getShownAlerts().size(), 1u);
        const MacOS::AlertRequest& shown = script.getShownAlerts()[0];
        EXPECT_EQ(shown.message, "Title");
        EXPECT_EQ(shown.informativeText, "Text");
        EXPECT_EQ(shown.buttons, c.expectedButtons);
        EXPECT_EQ(shown.style, c.expectedStyle);
    }
}

TEST(MessageBoxTest, WithoutADisplayTheSafeButtonAnswers)
{
    ::testing::internal::CaptureStderr();
    // With no presenter in place the answer is that of the first button: 1 for a plain notice, 0
    // for both questions. The last call also shows that a null text is accepted.
    EXPECT_EQ(ShowMessageBox(0, "Saved", "Done"), 1);
    EXPECT_EQ(ShowMessageBox(1, "Delete?", "All of it"), 0);
    EXPECT_EQ(Core::OsxSpecific::ShowMessageBox(2, "Overwrite?", nullptr), 0);
    // Fetching the captured text also ends the capture, so it has to come after the calls. The
    // question must still leave its text on stderr, though nobody could see a box.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("All of it"), std::string::npos);
}

TEST(MessageBoxTest, FormattedMessagesAreCutAt255AndArgumentsStayText)
{
    CScriptedDialogPresenter script;
    // Covers the first alert only. The two after it get the first button as their answer, which is
    // 1 for the lone Ok and 0 for Cancel, hence the different results.
    script.pressNext("Ok");
    const std::string longText(300, 'm');
    EXPECT_EQ(Core::System::MessageBoxModal(nullptr, kMessageBoxCancelOk, "Long", "%s", longText.c_str()), 1);
    // The argument itself holds "%s" and "%n". The text must be formatted once only: a second pass
    // would take these for conversions and look for arguments that do not exist.
    EXPECT_EQ(qAudio::MessageBoxModal(nullptr, kMessageBoxOk, "Percent", "%s and %d", "100%s %n", 5), 1);
    EXPECT_EQ(showMessageBox_OK_CANCEL("Question", "Remove %s?", "Preset"), 0);

    const auto& shown = script.getShownAlerts();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].informativeText, std::string(255, 'm'));
    EXPECT_EQ(shown[1].informativeText, "100%s %n and 5");
    EXPECT_EQ(shown[1].buttons, std::vector<std::string>{"Ok"});
    EXPECT_EQ(shown[2].informativeText, "Remove Preset?");
    EXPECT_EQ(shown[2].buttons, (std::vector<std::string>{"Cancel", "Ok"}));
}

TEST(MessageBoxTest, FileQuestions)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "FileQuestions");
    const std::string existing = (home.root() / "Warm Pad.fxPreset").string();
    // The temporary ofstream closes at once, so the file exists on disk before the questions are
    // asked.
    std::ofstream(existing) << "preset";
    const std::string missing = (home.root() / "Missing.fxPreset").string();

    CScriptedDialogPresenter script;
    // Without a file there is nothing to lose, so the answer is true and no alert appears.
    EXPECT_TRUE(askForOverwrite(missing.c_str(), true, nullptr));
    EXPECT_TRUE(script.getShownAlerts().empty());

    struct Case
    {
        const char* label;
        // Both questions have the same signature, so one table can drive them through a pointer.
        bool (*ask)(const char*, bool, Meruv::CFrame*);
        bool showPath;
        const char* press;
        bool expectedAnswer;
        std::string expectedTitle;
        std::string expectedText;
    };
    // The quoted name is the file's name without folder and extension. With showPath the full path
    // follows in parentheses on a line of its own, and for overwriting the sentence changes as
    // well. Return chooses Cancel, so it answers false.
    const Case cases[] = {
        {"overwrite, name only", askForOverwrite, false, "Ok", true, "Preset Exists",
         "Preset \"Warm Pad\" already exists, overwrite?"},
        {"overwrite with path, Return", askForOverwrite, true, "", false, "Preset Exists",
         "File \"Warm Pad\" alread Exists, overwrite ?\n(" + existing + ")"},
        {"delete, name only", askForDelete, false, "Ok", true, "Warning!",
         "Do you really want to delete \"Warm Pad\" ?"},
        {"delete with path, cancelled", askForDelete, true, "Cancel", false, "Warning!",
         "Do you really want to delete \"Warm Pad\" ?\n(" + existing + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Takes over from the outer presenter while it lives, so this case's alert is recorded
        // here and not in the earlier list.
        CScriptedDialogPresenter caseScript;
        caseScript.pressNext(c.press);
        EXPECT_EQ(c.ask(existing.c_str(), c.showPath, nullptr), c.expectedAnswer);
        ASSERT_EQ(caseScript.getShownAlerts().size(), 1u);
        EXPECT_EQ(caseScript.getShownAlerts()[0].message, c.expectedTitle);
        EXPECT_EQ(caseScript.getShownAlerts()[0].informativeText, c.expectedText);
        EXPECT_EQ(caseScript.getShownAlerts()[0].buttons, (std::vector<std::string>{"Cancel", "Ok"}));
    }
}

TEST(MessageBoxTest, LongFileQuestionsStayInTheirBuffer)
{
    CScriptedDialogPresenter script;
    // The folder name alone has 2000 characters, so the path is bound to overflow the text buffer.
    // No file is created there: askForDelete puts its question without one.
    const std::string path = "/" + std::string(2000, 'p') + "/Name.fxPreset";
    EXPECT_FALSE(askForDelete(path.c_str(), true, nullptr));
    ASSERT_EQ(script.getShownAlerts().size(), 1u);
    // One place of the capacity goes to the terminator, so a text cut to fit is one character
    // shorter than the buffer.
    EXPECT_EQ(script.getShownAlerts()[0].informativeText.size(), size_t(kFileDialogTextCapacity - 1));
    // A percent sign in a file name is shown as it stands.
    EXPECT_FALSE(askForDelete("/presets/100%s %n.fxPreset", false, nullptr));
    EXPECT_EQ(script.getShownAlerts()[1].informativeText, "Do you really want to delete \"100%s %n\" ?");
}
