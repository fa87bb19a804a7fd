// What the preset browser asks of a source of presets, and the folder-changed message.
#pragma once

#include "CMeruvineFileType.h"

#include <string>

class CPresetBrowser;

// Sent through the frame's notify when the preset folder may have changed or got new files.
// Receivers compare the pointer, not the text.
extern const char* const kNotifyPresetFolderChanged;

// The browser never touches files itself: it asks this interface for the list, the current
// preset, loading, saving, deleting, renaming and which optional commands to offer. Editor's
// main thread only.
class IPresetBrowserInterface
{
public:
    // Bits of getInterfaceFlags(): the optional commands the browser offers.
    enum : long
    {
        kCanRestoreFactory = 2,        // "Restore Factory Presets"
        kCanDeleteAndRename = 8,       // "Delete Preset" and "Rename Preset"
        kCanLoadDefaultSettings = 16   // "Default Settings"
    };

    // One entry of the list, owned by the list: valid until the next refresh_list() or cleanUp().
    struct PRESET_INFO
    {
        std::string path;       // full path of the file, "/" as separator
        std::string name;       // the file name without folder and extension; what menus show
        std::string category;   // the sub-folder's name, empty for a file directly in the folder
    };

    virtual ~IPresetBrowserInterface() = default;

    virtual int getNumPresets() const = 0;
    // Null for an index outside the list.
    virtual const PRESET_INFO* getPresetInfo(int index) const = 0;
    // Makes name the name of the current preset.
    virtual void setPresetName(const char* name) = 0;
    // Null for an index outside the list.
    virtual const char* getPresetName(int index) const = 0;
    // The name proposed when saving under a new name.
    virtual const char* getNameEditPresetName() const = 0;
    virtual void renameCurrentPreset(const char* newName) = 0;
    // -1 when there is no current preset.
    virtual int getCurrentIndex() const = 0;
    virtual const char* getPresetFolder() const = 0;
    virtual void loadPreset(int index) = 0;
    virtual void loadDefaultPreset() {}
    // Asks before a file is replaced; true means go ahead.
    virtual bool doAskOverwriteFile(const char* name, bool inPresetFolder) = 0;
    // Saves the effect's state; true when the file was written.
    virtual bool savePreset(const char* name, bool inPresetFolder) = 0;
    // Deletes the entry after asking.
    virtual void deletePreset(int index) = 0;
    // Makes the entry of this file current.
    virtual void setIndexToFile(const char* name, bool inPresetFolder) = 0;
    // Reads the folder again.
    virtual void refresh_list() = 0;
    virtual void notify(CPresetBrowser* browser, const char* message)
    {
        (void)browser;
        (void)message;
    }
    virtual const Meruv::CMeruvineFileType& getPresetType() = 0;
    virtual long getInterfaceFlags() const = 0;
    // Writes the factory presets into the preset folder.
    virtual void restoreFactory() {}
};
