// dlopen-based loading of a VST 3 bundle.
#include "CVst3Module.h"

#include <dlfcn.h>

namespace TarsisTestHost {

namespace {

// Finds the shared library inside a VST 3 bundle, loads it and gets its plug-in factory. The
// constructor stops at the first step that fails and leaves a text in mError; the destructor
// undoes, in reverse, the steps that were reached. Objects made by the factory run the library's
// code, so they have to be released before the module is destroyed.
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}   // namespace

std::string CVst3Module::libraryPathOf(const std::string& bundlePath)
{
    if (endsWith(bundlePath, ".so")) {
        return bundlePath;
    }
    std::string bundle = bundlePath;
    // With a trailing slash the name would come out empty. "/x/Foo.vst3/" is cut to "/x/Foo.vst3",
    // which gives "/x/Foo.vst3/Contents/x86_64-linux/Foo.so".
    while (!bundle.empty() && bundle.back() == '/') {
        bundle.pop_back();
    }
    const std::size_t slash = bundle.find_last_of('/');
    std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
    if (endsWith(name, ".vst3")) {
        name.resize(name.size() - 5);
    }
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

CVst3Module::CVst3Module(const std::string& path)
{
    const std::string library = libraryPathOf(path);
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols out of the lookup for libraries loaded afterwards.
    mLibrary = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mLibrary == nullptr) {
        const char* message = dlerror();
        mError = message != nullptr ? message : "dlopen failed";
        return;
    }
    using EntryFunction = bool (*)(void*);
    using FactoryFunction = Steinberg::IPluginFactory* (*)();
    auto entry = reinterpret_cast<EntryFunction>(dlsym(mLibrary, "ModuleEntry"));
    auto getFactory = reinterpret_cast<FactoryFunction>(dlsym(mLibrary, "GetPluginFactory"));
    if (entry == nullptr || getFactory == nullptr) {
        mError = "ModuleEntry or GetPluginFactory is not exported";
        return;
    }
    if (!entry(mLibrary)) {
        mError = "ModuleEntry failed";
        return;
    }
    // Set only after success, so ModuleExit is called just when ModuleEntry succeeded, even if the
    // factory then turns out null.
    mEntered = true;
    mFactory = getFactory();
    if (mFactory == nullptr) {
        mError = "GetPluginFactory answered null";
    }
}

CVst3Module::~CVst3Module()
{
    if (mFactory != nullptr) {
        mFactory->release();
    }
    if (mEntered) {
        if (auto exitFunction = reinterpret_cast<bool (*)()>(dlsym(mLibrary, "ModuleExit"))) {
            exitFunction();
        }
    }
    if (mLibrary != nullptr) {
        dlclose(mLibrary);
    }
}

void* CVst3Module::symbol(const char* name) const
{
    return mLibrary != nullptr ? dlsym(mLibrary, name) : nullptr;
}

}   // namespace TarsisTestHost
