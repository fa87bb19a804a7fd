// One ".fxPreset" file of one effect: a 200-byte header, then the effect's chunk.
#pragma once

#include "CFileFormat.h"

#include <cstdint>

class CInsertFX;

namespace Meruv {

// Stored layout (little-endian; presets on disk rely on it):
//   0   64  effect name, NUL-padded (not terminated at 64 characters)
//   64   1  0
//   65 127  preset name: the file's base name when written, NUL-padded
//   192  4  0
//   196  4  chunk length in bytes, signed 32-bit
//   200  …  the effect chunk, nothing after it
// The effect name is the only identification. Main thread only.
class CSinglePresetFile : public Tarsis::CFileFormat
{
public:
    static constexpr int kHeaderSize = 200;
    static constexpr int kEffectNameSize = 64;
    static constexpr int kPresetNameOffset = 65;
    static constexpr int kPresetNameSize = 127;
    static constexpr int kLengthOffset = 196;

    CSinglePresetFile();   // preset name "Default Preset"

    using Tarsis::CFileFormat::loadFromFile;
    using Tarsis::CFileFormat::saveToFile;

    // Writes the effect's chunk under a header naming the effect and the file's base name. The
    // file is written beside the target under a temporary name, every write checked, and then
    // renamed over the target: false (and the old file untouched) when anything fails, when
    // there is no effect or the effect has no chunk.
    virtual bool saveToFile(CInsertFX* effect, const char* path);
    // Applies a preset of this effect through beginSetPreset, setDataChunk, endSetPreset. False
    // only when there is no effect or the file cannot be opened; a short header, another
    // effect's name or a chunk length outside the file give true and apply nothing.
    virtual bool loadFromFile(CInsertFX* effect, const char* path);
    // The header's preset name, at most 127 characters, always terminated. After a load it is
    // the stored name made safe for use as a file name ("" when the file could not be read).
    virtual const char* getPresetName() const;
    // The same field, writable: 128 bytes including the terminating NUL.
    virtual char* getPresetNamePTR();

private:
    void clearHeader();

    // Byte 192 (reserved, always 0 in memory) terminates the preset name.
    unsigned char mHeader[kHeaderSize];
};

}   // namespace Meruv
