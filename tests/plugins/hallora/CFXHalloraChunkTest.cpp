// The Hallora effect chunk: round trip, damaged chunks, send mode from host states only, rows older
// chunks lack, stored-ID conversion.
#include "../../support/EffectChunks.h"
#include "CFXHallora.h"
#include "CPropertyManager.h"
#include "CSettingStore.h"
#include "HalloraTestEffect.h"

#include <gtest/gtest.h>

#include <random>

using namespace Hallora;
using namespace HalloraTest;

namespace {

std::vector<float> valuesOf(CFXHallora& effect)
{
    std::vector<float> values;
    for (int row = 0; row < kNumParams; ++row) {
        values.push_back(valueOf(effect, row));
    }
    values.push_back(effect.getSendModeProperty()->getCurrentValue());
    return values;
}

void load(CFXHallora& effect, std::vector<char> chunk)
{
    effect.setDataChunk(chunk.empty() ? nullptr : chunk.data(), static_cast<long>(chunk.size()));
}

void loadPreset(CFXHallora& effect, const std::vector<char>& chunk)
{
    effect.beginSetPreset();
    load(effect, chunk);
    effect.endSetPreset();
}

std::vector<char> blobOf(CSettingStore& store)
{
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return std::vector<char>(blob, blob + length);
}

// An effect chunk as older versions wrote it: the given rows only, under the given stored IDs.
std::vector<char> olderChunk(std::initializer_list<std::pair<const char*, float>> rows, int sendMode = -1)
{
    Tarsis::CPropertyManager manager;
    for (const auto& [id, value] : rows) {
        for (const Tarsis::ParameterPropertySetup& row : gHalloraParams) {
            if (std::string(id).find(row.id) != std::string::npos) {
                Tarsis::ParameterProperty* parameter = manager.CreateProperty(&row);
                parameter->setID(id);
                parameter->setValue(value);
            }
        }
    }
    char* parameters = nullptr;
    const long length = manager.getChunk(&parameters);
    CSettingStore store;
    store.addData("PP_DATA", parameters, length);
    if (sendMode >= 0) {
        store.addInt32("SEND_MODE", sendMode);
    }
    return blobOf(store);
}

}   // namespace

TEST(CFXHalloraChunkTest, RoundTripRendersIdentically)
{
    for (float rate : {44100.0f, 48000.0f}) {
        SCOPED_TRACE(rate);
        auto first = makeEffect(rate, 256);
        set(*first, {{kMix, 0.6f},
                     {kPreDelay, 120.0f},
                     {kDecay, 7.0f},
                     {kSize, 0.4f},
                     {kERMix, -0.3f},
                     {kDiffusion, 0.7f},
                     {kModulation, 0.5f},
                     {kModType, 0.0f},
                     {kDamping, 0.8f},
                     {kLowCut, 150.0f},
                     {kHighCut, 9000.0f},
                     {kMonoLevel, 70.0f},
                     {kStereoLevel, 150.0f},
                     {kFilterMode, 0.0f},
                     {kMixMode, 0.0f},
                     {kWetGain, -2.5f}});
        first->getSendModeProperty()->setValue(1.0f);
        const std::vector<char> chunk = EffectChunks::of(*first);

        auto second = makeEffect(rate, 256);
        load(*second, chunk);
        EXPECT_EQ(valuesOf(*second), valuesOf(*first));
        EXPECT_EQ(EffectChunks::of(*second), chunk);

        first->reset();
        second->reset();
        const std::vector<float> left = DspTest::whiteNoise(24000, 1u);
        const std::vector<float> right = DspTest::whiteNoise(24000, 2u);
        const Stereo a = render(*first, left, right, 256);
        const Stereo b = render(*second, left, right, 256);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.right, b.right);
        EXPECT_GT(rms(a.left, 12000, 24000), 0.05);

        // Its own last chunk handed back works too.
        char* own = nullptr;
        long ownLength = 0;
        second->getDataChunk(&own, ownLength);
        second->setDataChunk(own, ownLength);
        EXPECT_EQ(valuesOf(*second), valuesOf(*first));
    }
}

TEST(CFXHalloraChunkTest, DamagedChunksChangeNothing)
{
    auto effect = makeEffect();
    set(*effect, {{kDecay, 9.0f}, {kMix, 0.25f}, {kWetGain, 3.0f}});
    const std::vector<float> before = valuesOf(*effect);
    const std::vector<char> good = EffectChunks::of(*effect);

    std::vector<std::vector<char>> damaged = {{}, {'x'}};
    damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    damaged.emplace_back(good.begin(), good.begin() + 20);
    std::mt19937 generator(9);
    std::vector<char> random(600);
    for (char& c : random) {
        c = static_cast<char>(generator());
    }
    damaged.push_back(random);
    {
        CSettingStore store;
        const char garbage[] = "ppCh and nothing a parameter chunk holds";
        store.addData("PP_DATA", garbage, sizeof(garbage));
        store.addInt32("SEND_MODE", 1);
        damaged.push_back(blobOf(store));
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        load(*effect, damaged[i]);
        EXPECT_EQ(valuesOf(*effect), before);
    }
    // A readable blob without parameters is a chunk of defaults, and its send mode applies.
    CSettingStore store;
    store.addInt32("SEND_MODE", 1);
    load(*effect, blobOf(store));
    EXPECT_EQ(valueOf(*effect, kDecay), 3.5f);
    EXPECT_TRUE(effect->isSendModeOn());
}

TEST(CFXHalloraChunkTest, SendModeComesBackFromHostStatesOnly)
{
    auto source = makeEffect();
    set(*source, {{kMix, 0.4f}});
    source->getSendModeProperty()->setValue(1.0f);
    const std::vector<char> sending = EffectChunks::of(*source);

    // A host state turns it on in a fresh instance.
    auto restored = makeEffect();
    load(*restored, sending);
    EXPECT_TRUE(restored->isSendModeOn());
    EXPECT_EQ(valueOf(*restored, kMix), 1.0f);

    // A preset never touches it, either way.
    auto presetTarget = makeEffect();
    loadPreset(*presetTarget, sending);
    EXPECT_FALSE(presetTarget->isSendModeOn());
    loadPreset(*restored, olderChunk({{"Mix", 0.2f}}, 0));
    EXPECT_TRUE(restored->isSendModeOn());

    // A chunk without the entry leaves it as it is.
    load(*restored, olderChunk({{"Mix", 0.2f}}));
    EXPECT_TRUE(restored->isSendModeOn());
}

TEST(CFXHalloraChunkTest, AHostStateWithSendModeOffKeepsItsMix)
{
    // The instance sends, the project it loads does not: the project's mix is what stays, not the
    // mix the instance had before it started sending.
    auto effect = makeEffect();
    set(*effect, {{kMix, 0.7f}});
    effect->getSendModeProperty()->setValue(1.0f);
    load(*effect, olderChunk({{"Mix", 0.2f}}, 0));
    EXPECT_FALSE(effect->isSendModeOn());
    EXPECT_FLOAT_EQ(valueOf(*effect, kMix), 0.2f);
}

TEST(CFXHalloraChunkTest, RowsOlderChunksLackComeBackAtTheirDefaults)
{
    // WetGain and ModType are set to their defaults before the stored rows apply, in preset loads
    // too; other rows a preset lacks keep their values.
    for (bool preset : {false, true}) {
        SCOPED_TRACE(preset);
        auto effect = makeEffect();
        set(*effect, {{kWetGain, 4.0f}, {kModType, 0.0f}, {kSize, 0.2f}});
        const std::vector<char> older = olderChunk({{"Mix", 0.5f}, {"Decay", 5.0f}});
        preset ? loadPreset(*effect, older) : load(*effect, older);
        EXPECT_EQ(valueOf(*effect, kWetGain), 0.0f);
        EXPECT_EQ(valueOf(*effect, kModType), 1.0f);
        EXPECT_EQ(valueOf(*effect, kDecay), 5.0f);
        EXPECT_FLOAT_EQ(valueOf(*effect, kSize), preset ? 0.2f : 0.9f);
    }
}

TEST(CFXHalloraChunkTest, StoredIDsOfOlderVersionsConvert)
{
    CFXHallora::CHalloraIDConverter converter(0, 0, false);
    EXPECT_STREQ(converter.convertID("Mix"), "Mix");
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0_Decay"), "Decay");
    EXPECT_STREQ(converter.convertID("#FX#kPad%iFX%i_Size"), "Size");
    CFXHallora::CHalloraIDConverter presetConverter(0, 0, true);
    EXPECT_STREQ(presetConverter.convertID("_kInputGain"), "");

    // Such a chunk applies to the rows.
    auto effect = makeEffect();
    load(*effect, olderChunk({{"#FX#kPad1FX0_Decay", 6.0f}, {"#FX#kPad1FX0_Size", 0.3f}}));
    EXPECT_EQ(valueOf(*effect, kDecay), 6.0f);
    EXPECT_FLOAT_EQ(valueOf(*effect, kSize), 0.3f);
}
