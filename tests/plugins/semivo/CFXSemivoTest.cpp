// The Semivo effect: its parameters and value texts, latency and block size, the chunk with its
// anti-alias entry (host state against preset), stored IDs and damaged chunks.
#include "CFXSemivo.h"
#include "CSettingStore.h"
#include "SemivoTestSignals.h"

#include "../../dsp/FilterResponse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Semivo;
using SemivoTest::Stereo;

namespace {

std::unique_ptr<CFXSemivo> makeEffect(float rate = 44100.0f)
{
    auto effect = std::make_unique<CFXSemivo>();
    effect->setSampleRate(rate);
    effect->setBlockSize(512);
    // The reset comes after the rate and block size are set, so every test begins from a cleared
    // effect at its final rate.
    effect->reset();
    return effect;
}

Tarsis::ParameterProperty& param(CFXSemivo& effect, int id)
{
    // The pointer is dereferenced directly, so the id has to be one of the effect's parameters.
    return *effect.getParameterProperty(id);
}

// Noise through the effect in 1 ms blocks.
Stereo render(CFXSemivo& effect, int frames)
{
    Stereo in;
    // The seeds are fixed, so each call feeds the same noise and two effects can be compared
    // sample by sample, while the two channels still differ from each other.
    in.left = DspTest::whiteNoise(frames, 1u);
    in.right = DspTest::whiteNoise(frames, 2u);
    return TestTones::renderBlocks(
        [&effect](float** ins, float**, float** outs, int n, float*) {
            Tarsis::CHostTimeInfo time;
            effect.process(ins, outs, time, n);
        },
        in, nullptr, int(effect.getDesiredBlockSize()));
}

std::vector<char> chunkOf(CFXSemivo& effect)
{
    char* data = nullptr;
    long length = 0;
    effect.getDataChunk(&data, length);
    // The bytes are copied out, so a chunk kept by a test does not change when the effect is
    // altered or writes another one.
    return std::vector<char>(data, data + length);
}

void load(CFXSemivo& effect, std::vector<char> bytes, bool asPreset = false)
{
    if (asPreset) {
        effect.beginSetPreset();
    }
    // An empty vector is passed as a null pointer with length 0, which is how the damaged chunk
    // test gives the effect no data at all.
    effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (asPreset) {
        effect.endSetPreset();
    }
}

// A chunk with the given entries; an "ANTI_ALIAS" of the given bytes when any are given.
std::vector<char> chunkWith(CFXSemivo& source, const std::vector<char>& antiAlias, bool withParameters = true)
{
    // The parameters go under "PP_DATA" and the switch under "ANTI_ALIAS", and either can be left
    // out. Empty antiAlias bytes mean no entry, so an entry of length zero cannot be made here.
    CSettingStore store;
    if (withParameters) {
        char* parameters = nullptr;
        const long length = source.getPropertyManager()->getChunk(&parameters);
        store.addData("PP_DATA", parameters, length);
    }
    if (!antiAlias.empty()) {
        store.addData("ANTI_ALIAS", antiAlias.data(), long(antiAlias.size()));
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    // The copy is taken while the store still exists, so the result does not depend on who owns
    // the blob.
    return std::vector<char>(blob, blob + length);
}

std::vector<char> int32Bytes(int value)
{
    std::vector<char> bytes(4);
    // The bytes are in the machine's own order, matching an int written directly from memory.
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

}   // namespace

TEST(CFXSemivoTest, ParametersLatencyAndBlockSize)
{
    auto effect = makeEffect();
    EXPECT_EQ(effect->getParameterCount(), 7);
    EXPECT_STREQ(effect->getEffectName(), "Semivo");
    const char* const names[kNumParams] = {
        "Transpose", "Fine", "Mix", "Grain Size", "Feedback", "Transpose Steps", "Pitch Modifier"};
    for (int id = 0; id < kNumParams; ++id) {
        EXPECT_STREQ(param(*effect, id).getParamLongName(), names[id]) << id;
        EXPECT_EQ(param(*effect, id).getCurrentValue(), gSemivoParams[id].defaultValue) << id;
    }
    // Whole steps are on by default, and the engine has them.
    param(*effect, kTranspose).setValue(7.4f);
    // With whole steps on, 7.4 reaches the engine as 7, and the parameter change alone is enough
    // to pass it on.
    EXPECT_EQ(effect->getEngine().getWorkingTranspose(), 7.0f);

    struct Rate
    {
        float rate;
        int latency;
        long block;
    };
    // The latency is a fifth of a second, 44100 * 0.2 = 8820 samples, and the block is one
    // millisecond in whole samples, 44.1 becoming 44. No reset follows the rate change, so both
    // figures must follow setSampleRate by itself.
    const Rate rates[] = {{44100.0f, 8820, 44}, {48000.0f, 9600, 48}, {96000.0f, 19200, 96}};
    for (const Rate& r : rates) {
        effect->setSampleRate(r.rate);
        EXPECT_EQ(effect->getLatencySamples(), r.latency) << r.rate;
        EXPECT_EQ(effect->getDesiredBlockSize(), r.block) << r.rate;
        EXPECT_TRUE(effect->isActive());
    }
}

TEST(CFXSemivoTest, TransposeText)
{
    struct Text
    {
        float value;
        const char* expected;
    };
    // The value is split towards zero into whole steps and cents, and both parts carry its sign:
    // -2.25 becomes -2 and -25, not -3 and +75. For -0.5 the whole part is 0 but still prints as
    // -0, so the sign comes from the value and not from the whole number.
    const Text texts[] = {{3.5f, "+3 +50 cent"},
                          {-2.25f, "-2 -25 cent"},
                          {0.0f, "+0 +0 cent"},
                          {24.0f, "+24 +0 cent"},
                          {-0.5f, "-0 -50 cent"}};
    for (const Text& t : texts) {
        char text[256] = "";
        renderTranspose(t.value, text, true);
        EXPECT_STREQ(text, t.expected) << t.value;
    }
    // No check follows because there is no text to read; the call passes by returning with a null
    // buffer.
    renderTranspose(1.0f, nullptr, true);
    // The parameter shows it.
    auto effect = makeEffect();
    char shown[256] = "";
    param(*effect, kTranspose).getStringFromValue(3.5f, shown, 0);
    EXPECT_STREQ(shown, "+3 +50 cent");
}

TEST(CFXSemivoTest, ChunkRoundTripsToIdenticalSound)
{
    auto source = makeEffect();
    param(*source, kTranspose).setValue(-5.0f);
    param(*source, kFine).setValue(0.3f);
    param(*source, kGrainSize).setValue(60.0f);
    param(*source, kFeedback).setValue(0.45f);
    param(*source, kMix).setValue(0.8f);
    param(*source, kPitchMod).setValue(2.0f);
    source->setAntiAliasState(false);
    const std::vector<char> chunk = chunkOf(*source);

    auto copy = makeEffect();
    load(*copy, chunk);
    for (int id = 0; id < kNumParams; ++id) {
        EXPECT_EQ(param(*copy, id).getCurrentValue(), param(*source, id).getCurrentValue()) << id;
    }
    EXPECT_FALSE(copy->getAntiAliasState());
    // Writing the loaded state again must give the same bytes, which also covers entries that the
    // comparisons above do not read.
    EXPECT_EQ(chunkOf(*copy), chunk);
    // Both effects are reset so that neither starts with sound or positions left from before;
    // exact equality of the samples depends on that.
    source->reset();
    copy->reset();
    const Stereo a = render(*source, 30000);
    const Stereo b = render(*copy, 30000);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Two silent outputs would also be equal, so this makes sure there is sound. The 30000 frames
    // run well past the latency of 8820 samples.
    EXPECT_GT(SemivoTest::absMax(a.left), 0.1f);
}

TEST(CFXSemivoTest, AntiAliasEntryOnlyOutsidePresetLoads)
{
    struct Case
    {
        const char* what;
        std::vector<char> entry;   // empty: no entry
        bool asPreset;
        // When the entry should take effect, the starting state is the opposite of the expected
        // one, so a load that ignores it fails. When it should be ignored, the two are equal.
        bool before;
        bool expected;
    };
    const Case cases[] = {
        {"off as host state", int32Bytes(0), false, true, false},
        {"on as host state", int32Bytes(1), false, false, true},
        {"2 means off", int32Bytes(2), false, true, false},
        {"-1 means off", int32Bytes(-1), false, true, false},
        {"off as preset", int32Bytes(0), true, true, true},
        {"on as preset", int32Bytes(1), true, false, false},
        {"missing", {}, false, false, false},
        {"missing, on", {}, false, true, true},
        {"too short", {1, 0}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = makeEffect();
        param(*source, kGrainSize).setValue(80.0f);
        auto effect = makeEffect();
        effect->setAntiAliasState(c.before);
        load(*effect, chunkWith(*source, c.entry), c.asPreset);
        EXPECT_EQ(effect->getAntiAliasState(), c.expected);
        EXPECT_EQ(param(*effect, kGrainSize).getCurrentValue(), 80.0f);   // the rest was read
    }
    // Written as 1 or 0.
    auto effect = makeEffect();
    for (bool on : {false, true}) {
        effect->setAntiAliasState(on);
        std::vector<char> chunk = chunkOf(*effect);
        CSettingStore store;
        store.setSettings(chunk.data(), long(chunk.size()));
        EXPECT_EQ(store.getInt32("ANTI_ALIAS"), on ? 1 : 0);
    }
}

TEST(CFXSemivoTest, HostStateRestoresDefaultsAndPresetsKeepTheRest)
{
    // A chunk holding only Mix: as host state the others return to their defaults; as a preset
    // they keep their values.
    auto source = makeEffect();
    param(*source, kMix).setValue(0.25f);
    for (bool asPreset : {false, true}) {
        SCOPED_TRACE(asPreset);
        auto effect = makeEffect();
        // Feedback gets a value other than its default of 0, so that resetting it and keeping it
        // give different results.
        param(*effect, kFeedback).setValue(0.7f);
        // Every parameter of the source but Mix renamed out of the way.
        auto sparse = makeEffect();
        param(*sparse, kMix).setValue(0.25f);
        for (int id = 0; id < kNumParams; ++id) {
            if (id != kMix) {
                // The values are still in the chunk, but under IDs the loading effect does not
                // know, so for it only Mix is present.
                param(*sparse, id).setID(("Gone" + std::to_string(id)).c_str());
            }
        }
        load(*effect, chunkWith(*sparse, {}), asPreset);
        EXPECT_EQ(param(*effect, kMix).getCurrentValue(), 0.25f);
        EXPECT_EQ(param(*effect, kFeedback).getCurrentValue(), asPreset ? 0.7f : 0.0f);
    }
    // A chunk without parameters: defaults as host state.
    auto effect = makeEffect();
    param(*effect, kFeedback).setValue(0.7f);
    // This chunk is readable and holds just the anti-alias entry, so the load goes ahead and
    // resets the parameters, unlike the damaged chunks below, which leave them alone.
    load(*effect, chunkWith(*source, int32Bytes(1), false));
    EXPECT_EQ(param(*effect, kFeedback).getCurrentValue(), 0.0f);
}

TEST(CFXSemivoTest, StoredIdsOfOlderVersions)
{
    // Stored as "#", some text, "_" and the ID: the text after the first "_" names the parameter.
    auto source = makeEffect();
    param(*source, kMix).setValue(0.4f);
    // Renaming the source's parameter makes its chunk carry the long form of the ID, so the load
    // tests the conversion from start to finish.
    param(*source, kMix).setID("#FX#kPad1FX0_Mix");
    auto effect = makeEffect();
    load(*effect, chunkWith(*source, {}));
    EXPECT_EQ(param(*effect, kMix).getCurrentValue(), 0.4f);

    CFXSemivo::CSemivoConverter converter(0, 0, false);
    // Everything up to and including the first "_" is dropped. An ID that does not start with "#",
    // such as "Feedback", comes back unchanged.
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0_GrainSize"), "GrainSize");
    EXPECT_STREQ(converter.convertID("Feedback"), "Feedback");
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0Mix"), "#FX#kPad1FX0Mix");   // no "_": no parameter
}

TEST(CFXSemivoTest, DamagedChunksChangeNothing)
{
    auto effect = makeEffect();
    param(*effect, kGrainSize).setValue(123.0f);
    effect->setAntiAliasState(false);
    const std::vector<char> good = chunkOf(*effect);
    std::vector<std::vector<char>> cases = {{},
                                            std::vector<char>(good.begin(), good.begin() + 20),
                                            std::vector<char>(good.begin(), good.end() - 1),
                                            std::vector<char>(300, '\0'),
                                            good};
    // A single bit is flipped and the length stays right, so this damage can be noticed only from
    // the contents, not from the size.
    cases.back()[good.size() / 2] ^= 0x40;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The switch is set again before each load, so one case cannot affect the result of the
        // next.
        effect->setAntiAliasState(false);
        load(*effect, cases[i]);
        EXPECT_EQ(param(*effect, kGrainSize).getCurrentValue(), 123.0f) << i;
        EXPECT_FALSE(effect->getAntiAliasState()) << i;
    }
}
