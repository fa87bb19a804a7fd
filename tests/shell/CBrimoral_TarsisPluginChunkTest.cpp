// The shell's parameters and program chunk: automation order, value texts, chunk round trips,
// damaged chunks.
#include "ShellTestSupport.h"

#include "CSettingStore.h"
#include "ShellParameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ShellTest;

namespace {

// Exercises saving and restoring the shell's state through its program chunk, along with parameter
// order and value texts. The tests share one pattern: build shells with makeShell, set parameters
// by ID, take the chunk as a byte vector and load it into a fresh shell. Snapshots taken before
// and after show what a load changed. Damaged chunks are derived from a good one or assembled with
// CSettingStore, and the last test sets the shell's chunk against the effect's own.
std::vector<char> chunkOf(CBrimoral_TarsisPlugin& shell)
{
    char* data = nullptr;
    const long length = shell.getDataChunk(&data);
    // Copies the bytes, so the result does not depend on the shell's buffer afterwards. A null
    // pointer or a length of zero or less becomes an empty vector, which callers can test for.
    return data && length > 0 ? std::vector<char>(data, data + length) : std::vector<char>();
}

// The values stand in parameter index order, so two snapshots compare element by element only
// between shells with the same parameter list.
struct Snapshot
{
    std::vector<float> values;
    bool bypass;
};

Snapshot snapshot(CBrimoral_TarsisPlugin& shell)
{
    Snapshot s;
    // Walks the full list rather than the automatable one, so "kMode" is captured too.
    for (int i = 0; i < shell.getParameterCount(); ++i) {
        s.values.push_back(shell.getParameterProperty(i)->getCurrentValue());
    }
    s.bypass = shell.getBypass();
    return s;
}

// Gives all eight parameters a value, so that a restore which skips one shows up against a fresh
// shell. The limiter goes from on to off, its release from 45 to 300 and bypass from off to on.
void setNonDefaults(CBrimoral_TarsisPlugin& shell)
{
    setParameter(shell, "kGain", 1.5f);
    setParameter(shell, "#FX#kPad1FX0_Mix", 0.25f);
    setParameter(shell, "kMode", 2.0f);
    setParameter(shell, "_kInputGain", 0.5f);
    setParameter(shell, "_kOutputGain", 1.75f);
    setParameter(shell, "_kLimiterEnable", 0.0f);
    setParameter(shell, "_kLimiterRelease", 300.0f);
    setParameter(shell, "kBypass", 1.0f);
}

}   // namespace

TEST(CBrimoral_TarsisPluginChunkTest, ShellParametersFollowTheEffectsInAutomationOrder)
{
    auto shell = makeShell();
    const char* all[] = {"kGain",           "#FX#kPad1FX0_Mix", "kMode",  "_kInputGain", "_kOutputGain",
                         "_kLimiterEnable", "_kLimiterRelease", "kBypass"};
    // Stops the test on a wrong count before the loop uses the indexes.
    ASSERT_EQ(shell->getParameterCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(shell->getParameterProperty(i)->getID(), all[i]) << i;
    }
    // "kMode" is not automatable: the shell's five take indexes 2 to 6.
    const char* automatable[] = {"kGain",           "#FX#kPad1FX0_Mix", "_kInputGain", "_kOutputGain",
                                 "_kLimiterEnable", "_kLimiterRelease", "kBypass"};
    ASSERT_EQ(shell->getParameterCount_automateable(), 7);
    for (int i = 0; i < 7; ++i) {
        Tarsis::ParameterProperty* parameter = shell->getParameterProperty_automateable(i);
        EXPECT_STREQ(parameter->getID(), automatable[i]) << i;
        // The stored index has to match the position in the automatable list, not in the full one:
        // "_kInputGain" is 3 in the full list but 2 here, because "kMode" drops out.
        EXPECT_EQ(parameter->mAutomationIndex, i);
    }
    EXPECT_EQ(shell->getParameterPropertyByID(Shell::kBypassID), shell->getParameterProperty("kBypass"));
    // Not the same number as mAutomationIndex, which the loop above expects to be 6 for this
    // parameter.
    EXPECT_EQ(shell->getAutomationIndex(shell->getParameterProperty("kBypass")), 0);
    EXPECT_STREQ(shell->getFXName(), "ShellTestFX");
    EXPECT_EQ(shell->getDesiredProcessBlockSize(), -1);
    // Defaults: unity gains, limiter on with 45 ms release, not bypassed.
    EXPECT_EQ(parameterValue(*shell, "_kLimiterEnable"), 1.0f);
    EXPECT_EQ(parameterValue(*shell, "_kLimiterRelease"), 45.0f);
    EXPECT_FALSE(shell->isLimiterOff());
}

TEST(CBrimoral_TarsisPluginChunkTest, ShellValueTexts)
{
    auto shell = makeShell();
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    // Gains read as decibels: 20 * log10(2) is 6.02, 1 gives 0, and 0 has no finite logarithm,
    // hence "-oo". The release rows pin the limit of "Auto": 1.0 still belongs to it, 1.01 is
    // already a time.
    const Case cases[] = {
        {"_kInputGain", 2.0f, "+6.02"},         {"_kInputGain", 0.0f, "-oo"},
        {"_kOutputGain", 1.0f, "+0.00"},        {"_kLimiterRelease", 1.0f, "Auto"},
        {"_kLimiterRelease", 0.9f, "Auto"},     {"_kLimiterRelease", 1.01f, "1.01ms"},
        {"_kLimiterRelease", 45.0f, "45.00ms"}, {"_kLimiterEnable", 0.0f, "Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.value);
        char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
        shell->getParameterProperty(c.id)->getStringFromValue(c.value, text, 0);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(CBrimoral_TarsisPluginChunkTest, ProgramChunkRoundTripRestoresEveryParameter)
{
    auto source = makeShell();
    setNonDefaults(*source);
    const std::vector<char> chunk = chunkOf(*source);
    ASSERT_FALSE(chunk.empty());

    auto target = makeShell();
    // setDataChunk takes a pointer to writable bytes, so it gets a copy and the original chunk
    // stays const.
    std::vector<char> copy = chunk;
    target->setDataChunk(copy.data(), static_cast<long>(copy.size()));
    const Snapshot restored = snapshot(*target);
    EXPECT_EQ(restored.values, snapshot(*source).values);
    EXPECT_TRUE(restored.bypass);
    EXPECT_TRUE(target->isLimiterOff());

    // The blob holds the two entries hosts have always saved.
    CSettingStore store;
    store.setSettings(copy.data(), static_cast<long>(copy.size()));
    EXPECT_TRUE(store.checkSetting("FX_DATA"));
    // An assertion, because the string comparison after it needs a real pointer.
    ASSERT_NE(store.getString("PRESET_NAME"), nullptr);
    EXPECT_STREQ(store.getString("PRESET_NAME"), "");   // no editor yet, so no name
}

TEST(CBrimoral_TarsisPluginChunkTest, DamagedChunksChangeNothing)
{
    auto source = makeShell();
    setNonDefaults(*source);
    const std::vector<char> good = chunkOf(*source);

    CSettingStore withoutEffect;
    withoutEffect.addString("PRESET_NAME", "x");
    char* blob = nullptr;
    long blobLength = 0;
    withoutEffect.getSettings(&blob, blobLength);
    // Copied before blob is pointed at the second store's data.
    const std::vector<char> noEffectData(blob, blob + blobLength);

    CSettingStore garbageEffect;
    // 28 is the length of the text without its terminator.
    garbageEffect.addData("FX_DATA", "not a parameter chunk at all", 28);
    garbageEffect.getSettings(&blob, blobLength);
    const std::vector<char> garbageData(blob, blob + blobLength);

    struct Case
    {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {'x'}},
        {"text", std::vector<char>(64, 'A')},
        {"half", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"no FX_DATA", noEffectData},
        {"FX_DATA that is no chunk", garbageData},
    };
    for (size_t cut : {good.size() - 1, good.size() - 20}) {
        cases.push_back({"cut", std::vector<char>(good.begin(), good.begin() + static_cast<long>(cut))});
    }
    // Damages one byte per case, at offsets 60, 97, 134 and so on. XOR with a nonzero mask always
    // alters the byte, for instance 0x41 becomes 0x1B.
    for (size_t at = 60; at < good.size(); at += 37) {
        std::vector<char> flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        cases.push_back({"flipped", flipped});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new shell for each case, so nothing an earlier chunk did can carry over.
        auto shell = makeShell();
        // Both values differ from the 1.5 and 0.5 in the good chunk, so a partial restore, say
        // kGain at 1.5 with _kInputGain still at 1.25, is told apart from a full one.
        setParameter(*shell, "kGain", 0.75f);
        setParameter(*shell, "_kInputGain", 1.25f);
        const Snapshot before = snapshot(*shell);
        const bool loaded = shell->setDataChunk(c.bytes.empty() ? nullptr : c.bytes.data(),
                                                static_cast<long>(c.bytes.size()));
        const Snapshot after = snapshot(*shell);
        // A flipped byte in a field nobody checks leaves a readable chunk: it then restores the
        // whole program, never part of it.
        if (std::string(c.what) == "flipped" && after.values != before.values) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(after.values, snapshot(*source).values);
            continue;
        }
        // The blob is sound there and its effect chunk is the effect's to refuse.
        if (std::string(c.what) != "FX_DATA that is no chunk") {
            // Also reached by a flipped chunk that changed no value: it has to be reported as
            // refused.
            EXPECT_FALSE(loaded);
        }
        EXPECT_EQ(after.values, before.values);
        EXPECT_EQ(after.bypass, before.bypass);
    }
}

TEST(CBrimoral_TarsisPluginChunkTest, HostChunkRestoresShellParametersWhileAPresetKeepsThem)
{
    auto source = makeShell();
    setParameter(*source, "_kInputGain", 0.5f);
    setParameter(*source, "kGain", 1.5f);
    const std::vector<char> programChunk = chunkOf(*source);
    char* effectChunkData = nullptr;
    long effectChunkLength = 0;
    // Asks the effect directly, so this chunk is the effect's own rather than the shell's program
    // chunk.
    source->getEffect()->getDataChunk(&effectChunkData, effectChunkLength);
    std::vector<char> effectChunk(effectChunkData, effectChunkData + effectChunkLength);

    auto target = makeShell();
    std::vector<char> copy = programChunk;
    target->setDataChunk(copy.data(), static_cast<long>(copy.size()));
    EXPECT_EQ(parameterValue(*target, "_kInputGain"), 0.5f);

    auto presetTarget = makeShell();
    // Neither the 0.5 set in the source nor the default of 1, so an overwrite from either would be
    // visible.
    setParameter(*presetTarget, "_kInputGain", 1.25f);
    CInsertFX* effect = presetTarget->getEffect();
    // The preset path brackets the load with beginSetPreset and endSetPreset and goes to the
    // effect, bypassing the shell's setDataChunk.
    effect->beginSetPreset();
    effect->setDataChunk(effectChunk.data(), static_cast<long>(effectChunk.size()));
    effect->endSetPreset();
    EXPECT_EQ(parameterValue(*presetTarget, "_kInputGain"), 1.25f);
    // Shows that the preset did load, without which the kept input gain would prove nothing.
    EXPECT_EQ(parameterValue(*presetTarget, "kGain"), 1.5f);
}
