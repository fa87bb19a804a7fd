// The effect base: stored-ID conversion, slot attachment, the preset protocol and default settings.
#include "ShellTestSupport.h"

#include "CSinglePresetFile.h"
#include "ContentLocation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace ShellTest;

TEST(CInsertFXTest, StoredIDsConvertToCurrentOnes)
{
    struct Case
    {
        const char* stored;
        bool presetLoading;
        const char* expected;
    };
    // The converter stands for indexes 0 and 0, which appear as kPad1 and FX0: the pad number
    // counts from one, the FX number from zero. The "FX" inside the leading "#FX#" is the first
    // one, so an ID that ends after the pad has no second and converts to nothing. The output gain
    // is dropped only while a preset loads.
    const Case cases[] = {
        {"#FX#kPad3FX2_Mix", false, "#FX#kPad1FX0_Mix"},
        {"#FX#kPad1FX12_Cut", false, "#FX#kPad1FX0_Cut"},    // a two-digit number skipped whole
        {"#FX#kPad%iFX%i_Mix", false, "#FX#kPad1FX0_Mix"},   // unnumbered template
        {"#FX#kPad1", false, ""},                            // no second "FX"
        {"Mix", false, "Mix"},
        {"_kOutputGain", false, "_kOutputGain"},
        {"_kOutputGain", true, ""},
        {"kBypass", true, "kBypass"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CInsertFX::CInserFXPPIDConverter converter(0, 0, c.presetLoading);
        EXPECT_STREQ(converter.convertID(c.stored), c.expected);
    }
    // Index 2 gives kPad3 and index 5 gives FX5, whatever numbers the stored ID had.
    CInsertFX::CInserFXPPIDConverter slotted(2, 5, false);
    EXPECT_STREQ(slotted.convertID("#FX#kPad1FX0_Mix"), "#FX#kPad3FX5_Mix");
    // Long stored IDs never overrun the result.
    const std::string longID = "#FX#kPad1FX99" + std::string(200, 'z');
    // The input has 213 characters; the result must stay below 128, leaving room for the
    // terminator.
    EXPECT_LT(std::strlen(slotted.convertID(longID.c_str())), 128u);
}

TEST(CInsertFXTest, ParametersAreRenamedForTheirSlotAndListenersHearIt)
{
    CTestEffect effect;
    // Fetched once: renaming changes the ID of the same property object, so the pointer stays good
    // after the move.
    Tarsis::ParameterProperty* mix = effect.getParameterProperty(kMix);
    EXPECT_STREQ(mix->getID(), "#FX#kPad1FX0_Mix");
    EXPECT_STREQ(mix->getParamLongName(), "Mix 0");
    effect.attachParameterToSlot(1, 3);
    EXPECT_STREQ(mix->getID(), "#FX#kPad2FX3_Mix");
    EXPECT_STREQ(mix->getParamLongName(), "Mix 3");
    // An ID without a slot part is left alone by the move.
    EXPECT_STREQ(effect.getParameterProperty(kGain)->getID(), "kGain");
}

TEST(CInsertFXTest, OldIDsInAChunkReachTheirParameters)
{
    // A chunk written by an older version that stored the mix under another slot's name.
    Tarsis::CPropertyManager old;
    // The value 0.9 differs from the effect's own default of 0.5 for this parameter, so finding it
    // afterwards proves the chunk was applied.
    const Tarsis::ParameterPropertySetup row = {
        "#FX#kPad3FX2_Mix", "Mix", "Mix", 0.0f, 1.0f, 0.9f, 0.9f, true, 0.0f, 1, 1};
    old.CreateProperty(&row);
    char* chunk = nullptr;
    const long length = old.getChunk(&chunk);
    ASSERT_GT(length, 0);

    CTestEffect effect;
    effect.setDataChunk(chunk, length);
    EXPECT_FLOAT_EQ(effect.getParameterProperty(kMix)->getCurrentValue(), 0.9f);
}

TEST(CInsertFXTest, NonFiniteStoredValuesAreNotApplied)
{
    Tarsis::CPropertyManager stored;
    // The infinite range means that limiting a value to it would leave both infinities as they
    // are, so they can reach the chunk. The second row is an ordinary entry that has to survive
    // next to the bad one.
    const Tarsis::ParameterPropertySetup rows[] = {
        {"kGain", "Gain", "Gain", -INFINITY, INFINITY, 0.0f, 0.0f, true, 0.0f, 3, 0},
        {"kMode", "Mode", "Mode", 0.0f, 3.0f, 3.0f, 3.0f, false, 0.0f, 13, 2},
    };
    for (const auto& row : rows) {
        stored.CreateProperty(&row);
    }
    for (float bad : {INFINITY, -INFINITY, NAN}) {
        SCOPED_TRACE(bad);
        stored.getProperty("kGain")->setValue(bad);
        char* chunk = nullptr;
        const long length = stored.getChunk(&chunk);
        CTestEffect effect;
        // Neither the default nor a stored value, so the 1.0 expected below shows a reset rather
        // than an untouched parameter.
        effect.getParameterProperty(kGain)->setValue(0.3f);
        effect.setDataChunk(chunk, length);
        EXPECT_EQ(effect.getParameterProperty(kGain)->getCurrentValue(), 1.0f);   // its default
        EXPECT_EQ(effect.getParameterProperty(kMode)->getCurrentValue(), 3.0f);   // the rest applies
    }
}

TEST(CInsertFXTest, PresetLoadedWhileBypassedStaysBypassed)
{
    auto shell = makeShell();
    setParameter(*shell, "kGain", 1.5f);
    CInsertFX* effect = shell->getEffect();
    char* data = nullptr;
    long length = 0;
    effect->getDataChunk(&data, length);
    // Copied out, so the bytes stay the same whatever the effect does with its own buffer when the
    // parameters change below.
    std::vector<char> chunk(data, data + length);   // stored with bypass off

    // Both values now differ from the stored ones: the gain must come back from the chunk, the
    // bypass must not.
    setParameter(*shell, "kBypass", 1.0f);
    setParameter(*shell, "kGain", 0.5f);
    // Loading has to sit between beginSetPreset() and endSetPreset(), because the bypass comes
    // back only with the closing call.
    effect->beginSetPreset();
    effect->setDataChunk(chunk.data(), length);
    EXPECT_EQ(parameterValue(*shell, "kBypass"), 0.0f);   // reset with the effect's parameters...
    effect->endSetPreset();
    EXPECT_EQ(parameterValue(*shell, "kBypass"), 1.0f);   // ...and restored afterwards
    EXPECT_TRUE(effect->getBypass());
    EXPECT_TRUE(shell->getBypass());
    EXPECT_EQ(parameterValue(*shell, "kGain"), 1.5f);
    EXPECT_FALSE(effect->isPresetLoading());
}

TEST(CInsertFXTest, DefaultSettingsComeFromTheDefaultPresetWhenThereIsOne)
{
    const std::string folder = getContentLocationRoot("ShellTestFX");
    // With an empty root the path would point at the top of the file system, so the test stops
    // before touching any file.
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/Default Preset.fxPreset";
    // Clears a file left by an earlier run; removing one that doesn't exist is not an error.
    std::filesystem::remove(path);
    {
        CTestEffect effect;
        EXPECT_EQ(effect.getParameterProperty(kGain)->getCurrentValue(), 1.0f);
        EXPECT_EQ(effect.getParameterProperty(kMix)->getCurrentValue(), 0.5f);

        // Differs from the built-in 1.0 and is exact in binary, so it can be compared for equality
        // after the round trip through the file.
        effect.getParameterProperty(kGain)->setValue(0.25f);
        std::filesystem::create_directories(folder);
        Meruv::CSinglePresetFile file;
        ASSERT_TRUE(file.saveToFile(&effect, path.c_str()));
    }
    // Constructed only after the file exists, since a new effect takes its defaults while it is
    // being built.
    CTestEffect withPreset;
    EXPECT_EQ(withPreset.getParameterProperty(kGain)->getCurrentValue(), 0.25f);
    // Left behind, the file would change the starting values of effects in other tests, which
    // expect a gain of 1.0.
    std::filesystem::remove(path);
}

TEST(CInsertFXTest, BaseDefaults)
{
    CTestEffect effect;
    EXPECT_FALSE(effect.isActive());
    EXPECT_EQ(effect.getSampleRate(), 44100.0f);
    EXPECT_EQ(effect.getBlockSize(), 512);
    EXPECT_EQ(effect.getTempo(), 120.0f);
    EXPECT_STREQ(effect.getDefaultPresetName(), "Default Preset");
    EXPECT_STREQ(effect.getPresetName(), "");
    // The qualified call skips the override in CTestEffect and reaches the base, which has no
    // editor to offer.
    EXPECT_EQ(effect.CInsertFX::getEditor(), nullptr);
    EXPECT_TRUE(effect.isPresetValid("ShellTestFX"));
    // The whole name has to match: one that merely starts with the effect's name is refused, and
    // so is null.
    EXPECT_FALSE(effect.isPresetValid("ShellTestFX2"));
    EXPECT_FALSE(effect.isPresetValid(nullptr));
}
