// The Quarvo Chopline library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "ChoplineHostSignals.h"

using namespace TarsisAaxHost;
using namespace ChoplineHostTest;

namespace {

// Streams a signal through an AAX instance block by block and collects the left output, moving the
// transport's sample position with it. The test uses this twice: first to check the built-in gate,
// then to check that a second instance, given only the saved state of the first, sounds as the
// changed Mix requires.
std::vector<float> renderLeft(CAaxInstance& instance, const std::vector<float>& signal, int block = 512)
{
    std::vector<float> left;
    for (size_t at = 0; at < signal.size(); at += size_t(block)) {
        // The last block is cut to what remains: 1100 samples run as 512, 512 and 76.
        const int n = int(std::min<size_t>(size_t(block), signal.size() - at));
        for (int c = 0; c < instance.inputChannels(); ++c) {
            instance.input(c).assign(signal.begin() + long(at), signal.begin() + long(at) + n);
        }
        // Set before process, so the position belongs to the block's first sample.
        instance.mTransport.mSamplePosition = int64_t(at);
        instance.process(n);
        left.insert(left.end(), instance.output(0).begin(), instance.output(0).begin() + n);
    }
    return left;
}

}   // namespace

TEST(ChoplineAaxHostTest, DescribesGatesOnTheTransportAndRestoresItsState)
{
    CAaxModule module(TARSIS_CHOPLINE_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_chopline");
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "Offset"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "FreeRun"), ids.end());
    instance.mTransport.mTempo = 120.0;
    instance.mTransport.mPlaying = true;
    const std::vector<float> gated = renderLeft(instance, sine(size_t(kTickAt120 * 6)));
    // Latency is already in samples here and needs no conversion.
    expectBuiltInGate(gated, size_t(instance.mLatency), 5);

    ASSERT_EQ(instance.setParameter("Mix", 0.5), AAX_SUCCESS);
    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    // Mix is never set on this instance, so a value of 0.5 can only come from the restored state.
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    second.mTransport.mTempo = 120.0;
    second.mTransport.mPlaying = true;
    const std::vector<float> out = renderLeft(second, sine(size_t(kTickAt120 * 4)));
    // Tick 1 is closed in the built-in pattern, so what is heard there is the dry share that half
    // mix lets through. The window skips the tick's first 200 samples to stay clear of the closing
    // edge, and accepts peaks from 0.115 to 0.135.
    EXPECT_NEAR(peakBetween(out, size_t(kTickAt120) + 200, size_t(2 * kTickAt120)), 0.125f, 0.01f);
}
