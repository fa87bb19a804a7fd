// CFXChoplinePresetInterface: saving and loading pattern files through the shell's preset source.
#include "CFXChoplinePresetInterface.h"

#include "FilePaths.h"
#include "PresetName.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Meruv {

namespace {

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
    static const CMeruvineFileType type(qAudio::String("Chopline Preset"), qAudio::String("qzPreset"),
                                        qAudio::String("qzPreset"));
    return type;
}

bool CFXChoplinePresetInterface::savePreset(const char* name, bool inPresetFolder)
{
    if (!name || !mChoplineEffect) {
        return false;
    }
    std::string path;
    if (inPresetFolder) {
        // A typed name: one plain file name inside the preset folder, never a way out of it.
        const std::string folder = getPresetFolder();
        if (folder.empty() || !isSafePresetName(name)) {
            return false;
        }
        path = folder + name;
    } else {
        path = name;
        if (path.empty()) {
            return false;
        }
    }
    if (std::strcmp(getFileExt(path.c_str()), kPatternExtension) != 0) {
        path += kPatternExtension;
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    return mPatternFile.saveToFile(mChoplineEffect, path.c_str());
}

void CFXChoplinePresetInterface::loadPresetFromFile(const char* path)
{
    if (mPatternFile.loadFromFile(mChoplineEffect, path)) {
        char name[CSinglePresetFile::kPresetNameSize + 1];
        std::memcpy(name, mPatternFile.getPresetName(), sizeof(name));
        setPresetName(name);
    }
}

}   // namespace Meruv
