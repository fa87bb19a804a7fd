// Loads a VST 3 bundle the way a Linux host does: dlopen, ModuleEntry, GetPluginFactory.
#pragma once

#include "Vst3Factory.h"

#include <string>

namespace TarsisTestHost {

// Main thread. Unloads in the destructor: factory released, ModuleExit, dlclose.
class CVst3Module
{
public:
    // path: a bundle folder (<Name>.vst3) or the .so inside it.
    explicit CVst3Module(const std::string& path);
    ~CVst3Module();

    CVst3Module(const CVst3Module&) = delete;
    CVst3Module& operator=(const CVst3Module&) = delete;

    bool isLoaded() const { return mFactory != nullptr; }
    const std::string& error() const { return mError; }
    Steinberg::IPluginFactory* factory() const { return mFactory; }
    // Looks up an exported symbol; null when the library does not export it.
    void* symbol(const char* name) const;

    // The library inside a bundle: <bundle>/Contents/x86_64-linux/<Name>.so.
    static std::string libraryPathOf(const std::string& bundlePath);

private:
    void* mLibrary = nullptr;
    bool mEntered = false;
    Steinberg::IPluginFactory* mFactory = nullptr;
    std::string mError;
};

}   // namespace TarsisTestHost
