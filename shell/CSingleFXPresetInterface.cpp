// CSingleFXPresetInterface: loading, saving, the current name, default settings and factory presets.
#include "CSingleFXPresetInterface.h"

#include "BundleArchive.h"
#include "CInsertFX.h"
#include "ContentLocation.h"
#include "FilePaths.h"
#include "Meruv_TextEdit.h"
#include "MessageBox.h"
#include "ParameterProperty.h"
#include "PresetName.h"
#include "ResourceAccess.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace Meruv {

namespace {

constexpr const char* kPresetExtension = ".fxPreset";
constexpr const char* kFactoryPrefix = "presets/";
constexpr size_t kFactoryPrefixLength = 8;

std::string withSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A factory entry's name below the preset folder: relative, and no component that leaves it.
bool staysInsideFolder(const std::string& relative)
{
    if (relative.empty() || relative.front() == '/') {
        return false;
    }
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) {
            end = relative.size();
        }
        const std::string component = relative.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}   // namespace

CSingleFXPresetInterface::CSingleFXPresetInterface(CInsertFX* effect, Tarsis::ParameterProperty* nameProperty)
    : mNameProperty(nameProperty), mEffect(effect),
      mPresetType(qAudio::String("Insert FX Preset"), qAudio::String("fxPreset"), qAudio::String("fxPreset"))
{
    readPresetFolder();
    refresh_list();
}

CSingleFXPresetInterface::~CSingleFXPresetInterface() = default;

void CSingleFXPresetInterface::readPresetFolder()
{
    std::string folder = mEffect ? getContentLocationRoot(mEffect->getEffectName()) : "";
    folder = withSlashes(folder);
    // No content folder stays no folder: "" + "/" would make the file system's root the list.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    mkDirRecursive(folder.c_str());
    setPresetFolder(folder.c_str());
}

void CSingleFXPresetInterface::setPresetName(const char* name)
{
    char safeName[CSinglePresetFile::kPresetNameSize + 1];
    copySafePresetName(safeName, sizeof(safeName), name);
    std::memcpy(getPresetNamePTR(), safeName, sizeof(safeName));
    if (mNameProperty) {
        mNameProperty->setValue(safeName);
    }
    if (mEffect) {
        mEffect->setPresetName(safeName);
    }
}

const char* CSingleFXPresetInterface::getNameEditPresetName() const
{
    // The name field comes with the editor shell; until one is set the fallback is proposed.
    return mNameEdit ? mNameEdit->getText() : "NewPreset";
}

long CSingleFXPresetInterface::getInterfaceFlags() const
{
    const long always = kCanDeleteAndRename | kCanLoadDefaultSettings;
    return mEffect && mEffect->canRestorePresets() ? always | kCanRestoreFactory : always;
}

void CSingleFXPresetInterface::loadPreset(int index)
{
    setCurrentIndex(index);
    const PRESET_INFO* info = getPresetInfo(index);
    if (!info) {
        return;
    }
    const std::string path = info->path;
    loadPresetFromFile(path.c_str());
}

void CSingleFXPresetInterface::loadPresetFromFile(const char* path)
{
    // The preset file clears the working header first, so a file that cannot be opened leaves
    // the name store empty; one that opens names the current preset even when it is not applied.
    if (mPresetFile.loadFromFile(mEffect, path)) {
        char storedName[CSinglePresetFile::kPresetNameSize + 1];
        std::memcpy(storedName, mPresetFile.getPresetName(), sizeof(storedName));
        setPresetName(storedName);
    }
}

std::string CSingleFXPresetInterface::presetPathFor(const char* name, bool inPresetFolder,
                                                    const char* extension) const
{
    if (!name) {
        return "";
    }
    std::string path;
    if (inPresetFolder) {
        // A typed name: one plain file name inside the preset folder, never a way out of it.
        if (mPresetFolder.empty() || !isSafePresetName(name)) {
            return "";
        }
        path = mPresetFolder + name;
    } else {
        path = name;
        if (path.empty()) {
            return "";
        }
    }
    if (std::strcmp(getFileExt(path.c_str()), extension) != 0) {
        path += extension;
    }
    return withSlashes(path);
}

bool CSingleFXPresetInterface::savePreset(const char* name, bool inPresetFolder)
{
    const std::string path = presetPathFor(name, inPresetFolder, kPresetExtension);
    return mEffect && !path.empty() && mPresetFile.saveToFile(mEffect, path.c_str());
}

void CSingleFXPresetInterface::loadDefaultPreset()
{
    if (!mEffect) {
        return;
    }
    mEffect->loadDefaultSettings();
    setPresetName(mEffect->getDefaultPresetName());
    clearCurrent();
}

void CSingleFXPresetInterface::addPreset(const char* folder, const char* fileName, bool inSubFolder)
{
    if (!inSubFolder && mEffect && fileName &&
        ::strcasecmp(getFileName(fileName), mEffect->getDefaultPresetName()) == 0) {
        return;
    }
    CPresetInterface::addPreset(folder, fileName, inSubFolder);
}

void CSingleFXPresetInterface::notify(CPresetBrowser*, const char* message)
{
    if (message != kNotifyPresetFolderChanged) {
        return;
    }
    readPresetFolder();
    refresh_list();
}

void CSingleFXPresetInterface::restoreFactory()
{
    // The message is passed as an argument: the text is shown as it stands, never as a format.
    if (showMessageBox_OK_CANCEL("Warning", "%s",
                                 "This will overwrite all presets with the same name! Are you sure?") != 1) {
        return;
    }
    writeFactoryPresets(kResource, kResource_size);
}

void CSingleFXPresetInterface::writeFactoryPresets(const char* archive, long size)
{
    if (mPresetFolder.empty()) {
        return;
    }
    std::string folder = withSlashes(mPresetFolder);
    if (folder.back() != '/') {
        folder += '/';
    }
    lockBundleArchive();
    SetResourcePtr(archive, size);
    const int count = GetNumberOfResources();
    for (int index = 0; index < count; ++index) {
        const char* entryName = GetResourceName(index);
        if (!entryName || ::strncasecmp(entryName, kFactoryPrefix, kFactoryPrefixLength) != 0) {
            continue;
        }
        const std::string name = entryName;
        const std::string relative = withSlashes(name.substr(kFactoryPrefixLength));
        if (!staysInsideFolder(relative)) {
            continue;
        }
        unsigned long length = 0;
        char* bytes = GetResource(name.c_str(), length);
        if (!bytes) {
            continue;
        }
        const std::string target = folder + relative;
        // A category folder the user deleted comes back.
        mkDirRecursive(getFilePath(target.c_str()));
        saveBufferToFile(target.c_str(), bytes, static_cast<long>(length));
        closeResource(bytes);
    }
    FreeResources();
    unlockBundleArchive();
}

}   // namespace Meruv
