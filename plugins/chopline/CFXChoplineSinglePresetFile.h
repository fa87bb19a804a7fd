// One ".qzPreset" pattern file: the Chopline's effect chunk without its parameter chunk.
#pragma once

#include "CSinglePresetFile.h"

namespace Meruv {

// A pattern file has no header of its own: it begins with the settings blob's "ID_STORED_SETTING".
// It restores the pattern, its labels and every parameter but FreeRun; the shell's gains and
// bypass stay as they are. Files larger than kMaxFileBytes or shorter than 200 bytes are not
// pattern files. Main thread only.
class CFXChoplineSinglePresetFile : public CSinglePresetFile
{
public:
    static constexpr long kMinFileBytes = 200;
    static constexpr long kMaxFileBytes = 1 << 20;

    CFXChoplineSinglePresetFile();   // name "Default Preset"

    // Writes the effect's pattern chunk beside the target and renames it over it. False (old file
    // untouched) when the effect is no Chopline, has no chunk, or the file cannot be written. On
    // success the name becomes the file's base name.
    bool saveToFile(CInsertFX* effect, const char* path) override;
    // Applies a pattern file as a preset (beginSetPreset, setDataChunk, endSetPreset) when it
    // begins with "ID_STORED_" and has a pattern file's size. True whenever the file could be
    // opened (the name is then the file's base name); false without effect or file.
    bool loadFromFile(CInsertFX* effect, const char* path) override;
    const char* getPresetName() const override { return mPresetName; }
    char* getPresetNamePTR() override { return mPresetName; }

private:
    char mPresetName[kPresetNameSize + 1] = {};
};

}   // namespace Meruv
