// CFXChoplinePresetInterface: saving and loading pattern files through the shell's preset source.
#include "CFXChoplinePresetInterface.h"

#include <cstring>
#include <string>

namespace Meruv {

namespace {

// getPresetType names the same extension without the dot; the two must change together, or saved
// files would no longer match the listed type.
constexpr const char* kPatternExtension = ".qzPreset";

}   // namespace

CFXChoplinePresetInterface::CFXChoplinePresetInterface(CInsertFX* effect,
                                                       Tarsis::ParameterProperty* nameProperty)
    : CSingleFXPresetInterface(effect, nameProperty), mChoplineEffect(effect)
{
    // The base listed its own file type while it was being built.
    refresh_list();
}

CFXChoplinePresetInterface::~CFXChoplinePresetInterface() = default;

const CMeruvineFileType& CFXChoplinePresetInterface::getPresetType()
{
    // Built on the first call and kept, because callers receive a reference that must outlive the
    // call.
    static const CMeruvineFileType type(qAudio::String("Chopline Preset"), qAudio::String("qzPreset"),
                                        qAudio::String("qzPreset"));
    return type;
}

bool CFXChoplinePresetInterface::savePreset(const char* name, bool inPresetFolder)
{
    const std::string path = presetPathFor(name, inPresetFolder, kPatternExtension);
    // An empty path or a missing effect ends the chain before anything is written.
    return mChoplineEffect && !path.empty() && mPatternFile.saveToFile(mChoplineEffect, path.c_str());
}

void CFXChoplinePresetInterface::loadPresetFromFile(const char* path)
{
    // True means only that the file could be opened: one with rejected content still renames the
    // current preset while the pattern stays as it was.
    if (mPatternFile.loadFromFile(mChoplineEffect, path)) {
        char name[CSinglePresetFile::kPresetNameSize + 1];
        // Copies the whole name buffer, terminator included, so setPresetName gets text separate
        // from the buffer getPresetNamePTR exposes.
        std::memcpy(name, mPatternFile.getPresetName(), sizeof(name));
        setPresetName(name);
    }
}

}   // namespace Meruv
