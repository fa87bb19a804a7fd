// The adapter in-process: its ACF entry points linked in, described into our test host.
#pragma once

#include "AAX_ACF.h"
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "CAaxTestInstance.h"
#include "Tarsis_AAX_Wrapper.h"

#include <gtest/gtest.h>

#include <memory>

namespace TarsisAaxTest {

// Connects the tests to the adapter inside one executable: the linked ACF functions go into a
// table, a module uses that table to describe the bundle into a host collection, and instances are
// built from the component records found there. Each describe() replaces both module and
// collection, so a record reference from an earlier call is no longer valid after it, and
// makeInstance() calls describe() too.
inline TarsisAaxHost::AcfEntryPoints linkedEntryPoints()
{
    TarsisAaxHost::AcfEntryPoints entries;
    entries.startup = &ACFStartup;
    entries.shutdown = &ACFShutdown;
    entries.registerPlugin = &ACFRegisterPlugin;
    entries.registerComponent = &ACFRegisterComponent;
    entries.getClassFactory = &ACFGetClassFactory;
    entries.canUnloadNow = &ACFCanUnloadNow;
    entries.getSDKVersion = &ACFGetSDKVersion;
    return entries;
}

// Component indexes of the three processing variants.
enum : int
{
    kMonoToMono,
    kMonoToStereo,
    kStereoToStereo
};

class AaxAdapterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The switches are globals shared by every test in the executable, so a fixture that
        // overrides TearDown has to call this one as well.
        gTestHasSideChain = false;
        gTestHasBypass = false;
    }

    // Describes the bundle as it stands (side chain and bypass switches set before).
    const TarsisAaxHost::EffectRecord& describe()
    {
        mModule = std::make_unique<TarsisAaxHost::CAaxModule>(linkedEntryPoints());
        mCollection = std::make_unique<TarsisAaxHost::CHostCollection>();
        EXPECT_EQ(mModule->describe(*mCollection), ACF_OK);
        EXPECT_EQ(mCollection->mPackage.effects.size(), 1u);
        // The size check above does not stop the test, so at() throws on an empty package instead
        // of reading past its end.
        return mCollection->mPackage.effects.at(0);
    }

    std::unique_ptr<TarsisAaxHost::CAaxInstance> makeInstance(int component, float sampleRate = 48000.0f)
    {
        const TarsisAaxHost::EffectRecord& effect = describe();
        auto instance = std::make_unique<TarsisAaxHost::CAaxInstance>(
            effect, effect.components.at(static_cast<size_t>(component)), sampleRate);
        EXPECT_TRUE(instance->isReady());
        return instance;
    }

    static Tarsis_AAX_Wrapper* wrapperOf(TarsisAaxHost::CAaxInstance& instance)
    {
        return dynamic_cast<Tarsis_AAX_Wrapper*>(instance.effect());
    }

    static CAaxTestInstance* pluginOf(TarsisAaxHost::CAaxInstance& instance)
    {
        // The static cast holds because this executable's createTarsisInstance makes nothing but
        // CAaxTestInstance objects.
        return static_cast<CAaxTestInstance*>(wrapperOf(instance)->getPlugin());
    }

    std::unique_ptr<TarsisAaxHost::CAaxModule> mModule;
    std::unique_ptr<TarsisAaxHost::CHostCollection> mCollection;
};

}   // namespace TarsisAaxTest
