// The dialog seam: the headless default and the scripted presenter.
#include "CScriptedDialogPresenter.h"

#include <gtest/gtest.h>

using namespace MacOS;

namespace {

// The tests send one alert through whichever presenter is current and check the index of the
// button it answers: 0 is Cancel, the default, and 1 is Ok. A CScriptedDialogPresenter is current
// while it exists, and its destructor puts the earlier one back, hence the inner scope.
AlertRequest question()
{
    return {"Title", "Text", {"Cancel", "Ok"}, AlertStyle::kInformational};
}

}   // namespace

TEST(DialogPresenterTest, HeadlessAnswersTheDefaultButtonAndReportsOnStandardError)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(dialogPresenter().runAlert(question()), 0);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Title"), std::string::npos);
    EXPECT_NE(printed.find("Text"), std::string::npos);
}

TEST(DialogPresenterTest, ScriptedPresenterPressesTitlesInOrderAndRestoresThePrevious)
{
    IDialogPresenter* before = &dialogPresenter();
    {
        CScriptedDialogPresenter script;
        EXPECT_EQ(&dialogPresenter(), &script);
        script.pressNext("Ok");
        script.pressNext("");
        script.pressNext("Maybe");   // no such button: the default
        // Each alert uses up one scripted title: "Ok" is found at index 1, the empty one falls
        // back to 0.
        EXPECT_EQ(dialogPresenter().runAlert(question()), 1);
        EXPECT_EQ(dialogPresenter().runAlert(question()), 0);
        EXPECT_EQ(dialogPresenter().runAlert(question()), 0);
        EXPECT_EQ(dialogPresenter().runAlert(question()), 0);   // script used up
        ASSERT_EQ(script.getShownAlerts().size(), 4u);
        EXPECT_EQ(script.getShownAlerts()[0].informativeText, "Text");
    }
    EXPECT_EQ(&dialogPresenter(), before);
    // The setter returns the presenter that was current until the call.
    EXPECT_EQ(setDialogPresenter(nullptr), before);
}
