// The Quarvo Punchform library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "PunchformTestSignals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using AUTestHost::CAUTestHost;

TEST(PunchformAUHostTest, EntryDescribesAndShapesAHit)
{
    void* library = dlopen(TARSIS_PUNCHFORM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_PUNCHFORM");
    ASSERT_NE(entry, nullptr);
    {
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        const std::vector<float> hit = PunchformTest::drumHits(22528, 44100.0, 11025, 100000).left;
        host.setInput(0, {hit, hit});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        // Parameter ids are automation indexes, here the table's rows.
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 7, info), noErr);
        EXPECT_STREQ(info.name, "B1 Attack Boost");   // the short name
        EXPECT_EQ(AudioUnitSetParameter(host.unit(), 7, kAudioUnitScope_Global, 0, -1.0f, 0), noErr);
        double latencySeconds = -1.0;
        ASSERT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latencySeconds), noErr);
        std::vector<float> left;
        for (size_t at = 0; at < hit.size(); at += 512) {
            ASSERT_EQ(host.render(512), noErr);
            left.insert(left.end(), host.mOutput[0].begin(), host.mOutput[0].end());
        }
        EXPECT_NEAR(
            PunchformTest::onsetChangeDb(hit, left, 11025, size_t(std::lround(latencySeconds * 44100.0))),
            -12.04, 0.05);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
