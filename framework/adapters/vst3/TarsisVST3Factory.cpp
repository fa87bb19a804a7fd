// The module's VST 3 entry points: GetPluginFactory with its ten creation functions, and
// the module entry and exit calls Linux hosts make.
#include "CPluginFactory.h"
#include "TarsisFactory.h"
#include "TarsisVST3Module.h"
#include "Tarsis_VST3.h"
#include "Vst3Strings.h"

#include <cstring>

using namespace Steinberg;

namespace {

// Describes up to ten plug-ins from the product's list to a VST 3 host and creates them on
// request. The first GetPluginFactory call builds the factory, and later calls return the same one
// with another reference. One index ties everything together: entry j of the plug-in list fills
// gClassInfos[j] and is created by kCreateFunctions[j].
constexpr int kMaxClasses = 10;

// Kept from the first GetPluginFactory call until the module is unloaded.
CPluginFactory* gFactory = nullptr;
PClassInfo2 gClassInfos[kMaxClasses];   // all zero until the factory is made
int gModuleEntries = 0;

// The factory calls a plain function pointer and the context is unused, so the index is compiled
// into each instantiation. Raising kMaxClasses therefore also needs more entries in
// kCreateFunctions, or the added slots would be null.
template <int Index> FUnknown* createInstance(void*)
{
    return static_cast<Vst::IAudioProcessor*>(new Tarsis_VST3(Index));
}

using CreateFunction = FUnknown* (*)(void*);
const CreateFunction kCreateFunctions[kMaxClasses] = {
    createInstance<0>, createInstance<1>, createInstance<2>, createInstance<3>, createInstance<4>,
    createInstance<5>, createInstance<6>, createInstance<7>, createInstance<8>, createInstance<9>,
};

void describeClass(const Tarsis::TarsisFX_Description& description, PClassInfo2& info)
{
    std::memset(&info, 0, sizeof(info));
    // Twelve fixed bytes, copied without a terminator, followed by four from the plug-in ID. Hosts
    // find a saved plug-in by this class ID, so changing either part makes existing projects lose
    // it.
    std::memcpy(info.cid, "qAudOSDRWRPR", 12);
    const auto id = static_cast<uint32>(description.pluginID);
    for (int i = 0; i < 4; ++i) {
        // The highest byte goes first whatever the machine's byte order: an ID of 0x41424344 is
        // stored as 41 42 43 44.
        info.cid[12 + i] = static_cast<char8>((id >> (24 - 8 * i)) & 0xFF);
    }
    info.cardinality = PClassInfo::kManyInstances;
    copyToField8("Audio Module Class", info.category, sizeof(info.category));
    copyToField8(description.name, info.name, sizeof(info.name));
    info.classFlags = 0;
    copyToField8(description.pluginType == Tarsis::kPluginTypeInstrument ? "Instrument" : "Fx|Ostrander",
                 info.subCategories, sizeof(info.subCategories));
    copyToField8(description.vendor, info.vendor, sizeof(info.vendor));
    copyToField8(description.versionText, info.version, sizeof(info.version));
    copyToField8("VST 3.1.0", info.sdkVersion, sizeof(info.sdkVersion));
}

CPluginFactory* makeFactory()
{
    PFactoryInfo factoryInfo{};
    copyToField8("Dornvale Audio / Ostrander", factoryInfo.vendor, sizeof(factoryInfo.vendor));
    copyToField8("https://www.dornvale-audio.example", factoryInfo.url, sizeof(factoryInfo.url));
    copyToField8("support@dornvale-audio.example", factoryInfo.email, sizeof(factoryInfo.email));
    factoryInfo.flags = PFactoryInfo::kUnicode;
    auto* factory = new CPluginFactory(factoryInfo);

    Tarsis::TarsisPluginList list;
    getTarsisPluginList(list);
    // Plug-ins past the tenth are not registered, which keeps j inside both arrays.
    const int count = list.count() < kMaxClasses ? list.count() : kMaxClasses;
    for (int j = 0; j < count; ++j) {
        describeClass(*list[j], gClassInfos[j]);
        // gClassInfos has static storage, so the pointer passed here stays valid for as long as
        // the module is loaded.
        factory->registerClass(&gClassInfos[j], kCreateFunctions[j], nullptr);
    }
    return factory;
}

// Gives back the module's own reference when the library is unloaded.
struct FactoryRelease
{
    ~FactoryRelease()
    {
        if (gFactory != nullptr) {
            // Drops only the module's reference; a host that still holds its own keeps the count
            // above zero.
            gFactory->release();
            gFactory = nullptr;
        }
    }
} gFactoryRelease;

}   // namespace

bool InitModule()
{
    return true;
}

bool DeinitModule()
{
    return true;
}

extern "C" {

IPluginFactory* PLUGIN_API GetPluginFactory()
{
    if (gFactory == nullptr) {
        gFactory = makeFactory();   // the module's own reference
    }
    gFactory->addRef();   // the caller's
    return gFactory;
}

bool ModuleEntry(void*)
{
    // Entries are counted, so only the first one initialises: after two entries, the first exit
    // just answers true and the second calls DeinitModule.
    if (++gModuleEntries == 1) {
        return InitModule();
    }
    return true;
}

bool ModuleExit()
{
    // The test for a positive count keeps a surplus exit from driving it below zero, which would
    // make the next entry miss the initialisation.
    if (gModuleEntries > 0 && --gModuleEntries == 0) {
        return DeinitModule();
    }
    return true;
}

bool bundleEntry(void*)
{
    return InitModule();
}

bool bundleExit()
{
    return DeinitModule();
}

}   // extern "C"
