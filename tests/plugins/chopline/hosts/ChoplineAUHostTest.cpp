// The Quarvo Chopline library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"
#include "ChoplineHostSignals.h"

#include <dlfcn.h>

namespace {

using namespace ChoplineHostTest;
using AUTestHost::CAUTestHost;

}   // namespace

// Loads the plug-in library, resolves its component entry by symbol name and drives the unit
// through a host with a simulated transport. The sample rate and transport are in place before the
// unit is initialized, and latency is read after that. A sine then runs through in fixed blocks,
// and the collected left output is checked against the built-in gate pattern.
TEST(ChoplineAUHostTest, EntryGatesOnTheHostsBeatAndTempo)
{
    void* library = dlopen(TARSIS_CHOPLINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_CHOPLINE");
    ASSERT_NE(entry, nullptr);
    {
        // The inner scope destroys the host before dlclose, because the entry it was given points
        // into the library.
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 3, info), noErr);
        EXPECT_STREQ(info.name, "Offset");
        Float64 rate = kRate;
        // Input and output scopes each hold their own rate, so both are set to the same value.
        ASSERT_EQ(AudioUnitSetProperty(host.unit(), kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0,
                                       &rate, sizeof(rate)),
                  noErr);
        ASSERT_EQ(AudioUnitSetProperty(host.unit(), kAudioUnitProperty_SampleRate, kAudioUnitScope_Input, 0,
                                       &rate, sizeof(rate)),
                  noErr);
        const std::vector<float> signal = sine(size_t(kTickAt120 * 6));
        host.setInput(0, {signal, signal});
        host.mTransport.offersBeatAndTempo = true;
        host.mTransport.offersTransport = true;
        host.mTransport.playing = true;
        host.mTransport.tempo = 120.0;
        host.installTransport();
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        double latencySeconds = 0.0;
        ASSERT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latencySeconds), noErr);
        std::vector<float> left;
        for (size_t at = 0; at < signal.size(); at += 512) {
            // At 120 bpm two beats pass per second, so at == kRate gives beat 2.0. Beat and sample
            // position both describe the block's first sample.
            host.mTransport.beat = double(at) * 2.0 / kRate;
            host.mTransport.sampleInTimeLine = double(at);
            // Every render is a full 512 samples, so the collected output can run past the end of
            // the signal.
            ASSERT_EQ(host.render(512), noErr);
            left.insert(left.end(), host.mOutput[0].begin(), host.mOutput[0].end());
        }
        // The unit reports latency in seconds; the check takes whole samples, so 0.01 s at 44100
        // Hz would be 441.
        expectBuiltInGate(left, size_t(std::lround(latencySeconds * kRate)), 5);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
