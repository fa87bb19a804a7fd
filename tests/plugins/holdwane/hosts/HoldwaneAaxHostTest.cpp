// The Quarvo Holdwane library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "HoldwaneTestEngine.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;

// Loads the library, describes it, and runs two instances of the same component. The first renders
// a pulse to show that the reported latency matches the real delay, then saves its state with the
// volume at 0. The second restores that state and is fed a tone, so silence at its output shows
// that the state arrived.
TEST(HoldwaneAaxHostTest, DescribesProcessesAndRestoresItsState)
{
    CAaxModule module(TARSIS_HOLDWANE_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_holdwane");
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    for (const char* id : {"Freeze", "MiscEnv.3Lowpass", "SeqResolution"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    // The buffer must be longer than the latency, or the delayed pulse would never reach the
    // output.
    std::vector<float> pulse(12288, 0.0f);
    pulse[0] = 0.5f;
    const std::vector<float> out = instance.renderLeft(pulse);
    ASSERT_GT(instance.mLatency, 7708);
    EXPECT_EQ(HoldwaneTest::peakIndex(out), size_t(instance.mLatency));

    ASSERT_EQ(instance.setParameter("Volume", 0.0), AAX_SUCCESS);
    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    std::vector<float> tone(24000);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.3f * std::sin(0.06f * static_cast<float>(i));
    }
    // The 24000 samples run well past the latency, so with the volume not restored the tone would
    // show up here.
    EXPECT_LT(HoldwaneTest::absMax(second.renderLeft(tone)), 1e-4f);
}
