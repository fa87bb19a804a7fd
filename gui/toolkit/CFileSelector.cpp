// The file dialog: what is handed to the platform's file panel and how its answer comes back.
#include "CFileSelector.h"

#include <algorithm>

#include "FilePaths.h"
#include "IDialogPresenter.h"

namespace Meruv {

// Turns the selector's settings into one request for the platform's file panel and keeps the paths
// it answers. run builds the request afresh each time, so only the settings and the remembered
// folder carry over to the next run.
CFileSelector::CFileSelector(CFrame* frame) : mFrame(frame)
{}

CFileSelector::~CFileSelector() = default;

void CFileSelector::setInitialPath(qAudio::String path, bool always)
{
    std::replace(path.str().begin(), path.str().end(), '\\', '/');
    mInitialPath = std::move(path);
    mAlwaysUseInitialPath = always;
}

bool CFileSelector::run(int mode)
{
    // Cleared before the panel opens, so paths of an earlier run never mix with the new answer.
    mSelectedFiles.clear();

    // Without a type every file may be chosen; the temporary type lives for this run only.
    const bool temporaryType = mFileTypes.empty();
    if (temporaryType)
        mFileTypes.emplace_back(qAudio::String(std::string("All Files")), qAudio::String(std::string("*")),
                                qAudio::String(std::string("*")));
    MacOS::FilePanelRequest panel;
    for (const CMeruvineFileType& type : mFileTypes) {
        for (const qAudio::String& extension : type.getExtensionList())
            panel.allowedExtensions.push_back(extension.str());
    }
    // Taken out again before the panel opens, so a type added later does not find the wildcard
    // beside it.
    if (temporaryType)
        mFileTypes.clear();

    if (mode == kSaveFile) {
        panel.mode = MacOS::FilePanelMode::kSave;
        panel.defaultFileName = mDefaultFileName.str();
    } else if (mode == kOpenFile) {
        panel.mode = MacOS::FilePanelMode::kOpen;
        panel.allowsMultipleSelection = mMultipleSelection;
    } else {
        panel.mode = MacOS::FilePanelMode::kChooseFolder;
    }
    panel.title = mTitle.str();
    // With always clear, the initial path only seeds the first run: after a choice in another
    // folder mLastFolder is no longer empty and wins.
    if (mAlwaysUseInitialPath || mLastFolder.empty())
        mLastFolder = mInitialPath;
    panel.startFolder = mLastFolder.str();

    const MacOS::FilePanelResult answer = MacOS::dialogPresenter().runFilePanel(panel);
    for (const std::string& path : answer.paths)
        mSelectedFiles.push_back(qAudio::String(path));
    // An answer without paths keeps the remembered folder; front() needs a non-empty list.
    if (!mSelectedFiles.empty())
        mLastFolder = qAudio::String(std::string(getFilePath(mSelectedFiles.front().c_str())));
    return answer.confirmed;
}

}   // namespace Meruv
