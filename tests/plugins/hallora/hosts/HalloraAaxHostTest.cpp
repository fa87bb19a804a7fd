// The Quarvo Hallora library through our AAX test host.
#include "AaxStereoWidth.h"
#include "CAaxInstance.h"
#include "CAaxModule.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TarsisAaxHost;

// Loads the module, describes its one effect and runs two instances of it. The first is made mono
// by parameter and saved; the second gets only that saved state and must render just as narrow.
TEST(HalloraAaxHostTest, DescribesProcessesAndRestoresItsState)
{
    CAaxModule module(TARSIS_HALLORA_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_hallora");
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "ERMix"), ids.end());
    ASSERT_EQ(instance.setParameter("Mix", 1.0), AAX_SUCCESS);
    // The wide result comes first: it shows that this render can measure a width, so the near-zero
    // one after the next change is due to StereoLevel.
    EXPECT_GT(renderWidth(instance, 24000, 12000), 0.05f);
    ASSERT_EQ(instance.setParameter("StereoLevel", 0.0), AAX_SUCCESS);
    EXPECT_LT(renderWidth(instance, 24000, 12000), 1e-5f);

    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    // No parameter was set on this instance, so its mono output has to come from the restored
    // state.
    EXPECT_LT(renderWidth(second, 24000, 12000), 1e-5f);
}
