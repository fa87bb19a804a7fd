// A scripted dialog presenter for tests.
#include "CScriptedDialogPresenter.h"

namespace MacOS {

// Stands in for the current dialog presenter while it lives, recording each request and answering
// from two queues, one for alerts and one for file panels. Nested instances must be destroyed in
// reverse order, as each restores the presenter it replaced.
CScriptedDialogPresenter::CScriptedDialogPresenter() : mPrevious(setDialogPresenter(this))
{}

CScriptedDialogPresenter::~CScriptedDialogPresenter()
{
    setDialogPresenter(mPrevious);
}

int CScriptedDialogPresenter::runAlert(const AlertRequest& request)
{
    mShown.push_back(request);
    if (mScript.empty())
        return 0;
    const std::string title = mScript.front();
    mScript.pop_front();
    for (size_t index = 0; index < request.buttons.size(); ++index) {
        if (request.buttons[index] == title)
            return int(index);
    }
    // An unmatched title has still been used up.
    return 0;
}

FilePanelResult CScriptedDialogPresenter::runFilePanel(const FilePanelRequest& request)
{
    mShownFilePanels.push_back(request);
    if (mFilePanelScript.empty())
        return FilePanelResult();
    FilePanelResult result = mFilePanelScript.front();
    mFilePanelScript.pop_front();
    return result;
}

}   // namespace MacOS
