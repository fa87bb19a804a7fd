// Steinberg::CPluginFactory: the module's class registry, answering IPluginFactory and IPluginFactory2.
#pragma once

#include "Vst3Factory.h"

#include <atomic>
#include <vector>

namespace Steinberg {

// Main thread. Classes are registered once, right after creation; hosts then
// list them and create instances by class id.
class CPluginFactory : public IPluginFactory2
{
public:
    // Creates one instance with one reference, or null.
    using CreateFunction = FUnknown* (*)(void* context);

    explicit CPluginFactory(const PFactoryInfo& info);
    virtual ~CPluginFactory() = default;

    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    // False (and nothing registered) for a null record or function, or a class id already present.
    bool registerClass(const PClassInfo2* info, CreateFunction createFunction, void* context = nullptr);
    bool isClassRegistered(const TUID cid) const;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    // Creates the class and asks it for iid; the factory's own reference on the
    // new object is released either way, so the caller holds the only one.
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;

private:
    struct ClassEntry
    {
        PClassInfo2 info;
        CreateFunction create;
        void* context;
    };

    PFactoryInfo mFactoryInfo;
    std::vector<ClassEntry> mClasses;
    std::atomic<uint32> mReferences{1};
};

}   // namespace Steinberg
