// The Quarvo Reactol library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>

using namespace SweeplingHostTest;
using AUTestHost::CAUTestHost;

// Loads the library, finds its entry by name and gives that entry to the test host, then renders
// an impulse and expects the output peak exactly at the latency the unit reports. The input is set
// before the unit is initialised, and the parameter and latency queries follow it.
TEST(ReactolAUHostTest, EntryRendersWithItsReportedLatency)
{
    void* library = dlopen(TARSIS_REACTOL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_REACTOL");
    ASSERT_NE(entry, nullptr);
    {
        // The inner scope ends the host's life before dlclose, so its destructor cannot call into
        // code that is already unloaded.
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        const std::vector<float> signal = impulse(32768);
        host.setInput(0, {signal, signal});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 2, info), noErr);
        EXPECT_STREQ(info.name, "Num Bands");
        double latencySeconds = -1.0;
        ASSERT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latencySeconds), noErr);
        std::vector<float> left;
        for (size_t at = 0; at < signal.size(); at += 512) {
            ASSERT_EQ(host.render(512), noErr);
            left.insert(left.end(), host.mOutput[0].begin(), host.mOutput[0].end());
        }
        // The property is in seconds, so it is turned back into samples at 44100 Hz. Rounding
        // matters: 16384 samples are about 0.37152 s, and truncating the product could give 16383.
        const auto latency = size_t(std::lround(latencySeconds * 44100.0));
        EXPECT_GT(latency, 16384u);
        EXPECT_EQ(peakIndex(left), latency);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
