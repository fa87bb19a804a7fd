// The Platterine effect chunk: round trip with the auto-off time, the time in samples at every rate,
// missing and damaged entries, damaged chunks, presets and stored-ID conversion.
#include "CPropertyManager.h"
#include "CSettingStore.h"
#include "OrlempaTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace Platterine;
using namespace PlatterineTest;

namespace {

// Reads the rows in table order, so the state of two effects, or of one effect before and after a
// load, can be compared with a single vector equality. That comparison is exact, without a
// tolerance.
std::vector<float> valuesOf(CFXOrlempa& effect)
{
    std::vector<float> values;
    for (int row = 0; row < kNumParams; ++row) {
        values.push_back(valueOf(effect, row));
    }
    return values;
}

// The store hands out a pointer and a length. The bytes are copied into a vector because the
// callers' stores are locals that end right after this call.
std::vector<char> blobOf(CSettingStore& store)
{
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return std::vector<char>(blob, blob + length);
}

// An effect chunk with the parameter entry of the effect and the given auto-off entry bytes.
std::vector<char> chunkWith(CFXOrlempa& source, const std::vector<char>& autoOff)
{
    CSettingStore store;
    // An empty vector leaves the entry out altogether instead of storing one of length zero. The
    // "missing" case below depends on this.
    if (!autoOff.empty()) {
        store.addData("AUTOOFFTIME", autoOff.data(), long(autoOff.size()));
    }
    char* parameters = nullptr;
    const long length = source.getPropertyManager()->getChunk(&parameters);
    store.addData("PP_DATA", parameters, length);
    return blobOf(store);
}

// Copies the bit pattern, so NAN and INFINITY reach the entry as the raw four bytes of a stored
// float.
std::vector<char> floatBytes(float value)
{
    std::vector<char> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

}   // namespace

TEST(CFXOrlempaChunkTest, RoundTripRestoresParametersAndTheAutoOffTime)
{
    auto first = makeEffect(48000.0f);
    set(*first, {{L::kMix, 0.7f},
                 {L::kHumAmount, 0.4f},
                 {L::kHumType, 1.0f},
                 {L::kCrackleAmount, 0.8f},
                 {L::kCrackleType, 3.0f},
                 {L::kCrackleLowCut, 800.0f},
                 {L::kTone, 0.6f},
                 {L::kHorn, 0.3f},
                 {L::kAge, 0.5f},
                 {L::kAgeOffset, -0.4f},
                 {L::kEngine, 0.4f},
                 {L::kEngineSpeed, 1.0f},
                 {L::kScratchAmount, 0.5f},
                 {L::kScratchPre, 1.0f},
                 {L::kRumble, 0.3f},
                 {L::kDistortion, 0.2f}});
    first->setAutoOffTime(2.5f);
    const std::vector<char> chunk = chunkOf(*first);

    auto second = makeEffect(48000.0f);
    load(*second, chunk);
    EXPECT_EQ(valuesOf(*second), valuesOf(*first));
    EXPECT_EQ(second->getAutoOffTime(), 2.5f);
    // Saving the loaded effect again must give the same bytes, so nothing may be lost or reordered
    // between a load and the next save.
    EXPECT_EQ(chunkOf(*second), chunk);

    // Both play the same (the loops start from their beginnings in both).
    first->reset();
    second->reset();
    const Stereo input = Stereo::of(sine(24000, 440.0, 48000.0, 0.3f));
    const Stereo a = renderEffect(*first, input);
    const Stereo b = renderEffect(*second, input);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(CFXOrlempaChunkTest, TheAutoOffTimeStaysInSecondsAtEveryRate)
{
    auto effect = makeEffect(48000.0f);
    auto source = makeEffect();
    // The chunk carries seconds, so the rate of the effect that wrote it plays no part; only the
    // loading effect's rate turns them into samples.
    load(*effect, chunkWith(*source, floatBytes(2.5f)));
    // 2.5 s x 48000 = 120000 samples. After the rate change the count is worked out again from the
    // same seconds: 2.5 x 96000 = 240000.
    EXPECT_EQ(effect->getEngine().getAutoOffSamples(), 120000);
    effect->setSampleRate(96000.0f);
    EXPECT_EQ(effect->getEngine().getAutoOffSamples(), 240000);
    EXPECT_EQ(effect->getAutoOffTime(), 2.5f);
}

TEST(CFXOrlempaChunkTest, AMissingOrDamagedTimeGivesHalfASecondAndStoredTimesStayInRange)
{
    auto source = makeEffect();
    struct Case
    {
        const char* name;
        std::vector<char> bytes;
        float seconds;
    };
    // Entries that do not give a finite float fall back to 0.5 s, while finite times outside the
    // range move to its nearer end: 0.01 becomes 0.1 and 100 becomes 5.
    const Case cases[] = {
        {"missing", {}, 0.5f},
        {"too short", {1, 2}, 0.5f},
        {"not a number", floatBytes(NAN), 0.5f},
        {"infinite", floatBytes(INFINITY), 0.5f},
        {"too short a time", floatBytes(0.01f), 0.1f},
        {"too long a time", floatBytes(100.0f), 5.0f},
        {"in range", floatBytes(1.25f), 1.25f},
    };
    auto effect = makeEffect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 3.0 is none of the expected results, so a load that left the time alone would fail. It
        // also keeps one case's result from carrying over to the next through the shared effect.
        effect->setAutoOffTime(3.0f);
        load(*effect, chunkWith(*source, c.bytes));
        EXPECT_EQ(effect->getAutoOffTime(), c.seconds);
    }
}

TEST(CFXOrlempaChunkTest, DamagedChunksChangeNothing)
{
    auto effect = makeEffect();
    set(*effect, {{L::kTone, 0.9f}, {L::kMix, 0.25f}, {L::kScratchType, 2.0f}});
    effect->setAutoOffTime(1.5f);
    const std::vector<float> before = valuesOf(*effect);
    const std::vector<char> good = chunkOf(*effect);

    std::vector<std::vector<char>> damaged = {{}, {'x'}};
    damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    damaged.emplace_back(good.begin(), good.begin() + 20);
    // The fixed seed gives the same 600 bytes on every run, so a failure can be repeated.
    std::mt19937 generator(9);
    std::vector<char> random(600);
    for (char& c : random) {
        c = static_cast<char>(generator());
    }
    damaged.push_back(random);
    {
        // The store itself is well formed and 4.0 s is a time in range; only the parameter entry
        // is bad. The time must still stay at 1.5, so a chunk is taken as a whole or not at all.
        CSettingStore store;
        const char garbage[] = "ppCh and nothing a parameter chunk holds";
        store.addData("PP_DATA", garbage, sizeof(garbage));
        store.addFloat("AUTOOFFTIME", 4.0f);
        damaged.push_back(blobOf(store));
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        load(*effect, damaged[i]);
        EXPECT_EQ(valuesOf(*effect), before);
        EXPECT_EQ(effect->getAutoOffTime(), 1.5f);
    }
}

TEST(CFXOrlempaChunkTest, PresetsKeepTheShellsSettingsAndRowsTheyLack)
{
    auto source = makeEffect();
    set(*source, {{L::kHorn, 0.8f}});
    // A preset of the Horn row only.
    Tarsis::CPropertyManager manager;
    // A manager with a single property writes a parameter entry with that row alone, which is how
    // the preset comes to lack Tone.
    Tarsis::ParameterProperty* horn = manager.CreateProperty(&gOrlempaParams[L::kHorn]);
    horn->setValue(0.8f);
    char* parameters = nullptr;
    const long length = manager.getChunk(&parameters);
    CSettingStore store;
    store.addData("PP_DATA", parameters, length);
    store.addFloat("AUTOOFFTIME", 2.0f);
    const std::vector<char> preset = blobOf(store);

    auto effect = makeEffect();
    set(*effect, {{L::kTone, 0.4f}});
    // These two calls around the load are what marks it as a preset. The same bytes loaded without
    // them further down reset Tone from 0.4 to 0.
    effect->beginSetPreset();
    load(*effect, preset);
    effect->endSetPreset();
    EXPECT_FLOAT_EQ(valueOf(*effect, L::kHorn), 0.8f);
    EXPECT_FLOAT_EQ(valueOf(*effect, L::kTone), 0.4f);
    EXPECT_EQ(effect->getAutoOffTime(), 2.0f);
    // A host state sets every row it lacks back to its default.
    load(*effect, preset);
    EXPECT_EQ(valueOf(*effect, L::kTone), 0.0f);
}

TEST(CFXOrlempaChunkTest, StoredIDsOfOlderVersionsConvert)
{
    CFXOrlempa::COrlempaConverter converter(0, 0, false);
    EXPECT_STREQ(converter.convertID("Mix"), "Mix");
    // The prefix up to and including the underscore is dropped, while an ID without one, like
    // "Mix", passes unchanged.
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0_HumAmount"), "HumAmount");
    CFXOrlempa::COrlempaConverter presetConverter(0, 0, true);
    EXPECT_STREQ(presetConverter.convertID("_kInputGain"), "");
}
