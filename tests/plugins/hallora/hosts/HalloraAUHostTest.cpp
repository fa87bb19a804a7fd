// The Quarvo Hallora library through our Audio Unit test host, entered by its exported component
// entry the way an Audio Unit host finds it.
#include "CAUTestHost.h"

#include "../../../dsp/FilterResponse.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using AUTestHost::CAUTestHost;

// Loads the library, looks up its entry by symbol name and renders stereo noise through it with
// "Mix" at 1 and "StereoLevel" at 0. The test then requires two nearly equal output channels that
// still carry sound.
TEST(HalloraAUHostTest, EntryDescribesAndRendersAMonoReverbWithoutSide)
{
    void* library = dlopen(TARSIS_HALLORA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* entry = dlsym(library, "QUARVO_BEXEL2_HALLORA");
    ASSERT_NE(entry, nullptr);
    {
        // The host lives in this inner scope so that it is destroyed before dlclose unloads the
        // code it calls.
        CAUTestHost host(reinterpret_cast<ComponentEntryProc>(entry));
        ASSERT_EQ(host.open(), noErr);
        // The seeds differ, so equal outputs cannot simply come from equal inputs. 24576 frames
        // are 48 blocks of 512.
        const std::vector<float> left = DspTest::whiteNoise(24576, 1u),
                                 right = DspTest::whiteNoise(24576, 2u);
        host.setInput(0, {left, right});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        // Parameter ids are automation indexes, which are the rows: "Mix" 0, "StereoLevel" 14.
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 14, info), noErr);
        EXPECT_STREQ(info.name, "StereoLevel");
        EXPECT_EQ(AudioUnitSetParameter(host.unit(), 0, kAudioUnitScope_Global, 0, 1.0f, 0), noErr);
        EXPECT_EQ(AudioUnitSetParameter(host.unit(), 14, kAudioUnitScope_Global, 0, 0.0f, 0), noErr);
        float widest = 0.0f;
        float loudest = 0.0f;
        for (int block = 0; block < 48; ++block) {
            ASSERT_EQ(host.render(512), noErr);
            // The first 24 blocks, 12288 frames, are rendered but not measured, which leaves the
            // start and the two parameter changes out of the result.
            for (size_t i = 0; block >= 24 && i < host.mOutput[0].size(); ++i) {
                widest = std::max(widest, std::fabs(host.mOutput[0][i] - host.mOutput[1][i]));
                loudest = std::max(loudest, std::fabs(host.mOutput[0][i]));
            }
        }
        EXPECT_LT(widest, 1e-5f);
        // Silence would pass the width check too, so the level is checked as well.
        EXPECT_GT(loudest, 0.05f);
        AudioUnitUninitialize(host.unit());
        host.close();
    }
    dlclose(library);
}
