// The bundle entry points an AAX host calls, and the few ACF types they take.
#pragma once

#include <cstdint>
#include <cstring>

using ACFRESULT = int32_t;

enum : ACFRESULT
{
    ACF_OK = 0,
    ACF_FALSE = 1,
    ACF_E_UNEXPECTED = -1,
    ACF_E_NOTIMPL = -2,
    ACF_E_INVALIDARG = -3,
    ACF_E_NOINTERFACE = -4,
    ACF_E_CLASSNOTREG = -5,
};

struct acfUID
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
using acfIID = acfUID;
using acfCLSID = acfUID;

inline bool operator==(const acfUID& a, const acfUID& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The host object handed to every entry point. QueryInterface answers a pointer to the asked
// interface (without adding a reference for the non-ACF interfaces below) or ACF_E_NOINTERFACE.
class IACFUnknown
{
public:
    virtual ACFRESULT QueryInterface(const acfIID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IACFUnknown() = default;
};

// Definitions the real ACF hands back; this layer describes effects only through the host's
// collection and registers no ACF components or class factories, so these stay opaque.
class IACFPluginDefinition;
class IACFComponentDefinition;

// Asked of the host in ACFRegisterPlugin: its AAX_ICollection.
constexpr acfIID IID_IAAXCollectionV1 = {
    0x71a3c2e0, 0x5b1d, 0x4e6f, {0x9a, 0x12, 0x3c, 0x44, 0x8e, 0x01, 0xd7, 0x5a}};

// Version of this layer: major in bits 16 and up, minor below.
constexpr uint64_t kAAX_SDKVersion = 0x00020001;

#define AAX_ACF_EXPORT extern "C" __attribute__((visibility("default")))

// Main thread. ACFStartup comes first and ACFShutdown last; the host may unload the bundle once
// ACFCanUnloadNow answers ACF_OK (no effect or editor object alive).
AAX_ACF_EXPORT ACFRESULT ACFStartup(IACFUnknown* host);
AAX_ACF_EXPORT ACFRESULT ACFShutdown(IACFUnknown* host);
// Describes every effect into the host's collection; answers the description's AAX result
// (ACF_OK for success). definition receives null.
AAX_ACF_EXPORT ACFRESULT ACFRegisterPlugin(IACFUnknown* host, IACFPluginDefinition** definition);
AAX_ACF_EXPORT ACFRESULT ACFRegisterComponent(IACFUnknown* host, uint32_t index,
                                              IACFComponentDefinition** definition);
AAX_ACF_EXPORT ACFRESULT ACFGetClassFactory(IACFUnknown* host, const acfCLSID& classID, const acfIID& iid,
                                            void** factory);
AAX_ACF_EXPORT ACFRESULT ACFCanUnloadNow(IACFUnknown* host);
AAX_ACF_EXPORT ACFRESULT ACFGetSDKVersion(uint64_t* version);

// The entry points' types, for hosts that look them up by name.
using ACFStartupProc = ACFRESULT (*)(IACFUnknown*);
using ACFShutdownProc = ACFRESULT (*)(IACFUnknown*);
using ACFRegisterPluginProc = ACFRESULT (*)(IACFUnknown*, IACFPluginDefinition**);
using ACFRegisterComponentProc = ACFRESULT (*)(IACFUnknown*, uint32_t, IACFComponentDefinition**);
using ACFGetClassFactoryProc = ACFRESULT (*)(IACFUnknown*, const acfCLSID&, const acfIID&, void**);
using ACFCanUnloadNowProc = ACFRESULT (*)(IACFUnknown*);
using ACFGetSDKVersionProc = ACFRESULT (*)(uint64_t*);
