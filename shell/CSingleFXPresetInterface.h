// The preset source of one effect: ".fxPreset" files in the effect's content folder.
#pragma once

#include "CMeruvineFileType.h"
#include "CPresetInterface.h"
#include "CSinglePresetFile.h"

class CInsertFX;

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

// Loads presets into the effect through its chunk, saves its chunk as presets, loads its default
// settings, keeps the current preset's name, writes the bundle's factory presets into the content
// folder and reads the folder again when the content folder changes.
//
// The preset-name field of the working header (getPresetNamePTR, 127 characters and a closing
// zero) is the one store of the current preset name; the editor attaches its name properties to
// it. "Default Preset" after construction.
//
// The preset folder is the effect's content folder with a trailing "/"; without one (no folder
// for application data) it stays empty: the list is empty and saves into it fail.
//
// Lives as long as the effect's editor view. Editor's main thread only.
class CSingleFXPresetInterface : public CPresetInterface
{
public:
    // Reads the content folder and lists it. effect and nameProperty are not owned; either may
    // be null.
    CSingleFXPresetInterface(CInsertFX* effect, Tarsis::ParameterProperty* nameProperty);
    ~CSingleFXPresetInterface() override;

    // The name (made one plain path component, cut to 127 characters) becomes the current name:
    // the store, the name property and the effect hear it.
    void setPresetName(const char* name) override;
    // The name field's text, "NewPreset" while there is no name field.
    const char* getNameEditPresetName() const override;
    // The index becomes current even when nothing can be loaded from it.
    void loadPreset(int index) override;
    // The effect's default settings, the name "Default Preset", no current entry.
    void loadDefaultPreset() override;
    // With inPresetFolder the name is a base name in the preset folder and must be one plain
    // path component; otherwise it is a full path (the save panel's choice) used as given.
    // ".fxPreset" is added unless the path ends in exactly that. True when the file was written;
    // the current name is then the file's base name.
    bool savePreset(const char* name, bool inPresetFolder) override;
    // kNotifyPresetFolderChanged: the content folder is looked up again and listed.
    void notify(CPresetBrowser* browser, const char* message) override;
    const CMeruvineFileType& getPresetType() override { return mPresetType; }
    long getInterfaceFlags() const override;
    // Asks first; on Ok writes every "presets/" entry of the bundle's archive into the preset
    // folder, replacing files of the same name and leaving all others alone.
    void restoreFactory() override;
    // Leaves out the default preset directly in the preset folder ("Default Settings" loads it).
    void addPreset(const char* folder, const char* fileName, bool inSubFolder) override;

    virtual char* getPresetNamePTR() { return mPresetFile.getPresetNamePTR(); }
    // Applies the file when it is a well-formed preset of this effect; whenever it can be
    // opened, the name in its header becomes the current name.
    virtual void loadPresetFromFile(const char* path);

    // The browser that shows this interface (set by the editor shell; kept for it only).
    void setBrowser(CPresetBrowser* browser) { mBrowser = browser; }

protected:
    // Where a save goes: with inPresetFolder the name is a base name in the preset folder and must
    // be one plain path component, otherwise a full path used as given; extension (with its dot) is
    // appended unless the path ends in exactly it (letter case counts); "\" becomes "/". "" when
    // the name is refused.
    std::string presetPathFor(const char* name, bool inPresetFolder, const char* extension) const;
    // Writes the "presets/" entries (any case) of an archive below the preset folder. Entries
    // whose remaining name is empty, absolute or climbs out with ".." are refused; damaged
    // entries are skipped. restoreFactory passes the bundle's own archive.
    void writeFactoryPresets(const char* archive, long size);

private:
    void readPresetFolder();

    Tarsis::ParameterProperty* mNameProperty;
    CInsertFX* mEffect;
    CSinglePresetFile mPresetFile;
    CMeruvineFileType mPresetType;
    CPresetBrowser* mBrowser = nullptr;
};

}   // namespace Meruv
