// A bundle as an AAX host opens it: its ACF entry points, loaded from the library or linked in.
#pragma once

#include "AAX_ACF.h"
#include "CHostDescriptors.h"

#include <string>

namespace TarsisAaxHost {

struct AcfEntryPoints
{
    ACFStartupProc startup = nullptr;
    ACFShutdownProc shutdown = nullptr;
    ACFRegisterPluginProc registerPlugin = nullptr;
    ACFRegisterComponentProc registerComponent = nullptr;
    ACFGetClassFactoryProc getClassFactory = nullptr;
    ACFCanUnloadNowProc canUnloadNow = nullptr;
    ACFGetSDKVersionProc getSDKVersion = nullptr;
};

// Loads with dlopen (a product library path) or takes entry points linked into the test.
// Calls ACFStartup when opened and ACFShutdown when destroyed. Main thread.
class CAaxModule
{
public:
    explicit CAaxModule(const std::string& libraryPath);
    explicit CAaxModule(const AcfEntryPoints& linked);
    ~CAaxModule();

    CAaxModule(const CAaxModule&) = delete;
    CAaxModule& operator=(const CAaxModule&) = delete;

    bool isLoaded() const { return mStarted; }
    const std::string& error() const { return mError; }
    void* symbol(const char* name) const;   // null for linked entry points
    const AcfEntryPoints& entries() const { return mEntries; }

    // ACFRegisterPlugin with the collection as the host object.
    ACFRESULT describe(CHostCollection& collection);
    ACFRESULT canUnloadNow();

private:
    void start();

    void* mLibrary = nullptr;
    AcfEntryPoints mEntries;
    CHostCollection mHostObject;   // handed to start-up and shut-down
    bool mStarted = false;
    std::string mError;
};

}   // namespace TarsisAaxHost
