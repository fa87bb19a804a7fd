// The Holdwane effect chunk: round trips, the stored step counts and bits, old parameter IDs,
// presets against projects, and damaged blobs.
#include "CFXHoldwane.h"
#include "CSinglePresetFile.h"
#include "ChunkBytes.h"
#include "ContentLocation.h"
#include "HoldwaneTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace HoldwaneTest;
using namespace Holdwane;

namespace {

// Returns a copy, so a chunk can be kept and compared with those taken later from the same or
// another effect.
std::vector<char> chunkOf(CFXHoldwane& effect)
{
    char* data = nullptr;
    long length = 0;
    effect.getDataChunk(&data, length);
    return std::vector<char>(data, data + length);
}

// The blob comes by value because setDataChunk takes a writable pointer; the caller's bytes stay
// as they were. The begin and end calls around it mark the load as a preset, and without them it
// counts as a project.
void load(CFXHoldwane& effect, std::vector<char> blob, bool asPreset = false)
{
    if (asPreset) {
        effect.beginSetPreset();
    }
    effect.setDataChunk(blob.data(), static_cast<long>(blob.size()));
    if (asPreset) {
        effect.endSetPreset();
    }
}

float valueOf(CFXHoldwane& effect, int row)
{
    return effect.getParameterProperty(row)->getCurrentValue();
}

// Every stored state set away from its default: parameters, pattern, envelope points and steps.
void configure(CEffectOnTransport& host)
{
    CFXHoldwane& effect = *host.effect;
    host.set(kSpeed, 0.4f);
    host.set(kMixGrainSpectral, 0.3f);
    host.set(kGrainSpeed, 12.0f);
    host.set(kSpectralSmear, 0.2f);
    host.set(kTimeEnv + kEnvMode, 0.0f);
    host.set(kTimeEnvSpeed, 0.6f);
    // Envelope rows are a base row plus an offset; this is the third amount of that envelope.
    host.set(kMiscEnv3 + kEnvFirstAmount + 2, -0.4f);
    host.set(kMiscEnv3 + kEnvLength, 5.0f);
    host.set(kSeqResolution, 2.0f);
    host.set(kSeqOnOff, 1.0f);
    sequencer_info_t* sequencer = effect.getSequencerInfo();
    // Freeze runs in a cycle of 4 and reset in one of 7, so the steps show different combinations:
    // step 0 freezes, step 3 resets, step 17 does both and step 2 neither.
    for (int s = 0; s < kSequencerSteps; ++s) {
        sequencer->freezeSteps[s] = s % 4 < 2 ? 1 : 0;
        sequencer->resetSteps[s] = s % 7 == 3 ? 1 : 0;
    }
    // Values depend on the index, so envelopes stored or restored in the wrong place would differ.
    // Envelope 2, for example, starts at 0.2 with points at 252 and 748.
    for (int i = 0; i < kEnvelopeCount; ++i) {
        libFX::libFXPingPongEnvelope* envelope = effect.getEngine()->getEnvelope(i);
        // A new envelope can already hold a point, which would spoil the count of two expected
        // after the round trip.
        envelope->clearPoints();
        envelope->setStartLevel(0.1f * static_cast<float>(i), true);
        envelope->addPoint(-1, {0, 250.0 + i, 0.8f, 0.5f, 0});
        envelope->addPoint(-1, {0, 750.0 - i, 0.2f, -1.0f, 1});
        libFX::StepEnvelope* steps = effect.getEngine()->getStepEnvelope(i);
        // Goes past the 32 values the chunk stores, so the round trip can show where storing ends:
        // step 35 of envelope 1 is 0.6 here and 0 after loading.
        for (int s = 0; s < 40; ++s) {
            steps->setStepValue(s, static_cast<float>((s * 7 + i) % 10) / 10.0f);
        }
    }
    effect.setRecordBufferSize(kRecord20s);
}

// A settings blob of the given entries.
struct Entry
{
    const char* name;
    std::vector<unsigned char> bytes;
};

// The bytes are copied out while the local store still exists.
std::vector<char> blobOf(const std::vector<Entry>& entries)
{
    CSettingStore store;
    for (const Entry& entry : entries) {
        store.addData(entry.name, entry.bytes.data(), static_cast<long>(entry.bytes.size()));
    }
    char* data = nullptr;
    long length = 0;
    store.getSettings(&data, length);
    return std::vector<char>(data, data + length);
}

// A parameter chunk holding the given IDs and values only.
std::vector<unsigned char> parameterChunk(const std::vector<std::pair<const char*, float>>& values)
{
    Tarsis::CPropertyManager manager;
    int row = 0;
    for (const auto& [id, value] : values) {
        // The ID also serves as the other two names. The range is wide enough for the values the
        // tests pass, and rows count up from 0 in list order, whatever rows these IDs have in the
        // effect.
        const Tarsis::ParameterPropertySetup setup{id,   id,   id,   -100.0f, 5000.0f, 0.0f,
                                                   0.0f, true, 0.0f, 1,       row++};
        manager.CreateProperty(&setup)->setValue(value);
    }
    char* data = nullptr;
    const long length = manager.getChunk(&data);
    return std::vector<unsigned char>(data, data + length);
}

// Four bytes of count, then one byte for each step. The count is passed separately from the bytes
// so that a test can make the two disagree; a negative one keeps its bit pattern through the cast.
std::vector<unsigned char> sequencerEntry(int32_t count, const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> entry(4 + bytes.size());
    Tarsis::ChunkBytes::writeU32(entry.data(), static_cast<uint32_t>(count));
    std::copy(bytes.begin(), bytes.end(), entry.begin() + 4);
    return entry;
}

}   // namespace

TEST(CFXHoldwaneChunkTest, ARoundTripRestoresEverythingAndRendersTheSame)
{
    CEffectOnTransport original;
    configure(original);
    const std::vector<char> chunk = chunkOf(*original.effect);

    CEffectOnTransport restored;
    load(*restored.effect, chunk);
    // Writing the restored state again and comparing the bytes covers everything stored in one
    // check; the lines below look at single values.
    EXPECT_EQ(chunkOf(*restored.effect), chunk);
    EXPECT_EQ(restored.effect->getRecordBufferSizeIndex(), kRecord20s);
    // 20 seconds at 44100 samples, plus 10. The other lengths in these tests follow the same sum,
    // such as 441010 for 10 seconds.
    EXPECT_EQ(restored.effect->getEngine()->getRecordBufferSampleSize(), 882010);
    for (int i = 0; i < kEnvelopeCount; ++i) {
        const libFX::StepEnvelope* steps = restored.effect->getEngine()->getStepEnvelope(i);
        // Step 31 is the last one stored.
        EXPECT_EQ(steps->getStepValue(31),
                  original.effect->getEngine()->getStepEnvelope(i)->getStepValue(31));
        EXPECT_EQ(steps->getStepValue(35), 0.0f);   // only the first 32 step values are stored
        EXPECT_EQ(restored.effect->getEngine()->getEnvelope(i)->getNumPoints(), 2);
    }

    // The sequencer freezes and jumps, envelopes move the replay: both render alike, bit for bit.
    original.playing = restored.playing = true;
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] =
            0.3f * std::sin(0.05f * static_cast<float>(i)) + 0.1f * std::sin(0.31f * static_cast<float>(i));
    }
    const Stereo a = original.run(Stereo::of(tone));
    const Stereo b = restored.run(Stereo::of(tone));
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Two silent outputs would also be equal, so the result must have some level.
    EXPECT_GT(absMax(a.left), 0.05f);
}

TEST(CFXHoldwaneChunkTest, StoredStepCountsAndBits)
{
    struct Case
    {
        int32_t count;
        // The step bytes that really follow the count. The steps read are the smallest of the
        // count, these bytes and 64, with a negative count read as none.
        size_t storedBytes;
        int lastSetStep;   // steps after it are cleared
    };
    const Case cases[] = {
        {16, 64, 15},                  // steps 16..63 are cleared
        {64, 64, 63}, {100, 64, 63},   // counts above 64 read 64
        {64, 20, 19},                  // cut at the entry's end
        {-5, 64, -1},                  // none stored: all cleared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.storedBytes);
        CEffectOnTransport host;
        sequencer_info_t* sequencer = host.effect->getSequencerInfo();
        for (int s = 0; s < kSequencerSteps; ++s) {
            // Everything starts switched on, so a step that the load fails to clear is noticed.
            sequencer->freezeSteps[s] = 1;
            sequencer->resetSteps[s] = 1;
        }
        std::vector<unsigned char> bits(c.storedBytes);
        for (size_t s = 0; s < bits.size(); ++s) {
            bits[s] = static_cast<unsigned char>(s % 4);   // 0 none, 1 freeze, 2 reset, 3 both
        }
        load(*host.effect, blobOf({{"StepSequencer", sequencerEntry(c.count, bits)}}));
        for (int s = 0; s < kSequencerSteps; ++s) {
            // With a count of 64 and 20 bytes, step 19 expects 19 % 4 = 3, both bits, while step
            // 21 expects 0 where a longer entry would have given 1.
            const int expected = s <= c.lastSetStep ? s % 4 : 0;
            EXPECT_EQ(sequencer->freezeSteps[s].load() != 0, (expected & 1) != 0) << s;
            EXPECT_EQ(sequencer->resetSteps[s].load() != 0, (expected & 2) != 0) << s;
        }
    }
}

TEST(CFXHoldwaneChunkTest, DamagedEnvelopeEntriesLoadWhatIsSound)
{
    CEffectOnTransport host;
    // The fixed part takes 144 bytes: the step count at 0, 32 floats from 4, the start level at
    // 136 and the point count at 140. Points of 32 bytes follow, each with its time as a double at
    // offset 8.
    std::vector<unsigned char> entry(144 + 3 * 32, 0);
    using Tarsis::ChunkBytes::writeFloat;
    using Tarsis::ChunkBytes::writeU32;
    writeU32(entry.data(), 1000);   // more step values than stored: cut at 32
    for (int s = 0; s < 32; ++s) {
        writeFloat(entry.data() + 4 + 4 * s, s == 2 ? NAN : 0.5f);
    }
    writeFloat(entry.data() + 136, INFINITY);   // the start level
    writeU32(entry.data() + 140, 9);            // more points than the entry holds: 3
    const double times[3] = {100.0, NAN, 300.0};
    for (int k = 0; k < 3; ++k) {
        std::memcpy(entry.data() + 144 + 32 * k + 8, &times[k], 8);
        writeFloat(entry.data() + 144 + 32 * k + 16, 0.5f);
    }
    // The pitch entry has 100 bytes, fewer than the 144 of the fixed part.
    load(*host.effect,
         blobOf({{"Misc2Envelope", entry}, {"PitchEnvelope", std::vector<unsigned char>(100, 1)}}));
    // Index 3 is the envelope stored as Misc2Envelope; index 1, checked further down, is
    // PitchEnvelope.
    libFX::libFXPingPongEnvelope* envelope = host.effect->getEngine()->getEnvelope(3);
    EXPECT_EQ(envelope->getNumPoints(), 2);   // the point with a NaN time is skipped
    // The infinite start level is replaced by 0.
    EXPECT_EQ(envelope->getStartLevel(), 0.0f);
    libFX::StepEnvelope* steps = host.effect->getEngine()->getStepEnvelope(3);
    EXPECT_EQ(steps->getStepValue(1), 0.5f);
    EXPECT_EQ(steps->getStepValue(2), 0.0f);   // not finite: 0
    EXPECT_EQ(steps->getStepValue(31), 0.5f);
    EXPECT_EQ(steps->getStepValue(32), 0.0f);
    // An entry too short for its fixed part is left out: the pitch envelope keeps its point.
    EXPECT_EQ(host.effect->getEngine()->getEnvelope(1)->getNumPoints(), 1);
    // Renders with the loaded envelopes in use, since a value that is not finite would spread into
    // the output.
    host.set(kFreeze, 1.0f);
    const Stereo out = host.run(Stereo::of(std::vector<float>(20000, 0.25f)));
    for (float sample : out.left) {
        ASSERT_TRUE(std::isfinite(sample));
    }
}

TEST(CFXHoldwaneChunkTest, OldIDsOfTheFirstEnvelopeApplyToItsCurrentRows)
{
    CFXHoldwane::CFXHoldwaneConverter converter(0, 0, true);
    struct Case
    {
        const char* stored;
        const char* applied;
    };
    // The renaming applies to IDs that begin with "Speed Env."; the plain "Speed" parameter must
    // keep its own ID. An empty result means the stored value is not applied.
    const Case cases[] = {
        {"Speed Env. Loop", "Time Env. Loop"},
        {"Speed Env. Speed", "Time Env. Speed"},
        {"Time Env. Speed", "Time Env. Speed"},   // "Speed" without a blank after it
        {"Speed", "Speed"},
        {"_kInputGain", ""},   // the shell's own rows are kept through a preset
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(converter.convertID(c.stored), c.applied) << c.stored;
    }

    // The same renaming through a whole load: values stored under the old IDs have to arrive in
    // the rows of the time envelope.
    CEffectOnTransport host;
    load(*host.effect,
         blobOf({{"PP_DATA", parameterChunk({{"Speed Env. Loop", 0.0f}, {"Speed Env. PingPong", 1.0f}})}}));
    EXPECT_EQ(valueOf(*host.effect, kTimeEnv + kEnvLoop), 0.0f);
    EXPECT_EQ(valueOf(*host.effect, kTimeEnv + kEnvPingPong), 1.0f);
}

TEST(CFXHoldwaneChunkTest, APresetKeepsWhatItDoesNotStoreAProjectResetsIt)
{
    // The blob holds one parameter, a record length and a tab. The integers are four bytes with
    // the lowest first, so {2, 0, 0, 0} is tab 2, and record length 0 is the ten-second entry.
    const std::vector<char> blob = blobOf({{"PP_DATA", parameterChunk({{"Speed", 0.3f}})},
                                           {"RecordSize", {0, 0, 0, 0}},
                                           {"ActiveTab", {2, 0, 0, 0}}});
    for (bool preset : {true, false}) {
        SCOPED_TRACE(preset ? "preset" : "project");
        CEffectOnTransport host;
        // Set away from the 0 a project load resets it to, so keeping and resetting give different
        // results.
        host.set(kMixGrainSpectral, 0.7f);
        load(*host.effect, blob, preset);
        EXPECT_FLOAT_EQ(valueOf(*host.effect, kSpeed), 0.3f);
        EXPECT_FLOAT_EQ(valueOf(*host.effect, kMixGrainSpectral), preset ? 0.7f : 0.0f);
        // A preset leaves the record length at the 60 seconds of a new effect, and the tab at -1,
        // none stored; a project takes both from the blob.
        EXPECT_EQ(host.effect->getRecordBufferSizeIndex(), preset ? kRecord60s : kRecord10s);
        EXPECT_EQ(host.effect->getEngine()->getRecordBufferSampleSize(), preset ? 2646010 : 441010);
        EXPECT_EQ(host.effect->getStoredActiveTab(), preset ? -1 : 2);
    }
    // A record length outside the list is ignored; the tab kept is written back.
    CEffectOnTransport host;
    load(*host.effect, blobOf({{"RecordSize", {9, 0, 0, 0}}, {"ActiveTab", {3, 0, 0, 0}}}));
    EXPECT_EQ(host.effect->getRecordBufferSizeIndex(), kRecord60s);
    CSettingStore store;
    std::vector<char> written = chunkOf(*host.effect);
    // The written chunk is parsed again, so the tab is checked as stored and not just as held in
    // the effect.
    ASSERT_TRUE(store.setSettings(written.data(), static_cast<long>(written.size())));
    EXPECT_EQ(store.getInt32("ActiveTab"), 3);
}

TEST(CFXHoldwaneChunkTest, TheDefaultPresetsRecordLengthDoesNotOutlastConstruction)
{
    // Has to come before the registry entry and the preset folder are written, so that both belong
    // to the temporary home.
    CTemporaryHome home("default-preset");
    ASSERT_TRUE(gRegistryHandler.setString("DefaultBufferSize", "120"));
    {
        // The default preset, saved with a ten-second record length.
        CFXHoldwane source;
        // Ten seconds here against 120 in the registry, so the final length tells which of the two
        // won.
        source.setRecordBufferSize(kRecord10s);
        source.getParameterProperty(kSpeed)->setValue(0.25f);
        const std::string folder = getContentLocationRoot("Holdwane");
        std::filesystem::create_directories(folder);
        Meruv::CSinglePresetFile file;
        ASSERT_TRUE(file.saveToFile(&source, (folder + "/Default Preset.fxPreset").c_str()));
    }
    // The constructor reads both the registry and the default preset. The source is already
    // destroyed by its closing scope, so the preset's values can come from the file alone.
    CFXHoldwane effect;
    EXPECT_FLOAT_EQ(effect.getParameterProperty(kSpeed)->getCurrentValue(), 0.25f);   // the preset was read
    EXPECT_EQ(effect.getRecordBufferSizeIndex(), kRecord120s);
    EXPECT_EQ(effect.getEngine()->getRecordBufferSampleSize(), 5292010);
}

// One host takes all the damaged blobs in turn, so a change let in by any of them would stay and
// be seen. Its state is far from the defaults, which makes a reset visible as well.
TEST(CFXHoldwaneChunkTest, DamagedBlobsChangeNothing)
{
    CEffectOnTransport source;
    configure(source);
    const std::vector<char> chunk = chunkOf(*source.effect);
    CEffectOnTransport host;
    load(*host.effect, chunk);
    const std::vector<char> before = chunkOf(*host.effect);
    // Every proper prefix is tried, from one byte up to one short of the whole; a cut blob must be
    // refused entirely, including the entries that are still complete.
    for (size_t length = 1; length < chunk.size(); ++length) {
        std::vector<char> cut(chunk.begin(), chunk.begin() + static_cast<long>(length));
        host.effect->setDataChunk(cut.data(), static_cast<long>(length));
        ASSERT_EQ(chunkOf(*host.effect), before) << "cut at " << length;
    }
    for (size_t at = 0; at < chunk.size(); ++at) {
        std::vector<char> flipped = chunk;
        // The mask is not zero, so the byte is sure to change whatever its value. One altered byte
        // at any position must have the whole blob refused.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
        host.effect->setDataChunk(flipped.data(), static_cast<long>(flipped.size()));
        ASSERT_EQ(chunkOf(*host.effect), before) << "byte " << at;
    }
}
