// The Quarvo Sibilo library through our Audio Unit test host, entered by its exported component
// entry: a second input element for the side chain, and a cut keyed through it.
#include "CAUTestHost.h"

#include "../../../support/TestTones.h"
#include "SibiloProgramChunk.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using AUTestHost::CAUTestHost;

TEST(SibiloAUHostTest, KeyedThroughInputElementOne)
{
    void* library = dlopen(TARSIS_SIBILO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The entry point is looked up by its exported name, so a renamed or hidden symbol fails here,
    // before any host is made.
    void* entry = dlsym(library, "QUARVO_BEXEL2_SIBILO");
    ASSERT_NE(entry, nullptr);
    {
        constexpr double kRate = 44100.0;
        // The host lives only inside this inner block, so it is destroyed before dlclose unloads
        // the code it calls.
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        UInt32 elements = 0;
        ASSERT_EQ(host.get(kAudioUnitProperty_ElementCount, kAudioUnitScope_Input, 0, elements), noErr);
        EXPECT_EQ(elements, 2u);

        // The side chain comes on with the state a host restores.
        CFPropertyListRef saved = nullptr;
        ASSERT_EQ(host.get(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, saved), noErr);
        // state is the same object as saved, not a copy: only its "data" entry is replaced, and
        // the rest goes back as the unit wrote it.
        CFMutableDictionaryRef state =
            const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(saved));
        const std::vector<char> chunk = SibiloHostTest::keyedProgramChunk();
        CFDataRef data = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(chunk.data()),
                                      CFIndex(chunk.size()));
        CFDictionarySetValue(state, CFSTR("data"), data);
        CFRelease(data);
        ASSERT_EQ(host.set(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, CFPropertyListRef(state)),
                  noErr);
        // This releases the reference received with the get above; saved must not be used after
        // it.
        CFRelease(state);

        const size_t frames = size_t(0.4 * kRate);
        const std::vector<float> main = TestTones::tone(7000.0, 0.05, kRate, frames);
        const std::vector<float> key = TestTones::tone(7000.0, 0.5, kRate, frames);
        // Element 0 carries the quiet main tone and element 1 the key, ten times louder.
        host.setInput(0, {main, main});
        host.setInput(1, {key, key});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        const std::vector<float> left = host.renderLeft(frames, 512);
        ASSERT_EQ(left.size(), frames);
        // At 44100 Hz the window starts at frame 13230, after the gain has settled, and its 4410
        // frames hold 700 whole cycles of 7 kHz.
        const size_t from = size_t(0.3 * kRate), count = size_t(0.1 * kRate);
        EXPECT_NEAR(TestTones::toDb(TestTones::toneAmplitude(left, 7000.0, kRate, from, count) / 0.05), -12.0,
                    0.15);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
