// The Quarvo Sibilo library through our AAX test host: the side-chain input and a cut keyed
// through it, the state restored from a host's chunk.
#include "CAaxInstance.h"
#include "CAaxModule.h"

#include "../../../support/TestTones.h"
#include "SibiloProgramChunk.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;

namespace {

constexpr double kRate = 48000.0;
constexpr AAX_CTypeID kChunkID = AAX_FourCC("qAUD");

// A quiet 7 kHz tone on the main channels, a loud one on the side-chain channel; answers the 7 kHz
// level of the last 100 ms against the input, in dB.
double keyedBandDb(CAaxInstance& instance)
{
    const size_t frames = size_t(0.4 * kRate);
    const std::vector<float> key = TestTones::tone(7000.0, 0.5, kRate, frames);
    const std::vector<float> left =
        instance.renderLeft(TestTones::tone(7000.0, 0.05, kRate, frames), 512, &key);
    const size_t from = size_t(0.3 * kRate), count = size_t(0.1 * kRate);
    return TestTones::toDb(TestTones::toneAmplitude(left, 7000.0, kRate, from, count) / 0.05);
}

}   // namespace

TEST(SibiloAaxHostTest, KeyedThroughTheSideChainInEveryLayout)
{
    CAaxModule module(TARSIS_SIBILO_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_sibilo");
    ASSERT_EQ(effect.components.size(), 3u);

    const std::vector<char> chunk = SibiloHostTest::keyedProgramChunk();
    // Mono to mono, mono to stereo, stereo to stereo: the side chain is the last input channel
    // (index 2 in stereo).
    const int sideChainIndex[] = {1, 1, 2};
    for (size_t layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        CAaxInstance instance(effect, effect.components[layout], float(kRate));
        ASSERT_TRUE(instance.isReady());
        ASSERT_EQ(instance.inputChannels(), sideChainIndex[layout] + 1);
        ASSERT_EQ(instance.restoreState({ChunkRecord::make(kChunkID, 1, "TarsisOSChunk", chunk)}),
                  AAX_SUCCESS);
        EXPECT_NEAR(keyedBandDb(instance), -12.0, 0.15);
        // Disconnected: the quiet main input keys nothing.
        instance.setSideChainIndex(0);
        EXPECT_NEAR(keyedBandDb(instance), 0.0, 0.15);
    }
}
