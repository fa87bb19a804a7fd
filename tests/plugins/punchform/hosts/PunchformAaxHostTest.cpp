// The Quarvo Punchform library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "PunchformTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;

// Plays one drum hit through an effect instance with band 1's attack boost at its lowest, then
// hands the saved state to a second instance, which must shape the same hit alike without its
// parameter being set directly.
TEST(PunchformAaxHostTest, DescribesShapesAHitAndRestoresItsState)
{
    CAaxModule module(TARSIS_PUNCHFORM_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_punchform");
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    for (const char* id : {"SplitFreq", "B1Solo", "B2SusBoost"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    // The value is normalized: 0.0 is the bottom of the boost's -1 to 1 range, so the hit's start
    // should drop by about 12 dB.
    ASSERT_EQ(instance.setParameter("B1AttackBoost", 0.0), AAX_SUCCESS);
    const std::vector<float> hit = PunchformTest::drumHits(22050, 44100.0, 11025, 100000).left;
    const std::vector<float> out = instance.renderLeft(hit);
    // Checked before the cast below, where a negative latency would turn into a huge unsigned
    // offset.
    ASSERT_GE(instance.mLatency, 0);
    EXPECT_NEAR(PunchformTest::onsetChangeDb(hit, out, 11025, size_t(instance.mLatency)), -12.04, 0.05);

    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    EXPECT_NEAR(PunchformTest::onsetChangeDb(hit, second.renderLeft(hit), 11025, size_t(second.mLatency)),
                -12.04, 0.05);
}
