// The Quarvo Platterine library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>

using AUTestHost::CAUTestHost;

TEST(PlatterineAUHostTest, EntryDescribesAndRendersTheHum)
{
    void* library = dlopen(TARSIS_PLATTERINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_PLATTERINE");
    ASSERT_NE(entry, nullptr);
    {
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        host.setInput(0, {std::vector<float>(16384, 0.0f), std::vector<float>(16384, 0.0f)});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        // Parameter ids are automation indexes, which are the rows: "Hum Amount" 3.
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 3, info), noErr);
        EXPECT_STREQ(info.name, "Hum Amount");
        EXPECT_EQ(AudioUnitSetParameter(host.unit(), 3, kAudioUnitScope_Global, 0, 1.0f, 0), noErr);
        float loudest = 0.0f;
        for (int block = 0; block < 32; ++block) {
            ASSERT_EQ(host.render(512), noErr);
            for (float sample : host.mOutput[0]) {
                loudest = std::max(loudest, std::fabs(sample));
            }
        }
        EXPECT_GT(loudest, 0.05f);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
