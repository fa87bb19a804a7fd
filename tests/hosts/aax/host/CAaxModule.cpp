// CAaxModule: loading and the ACF calls.
#include "CAaxModule.h"

#include <dlfcn.h>

namespace TarsisAaxHost {

// Both constructors fill the same table of entry points, one from a library opened with dlopen and
// one from procedures already linked in, then leave the rest to start, which checks the table and
// runs the start-up call. After that mStarted is the gate: describe, canUnloadNow and the
// shut-down call reach the bundle only when it is set. A failure throws nothing; it leaves
// mStarted false and a text in mError.
CAaxModule::CAaxModule(const std::string& libraryPath)
{
    mLibrary = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!mLibrary) {
        const char* message = dlerror();
        mError = message ? message : "dlopen failed";
        return;
    }
    mEntries.startup = reinterpret_cast<ACFStartupProc>(dlsym(mLibrary, "ACFStartup"));
    mEntries.shutdown = reinterpret_cast<ACFShutdownProc>(dlsym(mLibrary, "ACFShutdown"));
    mEntries.registerPlugin = reinterpret_cast<ACFRegisterPluginProc>(dlsym(mLibrary, "ACFRegisterPlugin"));
    mEntries.registerComponent =
        reinterpret_cast<ACFRegisterComponentProc>(dlsym(mLibrary, "ACFRegisterComponent"));
    mEntries.getClassFactory =
        reinterpret_cast<ACFGetClassFactoryProc>(dlsym(mLibrary, "ACFGetClassFactory"));
    mEntries.canUnloadNow = reinterpret_cast<ACFCanUnloadNowProc>(dlsym(mLibrary, "ACFCanUnloadNow"));
    mEntries.getSDKVersion = reinterpret_cast<ACFGetSDKVersionProc>(dlsym(mLibrary, "ACFGetSDKVersion"));
    start();
}

CAaxModule::CAaxModule(const AcfEntryPoints& linked) : mEntries(linked)
{
    start();
}

void CAaxModule::start()
{
    // Every entry is required, even those this class only hands out through entries(). A library
    // without ACFGetSDKVersion alone is refused before its start-up procedure runs.
    if (!mEntries.startup || !mEntries.shutdown || !mEntries.registerPlugin || !mEntries.registerComponent ||
        !mEntries.getClassFactory || !mEntries.canUnloadNow || !mEntries.getSDKVersion) {
        mError = "an ACF entry point is missing";
        return;
    }
    if (mEntries.startup(&mHostObject) != ACF_OK) {
        mError = "ACFStartup failed";
        return;
    }
    mStarted = true;
}

CAaxModule::~CAaxModule()
{
    // Shut-down pairs only with a start-up that answered ACF_OK, and must come before dlclose
    // unmaps its code. A library that opened but did not start is still closed.
    if (mStarted) {
        mEntries.shutdown(&mHostObject);
    }
    if (mLibrary) {
        dlclose(mLibrary);
    }
}

void* CAaxModule::symbol(const char* name) const
{
    return mLibrary ? dlsym(mLibrary, name) : nullptr;
}

ACFRESULT CAaxModule::describe(CHostCollection& collection)
{
    if (!mStarted) {
        return ACF_E_UNEXPECTED;
    }
    IACFPluginDefinition* definition = nullptr;
    return mEntries.registerPlugin(&collection, &definition);
}

ACFRESULT CAaxModule::canUnloadNow()
{
    return mStarted ? mEntries.canUnloadNow(&mHostObject) : ACF_E_UNEXPECTED;
}

}   // namespace TarsisAaxHost
