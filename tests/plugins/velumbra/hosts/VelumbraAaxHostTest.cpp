// The Quarvo Velumbra library through our AAX test host.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using namespace TarsisAaxHost;
using namespace SweeplingHostTest;

namespace {}   // namespace

// Drives the built library from loading to rendered audio and saved state, and checks that the two
// band solos exclude each other. Each test loads the module, lets it describe itself into a
// collection, takes the single effect record from there and creates instances from one of its
// components. The ASSERTs stop a test before a later step would use the result of a failed one.
TEST(VelumbraAaxHostTest, DescribesProcessesAndRestoresItsState)
{
    CAaxModule module(TARSIS_VELUMBRA_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_velumbra");
    ASSERT_EQ(effect.components.size(), 3u);

    // Runs the first and the last of the three components, each with its own instances; the trace
    // names the index that failed.
    for (size_t component : {size_t(0), size_t(2)}) {
        SCOPED_TRACE(component);
        CAaxInstance instance(effect, effect.components[component]);
        ASSERT_TRUE(instance.isReady());
        const std::vector<std::string> ids = instance.parameterIDs();
        EXPECT_NE(std::find(ids.begin(), ids.end(), "SplitFreq"), ids.end());
        // At mix 0 only the dry path is heard, so the position of the impulse's peak measures the
        // delay.
        ASSERT_EQ(instance.setParameter("Mix", 0.0), AAX_SUCCESS);
        const std::vector<float> pulse = instance.renderLeft(impulse(16384));
        ASSERT_GT(instance.mLatency, 4096);
        // The host runs at its own rate: the dry path through the converter lands within a sample.
        EXPECT_NEAR(double(peakIndex(pulse)), double(instance.mLatency), 1.0);

        ASSERT_EQ(instance.setParameter("SplitFreq", 0.25), AAX_SUCCESS);
        const std::vector<ChunkRecord> state = instance.saveState();
        ASSERT_FALSE(state.empty());
        // The state goes into a fresh instance of the same component, which has not seen the
        // parameter changes made above.
        CAaxInstance second(effect, effect.components[component]);
        ASSERT_TRUE(second.isReady());
        ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
        EXPECT_EQ(second.saveState().size(), state.size());
    }
}

// Soloing one band takes the other's solo away: the host's own value of that solo follows, so its
// lanes and controls never show both bands soloed.
TEST(VelumbraAaxHostTest, SoloTakenAwayByTheOtherBandReachesTheHostsOwnValue)
{
    CAaxModule module(TARSIS_VELUMBRA_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    const EffectRecord& effect = collection.mPackage.effects.at(0);
    CAaxInstance instance(effect, effect.components.at(2));
    ASSERT_TRUE(instance.isReady());

    const struct
    {
        const char* soloed;
        // From the second step on, the other band is the one soloed just before, so its 1.0 has to
        // fall to 0.0, once in each direction.
        const char* other;
    } steps[] = {{"B1Solo", "B2Solo"}, {"B2Solo", "B1Solo"}, {"B1Solo", "B2Solo"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.soloed);
        ASSERT_EQ(instance.setParameter(step.soloed, 1.0), AAX_SUCCESS);
        EXPECT_DOUBLE_EQ(instance.hostValue(step.soloed), 1.0);
        EXPECT_DOUBLE_EQ(instance.parameter(step.soloed), 1.0);
        EXPECT_DOUBLE_EQ(instance.hostValue(step.other), 0.0);
        EXPECT_DOUBLE_EQ(instance.parameter(step.other), 0.0);
    }
}
