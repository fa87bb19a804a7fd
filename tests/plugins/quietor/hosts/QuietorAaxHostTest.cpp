// The Quarvo Quietor library through our AAX test host: the gate keyed through the side-chain input
// in every layout, and its state.
#include "CAaxInstance.h"
#include "CAaxModule.h"

#include <gtest/gtest.h>

#include "QuietorHostSignals.h"

using namespace TarsisAaxHost;

namespace {

constexpr double kRate = 48000.0;

std::vector<float> renderKeyed(CAaxInstance& instance)
{
    const size_t frames = size_t(0.4 * kRate);
    const std::vector<float> key = QuietorHostTest::keySignal(kRate, frames);
    return instance.renderLeft(QuietorHostTest::mainSignal(kRate, frames), 512, &key);
}

}   // namespace

TEST(QuietorAaxHostTest, KeyedThroughTheSideChainInEveryLayout)
{
    CAaxModule module(TARSIS_QUIETOR_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_quietor");
    ASSERT_EQ(effect.components.size(), 3u);
    for (size_t layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        CAaxInstance instance(effect, effect.components[layout], float(kRate));
        ASSERT_TRUE(instance.isReady());
        ASSERT_EQ(instance.setParameter("Threshold", QuietorHostTest::kThreshold), AAX_SUCCESS);
        ASSERT_EQ(instance.setParameter("Sidechain", 1.0), AAX_SUCCESS);
        QuietorHostTest::expectKeyed(renderKeyed(instance), true);
        // Disconnected: the detector falls back to the quiet main input, and the gate stays shut.
        instance.setSideChainIndex(0);
        QuietorHostTest::expectKeyed(renderKeyed(instance), false);

        CAaxInstance restored(effect, effect.components[layout], float(kRate));
        ASSERT_EQ(restored.restoreState(instance.saveState()), AAX_SUCCESS);
        EXPECT_EQ(restored.parameter("Sidechain"), 1.0);
        QuietorHostTest::expectKeyed(renderKeyed(restored), true);
    }
}
