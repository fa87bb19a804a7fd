// The Chopline editor's preset source: ".qzPreset" pattern files in the effect's content folder.
#pragma once

#include "CFXChoplineSinglePresetFile.h"
#include "CSingleFXPresetInterface.h"

namespace Meruv {

// The shell's single-effect preset source with pattern files in place of ".fxPreset" files: the
// list shows "*.qzPreset" of the preset folder and its category folders (without the top folder's
// "Default Preset"), saving writes the effect's pattern chunk, loading applies a pattern file.
// Renaming, deleting, the default settings and the factory restore are the base's. The current
// preset name lives in the pattern file object's name buffer. Main thread only.
class CFXChoplinePresetInterface : public CSingleFXPresetInterface
{
public:
    CFXChoplinePresetInterface(CInsertFX* effect, Tarsis::ParameterProperty* nameProperty);
    ~CFXChoplinePresetInterface() override;

    // With inPresetFolder the name is a base name in the preset folder and must be one plain path
    // component; otherwise a full path used as given. ".qzPreset" is appended unless the path ends
    // in exactly that (so "Pump.QZPRESET" gets a second extension); "\" becomes "/".
    bool savePreset(const char* name, bool inPresetFolder) override;
    // "Chopline Preset" / "qzPreset" / "qzPreset".
    const CMeruvineFileType& getPresetType() override;
    char* getPresetNamePTR() override { return mPatternFile.getPresetNamePTR(); }
    // Applies the pattern file; whenever it can be opened its base name becomes the current name.
    void loadPresetFromFile(const char* path) override;

private:
    CInsertFX* mChoplineEffect;
    CFXChoplineSinglePresetFile mPatternFile;
};

}   // namespace Meruv
