// The Sweepling effect: parameter relations, the effect chunk and its damaged forms.
#include "CFXSweepling.h"
#include "../../support/EffectChunks.h"
#include "CSettingStore.h"
#include "SweeplingEffectRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace Sweepling;

namespace {

// The tests count on the tempo of 120 bpm: a quarter note lasts half a second there, so the
// division 1/4 equals 2 Hz and 1/8 equals 4 Hz.
std::unique_ptr<CFXSweepling> makeEffect(float rate = 48000.0f)
{
    auto effect = std::make_unique<CFXSweepling>();
    effect->setSampleRate(rate);
    effect->setTempo(120.0f);
    effect->setBlockSize(512);
    return effect;
}

// The reference points into the effect, so it must not outlive it, and the id has to be one the
// effect knows.
Tarsis::ParameterProperty& param(CFXSweepling& effect, int id)
{
    return *effect.getParameterProperty(id);
}

using Stereo = SweeplingTest::StereoBlock;

// A stretch of noise through the effect with the transport playing from the song position.
Stereo renderEffect(CFXSweepling& effect, double startSample, int frames = 24000)
{
    // The round trip test compares two of these renders sample by sample, so it relies on the
    // noise being the same for the same number of frames.
    return SweeplingTest::renderEffect(effect, SweeplingTest::noise(frames), startSample);
}

// Rebuilds a chunk from selected entries of another, with extra entries appended.
std::vector<char> rebuiltChunk(CFXSweepling& effect, const std::vector<const char*>& keep,
                               void (*extra)(CSettingStore&) = nullptr)
{
    // The entries go through two stores: one reads the effect's chunk, the other collects what is
    // kept. The extra step is a plain function pointer, so lambdas passed to it cannot capture
    // anything.
    std::vector<char> original = EffectChunks::of(effect);
    CSettingStore in;
    in.setSettings(original.data(), long(original.size()));
    CSettingStore out;
    for (const char* name : keep) {
        void* data = nullptr;
        long length = 0;
        in.getData(name, &data, length);
        // A name the chunk does not hold leaves the pointer null and is skipped, so the new chunk
        // simply lacks that entry.
        if (data != nullptr) {
            out.addData(name, data, length);
        }
    }
    if (extra != nullptr) {
        extra(out);
    }
    char* blob = nullptr;
    long length = 0;
    out.getSettings(&blob, length);
    // The bytes are copied out here because the store that produced them ends with this function.
    return std::vector<char>(blob, blob + length);
}

// A state touching every part of the chunk.
void editEverything(CFXSweepling& effect)
{
    param(effect, kMix).setValue(0.8f);
    param(effect, kLPCutoff).setValue(2500.0f);
    param(effect, kLPResonance).setValue(0.4f);
    param(effect, kLPSlope).setValue(1.0f);
    param(effect, kEQ1Gain).setValue(6.0f);
    param(effect, kEnv1Length).setValue(2.0f);   // 1/4
    param(effect, kEnv1ToLPCut).setValue(-0.6f);
    param(effect, kLFO1ToHPCut).setValue(0.3f);
    param(effect, kHPCutoff).setValue(150.0f);
    param(effect, kLFO2ToPan).setValue(0.5f);
    param(effect, kLFO2Shape).setValue(1.0f);
    param(effect, kAutomation2).setValue(0.7f);
    // The time offset comes after the envelope length because a change of length can alter the
    // offset's range and move its value.
    param(effect, kTimeOffset).setValue(-1.0f);

    DSP::CNPointEnvelope* envelope = effect.getEnvelope(0);
    // The points already there are removed first, so the envelope holds exactly the two added
    // below. Index -1 appends, which makes the point at 250 ms the first one.
    envelope->clearPoints();
    envelope->setStartLevel(0.3f, true);
    envelope->addPoint(-1, {0, 250.0, 1.0f, 4.0f, 0});
    envelope->addPoint(-1, {0, 750.0, 0.2f, -2.0f, 0});
    effect.invertEnvelope(1);

    libFX::CModHandler* matrix = effect.getModHandler(1);
    // Sources and targets are assigned by their position in the lists, while the slots report them
    // by name; the round trip test reads the name back.
    matrix->assignSourceToSlot(0, 5);   // "Aut 2"
    matrix->assignTargetToSlot(0, 7);   // "LFO To Pan"
    matrix->setSlotStrength(0, 0.9f);
    libFX::CModHandler* first = effect.getModHandler(0);
    first->assignSourceToSlot(1, 2);   // "Envelope 1"
    first->assignTargetToSlot(1, 1);   // "LFO Speed"
    first->setSlotStrength(1, -0.4f);
    // A fresh effect has this switched on, so off is the setting that differs from the default.
    effect.setIndependentPlayState(false);
}

}   // namespace

TEST(CFXSweeplingTest, IdentityAndBlockSize)
{
    auto effect = makeEffect(44100.0f);
    // The desired block is one millisecond of sound in whole samples: 44.1 becomes 44 at 44100 Hz,
    // and 48000 Hz gives 48.
    EXPECT_EQ(effect->getDesiredBlockSize(), 44);
    effect->setSampleRate(48000.0f);
    EXPECT_EQ(effect->getDesiredBlockSize(), 48);
    EXPECT_STREQ(effect->getEffectName(), "Sweepling");
    EXPECT_EQ(effect->getParameterCount(), 75);
    EXPECT_EQ(effect->getPropertyManager()->getAutomateAblePropertyCount(), 70);
    EXPECT_EQ(effect->getLatencySamples(), 0);
    EXPECT_TRUE(effect->getIndependentPlayState());
    char text[256] = {};
    // Position 6 of the division list is 1/4. The conversion tests below rely on this position.
    param(*effect, kLFO1RateSynced).getStringFromValue(6.0f, text, 0);
    EXPECT_STREQ(text, "1/4");
}

TEST(CFXSweeplingTest, SyncSwitchConvertsBetweenRateAndDivision)
{
    auto effect = makeEffect(44100.0f);
    param(*effect, kLFO1Sync).setValue(0.0f);
    param(*effect, kLFO1Rate).setValue(2.0f);
    // Position 0 is a division that does not match 2 Hz, so the 6 read below can only come from
    // the conversion. The block rendered next matters: a division sent in the same block as the
    // switch would be kept.
    param(*effect, kLFO1RateSynced).setValue(0.0f);
    renderEffect(*effect, 0.0, 64);   // the switches below come in later blocks
    param(*effect, kLFO1Sync).setValue(1.0f);
    EXPECT_EQ(param(*effect, kLFO1RateSynced).getCurrentValue(), 6.0f);   // 1/4
    param(*effect, kLFO1RateSynced).setValue(7.0f);                       // 1/8
    renderEffect(*effect, 64.0, 64);
    param(*effect, kLFO1Sync).setValue(0.0f);
    // An eighth note at 120 bpm lasts a quarter of a second, which makes 4 Hz.
    EXPECT_NEAR(param(*effect, kLFO1Rate).getCurrentValue(), 4.0f, 1e-4f);

    // The same switch from a chunk changes nothing else.
    param(*effect, kLFO2Sync).setValue(0.0f);
    // The rate and the division are set independently while sync is off. If loading the chunk ran
    // the conversion, one of them would be replaced by a value derived from the other.
    param(*effect, kLFO2Rate).setValue(9.0f);
    param(*effect, kLFO2RateSynced).setValue(3.0f);
    std::vector<char> chunk = EffectChunks::of(*effect);
    auto other = makeEffect(44100.0f);
    other->setDataChunk(chunk.data(), long(chunk.size()));
    EXPECT_NEAR(param(*other, kLFO2Rate).getCurrentValue(), 9.0f, 1e-4f);
    EXPECT_EQ(param(*other, kLFO2RateSynced).getCurrentValue(), 3.0f);
}

TEST(CFXSweeplingTest, RateSentInTheBlockOfTheSyncSwitchWins)
{
    // The host sends the switch and a rate in one block, in either order: the rate it sent stays,
    // and the conversion fills in only the other one. A rate sent in an earlier block is converted.
    struct Case
    {
        // syncOn is the state the switch goes to, not the one it starts from. rateInEarlierBlock
        // has an effect only together with rateFirst.
        const char* name;
        bool syncOn;
        bool rateFirst;
        bool rateInEarlierBlock;
    };
    const Case cases[] = {
        {"sync off, rate before the switch", false, true, false},
        {"sync off, rate after the switch", false, false, false},
        {"sync on, division before the switch", true, true, false},
        {"sync on, division after the switch", true, false, false},
        {"sync off, rate a block earlier", false, true, true},
        {"sync on, division a block earlier", true, true, true},
    };
    // Both LFOs go through the same cases, since each has its own switch and rates, one stride
    // apart in the parameter list.
    for (int lfo = 0; lfo < 2; ++lfo) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "LFO " << lfo + 1 << ": " << c.name);
            const int offset = kLFOBlockStride * lfo;
            auto effect = makeEffect(44100.0f);
            // Sync starts in the opposite state, so the switch below is a real change. The rate
            // and the division already agree at 120 bpm.
            param(*effect, kLFO1Sync + offset).setValue(c.syncOn ? 0.0f : 1.0f);
            param(*effect, kLFO1Rate + offset).setValue(2.0f);         // 1/4 at 120 bpm
            param(*effect, kLFO1RateSynced + offset).setValue(6.0f);   // 1/4
            // Rendering ends the block, so the starting values count as sent earlier and do not
            // take part in the decision.
            renderEffect(*effect, 0.0, 64);
            // The host's values: a free rate of 7 Hz, or the division 1/16 (position 10).
            const int sentId = c.syncOn ? kLFO1RateSynced : kLFO1Rate;
            const float sentValue = c.syncOn ? 10.0f : 7.0f;
            auto sendRate = [&] { param(*effect, sentId + offset).setValue(sentValue); };
            if (c.rateFirst) {
                sendRate();
                if (c.rateInEarlierBlock) {
                    // This render puts a block boundary between the rate and the switch, which is
                    // the only difference from the cases where the rate wins.
                    renderEffect(*effect, 64.0, 64);
                }
            }
            param(*effect, kLFO1Sync + offset).setValue(c.syncOn ? 1.0f : 0.0f);
            if (!c.rateFirst) {
                sendRate();
            }
            // The value is read without another render, so the conversion has to happen as part of
            // setting the parameters.
            const float kept = param(*effect, sentId + offset).getCurrentValue();
            if (c.rateInEarlierBlock) {
                // Converted from the other one, which was never sent: 1/4 and 2 Hz again.
                EXPECT_NEAR(kept, c.syncOn ? 6.0f : 2.0f, 1e-4f);
            } else {
                EXPECT_NEAR(kept, sentValue, 1e-4f);
            }
        }
    }
}

// The offset reaches one length of the longer envelope in either direction, counted in eighths:
// one bar gives 8, two bars give 16 and 1/16 gives 0.5.
TEST(CFXSweeplingTest, TimeOffsetRangeFollowsTheEnvelopeLengths)
{
    auto effect = makeEffect();
    Tarsis::ParameterProperty& offset = param(*effect, kTimeOffset);
    EXPECT_EQ(offset.getMin(), -8.0f);   // both envelopes one bar long
    EXPECT_EQ(offset.getMax(), 8.0f);
    offset.setValue(3.0f);
    // Shortening the first envelope alone is not enough, because the second is still one bar long.
    // Once both are 1/16, the offset of 3 is pulled back to the new maximum of 0.5.
    param(*effect, kEnv1Length).setValue(0.0f);   // 1/16
    param(*effect, kEnv2Length).setValue(0.0f);
    EXPECT_EQ(offset.getMin(), -0.5f);
    EXPECT_EQ(offset.getMax(), 0.5f);
    EXPECT_EQ(offset.getCurrentValue(), 0.5f);
    param(*effect, kEnv1Length).setValue(4.0f);   // 1 Bar
    EXPECT_EQ(offset.getMax(), 8.0f);
    // Going back to a longer range does not bring back the 3 set earlier, and the 0.5 is not kept
    // either: the offset lands on 0.
    EXPECT_EQ(offset.getCurrentValue(), 0.0f);
    offset.setValue(-3.0f);
    // Now the second envelope is the longer one and sets the range. An offset of -3 is valid in
    // both the old and the new range, so it stays.
    param(*effect, kEnv2Length).setValue(5.0f);   // 2 Bars
    EXPECT_EQ(offset.getMin(), -16.0f);
    EXPECT_EQ(offset.getCurrentValue(), -3.0f);

    EXPECT_EQ(effect->getEnvelopeLengthIndex(0), 4);
    // The engine is set directly, past the parameter property, to a length that matches no list
    // entry. The index then stays at 4, the 1 Bar chosen above.
    effect->getEngine()->setParameter(kEnv1Length, 0.0f);   // 32 bars: in no list
    EXPECT_EQ(effect->getEnvelopeLengthIndex(0), 4);
}

TEST(CFXSweeplingTest, ChunkRoundTripGivesAnIdenticalRender)
{
    auto stored = makeEffect();
    editEverything(*stored);
    const std::vector<char> chunk = EffectChunks::of(*stored);

    auto loaded = makeEffect();
    // setDataChunk() takes a pointer to writable bytes, so it gets a copy and the original stays
    // available for the comparisons below.
    std::vector<char> bytes = chunk;
    loaded->setDataChunk(bytes.data(), long(bytes.size()));
    EXPECT_FALSE(loaded->getIndependentPlayState());
    EXPECT_EQ(loaded->getEnvelope(0)->getNumPoints(), 2);
    EXPECT_FLOAT_EQ(loaded->getEnvelope(0)->getStartLevel(), 0.3f);
    // Envelope 2 was only inverted, and its start level of 1 has to come back from the chunk like
    // an edited one.
    EXPECT_FLOAT_EQ(loaded->getEnvelope(1)->getStartLevel(), 1.0f);
    EXPECT_STREQ(loaded->getModHandler(1)->getSlotTargetID(0), "LFO To Pan");
    EXPECT_EQ(loaded->getModHandler(0)->mSlotStrength[1].load(), -0.4f);
    // Values are compared exactly, not within a tolerance: storing and loading must not round any
    // parameter.
    for (int id = 0; id < kNumParams; ++id) {
        EXPECT_EQ(param(*loaded, id).getCurrentValue(), param(*stored, id).getCurrentValue()) << id;
    }
    // Saved again, the same bytes; and the effect's own blob handed straight back reads the same.
    EXPECT_EQ(EffectChunks::of(*loaded), chunk);
    char* own = nullptr;
    long ownLength = 0;
    loaded->getDataChunk(&own, ownLength);
    // The bytes handed in belong to the effect itself, so loading must not destroy them before
    // they have been read.
    loaded->setDataChunk(own, ownLength);
    EXPECT_EQ(EffectChunks::of(*loaded), chunk);

    // Both effects are reset so that they start from the same internal state; the settings alone
    // do not make two renders equal. The song position of three seconds also tests a start in the
    // middle of a bar.
    stored->reset();
    loaded->reset();
    const Stereo a = renderEffect(*stored, 3.0 * 48000.0);
    const Stereo b = renderEffect(*loaded, 3.0 * 48000.0);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(CFXSweeplingTest, HostChunksAndPresetsDifferOnIndependentPlay)
{
    auto source = makeEffect();
    // Keeping only the parameter entry gives a chunk that says nothing about independent play.
    const std::vector<char> withoutFlag = rebuiltChunk(*source, {"PP_DATA"});

    auto effect = makeEffect();
    std::vector<char> bytes = withoutFlag;
    // The begin and end calls mark the load between them as a preset. The same bytes are loaded
    // again below without them, so the different result comes from the marking alone.
    effect->beginSetPreset();
    effect->setDataChunk(bytes.data(), long(bytes.size()));
    effect->endSetPreset();
    EXPECT_TRUE(effect->getIndependentPlayState());   // a preset leaves it as it was

    bytes = withoutFlag;
    effect->setDataChunk(bytes.data(), long(bytes.size()));
    EXPECT_FALSE(effect->getIndependentPlayState());   // a host chunk without the entry turns it off
}

TEST(CFXSweeplingTest, MatrixEntriesAreReadByTheirCount)
{
    auto source = makeEffect();
    // Both matrices get the same routing, so a restored slot reads the same in either and the two
    // flags of each case are enough to describe the result.
    source->getModHandler(0)->assignSourceToSlot(0, 4);   // "Aut 1"
    source->getModHandler(0)->assignTargetToSlot(0, 2);   // "LFO Offset"
    source->getModHandler(1)->assignSourceToSlot(0, 4);
    source->getModHandler(1)->assignTargetToSlot(0, 2);

    struct Case
    {
        const char* name;
        std::vector<const char*> keep;
        void (*extra)(CSettingStore&);
        bool firstRestored;
        bool secondRestored;
    };
    // A count that differs from the two matrices rejects both, even when their entries are intact.
    // With the right count each entry stands alone: a missing or truncated second one does not
    // stop the first from loading.
    const Case cases[] = {
        {"both", {"PP_DATA", "NUM_MOD_HANDLER", "MOD_HANDLER_0", "MOD_HANDLER_1"}, nullptr, true, true},
        {"count 3",
         {"PP_DATA", "MOD_HANDLER_0", "MOD_HANDLER_1"},
         [](CSettingStore& s) { s.addInt32("NUM_MOD_HANDLER", 3); },
         false,
         false},
        {"second missing", {"PP_DATA", "NUM_MOD_HANDLER", "MOD_HANDLER_0"}, nullptr, true, false},
        {"second short",
         {"PP_DATA", "NUM_MOD_HANDLER", "MOD_HANDLER_0"},
         [](CSettingStore& s) { s.addData("MOD_HANDLER_1", "\1\0\0\0", 4); },
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> bytes = rebuiltChunk(*source, c.keep, c.extra);
        auto effect = makeEffect();
        effect->setDataChunk(bytes.data(), long(bytes.size()));
        // An untouched slot reports "empty", so the check also shows that a rejected entry leaves
        // the fresh matrix as it was.
        EXPECT_STREQ(effect->getModHandler(0)->getSlotSourceID(0), c.firstRestored ? "Aut 1" : "empty");
        EXPECT_STREQ(effect->getModHandler(1)->getSlotSourceID(0), c.secondRestored ? "Aut 1" : "empty");
    }
}

TEST(CFXSweeplingTest, EnvelopeEntriesHoldOnlyWhatTheirLengthHolds)
{
    auto source = makeEffect();
    editEverything(*source);
    std::vector<char> original = EffectChunks::of(*source);
    CSettingStore store;
    store.setSettings(original.data(), long(original.size()));
    void* data = nullptr;
    long length = 0;
    store.getData("Envelope1", &data, length);
    // An envelope entry is a header of 24 bytes followed by 32 bytes for each point, so the two
    // points make 88 bytes. The damage below relies on this layout.
    ASSERT_EQ(length, 24 + 2 * 32);
    std::vector<unsigned char> entry(static_cast<unsigned char*>(data),
                                     static_cast<unsigned char*>(data) + length);

    struct Case
    {
        const char* name;
        // count and recordSize are written into the header, while length is where the entry is cut
        // off, so the header can promise more than the bytes hold.
        int32_t count;
        long length;
        int32_t recordSize;
        int expectedPoints;   // -1: the envelope is left as it was
    };
    // In the first row the header claims 40 points, but 56 bytes less the header leave room for
    // one. A negative count loads as an empty envelope. A wrong record size or an incomplete
    // header makes the entry unusable, and the envelope keeps its points.
    const Case cases[] = {
        {"count beyond the entry", 40, 24 + 32, 32, 1},
        {"negative count", -5, 24 + 64, 32, 0},
        {"other record size", 2, 24 + 64, 28, -1},
        {"header cut short", 2, 20, 32, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> damaged = entry;
        // The point count is the first four bytes of the header and the record size the next four.
        std::memcpy(damaged.data(), &c.count, 4);
        std::memcpy(damaged.data() + 4, &c.recordSize, 4);
        auto effect = makeEffect();
        const int before = effect->getEnvelope(0)->getNumPoints();
        // The lambda below must not capture anything to become a function pointer. A static
        // variable can be used inside it without a capture.
        static std::vector<unsigned char> current;
        current.assign(damaged.begin(), damaged.begin() + c.length);
        std::vector<char> bytes = rebuiltChunk(*source, {"PP_DATA"}, [](CSettingStore& s) {
            s.addData("Envelope1", current.data(), long(current.size()));
        });
        effect->setDataChunk(bytes.data(), long(bytes.size()));
        EXPECT_EQ(effect->getEnvelope(0)->getNumPoints(), c.expectedPoints < 0 ? before : c.expectedPoints);
        if (c.expectedPoints == 1) {
            // The point that survives is the first one from editEverything(), which has level 1.
            EXPECT_FLOAT_EQ(effect->getEnvelope(0)->getPoint(0)->level, 1.0f);
        }
    }
}

TEST(CFXSweeplingTest, DamagedEnvelopePointsNeverReachTheAudio)
{
    // Segment times that add up to almost nothing, and points that are not numbers.
    struct Point
    {
        double timeMs;
        float level;
    };
    // The time of 1e-312 is so small that dividing by it overflows to infinity. The other rows use
    // values that are not numbers, a huge time, a negative time and a level above 1.
    const std::vector<std::vector<Point>> cases = {
        {{0.0, 0.0f}, {1e-312, 0.5f}},
        {{std::nan(""), 0.5f}, {500.0, std::nanf("")}, {500.0, 1.0f}},
        {{1e300, 0.5f}, {-4.0, 2.0f}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        // The entry is built by hand in the stored layout, with each time 8 bytes and each level
        // 16 bytes into its record. Bytes not written below stay zero.
        std::vector<unsigned char> entry(24 + 32 * cases[k].size(), 0);
        const int32_t count = int32_t(cases[k].size()), size = 32, id = 5;
        std::memcpy(entry.data(), &count, 4);
        std::memcpy(entry.data() + 4, &size, 4);
        std::memcpy(entry.data() + 12, &id, 4);
        for (size_t p = 0; p < cases[k].size(); ++p) {
            std::memcpy(entry.data() + 24 + 32 * p + 8, &cases[k][p].timeMs, 8);
            std::memcpy(entry.data() + 24 + 32 * p + 16, &cases[k][p].level, 4);
        }
        static std::vector<unsigned char> current;
        current = entry;
        auto effect = makeEffect();
        // Envelope 1 has to be routed to the filter, or its damaged points could not affect the
        // sound and the test would prove nothing. The chunk is rebuilt from this same effect, so
        // the routing survives the load.
        param(*effect, kEnv1ToLPCut).setValue(0.5f);
        std::vector<char> bytes = rebuiltChunk(*effect, {"PP_DATA"}, [](CSettingStore& s) {
            s.addData("Envelope1", current.data(), long(current.size()));
        });
        effect->setDataChunk(bytes.data(), long(bytes.size()));
        const Stereo out = renderEffect(*effect, 0.0, 9600);
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        }
        // Finite samples alone would also be found in a silent output, so the middle and the last
        // sample together must not be zero.
        EXPECT_GT(std::fabs(out.left.back()) + std::fabs(out.left[out.left.size() / 2]), 0.0f);
    }
}

TEST(CFXSweeplingTest, StoredIDsFromOlderVersions)
{
    auto source = makeEffect();
    param(*source, kMix).setValue(0.25f);
    param(*source, kLPCutoff).setValue(900.0f);
    // Renaming the property before saving puts the prefixed ID into the chunk, while the cutoff
    // keeps its present one. Both kinds have to load from the same chunk.
    source->getPropertyManager()->getProperty("Mix")->setID("#FX#kPad3FX2_Mix");
    std::vector<char> bytes = EffectChunks::of(*source);
    auto effect = makeEffect();
    effect->setDataChunk(bytes.data(), long(bytes.size()));
    EXPECT_EQ(param(*effect, kMix).getCurrentValue(), 0.25f);
    EXPECT_EQ(param(*effect, kLPCutoff).getCurrentValue(), 900.0f);

    CFXSweepling::CSweeplingConverter converter(0, 0, false);
    // The converter drops everything up to the parameter's own name and returns an ID without the
    // prefix unchanged.
    EXPECT_STREQ(converter.convertID("#FX#kPad3FX2_LPCutoff"), "LPCutoff");
    EXPECT_STREQ(converter.convertID("Mix"), "Mix");
}

TEST(CFXSweeplingTest, DamagedChunksChangeNothing)
{
    auto source = makeEffect();
    editEverything(*source);
    const std::vector<char> good = EffectChunks::of(*source);
    // The first form is empty, the next two are cut short, at half the length and after ten bytes,
    // and the last is filler with no structure.
    std::vector<std::vector<char>> damaged = {
        {},
        std::vector<char>(good.begin(), good.begin() + long(good.size() / 2)),
        std::vector<char>(good.begin(), good.begin() + 10),
        std::vector<char>(3000, '\x7f'),
    };
    std::vector<char> flipped = good;
    // The first 60 bytes stay intact and every seventh byte after them is altered, so the damage
    // is not visible at the start of the chunk.
    for (size_t i = 60; i < flipped.size(); i += 7) {
        flipped[i] = char(flipped[i] ^ 0x5a);
    }
    damaged.push_back(flipped);
    for (size_t k = 0; k < damaged.size(); ++k) {
        SCOPED_TRACE(k);
        auto effect = makeEffect();
        // The receiving effect is edited too. A load that fell back to the defaults would go
        // unnoticed on a fresh effect.
        editEverything(*effect);
        const std::vector<char> before = EffectChunks::of(*effect);
        std::vector<char> bytes = damaged[k];
        // The empty form is passed as a null pointer with length 0.
        effect->setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
        // Comparing whole chunks covers parameters, envelopes, matrices and the play flag at once,
        // so a partly applied load fails as well.
        EXPECT_EQ(EffectChunks::of(*effect), before);
        const Stereo out = renderEffect(*effect, 0.0, 4800);
        for (float v : out.left) {
            ASSERT_TRUE(std::isfinite(v));
        }
    }
}
