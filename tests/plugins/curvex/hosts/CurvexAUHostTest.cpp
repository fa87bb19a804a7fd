// The Quarvo Curvex library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using namespace SweeplingHostTest;
using AUTestHost::CAUTestHost;

}   // namespace

TEST(CurvexAUHostTest, EntryRendersWithItsReportedLatency)
{
    void* library = dlopen(TARSIS_CURVEX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_CURVEX");
    ASSERT_NE(entry, nullptr);
    {
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        const std::vector<float> signal = impulse(8192);
        host.setInput(0, {signal, signal});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 8, info), noErr);
        EXPECT_STREQ(info.name, "FllterPosPre");
        // Parameter ids are automation indexes: "Mix" is 0; 0.25 of "Oversampling" (1) is 2x.
        ASSERT_EQ(AudioUnitSetParameter(host.unit(), 0, kAudioUnitScope_Global, 0, 0.0f, 0), noErr);
        ASSERT_EQ(AudioUnitSetParameter(host.unit(), 1, kAudioUnitScope_Global, 0, 1.0f, 0), noErr);
        double latencySeconds = -1.0;
        ASSERT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latencySeconds), noErr);
        std::vector<float> left;
        for (size_t at = 0; at < signal.size(); at += 512) {
            ASSERT_EQ(host.render(512), noErr);
            left.insert(left.end(), host.mOutput[0].begin(), host.mOutput[0].end());
        }
        const auto latency = size_t(std::lround(latencySeconds * 44100.0));
        EXPECT_EQ(latency, 8u + 89u);
        EXPECT_NEAR(double(peakIndex(left)), double(latency), 1.0);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
