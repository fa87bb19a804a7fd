// The Quarvo Reactol library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TarsisAaxHost;
using namespace SweeplingHostTest;

// Loads the library into the AAX host, has it describe its effect, and runs two of the three
// described components through the same steps. Each one must delay an impulse by the latency it
// reports, and a second instance given the first one's saved state must save the same state again.
TEST(ReactolAaxHostTest, DescribesProcessesAndRestoresItsState)
{
    CAaxModule module(TARSIS_REACTOL_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_reactol");
    ASSERT_EQ(effect.components.size(), 3u);

    for (size_t component : {size_t(0), size_t(2)}) {
        SCOPED_TRACE(component);
        CAaxInstance instance(effect, effect.components[component]);
        ASSERT_TRUE(instance.isReady());
        const std::vector<std::string> ids = instance.parameterIDs();
        for (const char* id : {"FingerprintMix", "BoostRange", "NumBands"}) {
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        }
        const std::vector<float> pulse = instance.renderLeft(impulse(32768));
        // This stops the test on a small or negative latency, before the cast to size_t below
        // could turn a negative one into a huge index.
        ASSERT_GT(instance.mLatency, 16384);
        EXPECT_EQ(peakIndex(pulse), size_t(instance.mLatency));

        ASSERT_EQ(instance.setParameter("BoostRange", 0.25), AAX_SUCCESS);
        instance.renderLeft(impulse(512));   // the change reaches the plug-in with the next block
        const std::vector<ChunkRecord> state = instance.saveState();
        ASSERT_FALSE(state.empty());
        CAaxInstance second(effect, effect.components[component]);
        ASSERT_TRUE(second.isReady());
        ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
        const std::vector<ChunkRecord> again = second.saveState();
        ASSERT_EQ(again.size(), state.size());
        // The parameter bytes are compared through the last chunk. Both lists are known to be
        // non-empty and equally long here, so back() is valid on each.
        EXPECT_EQ(again.back().data(), state.back().data());
    }
}
