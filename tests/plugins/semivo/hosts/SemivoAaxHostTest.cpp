// The Quarvo Semivo library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "SemivoTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;

// Describes the module, checks the reported latency with an impulse, then carries the state of one
// instance over to a second and compares their sound. The second instance gets no setParameter
// call, so its settings can come from the restored chunks alone.
TEST(SemivoAaxHostTest, DescribesProcessesWithItsLatencyAndRestoresItsState)
{
    CAaxModule module(TARSIS_SEMIVO_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_semivo");
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    for (const char* id : {"Transpose", "GrainSize", "PitchMod"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    const std::vector<float> out = instance.renderLeft(SemivoTest::impulse(12000, 0.5f));
    ASSERT_GT(instance.mLatency, 8820);
    EXPECT_EQ(SemivoTest::peakIndex(out), size_t(instance.mLatency));

    // An octave up: the restored instance plays what the first one plays (both have forgotten the
    // impulse by now), and that is not the input delayed.
    ASSERT_EQ(instance.setParameter("Transpose", 0.75), AAX_SUCCESS);
    ASSERT_EQ(instance.setParameter("GrainSize", 0.5), AAX_SUCCESS);
    // Saved after both parameters have moved, so the chunks hold values that a fresh instance
    // would not have by itself.
    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    std::vector<float> tone(20000);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.3f * std::sin(0.06f * static_cast<float>(i));
    }
    const std::vector<float> expected = instance.renderLeft(tone);
    const std::vector<float> played = second.renderLeft(tone);
    const size_t latency = size_t(second.mLatency);
    float fromFirst = 0.0f;
    float fromInput = 0.0f;
    // Starts at the latency because i - latency is unsigned and would wrap for earlier frames.
    for (size_t i = latency; i < played.size(); ++i) {
        fromFirst = std::max(fromFirst, std::fabs(played[i] - expected[i]));
        fromInput = std::max(fromInput, std::fabs(played[i] - tone[i - latency]));
    }
    // The two limits work together: the first shows that both instances sound alike, the second
    // that they do not merely agree on passing the tone through untransposed.
    EXPECT_LT(fromFirst, 1e-4f);
    EXPECT_GT(fromInput, 0.1f);
}
