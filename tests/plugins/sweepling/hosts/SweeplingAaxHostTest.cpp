// The Quarvo Sweepling library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;
using namespace SweeplingHostTest;

namespace {}   // namespace

// One instance proves the sound and the saved state; a second one, built from the same effect
// record and component, proves the restore.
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

    // Index 2 is the stereo component; the size check above keeps it in range.
    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "LPCutoff"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "TimeOffset"), ids.end());

    // Rendered before the cut-off moves, because a low-pass would smear the pulse. The impulse
    // sits at sample 0, so its peak index is the delay itself.
    const std::vector<float> pulse = instance.renderLeft(impulse(4096));
    ASSERT_GT(instance.mLatency, 0);
    EXPECT_EQ(peakIndex(pulse), size_t(instance.mLatency));

    ASSERT_EQ(instance.setParameter("LPCutoff", 0.1), AAX_SUCCESS);
    // Skipping 24000 samples, half a second, leaves out the settling; 0.01 against the sine's 0.25
    // is about -28 dB.
    EXPECT_LT(absMaxFrom(instance.renderLeft(sine(48000, 8000.0, 48000.0)), 24000), 0.01f);

    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    // No parameter was set on this instance, so the damping must come from the restored state.
    EXPECT_LT(absMaxFrom(second.renderLeft(sine(48000, 8000.0, 48000.0)), 24000), 0.01f);
}
