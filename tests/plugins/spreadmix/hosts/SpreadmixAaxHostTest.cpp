// The Quarvo Spreadmix library through our AAX test host.
#include "AaxStereoWidth.h"
#include "CAaxInstance.h"
#include "CAaxModule.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TarsisAaxHost;

TEST(SpreadmixAaxHostTest, DescribesProcessesAndRestoresItsState)
{
    CAaxModule module(TARSIS_SPREADMIX_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    // A reference into the collection, which therefore has to outlive both instances.
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_spreadmix");
    ASSERT_EQ(effect.components.size(), 3u);

    CAaxInstance instance(effect, effect.components[2]);
    ASSERT_TRUE(instance.isReady());
    const std::vector<std::string> ids = instance.parameterIDs();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "SplitFreq2"), ids.end());
    // BandCount is also the one row of the parameter table that does not allow automation.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "BandCount"), ids.end());
    // The width before the change shows that the near-zero width below comes from the side levels.
    EXPECT_GT(renderWidth(instance, 4096, 0), 0.1f);
    // With the side level of all four bands at 0 only the mid is left, so both channels become
    // equal.
    for (const char* side : {"StLevel1", "StLevel2", "StLevel3", "StLevel4"}) {
        ASSERT_EQ(instance.setParameter(side, 0.0), AAX_SUCCESS) << side;
    }
    EXPECT_LT(renderWidth(instance, 24000, 12000), 1e-6f);

    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    // A new instance has not had its side levels lowered, so it can only turn out this narrow
    // through the restored state.
    CAaxInstance second(effect, effect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    EXPECT_LT(renderWidth(second, 24000, 12000), 1e-6f);
}
