// The Quarvo Vocorra library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "VocorraTestSignals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using AUTestHost::CAUTestHost;

TEST(VocorraAUHostTest, EntryDescribesAndRenders)
{
    void* library = dlopen(TARSIS_VOCORRA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_VOCORRA");
    ASSERT_NE(entry, nullptr);
    {
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        const std::vector<float> input = VocorraTest::noise(4096, 3u, 0.25f);
        host.setInput(0, {input, input});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0, info), noErr);
        EXPECT_STREQ(info.name, "Mix");
        const std::vector<float> left = host.renderLeft(input.size(), 512);
        ASSERT_EQ(left.size(), input.size());   // every render succeeded
        EXPECT_TRUE(VocorraTest::allFinite(left));
        EXPECT_GT(VocorraTest::absMax(left), 0.02f);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
