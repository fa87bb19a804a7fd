// A preset list read from one folder and its category sub-folders.
#pragma once

#include "IPresetBrowserInterface.h"

#include <memory>
#include <string>
#include <vector>

namespace Meruv {
class Meruv_TextEdit;
}

// The part of the browser's contract that is the same for every kind of preset file: the list,
// the current entry, renaming, deleting, the overwrite question and finding a file. It loads and
// saves nothing itself; CSingleFXPresetInterface adds the file format and the preset name.
//
// The list holds the files of the preset folder and of its sub-folders, one level deep, in the
// order the folder listing delivers them (not sorted); a sub-folder's name is its files'
// category. Only names ending in "." plus the preset type's first extension are listed.
//
// The current entry is remembered by its path as well as its index, and found again after every
// refresh, so a file added or removed outside the program never makes Delete, Rename or Save act
// on another file; when its file has gone there is no current entry (-1).
//
// Editor's main thread only; no locks. Nobody may read the list while it is refreshed.
class CPresetInterface : public IPresetBrowserInterface
{
public:
    CPresetInterface();
    ~CPresetInterface() override;

    CPresetInterface(const CPresetInterface&) = delete;
    CPresetInterface& operator=(const CPresetInterface&) = delete;

    int getNumPresets() const override;
    const PRESET_INFO* getPresetInfo(int index) const override;
    void setPresetName(const char*) override {}
    const char* getPresetName(int index) const override;
    // The name field's text, "NoName" while there is no name field.
    const char* getNameEditPresetName() const override;
    // Same folder, same extension, new base name; asks before replacing another file. A name that
    // is not one plain path component (see isSafePresetName) renames nothing.
    void renameCurrentPreset(const char* newName) override;
    int getCurrentIndex() const override { return mCurrentIndex; }
    const char* getPresetFolder() const override { return mPresetFolder.c_str(); }
    void loadPreset(int) override {}
    // With inPresetFolder the name is a base name in the preset folder (the extension is
    // added), else a full path. True at once when no file exists there.
    bool doAskOverwriteFile(const char* name, bool inPresetFolder) override;
    bool savePreset(const char*, bool) override { return false; }
    // Asks, removes the file on Ok, reads the folder again; no current entry afterwards either way.
    void deletePreset(int index) override;
    // The first entry whose path equals the key becomes current; an unknown key leaves the
    // current entry as it is, a null name clears it.
    void setIndexToFile(const char* name, bool inPresetFolder) override;
    // Creates the folder when missing and lists it again.
    void refresh_list() override;
    // A type shared by every list of this base kind, made on first use.
    const Meruv::CMeruvineFileType& getPresetType() override;
    long getInterfaceFlags() const override { return 0; }

    // The folder, given with a trailing "/"; used literally.
    virtual void setPresetFolder(const char* folder);
    // Frees every entry; the current entry is kept.
    virtual void cleanUp();
    // Appends the file when its name ends in the preset extension (case-sensitive) and nowhere
    // earlier, and holds no "/".
    virtual void addPreset(const char* folder, const char* fileName, bool inSubFolder);

    // The editor shell's preset-name field, not owned; set once the field exists.
    void setNameEdit(Meruv::Meruv_TextEdit* nameEdit) { mNameEdit = nameEdit; }

protected:
    // Makes the entry at index current (an index outside the list names no file).
    void setCurrentIndex(int index);
    // No current entry.
    void clearCurrent();
    // The preset type's first extension with its dot in front.
    std::string presetExtension();

    std::string mPresetFolder;
    std::vector<std::unique_ptr<PRESET_INFO>> mPresets;
    int mCurrentIndex = -1;
    std::string mCurrentPath;   // path of the current entry; empty when it names no file
    Meruv::Meruv_TextEdit* mNameEdit = nullptr;

private:
    void listSubFolder(const std::string& subFolder);
    void findCurrentAgain();
};
