// The ACF entry points of every bundle: start-up, description, unload check and version.
#include "AAX_ACF.h"
#include "AAX_ICollection.h"
#include "AAX_LiveObjects.h"

#include <atomic>

namespace {

// Startups not yet matched by a shutdown. ACFStartup and ACFShutdown share this count;
// ACFCanUnloadNow does not consult it and goes by the live objects alone.
std::atomic<int32_t> gStartups{0};

}   // namespace

ACFRESULT ACFStartup(IACFUnknown*)
{
    gStartups.fetch_add(1);
    return ACF_OK;
}

ACFRESULT ACFShutdown(IACFUnknown*)
{
    int32_t startups = gStartups.load();
    // A failed exchange reloads startups, so each round tests the current count and it cannot drop
    // below zero. From 1, one shutdown leaves 0 and answers ACF_OK; the next finds 0 and answers
    // ACF_E_UNEXPECTED.
    while (startups > 0 && !gStartups.compare_exchange_weak(startups, startups - 1)) {
    }
    return startups > 0 ? ACF_OK : ACF_E_UNEXPECTED;
}

ACFRESULT ACFRegisterPlugin(IACFUnknown* host, IACFPluginDefinition** definition)
{
    // Cleared ahead of the checks, so the caller finds null after a failure too.
    if (definition) {
        *definition = nullptr;
    }
    if (!host) {
        return ACF_E_INVALIDARG;
    }
    void* collection = nullptr;
    if (host->QueryInterface(IID_IAAXCollectionV1, &collection) != ACF_OK || !collection) {
        return ACF_E_NOINTERFACE;
    }
    return GetEffectDescriptions(static_cast<AAX_ICollection*>(collection));
}

ACFRESULT ACFRegisterComponent(IACFUnknown*, uint32_t, IACFComponentDefinition** definition)
{
    if (!definition) {
        return ACF_E_INVALIDARG;
    }
    *definition = nullptr;
    return ACF_E_CLASSNOTREG;
}

ACFRESULT ACFGetClassFactory(IACFUnknown*, const acfCLSID&, const acfIID&, void** factory)
{
    if (!factory) {
        return ACF_E_INVALIDARG;
    }
    *factory = nullptr;
    return ACF_E_CLASSNOTREG;
}

ACFRESULT ACFCanUnloadNow(IACFUnknown*)
{
    // Editors and effect parameters raise this count in their constructors and lower it in their
    // destructors.
    return AAX_LiveObjectCount() == 0 ? ACF_OK : ACF_FALSE;
}

ACFRESULT ACFGetSDKVersion(uint64_t* version)
{
    if (!version) {
        return ACF_E_INVALIDARG;
    }
    *version = kAAX_SDKVersion;
    return ACF_OK;
}
