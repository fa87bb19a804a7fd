// CFXChoplineSinglePresetFile: pattern files written safely and read with their size checked first.
#include "CFXChoplineSinglePresetFile.h"

#include "CFXChopline.h"
#include "CFastFile.h"
#include "FilePaths.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Meruv {

namespace {

constexpr char kStoredIdentifier[] = "ID_STORED_";
// Leaves out the terminator: ten characters are compared, since in a real file more text follows
// the prefix.
constexpr size_t kStoredIdentifierLength = sizeof(kStoredIdentifier) - 1;

}   // namespace

CFXChoplineSinglePresetFile::CFXChoplineSinglePresetFile()
{
    std::snprintf(mPresetName, sizeof(mPresetName), "%s", "Default Preset");
}

bool CFXChoplineSinglePresetFile::saveToFile(CInsertFX* effect, const char* path)
{
    // The cast gives null for a null effect as well as for another effect type, so one test covers
    // both.
    auto* chopline = dynamic_cast<Chopline::CFXChopline*>(effect);
    if (!chopline || !path || !*path) {
        return false;
    }
    char* chunk = nullptr;
    long length = 0;
    // Raised for this one call only; left on, later project chunks would lack their parameter
    // entry.
    chopline->setPatternSaving(true);
    chopline->getDataChunk(&chunk, length);
    chopline->setPatternSaving(false);
    if (!chunk || length <= 0) {
        return false;
    }
    // The chunk still belongs to the effect, so it is written before any further chunk call could
    // replace it.
    if (!Core::File::replaceFileWith(path, {{chunk, size_t(length)}})) {
        return false;
    }
    Core::File::getFileName(path, mPresetName, sizeof(mPresetName));
    return true;
}

bool CFXChoplineSinglePresetFile::loadFromFile(CInsertFX* effect, const char* path)
{
    // Cleared ahead of every check, so a failed open leaves an empty name, not the previous one.
    mPresetName[0] = '\0';
    if (!effect || !path) {
        return false;
    }
    Core::File::CFastFile file;
    if (!file.open(path, Core::File::CFastFile::kRead)) {
        return false;
    }
    Core::File::getFileName(path, mPresetName, sizeof(mPresetName));
    char header[kMinFileBytes] = {};
    // A file of 150 bytes gives a short read and is refused before its prefix is compared.
    const bool accepted = file.read(header, sizeof(header)) == sizeof(header) &&
                          std::memcmp(header, kStoredIdentifier, kStoredIdentifierLength) == 0;
    const long size = fsize(path);
    // Both limits are inclusive, 200 and 1048576 bytes, and the upper one also bounds the
    // allocation below.
    if (accepted && size >= kMinFileBytes && size <= kMaxFileBytes) {
        // Zero-filled: a file that shrank since fsize leaves zeros, which the blob reader bounds.
        std::vector<char> bytes(size_t(size), 0);
        // The header check consumed 200 bytes; without going back, the blob would start in its
        // middle.
        file.seekTo(0, Core::File::CFastFile::kFromStart);
        file.read(bytes.data(), bytes.size());
        effect->beginSetPreset();
        effect->setDataChunk(bytes.data(), size);
        effect->endSetPreset();
    }
    file.close();
    return true;
}

}   // namespace Meruv
