// The Quarvo Semivo library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "SemivoTestSignals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using AUTestHost::CAUTestHost;

// Loads the library by hand, passes its component entry to the test host and plays an impulse
// through the unit in blocks of 512. The impulse sits at frame 0, so the index of the output's
// peak is the delay itself and must equal the latency the unit reports.
TEST(SemivoAUHostTest, EntryRendersWithItsReportedLatency)
{
    void* library = dlopen(TARSIS_SEMIVO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_SEMIVO");
    ASSERT_NE(entry, nullptr);
    {
        // The inner scope destroys the host before dlclose unmaps the code it calls.
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        const std::vector<float> pulse = SemivoTest::impulse(12288, 0.5f);
        host.setInput(0, {pulse, pulse});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0, info), noErr);
        EXPECT_STREQ(info.name, "Transpose");
        double latencySeconds = -1.0;
        ASSERT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latencySeconds), noErr);
        // Rounded, since seconds times rate need not land exactly on 8909, and truncating could
        // then give 8908.
        const auto latency = size_t(std::lround(latencySeconds * 44100.0));
        EXPECT_EQ(latency, 8820u + 89u);
        std::vector<float> left;
        for (size_t at = 0; at < pulse.size(); at += 512) {
            ASSERT_EQ(host.render(512), noErr);
            left.insert(left.end(), host.mOutput[0].begin(), host.mOutput[0].end());
        }
        EXPECT_EQ(SemivoTest::peakIndex(left), latency);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
