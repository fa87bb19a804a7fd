// The Velumbra effect: table, value texts, the solo rule, latency, presets and the effect chunk
// with its damaged forms.
#include "CFXTessivar.h"
#include "../../support/EffectChunks.h"
#include "CFXGenericEditor.h"
#include "CSettingStore.h"
#include "CSinglePresetFile.h"
#include "VelumbraTestEffect.h"
#include "VelumbraValueTexts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

using namespace Velumbra;
using namespace VelumbraTest;

namespace {

// The tests create the effect without a host and check it through its parameter properties, its
// engine and its rendered audio. Text checks format a given value without storing it, while the
// chunk tests take a snapshot of the parameter values and compare it after loading good or damaged
// bytes. Chunks travel from one effect to a second one, which must then hold the same values and
// render the same samples. Where audio is compared, both effects start from reset(), since
// leftover signal would make the outputs differ.
std::string textOf(CFXTessivar& effect, int row, float value)
{
    char text[Tarsis::ParameterProperty::kTextBufferSize];
    effect.getParameterProperty(row)->getStringFromValue(value, text, 0);
    return text;
}

std::vector<float> valuesOf(CFXTessivar& effect)
{
    // Values are gathered in row order, so the snapshots of two effects can be compared element by
    // element.
    std::vector<float> values;
    for (int row = 0; row < kNumParams; ++row) {
        values.push_back(effect.getParameterProperty(row)->getCurrentValue());
    }
    return values;
}

}   // namespace

TEST(CFXTessivarTest, TableNamesAndDefaults)
{
    CFXTessivar effect;
    EXPECT_EQ(effect.getParameterCount(), 23);
    EXPECT_STREQ(effect.getEffectName(), "Velumbra");
    // One editor, made on the first call and kept.
    Meruv::CFXGenericEditor* editor = effect.getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(effect.getEditor(), editor);
    EXPECT_TRUE(editor->isTypeOf("CFXTessivarEditor"));
    // With 23 parameters the valid rows are 0 to 22, so 23 is the first row past the end and must
    // give null, as -1 does below.
    EXPECT_EQ(effect.getPPSetup(23), nullptr);
    EXPECT_EQ(effect.getModValuePRT(-1), nullptr);
    ASSERT_NE(effect.getModValuePRT(22), nullptr);
    EXPECT_EQ(*effect.getModValuePRT(22), 0.0f);
    struct Row
    {
        int row;
        const char* id;
        const char* longName;
        float value;
    };
    // The two FFT rows hold step numbers, not sizes. Size step 2 means 128 doubled twice, 512
    // points; oversample step 1 means 4 doubled once, 8x. The engine checks at the end of this
    // test rely on these defaults.
    const Row rows[] = {
        {kMix, "Mix", "Mix", 1.0f},
        {kFFTSize, "FFTSize", "FFT Size", 2.0f},
        {kFFTOversample, "FFTOversample", "FFT Oversample", 1.0f},
        {kEQ1Frequency, "EQ1Frequency", "EQ1 Frequency", 220.0f},
        {kSplitFreq, "SplitFreq", "Split Frequency", 22050.0f},
        {kB1Volume, "B1Volume", "Lower Band Volume", 1.0f},
        {kB2PitchMod, "B2PitchMod", "Upper Band Pitch Modifier", 0.0f},
        {kVibratoRate, "VibratoRate", "Vibrato Rate", 6.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        Tarsis::ParameterProperty* parameter = effect.getParameterProperty(r.row);
        ASSERT_NE(parameter, nullptr);
        EXPECT_STREQ(parameter->getID(), r.id);
        EXPECT_STREQ(parameter->getParamLongName(), r.longName);
        EXPECT_FLOAT_EQ(parameter->getCurrentValue(), r.value);
        EXPECT_TRUE(parameter->isAutomateable());
    }
    // 6 dB as a linear factor: 10^(6 / 20) = 1.99526.
    EXPECT_FLOAT_EQ(effect.getParameterProperty(kB2Volume)->getMax(), 1.9952624f);   // +6 dB
    // The defaults build a 512-point FFT at 8x.
    EXPECT_EQ(effect.getEngine()->getSTFTEngine()->getFFTSize(), 512);
    EXPECT_EQ(effect.getEngine()->getSTFTEngine()->getOverlap(), 8);
}

TEST(CFXTessivarTest, ValueTexts)
{
    CFXTessivar effect;
    struct Case
    {
        int row;
        float value;
        const char* text;
    };
    // Steps are cut to whole numbers, except just below the next one: 3.9 still reads as step 3
    // (1.024), but 3.99 counts as step 4 (2.048) and 2.99 as step 3 (32x). The dot in the sizes is
    // a thousands separator. The split frequency shows words at both ends of its range and one
    // rounded decimal between them, so 123.46 reads 123.5Hz.
    const Case cases[] = {
        {kFFTSize, 0.0f, "128"},           {kFFTSize, 3.0f, "1.024"},
        {kFFTSize, 3.99f, "2.048"},        {kFFTSize, 3.9f, "1.024"},
        {kFFTSize, 5.0f, "4.096"},         {kFFTOversample, 0.0f, "4x"},
        {kFFTOversample, 2.99f, "32x"},    {kFFTOversample, 1.5f, "8x"},
        {kSplitFreq, 0.0f, "Lower Off"},   {kSplitFreq, 22050.0f, "Upper Off"},
        {kSplitFreq, 1000.0f, "1000.0Hz"}, {kSplitFreq, 123.46f, "123.5Hz"},
        {kSplitMode, 1.0f, "Pre"},         {kSplitMode, 0.0f, "Post"},
        {kSplitMode, 0.5f, "Post"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.value);
        EXPECT_EQ(textOf(effect, c.row, c.value), c.text);
    }
    // A null buffer is left alone.
    renderFFTSize(1.0f, nullptr, false);
    renderSplitFreq(1.0f, nullptr, false);
}

TEST(CFXTessivarTest, AtMostOneBandIsSoloed)
{
    CFXTessivar effect;
    Tarsis::ParameterProperty* lower = effect.getParameterProperty(kB1Solo);
    Tarsis::ParameterProperty* upper = effect.getParameterProperty(kB2Solo);
    struct Step
    {
        Tarsis::ParameterProperty* parameter;
        float value;
        float lowerAfter, upperAfter;
    };
    // The steps run on one effect and build on each other, so each row's expected state is the
    // starting point of the next.
    const Step steps[] = {
        {upper, 1.0f, 0.0f, 1.0f},
        {lower, 1.0f, 1.0f, 0.0f},   // soloing one band takes the other's solo
                                     // away
        {upper, 1.0f, 0.0f, 1.0f},
        {lower, 0.0f, 0.0f, 1.0f},   // an unchanged "off" (a program load,
                                     // automation) keeps the other
        {lower, 1.0f, 1.0f, 0.0f},
        {lower, 0.0f, 0.0f, 0.0f},
        {upper, 0.0f, 0.0f, 0.0f},
    };
    for (const Step& step : steps) {
        // The other band's solo is cleared within this call; no audio has to be processed before
        // both values are read.
        step.parameter->setValue(step.value);
        EXPECT_EQ(lower->getCurrentValue(), step.lowerAfter);
        EXPECT_EQ(upper->getCurrentValue(), step.upperAfter);
    }
}

TEST(CFXTessivarTest, LatencyFollowsTheRateAndNotTheFFTSize)
{
    CFXTessivar effect;
    EXPECT_EQ(effect.getLatencySamples(), 4096);
    // Steps 0 to 5 run through the sizes from 128 to 4096. The latency stays at the largest of
    // them whichever is chosen.
    for (float size = 0.0f; size <= 5.0f; size += 1.0f) {
        set(effect, {{kFFTSize, size}});
        EXPECT_EQ(effect.getLatencySamples(), 4096);
    }
    struct Case
    {
        float rate;
        int smallest, largest;   // round(4096 x rate / 44100) plus a converter round trip of a few samples
    };
    // 4096 * 48000 / 44100 = 4458.2 and 4096 * 96000 / 44100 = 8916.5 (8916.46 before rounding),
    // so the whole parts are 4458 and 8916; at half the rate it is exactly 2048. The added numbers
    // bound the converter's share.
    const Case cases[] = {
        {48000.0f, 4458 + 5, 4458 + 15}, {96000.0f, 8916 + 5, 8916 + 20}, {22050.0f, 2048, 2048 + 15}};
    for (const Case& c : cases) {
        effect.setSampleRate(c.rate);
        EXPECT_GE(effect.getLatencySamples(), c.smallest) << c.rate;
        EXPECT_LE(effect.getLatencySamples(), c.largest) << c.rate;
    }
    // Returning to 44.1 kHz must bring back exactly 4096, with nothing left over from the
    // converters used at the other rates.
    effect.setSampleRate(44100.0f);
    EXPECT_EQ(effect.getLatencySamples(), 4096);
}

TEST(CFXTessivarTest, PresetsOfTheFormerNameLoad)
{
    CFXTessivar effect;
    char name[80] = {};
    std::snprintf(name, sizeof(name), "Tessivar");
    EXPECT_TRUE(effect.isPresetValid(name));
    std::snprintf(name, sizeof(name), "Velumbra");
    EXPECT_TRUE(effect.isPresetValid(name));
    std::snprintf(name, sizeof(name), "Sweepling");
    EXPECT_FALSE(effect.isPresetValid(name));
    EXPECT_FALSE(effect.isPresetValid(nullptr));

    // A preset file whose header names "Tessivar" applies to this effect.
    set(effect, {{kB1Transpose, 5.0f}, {kSplitFreq, 800.0f}});
    const std::string path = std::string(TARSIS_TEST_BINARY_DIR) + "/Tessivar.fxPreset";
    Meruv::CSinglePresetFile file;
    ASSERT_TRUE(file.saveToFile(&effect, path.c_str()));
    {
        // Opening for both reading and writing keeps the file's content; output mode alone would
        // empty it. The inner block closes the stream, so the new header is on disk before the
        // file is loaded.
        std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
        // The array is as long as the whole name field and zero-filled behind the text, so writing
        // it leaves no letters of the longer name "Velumbra" behind.
        char header[Meruv::CSinglePresetFile::kEffectNameSize] = "Tessivar";
        stream.write(header, sizeof(header));
    }
    CFXTessivar other;
    Meruv::CSinglePresetFile reader;
    ASSERT_TRUE(reader.loadFromFile(&other, path.c_str()));
    // Both values differ from the defaults of 0 and 22050, so finding them proves that the preset
    // was applied.
    EXPECT_EQ(other.getParameterProperty(kB1Transpose)->getCurrentValue(), 5.0f);
    EXPECT_EQ(other.getParameterProperty(kSplitFreq)->getCurrentValue(), 800.0f);
    std::remove(path.c_str());
}

TEST(CFXTessivarTest, ChunkRoundTripRendersIdentically)
{
    auto first = makeEffect(48000.0f, 256);
    set(*first, {{kFFTSize, 4.0f},
                 {kFFTOversample, 2.0f},
                 {kMix, 0.7f},
                 {kSplitFreq, 900.0f},
                 {kSplitMode, 1.0f},
                 {kB1Transpose, -5.0f},
                 {kB2Transpose, 7.0f},
                 {kB2Fine, 0.25f},
                 {kEQ1Gain, 6.0f},
                 {kEQ2Frequency, 6000.0f},
                 {kB1Volume, 0.5f},
                 {kB2PitchMod, -1.5f},
                 {kVibratoAmount, 0.4f},
                 {kVibratoRate, 3.0f},
                 {kB2Solo, 1.0f}});
    const std::vector<char> chunk = EffectChunks::of(*first);

    auto second = makeEffect(48000.0f, 256);
    // setDataChunk gets a copy, which keeps the original bytes untouched for the comparison with
    // the second effect's own chunk.
    std::vector<char> copy = chunk;
    second->setDataChunk(copy.data(), static_cast<long>(copy.size()));
    EXPECT_EQ(valuesOf(*second), valuesOf(*first));
    EXPECT_EQ(EffectChunks::of(*second), chunk);
    // Size step 4 is 128 * 16 = 2048 points and oversample step 2 is 4 * 4 = 16. Loading a chunk
    // must reach the engine and not just the parameter values.
    EXPECT_EQ(second->getEngine()->getSTFTEngine()->getFFTSize(), 2048);
    EXPECT_EQ(second->getEngine()->getSTFTEngine()->getOverlap(), 16);

    // Both from silence: the same input gives the same output, sample for sample.
    first->reset();
    second->reset();
    const std::vector<float> left = SweeplingHostTest::noise(48000, 1);
    const std::vector<float> right = SweeplingHostTest::noise(48000, 2);
    const Stereo a = render(*first, left, right, 256);
    const Stereo b = render(*second, left, right, 256);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Two silent outputs would also be equal, so the level is checked as well. The second half of
    // the one-second render is measured, well past the latency of roughly 4470 samples.
    EXPECT_GT(HoldwaneTest::rmsDb(a.left, 24000, 48000), -40.0);

    // Handing the effect its own last chunk back works too.
    char* own = nullptr;
    long ownLength = 0;
    second->getDataChunk(&own, ownLength);
    // These bytes came straight from the effect and were not copied, so loading has to work even
    // when the source is the buffer that the effect handed out itself.
    second->setDataChunk(own, ownLength);
    EXPECT_EQ(valuesOf(*second), valuesOf(*first));
}

TEST(CFXTessivarTest, DamagedChunksChangeNothing)
{
    CFXTessivar effect;
    set(effect, {{kB1Transpose, 3.0f}, {kMix, 0.25f}, {kFFTSize, 4.0f}});
    // The values set above differ from the defaults, so a damaged chunk that reset the effect
    // would be noticed and not pass as unchanged.
    const std::vector<float> before = valuesOf(effect);
    const std::vector<char> good = EffectChunks::of(effect);

    std::vector<std::vector<char>> damaged;
    damaged.push_back({});
    damaged.push_back({'x'});
    damaged.push_back(std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    damaged.push_back(std::vector<char>(good.begin(), good.begin() + 20));
    // The fixed seed gives the same 600 bytes in each run, so a failure can be repeated.
    std::mt19937 generator(9);
    std::vector<char> random(600);
    for (char& c : random) {
        c = static_cast<char>(generator());
    }
    damaged.push_back(random);
    // A sound blob whose parameter entry is garbage.
    {
        // The container around this entry is well formed, so the bytes get past the reading of the
        // store and must be refused at the parameter data.
        CSettingStore store;
        const char garbage[] = "ppCh but nothing that a parameter chunk holds";
        store.addData("PP_DATA", garbage, sizeof(garbage));
        char* blob = nullptr;
        long length = 0;
        store.getSettings(&blob, length);
        // The bytes are copied here because the store that produced them ends with this block.
        damaged.emplace_back(blob, blob + length);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<char> bytes = damaged[i];
        // The empty case is passed as a null pointer with length 0. The same effect takes the
        // cases one after another, so each must leave it exactly as it was.
        effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), static_cast<long>(bytes.size()));
        EXPECT_EQ(valuesOf(effect), before);
    }
    // A readable blob without parameters is a chunk of defaults.
    CSettingStore store;
    // In contrast to the damaged cases, this store reads correctly and merely lacks the parameter
    // entry. Such a chunk does change the effect: transpose goes from 3 to 0 and mix from 0.25 to
    // 1.
    store.addInt32("SOMETHING_ELSE", 1);
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    std::vector<char> withoutParameters(blob, blob + length);
    effect.setDataChunk(withoutParameters.data(), length);
    EXPECT_EQ(effect.getParameterProperty(kB1Transpose)->getCurrentValue(), 0.0f);
    EXPECT_EQ(effect.getParameterProperty(kMix)->getCurrentValue(), 1.0f);
}

TEST(CFXTessivarTest, StoredIDsOfOlderVersionsConvert)
{
    // A current ID passes through unchanged, while an older one loses its prefix up to and
    // including the underscore.
    CFXTessivar::CVelumbraConverter converter(0, 0, false);
    EXPECT_STREQ(converter.convertID("Mix"), "Mix");
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0_SplitFreq"), "SplitFreq");
    CFXTessivar::CVelumbraConverter presetConverter(0, 0, true);
    EXPECT_STREQ(presetConverter.convertID("_kInputGain"), "");
}

// An FFT size or overlap given before the host sets the rate (the block size already known) plays
// from the first block: every instance set up so renders the same samples, however long the new
// engine takes to build (a size not planned before takes longest). Repeated, since the build's
// timing differs from run to run.
TEST(CFXTessivarTest, AnEngineAskedForBeforeTheRateIsSetPlaysFromTheFirstBlock)
{
    const std::vector<float> left = SweeplingHostTest::noise(9600, 3);
    const std::vector<float> right = SweeplingHostTest::noise(9600, 4);
    // Builds a new effect per call and returns its output. Size step 5 (4096 points) and
    // oversample step 2 (16x) are requested before the sample rate is known; that order is the
    // point of the test and must stay. With waitFirst the rebuild is finished before the rate is
    // set, which gives the reference.
    auto render48k = [&](bool waitFirst) {
        auto effect = std::make_unique<CFXTessivar>();
        effect->setBlockSize(256);
        effect->getParameterProperty(kFFTSize)->setValue(5.0f);
        effect->getParameterProperty(kFFTOversample)->setValue(2.0f);
        effect->getParameterProperty(kB1Transpose)->setValue(7.0f);
        if (waitFirst) {
            effect->getEngine()->waitForRebuild();
        }
        effect->setSampleRate(48000.0f);
        effect->reset();
        return render(*effect, left, right, 256);
    };
    // The run without waiting comes before the reference run, which would otherwise have planned
    // this size already and shortened the build.
    const Stereo first = render48k(false);
    const Stereo expected = render48k(true);
    EXPECT_EQ(first.left, expected.left);
    // Measured from sample 4800 on, since the latency at 48 kHz is up to 4473 samples and the
    // output before that may be silent.
    EXPECT_GT(HoldwaneTest::rmsDb(expected.left, 4800, 9600), -40.0);
    for (int run = 0; run < 20; ++run) {
        const Stereo again = render48k(false);
        // Samples are compared exactly, without tolerance, and the loop stops at the first run
        // that differs and names it.
        ASSERT_EQ(again.left, expected.left) << "run " << run;
        ASSERT_EQ(again.right, expected.right) << "run " << run;
    }
}
