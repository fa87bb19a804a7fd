// The Quarvo Sweepling library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;
using namespace SweeplingHostTest;

namespace {

std::vector<float> renderLeft(CAaxInstance& instance, const std::vector<float>& signal, int block = 512)
{
    std::vector<float> left;
    for (size_t at = 0; at < signal.size(); at += size_t(block)) {
        const int n = int(std::min<size_t>(size_t(block), signal.size() - at));
        for (int c = 0; c < instance.inputChannels(); ++c) {
            instance.input(c).assign(signal.begin() + long(at), signal.begin() + long(at) + n);
        }
        instance.process(n);
        left.insert(left.end(), instance.output(0).begin(), instance.output(0).begin() + n);
    }
    return left;
}

}   // namespace

TEST(SweeplingAaxHostTest, DescribesProcessesAndRestoresItsState)
{
    CAaxModule module(TARSIS_SWEEPLING_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_sweepling");
    ASSERT_EQ(effect.components.size(), 3u);   // mono, mono to stereo, stereo

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "LPCutoff"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "TimeOffset"), ids.end());

    const std::vector<float> pulse = renderLeft(instance, impulse(4096));
    ASSERT_GT(instance.mLatency, 0);
    EXPECT_EQ(peakIndex(pulse), size_t(instance.mLatency));

    ASSERT_EQ(instance.setParameter("LPCutoff", 0.1), AAX_SUCCESS);
    EXPECT_LT(absMaxFrom(renderLeft(instance, sine(48000, 8000.0, 48000.0)), 24000), 0.01f);

    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    EXPECT_LT(absMaxFrom(renderLeft(second, sine(48000, 8000.0, 48000.0)), 24000), 0.01f);
}
