// The Spreadmix effect: split ranges and what the host hears of them, band solo and mute, the chunk.
#include "CFXSpreadmix.h"
#include "../../support/EffectChunks.h"
#include "../../support/EffectRender.h"
#include "CSettingStore.h"

#include "../platterine/shared/CrossoverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Spreadmix;

namespace {

// Every call gives a fresh effect with default parameters, which include four bands. The block
// size of 512 covers the 256-frame blocks that the tests process.
std::unique_ptr<CFXSpreadmix> makeEffect()
{
    auto effect = std::make_unique<CFXSpreadmix>();
    effect->setSampleRate(48000.0f);
    effect->setBlockSize(512);
    return effect;
}

Tarsis::ParameterProperty& param(CFXSpreadmix& effect, int id)
{
    return *effect.getParameterProperty(id);
}

void setBands(CFXSpreadmix& effect, int bands)
{
    // The parameter stores the band count minus one, so 0 would be one band and 3 is four. Tests
    // that write kBandCount directly, in a chunk or an edit list, use this stored form.
    param(effect, kBandCount).setValue(float(bands - 1));
}

struct Range
{
    float min, max;
};

// Reads the limits as they are at this moment. They move with the other splits and the band count,
// so a returned Range is out of date after any such change.
Range rangeOf(CFXSpreadmix& effect, int id)
{
    return {param(effect, id).getMin(), param(effect, id).getMax()};
}

// Keeps the ids in the order they were announced. Tests clear the list between steps, so each
// comparison covers one step only.
class CRecordingHost : public IInsertFXHostCallback
{
public:
    // Storing a std::string copies the text, so the host's record does not depend on how long the
    // id pointer stays valid.
    void onParameterInfoChanged(const char* id) override { ids.push_back(id); }
    std::vector<std::string> ids;
};

// Records every value a parameter takes.
class CValueRecorder : public Tarsis::ParameterChangeListener
{
public:
    void parameterChanged(Tarsis::ParameterProperty* parameter) override
    {
        values.push_back(parameter->getCurrentValue());
    }
    std::vector<float> values;
};

using Stereo = EffectRender::Stereo;

// Different white noise on the two channels through the effect in blocks.
Stereo render(CFXSpreadmix& effect, int frames)
{
    // The seeds are fixed, so two effects rendered one after the other get the same input and
    // their outputs can be compared exactly. Different noise on left and right gives the signal a
    // side part as well as a mid part.
    return EffectRender::render(effect, DspTest::whiteNoise(frames, 1u), DspTest::whiteNoise(frames, 2u),
                                256);
}

// A chunk written by a parameter set with the table's full ranges, as an older state could hold.
std::vector<char> chunkWith(const std::vector<std::pair<int, float>>& values)
{
    // The parameters live in a bare property manager with no effect around it, so nothing narrows
    // the split ranges and a value such as 20000 Hz reaches the chunk unchanged.
    Tarsis::CPropertyManager manager;
    for (const Tarsis::ParameterPropertySetup& row : gCentrixParams) {
        manager.CreateProperty(&row);
    }
    for (const auto& [id, value] : values) {
        manager.getPropertyByID(id)->setValue(value);
    }
    char* parameters = nullptr;
    const long length = manager.getChunk(&parameters);
    CSettingStore store;
    // The parameter block is wrapped in a setting store under this key, and the store's serialised
    // form is what setDataChunk() receives.
    store.addData("PP_DATA", parameters, length);
    char* blob = nullptr;
    long blobLength = 0;
    store.getSettings(&blob, blobLength);
    // The bytes are copied into a vector, so the caller's chunk does not depend on the local
    // store.
    return std::vector<char>(blob, blob + blobLength);
}

}   // namespace

// Neighbouring splits keep a ratio of at least 4/3. The starting ranges follow from splits at 250,
// 4000 and 8000 Hz: split 1 ends at 3/4 of 4000 = 3000, split 2 runs from 4/3 of 250 = 333.33 to
// 3/4 of 8000 = 6000, and split 3 starts at 4/3 of 4000 = 5333.33. The outer limits, 50 and 14000,
// are fixed.
TEST(CFXSpreadmixTest, SplitRangesFollowTheBandCountAndTheOtherSplits)
{
    auto effect = makeEffect();
    ASSERT_EQ(effect->getBandCount(), 4);
    struct Case
    {
        int id;
        Range expected;
    };
    const Case fourBands[] = {{kSplitFreq1, {50.0f, 3000.0f}},
                              {kSplitFreq2, {333.33334f, 6000.0f}},
                              {kSplitFreq3, {5333.333f, 14000.0f}}};
    for (const Case& c : fourBands) {
        EXPECT_NEAR(rangeOf(*effect, c.id).min, c.expected.min, 0.01) << c.id;
        EXPECT_NEAR(rangeOf(*effect, c.id).max, c.expected.max, 0.01) << c.id;
    }

    // Split 2 below 4/3 of split 1 stops there, and the engine hears the stopped value.
    param(*effect, kSplitFreq1).setValue(350.0f);
    param(*effect, kSplitFreq2).setValue(400.0f);
    EXPECT_NEAR(param(*effect, kSplitFreq2).getCurrentValue(), 466.67f, 0.01);
    // The engine counts splits from zero, so index 1 is split 2.
    EXPECT_NEAR(effect->getEngine().getTargetSplitHz(1), 466.67f, 0.01);

    // Two bands let split 1 reach 14 kHz; three narrow it to 3/4 of split 2 and push it down.
    setBands(*effect, 2);
    EXPECT_EQ(rangeOf(*effect, kSplitFreq1).max, 14000.0f);
    param(*effect, kSplitFreq1).setValue(9000.0f);
    // With two bands split 2 does not limit split 1, so 9000 and 4000 can stand side by side. Only
    // the change to three bands brings back the bound, 3/4 of 4000 = 3000, and split 1 is moved to
    // it.
    param(*effect, kSplitFreq2).setValue(4000.0f);
    setBands(*effect, 3);
    EXPECT_EQ(rangeOf(*effect, kSplitFreq1).max, 3000.0f);
    EXPECT_EQ(param(*effect, kSplitFreq1).getCurrentValue(), 3000.0f);
    EXPECT_EQ(effect->getEngine().getTargetSplitHz(0), 3000.0f);
    // The lower bound of split 2 is worked out from the clamped split 1: 4/3 of 3000 is 4000,
    // exactly where split 2 stands.
    EXPECT_NEAR(rangeOf(*effect, kSplitFreq2).min, 4000.0f, 0.01);
}

TEST(CFXSpreadmixTest, SplitsStayInOrderWhenSplitThreeWasLeftBehind)
{
    // Three bands let split 2 rise far above split 3, which keeps its old value; four bands then
    // leave no room for split 2 between the bounds of its neighbours.
    auto effect = makeEffect();
    // Set from low to high, each value clears 4/3 of the one before: 1066.67 for split 2 and
    // 1466.67 for split 3.
    param(*effect, kSplitFreq1).setValue(800.0f);
    param(*effect, kSplitFreq2).setValue(1100.0f);
    param(*effect, kSplitFreq3).setValue(1500.0f);
    setBands(*effect, 3);
    param(*effect, kSplitFreq2).setValue(9000.0f);
    param(*effect, kSplitFreq1).setValue(1000.0f);
    // Here split 2 would need at least 4/3 of 1000 = 1333.33 but at most 3/4 of 1500 = 1125, an
    // empty range. The loop checks the outcome by its properties: valid ranges, values inside
    // them, and the spacing kept.
    setBands(*effect, 4);
    float previous = 0.0f;
    for (int id : {kSplitFreq1, kSplitFreq2, kSplitFreq3}) {
        SCOPED_TRACE(id);
        const Range range = rangeOf(*effect, id);
        const float value = param(*effect, id).getCurrentValue();
        EXPECT_LE(range.min, range.max);
        EXPECT_GE(value, range.min);
        EXPECT_LE(value, range.max);
        // The factor lies just under 4/3 to leave room for float rounding. For split 1 previous is
        // 0, so the check passes trivially.
        EXPECT_GE(value, 1.3333f * previous);
        // Subtracting the first id gives the engine's index, which relies on the three split ids
        // being consecutive.
        EXPECT_EQ(effect->getEngine().getTargetSplitHz(id - kSplitFreq1), value);
        previous = value;
    }
}

TEST(CFXSpreadmixTest, TheHostHearsOfEachRangeThatChanged)
{
    auto effect = makeEffect();
    CRecordingHost host;
    // The host is attached after makeEffect(), so nothing announced while the effect was being set
    // up enters the list.
    effect->initialize(&host);
    // Split 1 moves: only split 2's lower bound depends on it.
    param(*effect, kSplitFreq1).setValue(600.0f);
    EXPECT_EQ(host.ids, std::vector<std::string>({"SplitFreq2"}));
    host.ids.clear();
    // Split 2 moves: split 1's upper and split 3's lower bound.
    param(*effect, kSplitFreq2).setValue(3000.0f);
    EXPECT_EQ(host.ids, std::vector<std::string>({"SplitFreq1", "SplitFreq3"}));
    host.ids.clear();
    // A move that leaves every range as it was tells nothing.
    param(*effect, kSplitFreq2).setValue(3000.0f);
    EXPECT_TRUE(host.ids.empty());
    // Split 1's upper bound rises from 3/4 of 3000 = 2250 to 14000. It is the only range reported,
    // although the bands above have gone.
    setBands(*effect, 2);
    EXPECT_EQ(host.ids, std::vector<std::string>({"SplitFreq1"}));
    // host is declared after effect and so is destroyed first. Detaching it keeps the effect from
    // holding a pointer to a dead object.
    effect->initialize(nullptr);
}

// Loading has two stages: values go in with the wide ranges, then the loaded band count sets the
// limits. Clamping during the load would use the limits of the old state, four bands here, instead
// of those the chunk asks for.
TEST(CFXSpreadmixTest, AChunkIsAppliedUnclippedThenClampedByItsBandCount)
{
    auto effect = makeEffect();
    CValueRecorder recorder;
    param(*effect, kSplitFreq1).AddListener(&recorder, false);
    std::vector<char> chunk = chunkWith({{kSplitFreq1, 20000.0f}, {kBandCount, 1.0f}});
    effect->setDataChunk(chunk.data(), long(chunk.size()));
    // The recorder is destroyed before the effect, so it must be removed from the parameter's
    // listeners first.
    param(*effect, kSplitFreq1).ForgetListener(&recorder);

    // The final value alone could not show the order of the stages; the recorder proves that 20000
    // was really set before the clamp brought it to 14000.
    EXPECT_NE(std::find(recorder.values.begin(), recorder.values.end(), 20000.0f), recorder.values.end());
    EXPECT_EQ(effect->getBandCount(), 2);
    EXPECT_EQ(param(*effect, kSplitFreq1).getCurrentValue(), 14000.0f);
    EXPECT_EQ(effect->getEngine().getTargetSplitHz(0), 14000.0f);
    EXPECT_EQ(rangeOf(*effect, kSplitFreq1).max, 14000.0f);
}

TEST(CFXSpreadmixTest, SoloAndMuteSequences)
{
    // One call to handleSoloMutes(). Bands count from zero and -1 leaves that half of the call
    // without a band, while the case names count from one.
    struct Action
    {
        int muteBand;
        bool muteOn;
        int soloBand;
        bool soloOn;
    };
    struct Case
    {
        const char* name;
        std::vector<Action> actions;
        const char* expected;   // per band: 'S' soloed, 'M' muted, '-' plain
    };
    // A solo mutes every band that is not soloed. Removing one of several solos turns that band
    // into a muted one, and removing the last brings back the mutes set before. During a solo,
    // unmuting a band adds it to the solo, and muting a soloed band takes its solo away.
    const Case cases[] = {
        {"solo 2, solo 3", {{-1, false, 1, true}, {-1, false, 2, true}}, "MSSM"},
        {"then unsolo 3", {{-1, false, 1, true}, {-1, false, 2, true}, {-1, false, 2, false}}, "MSMM"},
        {"then unsolo 2: the user's mutes",
         {{-1, false, 1, true}, {-1, false, 2, true}, {-1, false, 2, false}, {-1, false, 1, false}},
         "----"},
        {"mute 1, solo 2", {{0, true, -1, false}, {-1, false, 1, true}}, "MSMM"},
        {"mute 1, solo 2, unsolo 2",
         {{0, true, -1, false}, {-1, false, 1, true}, {-1, false, 1, false}},
         "M---"},
        {"unmute 4 during a solo of 2", {{-1, false, 1, true}, {3, false, -1, false}}, "MSMS"},
        {"mute a soloed band", {{-1, false, 1, true}, {-1, false, 2, true}, {1, true, -1, false}}, "MMSM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto effect = makeEffect();
        for (const Action& a : c.actions) {
            effect->handleSoloMutes(a.muteBand, a.muteOn, a.soloBand, a.soloOn);
        }
        bool mute[4], solo[4];
        effect->getSoloMuteState(mute, solo);
        for (int b = 0; b < 4; ++b) {
            // Solo is tested first, so a band reporting both flags counts as soloed.
            const char state = solo[b] ? 'S' : (mute[b] ? 'M' : '-');
            EXPECT_EQ(state, c.expected[b]) << "band " << b + 1;
        }
    }
}

TEST(CFXSpreadmixTest, ASoloedBandIsAllThatIsHeard)
{
    auto soloed = makeEffect();
    soloed->handleSoloMutes(-1, false, 2, true);
    soloed->reset();
    auto reference = makeEffect();
    for (int band : {0, 1, 3}) {
        // The engine's band gains lie three parameters apart, hence 3 * band. The reference
        // silences bands 1, 2 and 4 directly in the engine, so it gives what band 3 alone should
        // sound like.
        reference->getEngine().setParameter(libFX::CSpreadmix::kGainBand1 + 3 * band, 0.0f);
    }
    reference->reset();
    const Stereo a = render(*soloed, 4096);
    const Stereo b = render(*reference, 4096);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Two silent outputs would also be equal, so this makes sure that the soloed band is audible.
    EXPECT_GT(*std::max_element(a.left.begin(), a.left.end()), 0.05f);
}

TEST(CFXSpreadmixTest, ChunksRoundTripAndClearSoloAndMute)
{
    auto source = makeEffect();
    // The stored band count 2.0 means three bands. It comes before the splits, so their values are
    // set under the limits that apply in the end.
    const std::vector<std::pair<int, float>> edits = {
        {kMix, 0.7f},   {kBandCount, 2.0f},  {kSplitFreq1, 180.0f}, {kSplitFreq2, 1700.0f},
        {kSlope, 2.0f}, {kSideLevel2, 2.5f}, {kMidLevel3, 0.4f},    {kGain1, -7.0f},
    };
    for (const auto& [id, value] : edits) {
        param(*source, id).setValue(value);
    }
    source->handleSoloMutes(0, true, -1, false);
    const std::vector<char> chunk = EffectChunks::of(*source);

    auto copy = makeEffect();
    // The copy starts with a solo of its own, so the check below shows that loading clears it, and
    // that the mute of the source does not travel in the chunk.
    copy->handleSoloMutes(-1, false, 1, true);
    // setDataChunk() is given a writable buffer, and chunk is const.
    std::vector<char> bytes = chunk;
    copy->setDataChunk(bytes.data(), long(bytes.size()));
    for (int id = 0; id < kNumParams; ++id) {
        EXPECT_EQ(param(*copy, id).getCurrentValue(), param(*source, id).getCurrentValue()) << id;
    }
    bool mute[4], solo[4];
    copy->getSoloMuteState(mute, solo);
    for (int b = 0; b < 4; ++b) {
        EXPECT_FALSE(mute[b] || solo[b]) << b;
    }
    // The source still has band 1 muted while the copy has nothing muted, so the mute must go
    // before their outputs can match. Both are then reset to start rendering from the same state.
    source->unMuteAll();
    source->reset();
    copy->reset();
    const Stereo a = render(*source, 4096);
    const Stereo b = render(*copy, 4096);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(CFXSpreadmixTest, DamagedChunksChangeNothing)
{
    auto effect = makeEffect();
    param(*effect, kMix).setValue(0.25f);
    param(*effect, kSplitFreq2).setValue(2000.0f);
    const std::vector<char> good = EffectChunks::of(*effect);
    // Keeps the first cut bytes, at most the whole chunk, and alters the byte at flip unless flip
    // is negative. XOR with a nonzero constant changes the byte whatever its value.
    auto damaged = [&good](size_t cut, int flip) {
        std::vector<char> bytes(good.begin(), good.begin() + long(std::min(cut, good.size())));
        if (flip >= 0 && size_t(flip) < bytes.size()) {
            bytes[size_t(flip)] = char(bytes[size_t(flip)] ^ 0x5a);
        }
        return bytes;
    };
    const std::vector<std::vector<char>> cases = {
        {},
        damaged(10, -1),
        damaged(60, -1),
        damaged(good.size() - 3, -1),
        damaged(good.size(), 40),
        damaged(good.size(), 60),
        std::vector<char>(200, '\x7f'),
    };
    // One effect takes all the cases in turn, so a value disturbed by one chunk would also fail
    // the cases after it. The empty case is passed as a null pointer with length 0.
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<char> bytes = cases[i];
        effect->setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
        EXPECT_EQ(param(*effect, kMix).getCurrentValue(), 0.25f) << i;
        EXPECT_EQ(param(*effect, kSplitFreq2).getCurrentValue(), 2000.0f) << i;
    }
}

TEST(CFXSpreadmixTest, StoredIdsLoseTheirOldPrefix)
{
    struct Case
    {
        const char* stored;
        bool presetLoading;
        const char* expected;
    };
    // The old prefix is 12 characters long, as in "#FX#kPad1FX0", and the rest is the id. An id
    // that starts with '#' but is shorter than the prefix becomes empty, as does "_kInputGain"
    // while a preset loads.
    const Case cases[] = {
        {"Mix", false, "Mix"},
        {"#FX#kPad1FX0SplitFreq2", false, "SplitFreq2"},
        {"#FX#kPad7FX3Gain4", false, "Gain4"},
        {"#short", false, ""},
        {"_kInputGain", true, ""},
    };
    for (const Case& c : cases) {
        CFXSpreadmix::CSpreadmixConverter converter(0, 0, c.presetLoading);
        EXPECT_STREQ(converter.convertID(c.stored), c.expected) << c.stored;
    }
}

TEST(CFXSpreadmixTest, BypassPassesTheInput)
{
    auto effect = makeEffect();
    // With the first band's side level at 0 the effect would alter this noise, whose channels
    // differ, so an exact match shows that bypass skips the processing and adds no delay.
    param(*effect, kSideLevel1).setValue(0.0f);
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
