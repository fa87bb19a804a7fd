// The Grizzle effect: settings into the sound, value texts, the chunk (host state against preset),
// stored IDs and damaged chunks.
#include "CFXGrizzle.h"
#include "../../support/DamagedChunks.h"
#include "../../support/EffectChunks.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CSettingStore.h"
#include "GrizzleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Grizzle;
using EffectChunks::load;
using GrizzleTest::Stereo;

namespace {

// Exercises the Grizzle effect directly, without a host. Most tests start from a fresh effect at
// 44100 Hz with 512-frame blocks, change it through its parameter properties, then either render
// sound or pass a chunk through the EffectChunks helpers. Results are compared as rendered
// samples, as chunk bytes or as the list of current values. The last test builds the whole plugin
// around the effect, because a host chunk also carries settings of the shell.
std::unique_ptr<CFXGrizzle> makeEffect()
{
    auto effect = std::make_unique<CFXGrizzle>();
    effect->setSampleRate(44100.0f);
    effect->setBlockSize(512);
    return effect;
}

Tarsis::ParameterProperty& param(CFXGrizzle& effect, int id)
{
    return *effect.getParameterProperty(id);
}

// Nothing is reset between calls: a second render carries on from the glides and filter state the
// first one left, which is what lets a test settle the effect with silence first.
Stereo render(CFXGrizzle& effect, const Stereo& in)
{
    return TestTones::renderBlocks(
        [&effect](float** ins, float**, float** outs, int n, float*) {
            Tarsis::CHostTimeInfo time;
            effect.process(ins, outs, time, n);
        },
        in, nullptr, 512);
}

// The position in the list is the parameter ID, so two lists compare row by row. The values are
// unrounded, and the tests compare them exactly.
std::vector<float> values(CFXGrizzle& effect)
{
    std::vector<float> v;
    for (int id = 0; id < kNumParams; ++id) {
        v.push_back(param(effect, id).getCurrentValue());
    }
    return v;
}

// A stored row of the table under another ID.
std::pair<Tarsis::ParameterPropertySetup, float> row(int id, float value, const char* storedID = nullptr)
{
    // Works on a copy, so another stored ID never reaches the shared table the effects are built
    // from. The ID doubles as the row index.
    Tarsis::ParameterPropertySetup setup = gGrizzleParams[id];
    if (storedID != nullptr) {
        setup.id = storedID;
    }
    return {setup, value};
}

}   // namespace

TEST(CFXGrizzleTest, SettingsReachTheSound)
{
    struct Case
    {
        float fuzz;
        float mix;
        double amplitude;
        float expectedPeak;   // below 0: 1 - 0.5 x the Fuzz knob's normalised position
    };
    // The gain is 1 + fuzz. At fuzz 100, 0.5 x 101 = 50.5 clips to 1 and is then turned down by up
    // to a half, depending on the knob's position.
    const Case cases[] = {
        {0.0f, 1.0f, 0.5, 0.5f},      // passes
        {0.0f, 1.0f, 3.0, 1.0f},      // clipped at full scale
        {500.0f, 1.0f, 0.01, 0.5f},   // 501 times, clipped, halved
        {100.0f, 1.0f, 0.5, -1.0f},   // turned down as the knob turns
        {500.0f, 0.0f, 0.3, 0.3f},    // dry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fuzz " << c.fuzz << " mix " << c.mix);
        auto effect = makeEffect();
        param(*effect, kFuzz).setValue(c.fuzz);
        param(*effect, kMix).setValue(c.mix);
        // A second of silence lets the mix and fuzz glides reach the new settings. Without it the
        // peaks below would be taken while the sound is still moving from the defaults.
        render(*effect, Stereo(44100));
        const Stereo out = render(*effect, GrizzleTest::sine(300.0, c.amplitude, 44100.0, 4410));
        // The knob's position is read from the parameter, so the test does not depend on the curve
        // between value and position.
        const float expected = c.expectedPeak >= 0.0f
                                   ? c.expectedPeak
                                   : 1.0f - 0.5f * param(*effect, kFuzz).getCurrentValue_normalized();
        // At 300 Hz a cycle is 147 samples, so some sample lies within half a step of the crest,
        // at most 0.00023 of the amplitude below it. For 0.5 that is about 0.00012, inside the
        // tolerance. Taking the top from the left and the bottom from the right covers both
        // channels and both signs.
        EXPECT_NEAR(*std::max_element(out.left.begin(), out.left.end()), expected, 2e-4f);
        EXPECT_NEAR(*std::min_element(out.right.begin(), out.right.end()), -expected, 2e-4f);
    }
}

TEST(CFXGrizzleTest, TheTableAndItsValueTexts)
{
    auto effect = makeEffect();
    EXPECT_STREQ(effect->getEffectName(), "Grizzle");
    EXPECT_EQ(effect->getParameterCount(), 6);
    struct Row
    {
        int id;
        const char* storedID;
        const char* longName;
        float value;
        const char* unit;
    };
    const Row rows[] = {
        {kMix, "Mix", "Mix", 1.0f, "%"},
        {kFuzz, "Fuzz", "Fuzz", 0.0f, "%"},
        {kEQ1Freq, "EQ1Freq", "EQ 1 Freq", 500.0f, "Hz"},
        {kEQ1Gain, "EQ1Gain", "EQ 1 Gain", 0.0f, "dB"},
        {kEQ2Freq, "EQ2Freq", "EQ 2 Freq", 5000.0f, "Hz"},
        {kEQ2Gain, "EQ2Gain", "EQ 2 Gain", 0.0f, "dB"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.storedID);
        Tarsis::ParameterProperty& p = param(*effect, r.id);
        EXPECT_STREQ(p.getID(), r.storedID);
        EXPECT_STREQ(p.getParamLongName(), r.longName);
        EXPECT_EQ(p.getCurrentValue(), r.value);
        EXPECT_TRUE(p.isAutomateable());
        char text[Tarsis::ParameterProperty::kTextBufferSize] = "";
        p.getStringFromValue(p.getCurrentValue(), text, Tarsis::ParameterProperty::kRenderWithUnit);
        const std::string shown = text;
        // Compares only the end of the text with the unit. The min keeps the unsigned subtraction
        // from wrapping when the text is shorter than the unit: "5" against "Hz" compares as "5"
        // and fails, where substr would otherwise throw.
        EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), std::strlen(r.unit))), r.unit) << shown;
    }
    // One past the last row and one before the first must both give null.
    EXPECT_EQ(effect->getPPSetup(6), nullptr);
    EXPECT_EQ(effect->getModValuePRT(-1), nullptr);
}

TEST(CFXGrizzleTest, ChunksRoundTripToIdenticalSound)
{
    auto source = makeEffect();
    // All six values differ from their defaults, so a parameter lost on the way through the chunk
    // shows up in the copy.
    param(*source, kMix).setValue(0.65f);
    param(*source, kFuzz).setValue(123.0f);
    param(*source, kEQ1Freq).setValue(321.0f);
    param(*source, kEQ1Gain).setValue(7.5f);
    param(*source, kEQ2Freq).setValue(7777.0f);
    param(*source, kEQ2Gain).setValue(-11.0f);
    const std::vector<char> chunk = EffectChunks::of(*source);

    auto copy = makeEffect();
    load(*copy, chunk);
    EXPECT_EQ(values(*copy), values(*source));
    EXPECT_EQ(EffectChunks::of(*copy), chunk);
    const Stereo in = GrizzleTest::noise(8192, 0.2f, 4u);
    // Neither effect has rendered yet, so both glide from the same start and the samples can be
    // compared exactly.
    const Stereo a = render(*source, in), b = render(*copy, in);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(CFXGrizzleTest, AHostChunkDefaultsWhatItLacksAndAPresetKeepsIt)
{
    CSettingStore other;
    other.addInt32("SOMETHING_ELSE", 1);
    const std::vector<char> withoutParameters = EffectChunks::blobOf(other);
    const std::vector<char> onlyFuzz = EffectChunks::withParameters({row(kFuzz, 250.0f)});

    struct Case
    {
        const std::vector<char>* chunk;
        bool asPreset;
        float expectedFuzz;
        float expectedMix;
    };
    // Fuzz is 40 and Mix 0.3 before each load. A host chunk puts whatever it lacks back to the
    // table's default, so Mix becomes 1; a preset leaves it at 0.3. With no parameters stored at
    // all, the same rule covers both values.
    const Case cases[] = {
        {&onlyFuzz, false, 250.0f, 1.0f},
        {&onlyFuzz, true, 250.0f, 0.3f},
        {&withoutParameters, false, 0.0f, 1.0f},
        {&withoutParameters, true, 40.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.chunk == &onlyFuzz ? "only Fuzz" : "no parameters")
                                        << (c.asPreset ? ", preset" : ", host"));
        auto effect = makeEffect();
        param(*effect, kFuzz).setValue(40.0f);
        param(*effect, kMix).setValue(0.3f);
        load(*effect, *c.chunk, c.asPreset);
        EXPECT_EQ(param(*effect, kFuzz).getCurrentValue(), c.expectedFuzz);
        EXPECT_EQ(param(*effect, kMix).getCurrentValue(), c.expectedMix);
    }
}

TEST(CFXGrizzleTest, StoredIDsOfTheSlotFormReachTheirParameters)
{
    auto effect = makeEffect();
    // The IDs carry a slot prefix before the table's own ID and must still find their rows. Both
    // values differ from the defaults, so an unmatched row would be noticed.
    load(*effect, EffectChunks::withParameters(
                      {row(kEQ2Gain, -5.0f, "#FX#kPad1FX0_EQ2Gain"), row(kMix, 0.25f, "#FX#kPad1FX0_Mix")}));
    EXPECT_EQ(param(*effect, kEQ2Gain).getCurrentValue(), -5.0f);
    EXPECT_EQ(param(*effect, kMix).getCurrentValue(), 0.25f);
    EXPECT_EQ(param(*effect, kFuzz).getCurrentValue(), 0.0f);
}

TEST(CFXGrizzleTest, DamagedChunksChangeNothing)
{
    auto source = makeEffect();
    param(*source, kFuzz).setValue(444.0f);
    const std::vector<char> good = EffectChunks::of(*source);
    auto damaged = DamagedChunks::of(good);
    // The start of this chunk is intact, so a reader that applied values before reaching the
    // missing end would be caught.
    damaged.push_back({"cut short at the end", std::vector<char>(good.begin(), good.end() - 9)});
    for (const auto& [what, bytes] : damaged) {
        for (bool asPreset : {false, true}) {
            SCOPED_TRACE(what + (asPreset ? ", preset" : ", host"));
            auto effect = makeEffect();
            // Neither the default nor the value in the source chunk, both 0 dB. A rejected host
            // chunk that still reset the parameters would therefore fail, as would one partly
            // applied.
            param(*effect, kEQ1Gain).setValue(-3.0f);
            const std::vector<float> before = values(*effect);
            load(*effect, bytes, asPreset);
            EXPECT_EQ(values(*effect), before);
        }
    }
}

TEST(CFXGrizzleTest, APresetKeepsTheShellsSettingsAndAHostChunkRestoresThem)
{
    CBrimoral_TarsisPlugin source(nullptr);
    source.getParameterProperty("_kInputGain")->setValue(0.8f);
    source.getEffect()->getParameterProperty(kFuzz)->setValue(77.0f);
    // Saved through the effect, yet it holds the shell's input gain too, as the host case below
    // shows.
    const std::vector<char> chunk = EffectChunks::of(*source.getEffect());

    for (bool asPreset : {true, false}) {
        SCOPED_TRACE(asPreset ? "preset" : "host chunk");
        CBrimoral_TarsisPlugin plugin(nullptr);
        plugin.setSampleRate(44100.0f);
        plugin.setBlockSize(512);
        auto* effect = static_cast<CFXGrizzle*>(plugin.getEffect());
        Tarsis::ParameterProperty* inputGain = plugin.getParameterProperty("_kInputGain");
        ASSERT_NE(inputGain, nullptr);
        // Differs from the stored 0.8, so keeping and restoring can be told apart.
        inputGain->setValue(0.5f);
        load(*effect, chunk, asPreset);
        EXPECT_EQ(inputGain->getCurrentValue(), asPreset ? 0.5f : 0.8f);
        EXPECT_EQ(param(*effect, kFuzz).getCurrentValue(), 77.0f);
    }
}
