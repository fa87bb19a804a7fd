// A dialog presenter that answers from a script and records what it was shown; for tests.
#pragma once

#include "IDialogPresenter.h"

#include <deque>
#include <string>
#include <vector>

namespace MacOS {

// Installs itself on construction and restores the previous presenter on destruction.
// Each alert takes the next scripted answer: the title of the button to press, or "" for the
// Return key (the default button). With no answer left, or a title the alert does not have,
// the default button is pressed. Each file panel takes the next scripted panel answer; with none
// left the panel is cancelled.
class CScriptedDialogPresenter : public IDialogPresenter
{
public:
    CScriptedDialogPresenter();
    ~CScriptedDialogPresenter() override;

    CScriptedDialogPresenter(const CScriptedDialogPresenter&) = delete;
    CScriptedDialogPresenter& operator=(const CScriptedDialogPresenter&) = delete;

    void pressNext(const std::string& buttonTitle) { mScript.push_back(buttonTitle); }

    void answerNextFilePanel(const FilePanelResult& result) { mFilePanelScript.push_back(result); }

    int runAlert(const AlertRequest& request) override;
    FilePanelResult runFilePanel(const FilePanelRequest& request) override;

    const std::vector<AlertRequest>& getShownAlerts() const { return mShown; }
    const std::vector<FilePanelRequest>& getShownFilePanels() const { return mShownFilePanels; }

private:
    std::deque<std::string> mScript;
    std::vector<AlertRequest> mShown;
    std::deque<FilePanelResult> mFilePanelScript;
    std::vector<FilePanelRequest> mShownFilePanels;
    IDialogPresenter* mPrevious;
};

}   // namespace MacOS
