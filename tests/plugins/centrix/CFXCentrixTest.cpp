// The Centrix effect: parameters into the engine, the chunk and its damaged forms, stored IDs.
#include "CFXCentrix.h"
#include "../../support/EffectChunks.h"
#include "../../support/EffectRender.h"

#include "../platterine/shared/CrossoverTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Centrix;

namespace {

// Tests the Centrix effect from its parameters to its sound: values reach the engine, a saved
// chunk restores them, damaged chunks are ignored, and bypass copies the input. Each test takes a
// new effect from makeEffect(), which sets sample rate and block size before anything is rendered,
// and changes values through param(). render() feeds fixed-seed noise, so two effects in the same
// state can be compared sample for sample.
std::unique_ptr<CFXCentrix> makeEffect()
{
    auto effect = std::make_unique<CFXCentrix>();
    effect->setSampleRate(48000.0f);
    effect->setBlockSize(512);
    return effect;
}

// Dereferences the property without a check, so the id must be one the effect has.
Tarsis::ParameterProperty& param(CFXCentrix& effect, int id)
{
    return *effect.getParameterProperty(id);
}

using Stereo = EffectRender::Stereo;

// Different white noise on the two channels through the effect in blocks.
Stereo render(CFXCentrix& effect, int frames)
{
    return EffectRender::render(effect, DspTest::whiteNoise(frames, 1u), DspTest::whiteNoise(frames, 2u),
                                512);
}

}   // namespace

TEST(CFXCentrixTest, ParametersReachTheEngine)
{
    auto effect = makeEffect();
    param(*effect, kSplitFreq).setValue(440.0f);
    param(*effect, kSlope).setValue(3.0f);
    param(*effect, kMix).setValue(0.25f);
    // The engine is read after a reset, when it stands at the values just set. Frequency is
    // checked on the left crossover and order on the right, so both sides are covered.
    effect->reset();
    EXPECT_EQ(effect->getEngine().getCrossover().left().getCrossoverFrequency(), 440.0);
    EXPECT_EQ(effect->getEngine().getCrossover().right().getOrder(), 8);
    EXPECT_EQ(effect->getEngine().getCurrentMix(), 0.25f);
}

TEST(CFXCentrixTest, ChunksRoundTripToIdenticalSound)
{
    auto source = makeEffect();
    param(*source, kSplitFreq).setValue(333.0f);
    param(*source, kSlope).setValue(2.0f);
    param(*source, kMix).setValue(0.6f);
    param(*source, kStereoLevel).setValue(1.7f);
    // Puts the source at its set values too; otherwise the two renders would start from different
    // engine states and could not match exactly.
    source->reset();
    const std::vector<char> chunk = EffectChunks::of(*source);

    auto copy = makeEffect();
    // Loading takes a non-const pointer, so the copy gets its own bytes.
    std::vector<char> bytes = chunk;
    copy->setDataChunk(bytes.data(), long(bytes.size()));
    for (int id = 0; id < kNumParams; ++id) {
        EXPECT_EQ(param(*copy, id).getCurrentValue(), param(*source, id).getCurrentValue()) << id;
    }
    // The load resets the engine: it starts at the loaded split, mix and level.
    const Stereo a = render(*source, 4096);
    const Stereo b = render(*copy, 4096);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(CFXCentrixTest, DamagedChunksChangeNothing)
{
    auto effect = makeEffect();
    param(*effect, kSplitFreq).setValue(1234.0f);
    const std::vector<char> good = EffectChunks::of(*effect);
    // In order: no data, just the first 20 bytes, one byte short, 300 zero bytes, and a
    // full-length chunk that is altered below.
    std::vector<std::vector<char>> cases = {{},
                                            std::vector<char>(good.begin(), good.begin() + 20),
                                            std::vector<char>(good.begin(), good.end() - 1),
                                            std::vector<char>(300, '\0'),
                                            good};
    // Flips one bit in the middle. The length stays right, so the damage can be noticed from the
    // content alone.
    cases.back()[good.size() / 2] ^= 0x40;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<char> bytes = cases[i];
        // The empty case is passed as a null pointer with length 0, so the load must check for
        // that before it reads.
        effect->setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
        EXPECT_EQ(param(*effect, kSplitFreq).getCurrentValue(), 1234.0f) << i;
    }
}

TEST(CFXCentrixTest, ValueTextsAndStoredIds)
{
    struct Text
    {
        void (*render)(float, char*, bool);
        float value;
        const char* expected;
    };
    // Slopes are rounded to the nearest entry and kept inside the list: 1.98 becomes entry 2,
    // "48", while 9 gives the last text and -3 the first.
    const Text texts[] = {
        {renderSlope, 0.0f, "12"},
        {renderSlope, 1.98f, "48"},
        {renderSlope, 9.0f, "96"},
        {renderSlope, -3.0f, "12"},
        {renderStereoLevel, 1.0f, "100.00%"},
        {renderStereoLevel, 0.0f, "0.00%"},
        {renderStereoLevel, 1.5f, "150.00%"},
    };
    for (const Text& t : texts) {
        char text[256] = "";
        t.render(t.value, text, true);
        EXPECT_STREQ(text, t.expected) << t.value;
        // A null buffer must be tolerated; the call has no result to check and just has to return.
        t.render(t.value, nullptr, true);
    }
    CFXCentrix::CCentrixConverter converter(0, 0, false);
    // A stored ID starting with "#" loses its twelve-character prefix, here "#FX#kPad1FX0". One
    // without the mark is returned unchanged, and "#tiny" is shorter than the prefix, so nothing
    // is left of it.
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0SplitFreq"), "SplitFreq");
    EXPECT_STREQ(converter.convertID("StereoLevel"), "StereoLevel");
    EXPECT_STREQ(converter.convertID("#tiny"), "");
}

TEST(CFXCentrixTest, BypassPassesTheInput)
{
    auto effect = makeEffect();
    // Moves the level well away from its neutral 100%, so an effect that still processed would
    // alter the signal. The channels carry different noise, so swapping or mixing them would show
    // as well.
    param(*effect, kStereoLevel).setValue(0.0f);
    effect->setBypass(true);
    std::vector<float> left = DspTest::whiteNoise(256, 3u), right = DspTest::whiteNoise(256, 4u);
    std::vector<float> outLeft(256), outRight(256);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    Tarsis::CHostTimeInfo time;
    effect->process(in, out, time, 256);
    EXPECT_EQ(outLeft, left);
    EXPECT_EQ(outRight, right);
}
