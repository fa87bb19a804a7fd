// The Quarvo Prismel library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using namespace SweeplingHostTest;
using AUTestHost::CAUTestHost;

}   // namespace

// Loads the library, looks up its entry by name and hands it to the test host, then sends one
// impulse through the unit in blocks of 512. The impulse's peak must come out exactly as many
// samples later as the unit reports.
TEST(PrismelAUHostTest, EntryRendersWithItsReportedLatency)
{
    void* library = dlopen(TARSIS_PRISMEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_PRISMEL");
    ASSERT_NE(entry, nullptr);
    {
        // The inner block ends the host's life before dlclose unmaps the code behind the entry.
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        const std::vector<float> signal = impulse(8192);
        host.setInput(0, {signal, signal});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 17, info), noErr);
        EXPECT_STREQ(info.name, "Morph Speed");
        double latencySeconds = -1.0;
        ASSERT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latencySeconds), noErr);
        const std::vector<float> left = host.renderLeft(signal.size(), 512);
        ASSERT_EQ(left.size(), signal.size());   // every render succeeded
        // The property is in seconds: 4096 samples at 44100 Hz are about 0.0929 s. Without
        // rounding, a product just below a whole number would lose a sample.
        const auto latency = size_t(std::lround(latencySeconds * 44100.0));
        EXPECT_GT(latency, 4096u);
        EXPECT_EQ(peakIndex(left), latency);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
