// The Hallora's parameter table: stored IDs, ranges, defaults, and what the effect reports of it.
#include "HalloraParameters.h"
#include "CFXGenericEditor.h"
#include "CFXHallora.h"

#include <gtest/gtest.h>

#include <string>

using namespace Hallora;

TEST(HalloraParametersTest, TableRows)
{
    // String IDs are stored in projects and presets.
    const char* ids[kNumParams] = {"Mix",        "PreDelay", "PreDelaySynced", "PreDelaySync", "Decay",
                                   "Size",       "ERMix",    "Diffusion",      "Modulation",   "ModType",
                                   "Damping",    "LowCut",   "HighCut",        "MonoLevel",    "StereoLevel",
                                   "FilterMode", "MixMode",  "WetGain"};
    for (int row = 0; row < kNumParams; ++row) {
        SCOPED_TRACE(row);
        const Tarsis::ParameterPropertySetup& setup = gHalloraParams[row];
        EXPECT_STREQ(setup.id, ids[row]);
        EXPECT_EQ(setup.numericId, row);
        EXPECT_TRUE(setup.automationAllowed);
        EXPECT_EQ(setup.initialValue, setup.defaultValue);
    }
    EXPECT_EQ(gHalloraParams[kDecay].curve, 7.0f);
    EXPECT_EQ(gHalloraParams[kLowCut].curve, 10.0f);
    EXPECT_EQ(gHalloraParams[kPreDelay].maximum, 600.0f);
}

TEST(HalloraParametersTest, TheEffectReportsItsRowsAndDefaults)
{
    CFXHallora effect;
    EXPECT_STREQ(effect.getEffectName(), "Hallora");
    EXPECT_EQ(effect.getParameterCount(), kNumParams);
    EXPECT_EQ(effect.getPPSetup(kNumParams), nullptr);
    EXPECT_EQ(effect.getPPSetup(-1), nullptr);
    EXPECT_EQ(effect.getModValuePRT(kNumParams), nullptr);
    ASSERT_NE(effect.getModValuePRT(kMix), nullptr);
    EXPECT_EQ(*effect.getModValuePRT(kMix), 0.0f);
    // The editor is made on the first request and kept.
    Meruv::CFXGenericEditor* editor = effect.getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(effect.getEditor(), editor);
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = effect.getParameterProperty(row);
        ASSERT_NE(parameter, nullptr);
        EXPECT_STREQ(parameter->getID(), gHalloraParams[row].id);
        EXPECT_EQ(parameter->getCurrentValue(), gHalloraParams[row].defaultValue);
    }
    // Send mode is no row: hosts neither see nor automate it.
    EXPECT_EQ(effect.getPropertyManager()->getProperty("SendMode"), nullptr);
    EXPECT_STREQ(effect.getSendModeProperty()->getParamLongName(), "Send Mode");
    EXPECT_FALSE(effect.isSendModeOn());
}

TEST(HalloraParametersTest, DecayInSecondsIsOnlyItsText)
{
    // The engine hears the row's normalised value (curve 7): 3.5 s shows as such, but the loop gain
    // follows the decay law of that normalised value.
    CFXHallora effect;
    effect.applyPendingSettings();
    const float n = effect.getParameterProperty(kDecay)->getCurrentValue_normalized();
    const float s = 0.97f + 0.03f * (1.0f - 0.9f);
    EXPECT_NEAR(effect.getEngine().getNetworkDecay(), (2.0f * n - n * n) * s * 0.999f, 1e-5f);
    EXPECT_NEAR(n, 0.615f, 0.01f);
}
