// The Quarvo Quietor library through our Audio Unit test host, entered by its exported component
// entry: the gate keyed through input element 1.
#include "CAUTestHost.h"

#include <gtest/gtest.h>

#include "QuietorHostSignals.h"

#include <dlfcn.h>

using AUTestHost::CAUTestHost;

// The main tone peaks at 0.05, under the threshold of 0.1, so what opens the gate is the key's
// 0.5, and that counts while the switch lets the detector listen to element 1. Each pass builds
// its own host, so neither gate state nor parameter values carry over from the pass before.
TEST(QuietorAUHostTest, KeyedThroughInputElementOne)
{
    void* library = dlopen(TARSIS_QUIETOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_QUIETOR");
    ASSERT_NE(entry, nullptr);
    for (bool sideChain : {true, false}) {
        SCOPED_TRACE(sideChain ? "side chain on" : "side chain off");
        constexpr double kRate = 44100.0;
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        UInt32 elements = 0;
        ASSERT_EQ(host.get(kAudioUnitProperty_ElementCount, kAudioUnitScope_Input, 0, elements), noErr);
        EXPECT_EQ(elements, 2u);
        // The set calls below address parameters by number, so the name first confirms that 5 is
        // the switch.
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 5, info), noErr);
        EXPECT_STREQ(info.name, "Sidechain");
        // 17640 frames: the key starts at 8820, and expectKeyed looks at 4410 to 8820 and from
        // 13230 on.
        const size_t frames = size_t(0.4 * kRate);
        const std::vector<float> main = QuietorHostTest::mainSignal(kRate, frames);
        const std::vector<float> key = QuietorHostTest::keySignal(kRate, frames);
        host.setInput(0, {main, main});
        host.setInput(1, {key, key});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        ASSERT_EQ(
            AudioUnitSetParameter(host.unit(), 0, kAudioUnitScope_Global, 0, QuietorHostTest::kThreshold, 0),
            noErr);
        ASSERT_EQ(
            AudioUnitSetParameter(host.unit(), 5, kAudioUnitScope_Global, 0, sideChain ? 1.0f : 0.0f, 0),
            noErr);
        const std::vector<float> left = host.renderLeft(frames, 512);
        ASSERT_EQ(left.size(), frames);
        QuietorHostTest::expectKeyed(left, sideChain);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    // Must follow the loop: the component's code lives in this library, and both hosts are gone by
    // now.
    dlclose(library);
}
