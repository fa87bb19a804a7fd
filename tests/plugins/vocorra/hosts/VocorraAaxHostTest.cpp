// The Quarvo Vocorra library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "VocorraTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;

TEST(VocorraAaxHostTest, DescribesPlaysAndRestoresItsState)
{
    CAaxModule module(TARSIS_VOCORRA_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_vocorra");
    // The tests below take the last of these three components, so the count also guards the index
    // 2.
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    for (const char* id : {"Mix", "SpeedSync", "Folwr1Area", "Folwr1ToRobot"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    const std::vector<float> input = VocorraTest::noise(9600, 9u, 0.25f);
    EXPECT_TRUE(VocorraTest::allFinite(instance.renderLeft(input)));

    // The restored instance plays like a fresh one given the same settings by the host.
    ASSERT_EQ(instance.setParameter("Robotize", 0.2), AAX_SUCCESS);
    ASSERT_EQ(instance.setParameter("Mix", 1.0), AAX_SUCCESS);
    // The state is taken after both settings, from an instance that has already played. Its sound
    // is not compared, because its history would differ from that of an instance that starts
    // fresh.
    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance restored(effect, effect.components[2]);
    CAaxInstance set(effect, effect.components[2]);
    ASSERT_TRUE(restored.isReady() && set.isReady());
    // Both new instances get their settings before their first sample, one from the chunk and one
    // from the host, so that they start from equal conditions.
    ASSERT_EQ(restored.restoreState(state), AAX_SUCCESS);
    ASSERT_EQ(set.setParameter("Robotize", 0.2), AAX_SUCCESS);
    ASSERT_EQ(set.setParameter("Mix", 1.0), AAX_SUCCESS);
    const std::vector<float> played = restored.renderLeft(input);
    // The comparison is exact, sample by sample, with no tolerance.
    EXPECT_EQ(played, set.renderLeft(input));
    // An instance left at its defaults must sound different. Otherwise the equality above would
    // also hold if the settings had no effect on the sound.
    EXPECT_NE(played, CAaxInstance(effect, effect.components[2]).renderLeft(input));
}
