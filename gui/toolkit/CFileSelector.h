// The modal file dialog of an editor: save a file, open files, or choose a folder.
#pragma once

#include <vector>

#include "CMeruvineFileType.h"
#include "qAudioString.h"

namespace Meruv {

class CFrame;

// Configure (types, title, start folder, proposed name), run, then read the chosen paths. A
// selector may run several times; the folder of the first path chosen becomes the folder the next
// run opens in, unless the initial path always applies. It holds nothing of the platform between
// runs. Main thread: run() blocks until the dialog closes.
class CFileSelector
{
public:
    enum Mode
    {
        kSaveFile = 0,
        kOpenFile = 1,
        kChooseFolder = 2   // and any other value
    };

    explicit CFileSelector(CFrame* frame);
    virtual ~CFileSelector();
    CFileSelector(const CFileSelector&) = delete;
    CFileSelector& operator=(const CFileSelector&) = delete;

    void addFileType(CMeruvineFileType type) { mFileTypes.push_back(std::move(type)); }
    void setTitle(qAudio::String title) { mTitle = std::move(title); }
    void setDefaultFileName(qAudio::String name) { mDefaultFileName = std::move(name); }
    // Backslashes become "/". With always clear the path only applies while no folder is remembered.
    void setInitialPath(qAudio::String path, bool always);
    // Lets the open dialog (mode 1) return several files.
    void setMultipleSelection(bool flag) { mMultipleSelection = flag; }
    std::vector<qAudio::String> getSelectedFiles() const { return mSelectedFiles; }

    // Mode 0 save, 1 open files, any other value choose a folder. True when the user confirmed;
    // the selected files are meaningful only then.
    bool run(int mode);

    int getFileTypeCount() const { return int(mFileTypes.size()); }
    const qAudio::String& getLastFolder() const { return mLastFolder; }

private:
    CFrame* mFrame;   // not owned
    std::vector<CMeruvineFileType> mFileTypes;
    std::vector<qAudio::String> mSelectedFiles;
    qAudio::String mLastFolder;
    qAudio::String mDefaultFileName;
    qAudio::String mInitialPath;
    qAudio::String mTitle;
    bool mAlwaysUseInitialPath = true;
    bool mMultipleSelection = false;
};

}   // namespace Meruv
