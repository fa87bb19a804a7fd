// The Quarvo Sweepling library through our Audio Unit test host, entered by its exported
// component entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using namespace SweeplingHostTest;
using AUTestHost::CAUTestHost;

// Renders the whole signal on both channels in host blocks; answers the left output.
std::vector<float> renderLeft(void* entry, const std::vector<float>& signal, float lowPass = 0.0f,
                              double* latencySeconds = nullptr)
{
    CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
    EXPECT_EQ(host.open(), noErr);
    host.setInput(0, {signal, signal});
    EXPECT_EQ(AudioUnitInitialize(host.unit()), noErr);
    if (lowPass > 0.0f) {
        // Parameter ids are automation indexes: "Mix" is 0, "LPCutoff" 1 (shown normalised).
        EXPECT_EQ(AudioUnitSetParameter(host.unit(), 1, kAudioUnitScope_Global, 0, lowPass, 0), noErr);
    }
    if (latencySeconds != nullptr) {
        EXPECT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, *latencySeconds), noErr);
    }
    std::vector<float> left;
    for (size_t at = 0; at < signal.size(); at += 512) {
        EXPECT_EQ(host.render(512), noErr);
        left.insert(left.end(), host.mOutput[0].begin(), host.mOutput[0].end());
    }
    AudioUnitUninitialize(host.unit());
    host.close();
    return left;
}

}   // namespace

TEST(SweeplingAUHostTest, EntryRendersWithItsReportedLatency)
{
    void* library = dlopen(TARSIS_SWEEPLING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_SWEEPLING");
    ASSERT_NE(entry, nullptr);
    {
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 1, info), noErr);
        EXPECT_STREQ(info.name, "LPCutoff");
        host.close();
    }

    double latencySeconds = -1.0;
    const std::vector<float> pulse = renderLeft(entry, impulse(4096), 0.0f, &latencySeconds);
    const auto latency = size_t(std::lround(latencySeconds * 44100.0));
    EXPECT_GT(latency, 0u);
    EXPECT_EQ(peakIndex(pulse), latency);

    const std::vector<float> damped = renderLeft(entry, sine(44100, 8000.0, 44100.0), 0.1f);
    EXPECT_LT(absMaxFrom(damped, 22050), 0.01f);
    dlclose(library);
}
