// The Quarvo Platterine library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"

#include "../OrlempaTestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TarsisAaxHost;

// Loads the plug-in library, checks what it describes, then renders silence through one instance
// and carries its state to a second. The order matters: instances are built from the effect record
// that describe() fills in. Since the input is silent, sound at the output has to come from the
// plug-in itself.
TEST(PlatterineAaxHostTest, DescribesProcessesAndRestoresItsState)
{
    CAaxModule module(TARSIS_PLATTERINE_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_platterine");
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    for (const char* id : {"HumAmount", "CrackleType", "EngineSpeed", "RumblePre"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    // Scratches on silence: a thump every 1.8 s, heard within the first half second.
    ASSERT_EQ(instance.setParameter("ScratchAmount", 1.0), AAX_SUCCESS);
    const std::vector<float> out = instance.renderLeft(std::vector<float>(24000, 0.0f));
    EXPECT_GT(PlatterineTest::absMax(out), 0.05f);

    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    // This instance never has ScratchAmount set directly, so the level check at the end shows that
    // the restored state reached the sound and was not merely accepted.
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    // Compares only the number of chunks, not their bytes.
    EXPECT_EQ(second.saveState().size(), state.size());
    EXPECT_GT(PlatterineTest::absMax(second.renderLeft(std::vector<float>(24000, 0.0f))), 0.05f);
}
