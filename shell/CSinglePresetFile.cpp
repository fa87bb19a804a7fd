// CSinglePresetFile: writing through a temporary file and reading with every length checked.
#include "CSinglePresetFile.h"

#include "CInsertFX.h"
#include "FilePaths.h"
#include "PresetName.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace Meruv {

namespace {

// Shifting the value, not copying its memory, keeps the stored order the same on a host of either
// byte order. A length of 1000 (0x3E8) becomes the bytes E8 03 00 00.
void writeInt32LE(unsigned char* at, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

int32_t readInt32LE(const unsigned char* at)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast comes before the shift because a plain byte would be promoted to signed int,
        // and a top byte of 128 or more would then run into the sign bit.
        bits |= static_cast<uint32_t>(at[i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

}   // namespace

CSinglePresetFile::CSinglePresetFile()
{
    // The header array has no initializer, so it must be zeroed before the name is put into it.
    clearHeader();
    std::snprintf(getPresetNamePTR(), kPresetNameSize + 1, "%s", "Default Preset");
}

void CSinglePresetFile::clearHeader()
{
    std::memset(mHeader, 0, sizeof(mHeader));
}

const char* CSinglePresetFile::getPresetName() const
{
    return reinterpret_cast<const char*>(mHeader + kPresetNameOffset);
}

char* CSinglePresetFile::getPresetNamePTR()
{
    return reinterpret_cast<char*>(mHeader + kPresetNameOffset);
}

bool CSinglePresetFile::saveToFile(CInsertFX* effect, const char* path)
{
    if (!effect || !path || !*path) {
        return false;
    }
    char* chunk = nullptr;
    long length = 0;
    effect->getDataChunk(&chunk, length);
    // The length has to fit the header's signed 32-bit field; a larger one would be stored as a
    // different number.
    if (!chunk || length <= 0 || length > INT32_MAX) {
        return false;
    }

    unsigned char header[kHeaderSize] = {};
    const char* effectName = effect->getEffectName();
    // An effect name of 64 characters or more fills the field without a terminator, while a
    // shorter one keeps the zeros the array started with.
    std::memcpy(header, effectName, strnlen(effectName, kEffectNameSize));
    char name[256];
    Core::File::getFileName(path, name, sizeof(name));
    std::memcpy(header + kPresetNameOffset, name, utf8PrefixLength(name, kPresetNameSize));
    writeInt32LE(header + kLengthOffset, static_cast<int32_t>(length));

    // Written beside the target and renamed over it, so a failed save never leaves a damaged
    // or half-written preset where the old one was.
    if (!Core::File::replaceFileWith(path,
                                     {{header, sizeof(header)}, {chunk, static_cast<size_t>(length)}})) {
        return false;
    }
    // The working header changes only after the file is in place, so a failed save keeps the
    // current preset name.
    std::memcpy(mHeader, header, sizeof(header));
    return true;
}

bool CSinglePresetFile::loadFromFile(CInsertFX* effect, const char* path)
{
    clearHeader();
    if (!effect || !path) {
        return false;
    }
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    const long fileSize = fsize(file);
    // A short read leaves the remaining bytes zero from clearHeader, so the name and length taken
    // below are still defined.
    const size_t headerRead = std::fread(mHeader, 1, kHeaderSize, file);
    // The reserved bytes stay zero in memory: byte 192 ends the preset name.
    std::memset(mHeader + kPresetNameOffset + kPresetNameSize, 0, 4);
    // A stored name becomes a file name again when the preset is saved under it.
    char safeName[kPresetNameSize + 1];
    copySafePresetName(safeName, sizeof(safeName), getPresetName());
    std::memcpy(getPresetNamePTR(), safeName, sizeof(safeName));

    const int32_t length = readInt32LE(mHeader + kLengthOffset);
    // The header count is tested first, so the effect judges only a complete header. In a file of
    // 1200 bytes a chunk length of 1000 passes and 1001 is refused; bytes after the chunk are
    // tolerated.
    const bool valid = headerRead == static_cast<size_t>(kHeaderSize) &&
                       effect->isPresetValid(reinterpret_cast<const char*>(mHeader)) && length >= 0 &&
                       length <= fileSize - kHeaderSize;
    if (valid) {
        char* chunk = new (std::nothrow) char[length > 0 ? length : 1]();
        // The whole chunk must be in memory before beginSetPreset, so a failed allocation or short
        // read leaves the effect untouched.
        if (chunk && std::fread(chunk, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length)) {
            effect->beginSetPreset();
            effect->setDataChunk(chunk, length);
            effect->endSetPreset();
        }
        delete[] chunk;
    }
    std::fclose(file);
    return true;
}

}   // namespace Meruv
