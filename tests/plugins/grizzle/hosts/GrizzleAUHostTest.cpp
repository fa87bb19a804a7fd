// The Quarvo Grizzle library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "GrizzleTestSignals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using AUTestHost::CAUTestHost;

TEST(GrizzleAUHostTest, EntryDescribesAndFuzzes)
{
    void* library = dlopen(TARSIS_GRIZZLE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_GRIZZLE");
    ASSERT_NE(entry, nullptr);
    {
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        const std::vector<float> quiet = GrizzleTest::sine(200.0, 0.01, 44100.0, 44032).left;
        host.setInput(0, {quiet, quiet});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        // Parameter ids are automation indexes, here the table's rows.
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 3, info), noErr);
        EXPECT_STREQ(info.name, "EQ 1 Gain");
        EXPECT_EQ(AudioUnitSetParameter(host.unit(), 1, kAudioUnitScope_Global, 0, 500.0f, 0), noErr);
        const std::vector<float> left = host.renderLeft(quiet.size(), 512);
        ASSERT_EQ(left.size(), quiet.size());   // every render succeeded
        EXPECT_NEAR(GrizzleTest::peak(left, 35280), 0.5f, 1e-3f);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
