// CPresetInterface: listing the preset folder, finding, renaming and deleting its files.
#include "CPresetInterface.h"

#include "CFileIterator.h"
#include "FileDialogs.h"
#include "FilePaths.h"
#include "Meruv_TextEdit.h"
#include "PresetName.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Keeps a list of preset files in memory, with a current entry that is looked up again after each
// rebuild. refresh_list is the hub: it empties mPresets, fills it through addPreset and
// listSubFolder, then lets findCurrentAgain search the new entries for mCurrentPath. Renaming,
// deleting and selecting by file go through it as well, so they free the old PRESET_INFO objects
// and leave pointers taken earlier dangling. The path, not the index, carries the selection across
// a rebuild.
const char* const kNotifyPresetFolderChanged = "kNotifyPresetFolderChanged";

namespace {

std::string withSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool fileExists(const std::string& path)
{
    // Any stat failure counts as absent, and a folder of that name counts as present.
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

}   // namespace

CPresetInterface::CPresetInterface() = default;

CPresetInterface::~CPresetInterface()
{
    cleanUp();
}

int CPresetInterface::getNumPresets() const
{
    return static_cast<int>(mPresets.size());
}

// The pointer stays good while entries are appended, since the vector holds unique_ptrs, but
// dangles after cleanUp or refresh_list.
const IPresetBrowserInterface::PRESET_INFO* CPresetInterface::getPresetInfo(int index) const
{
    if (index < 0 || index >= getNumPresets()) {
        return nullptr;
    }
    return mPresets[static_cast<size_t>(index)].get();
}

const char* CPresetInterface::getPresetName(int index) const
{
    const PRESET_INFO* info = getPresetInfo(index);
    return info ? info->name.c_str() : nullptr;
}

const char* CPresetInterface::getNameEditPresetName() const
{
    // The name field comes with the editor shell; until one is set the fallback is proposed.
    return mNameEdit ? mNameEdit->getText() : "NoName";
}

const Meruv::CMeruvineFileType& CPresetInterface::getPresetType()
{
    static const Meruv::CMeruvineFileType sType(qAudio::String("Corvane FX Preset"),
                                                qAudio::String("corvaneFX"), qAudio::String("corvaneFX"));
    return sType;
}

// Goes through the virtual getPresetType, so a derived class that overrides the type also changes
// which files addPreset accepts.
std::string CPresetInterface::presetExtension()
{
    return "." + getPresetType().getExtension(0).str();
}

void CPresetInterface::setPresetFolder(const char* folder)
{
    mPresetFolder = folder ? folder : "";
}

void CPresetInterface::cleanUp()
{
    mPresets.clear();
}

void CPresetInterface::setCurrentIndex(int index)
{
    // Stored unchecked: with 3 entries, index 7 stays 7 with an empty path until the next refresh
    // turns it into -1.
    mCurrentIndex = index;
    const PRESET_INFO* info = getPresetInfo(index);
    mCurrentPath = info ? info->path : std::string();
}

void CPresetInterface::clearCurrent()
{
    mCurrentIndex = -1;
    mCurrentPath.clear();
}

void CPresetInterface::findCurrentAgain()
{
    if (mCurrentPath.empty()) {
        // An index that named no file names none in the new list either.
        mCurrentIndex = -1;
        return;
    }
    // If a new file is listed ahead of the current one, index 2 becomes 3 here while the path
    // stays the same.
    for (size_t i = 0; i < mPresets.size(); ++i) {
        if (mPresets[i]->path == mCurrentPath) {
            mCurrentIndex = static_cast<int>(i);
            return;
        }
    }
    clearCurrent();
}

void CPresetInterface::refresh_list()
{
    mkDirRecursive(mPresetFolder.c_str());
    cleanUp();
    if (!mPresetFolder.empty()) {
        CFileIterator listing(mPresetFolder.c_str(), false, 0);
        char entry[CFileIterator::kMaxName];
        while (listing.findNext(entry)) {
            // Without this skip the preset folder itself and its parent would be listed as
            // categories.
            if (std::strcmp(entry, "/.") == 0 || std::strcmp(entry, "/..") == 0) {
                continue;
            }
            const std::string name = withSlashes(entry);
            if (name.find('/') != std::string::npos) {
                // With preset folder "P/", the entry "/Drums" becomes "P/Drums"; it has no
                // trailing slash, which is why addPreset inserts one for sub-folders.
                listSubFolder(withSlashes(mPresetFolder + name.substr(1)));
            } else {
                addPreset(mPresetFolder.c_str(), name.c_str(), false);
            }
        }
    }
    findCurrentAgain();
}

void CPresetInterface::listSubFolder(const std::string& subFolder)
{
    CFileIterator listing(subFolder.c_str(), false, 0);
    char entry[CFileIterator::kMaxName];
    while (listing.findNext(entry)) {
        if (entry[0] == '/') {
            continue;   // only one level of categories
        }
        addPreset(subFolder.c_str(), entry, true);
    }
}

void CPresetInterface::addPreset(const char* folder, const char* fileName, bool inSubFolder)
{
    if (!folder || !fileName) {
        return;
    }
    const std::string name = fileName;
    const std::string extension = presetExtension();
    if (name.find('/') != std::string::npos) {
        return;
    }
    // The first occurrence must be the end: "a.fxPreset.fxPreset" and "a.fxPreset.bak" stay out.
    const size_t at = name.find(extension);
    // With the extension ".corvaneFX", "Kick.corvaneFX" matches at 4 and 4 + 10 = 14 is its whole
    // length; "Kick.corvaneFX.bak" has 18 characters and is dropped.
    if (at == std::string::npos || at + extension.size() != name.size()) {
        return;
    }
    auto info = std::make_unique<PRESET_INFO>();
    const std::string folderText = folder;
    info->path = folderText + (inSubFolder ? "/" : "") + name;
    // The base name as it stands: a "\" inside a category file's name is part of its name.
    info->name = name.substr(0, at);
    if (inSubFolder) {
        const size_t slash = folderText.find_last_of('/');
        info->category = slash == std::string::npos ? folderText : folderText.substr(slash + 1);
    }
    mPresets.push_back(std::move(info));
}

void CPresetInterface::setIndexToFile(const char* name, bool inPresetFolder)
{
    if (!name) {
        clearCurrent();
        return;
    }
    // Built before the refresh, because name may point into an entry that the refresh frees. The
    // extension is not added here, so a name in the preset folder has to bring its own.
    std::string key = inPresetFolder ? mPresetFolder + name : std::string(name);
    refresh_list();
    key = withSlashes(key);
    for (size_t i = 0; i < mPresets.size(); ++i) {
        if (mPresets[i]->path == key) {
            setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
}

void CPresetInterface::renameCurrentPreset(const char* newName)
{
    const PRESET_INFO* current = getPresetInfo(mCurrentIndex);
    // A typed name becomes a file name in the entry's folder: one plain component only.
    if (!current || !isSafePresetName(newName)) {
        return;
    }
    const std::string oldPath = current->path;
    const std::string folder = getFilePath(oldPath.c_str());
    const std::string extension = getFileExt(oldPath.c_str());
    const std::string newPath = folder + newName + extension;
    // An unchanged name skips the question, which would otherwise be about replacing the file with
    // itself.
    if (newPath != oldPath && fileExists(newPath) && !doAskOverwriteFile(newPath.c_str(), false)) {
        return;
    }
    if (newPath != oldPath) {
        std::rename(oldPath.c_str(), newPath.c_str());
    }
    // Once the file has moved, its old path is no longer listed, so this clears the current entry
    // and setIndexToFile then selects the new path.
    refresh_list();
    setIndexToFile(newPath.c_str(), false);
}

void CPresetInterface::deletePreset(int index)
{
    const PRESET_INFO* info = getPresetInfo(index);
    if (!info) {
        return;
    }
    const std::string path = info->path;
    if (askForDelete(path.c_str(), true, nullptr)) {
        std::remove(path.c_str());
    }
    refresh_list();
    clearCurrent();
}

bool CPresetInterface::doAskOverwriteFile(const char* name, bool inPresetFolder)
{
    if (!name) {
        return false;
    }
    // renameCurrentPreset passes a full path and false, so neither folder nor extension is added a
    // second time.
    std::string path = inPresetFolder ? mPresetFolder + name + presetExtension() : std::string(name);
    path = withSlashes(path);
    return askForOverwrite(path.c_str(), true, nullptr);
}
