// The Quarvo Grizzle library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "GrizzleTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;

// Loads the library, checks what it describes, then plays a quiet sine at full fuzz and carries
// the state into a second instance. The module is declared before the instances, so it is
// destroyed after them.
TEST(GrizzleAaxHostTest, DescribesFuzzesAndRestoresItsState)
{
    CAaxModule module(TARSIS_GRIZZLE_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_grizzle");
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    for (const char* id : {"Mix", "Fuzz", "EQ1Freq", "EQ1Gain", "EQ2Freq", "EQ2Gain"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    ASSERT_EQ(instance.setParameter("Fuzz", 1.0), AAX_SUCCESS);
    const std::vector<float> quiet = GrizzleTest::sine(200.0, 0.01, 44100.0, 44100).left;
    // Setting 1.0 is the top of the knob, fuzz 500: 0.01 x 501 = 5.01 clips to 1 and is halved.
    // The first 0.8 s are skipped while the fuzz glides up.
    EXPECT_NEAR(GrizzleTest::peak(instance.renderLeft(quiet), 35280), 0.5f, 1e-3f);

    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    // Fuzz was never set on this instance, so the half-scale peak has to come from the restored
    // state; at the defaults it would be about 0.01.
    EXPECT_NEAR(GrizzleTest::peak(second.renderLeft(quiet), 35280), 0.5f, 1e-3f);
}
