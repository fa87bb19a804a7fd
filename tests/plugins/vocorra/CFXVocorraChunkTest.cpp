// The Vocorra effect chunk: a round trip that plays alike, the envelope records kept in their
// musical length, damaged records and blobs, Time Offset beside long envelopes, the ID converter.
#include "CSettingStore.h"
#include "CSinglePresetFile.h"
#include "ChunkBytes.h"
#include "ContentLocation.h"
#include "TemporaryHome.h"
#include "VocorraEffectFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

using namespace Vocorra;
using namespace VocorraTest;
using namespace Tarsis::ChunkBytes;

namespace {

// The entries that rewritten() carries over, in the order it writes them. An entry of the chunk
// that is not named here would be missing from every rewritten chunk, so a new entry has to be
// added to this list too.
const char* const kEntryNames[] = {"PP_DATA", "Envelope1", "Envelope2", "ACTIVE_DISPLAY"};

// The chunk with one entry's bytes changed (or, for a mutation that empties them, left out).
std::vector<char> rewritten(const std::vector<char>& chunk, const char* name,
                            const std::function<void(std::vector<unsigned char>&)>& mutate)
{
    // The store gets a mutable copy, so the caller's chunk can be rewritten again for the next
    // case.
    std::vector<char> blob = chunk;
    CSettingStore read;
    read.setSettings(blob.data(), long(blob.size()));
    CSettingStore written;
    for (const char* entry : kEntryNames) {
        void* data = nullptr;
        long length = 0;
        read.getData(entry, &data, length);
        // An entry the chunk lacks stays absent, and its mutation is not called.
        if (!data) {
            continue;
        }
        // Copied into a vector of its own so that a mutation can shorten or clear the entry, not
        // just overwrite bytes.
        std::vector<unsigned char> bytes(static_cast<unsigned char*>(data),
                                         static_cast<unsigned char*>(data) + length);
        if (std::strcmp(entry, name) == 0) {
            mutate(bytes);
        }
        // Clearing the bytes is how a test asks for a chunk without this entry; it is left out,
        // not stored with length 0.
        if (!bytes.empty()) {
            written.addData(entry, bytes.data(), long(bytes.size()));
        }
    }
    char* out = nullptr;
    long length = 0;
    written.getSettings(&out, length);
    // The result is copied out while the store that produced it is still alive.
    return std::vector<char>(out, out + length);
}

// An effect with everything the chunk carries moved off its default.
std::unique_ptr<CFXVocorra> editedEffect()
{
    auto effect = makeEffect();
    set(*effect, kMix, 0.8f);
    set(*effect, kSpeedSync, 0.0f);
    set(*effect, kSpeed, 3.0f);
    set(*effect, kFormant, 0.2f);
    set(*effect, kOffset, 0.4f);
    set(*effect, kRobotize, 15000.0f);
    set(*effect, kEnv1ToMix, 0.5f);
    set(*effect, kEnv2ToSpeed, 0.25f);
    set(*effect, kFolwr1ToFormant, -0.4f);
    set(*effect, kFolwr1Area, 900.0f);
    effect->setEnvelopeTableLengthIndex(0, 2);   // "1 Bar"
    // Set before Time Offset below, because the envelope lengths decide that parameter's range. At
    // "4 Bars" it reaches down to -32, so -12 fits.
    effect->setEnvelopeTableLengthIndex(1, 4);   // "4 Bars"
    // Index -1 appends: the new point of 700 ms, level 0.1 and curve -6 lands behind the default
    // point, at index 1, where the round trip looks for it.
    effect->getEnvelope(1).addPoint(-1, {0, 700.0, 0.1f, -6.0f, 0});
    effect->getEnvelope(1).setStartLevel(0.4f, true);
    set(*effect, kTimeOffset, -12.0f);
    effect->setActiveDisplay(2);
    return effect;
}

}   // namespace

TEST(CFXVocorraChunkTest, RoundTripRestoresEverythingAndPlaysAlike)
{
    auto source = editedEffect();
    const std::vector<char> chunk = EffectChunks::of(*source);
    auto target = makeEffect();
    load(*target, chunk);
    for (int row = 0; row < kNumParams; ++row) {
        // Compared without a tolerance: a stored value has to come back exactly.
        EXPECT_EQ(valueOf(*target, row), valueOf(*source, row)) << gVocorraParams[row].id;
    }
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(target->getEnvelopeLengthIndex(e), source->getEnvelopeLengthIndex(e));
        EXPECT_EQ(durationsOf(*target, e), durationsOf(*source, e));
        EXPECT_EQ(target->getEnvelope(e).getStartLevel(), source->getEnvelope(e).getStartLevel());
    }
    EXPECT_EQ(target->getEnvelope(1).getPoint(1)->curve, -6.0f);
    EXPECT_EQ(target->getActiveDisplay(), 2);
    // The range is not a stored value of its own here but follows from the restored "4 Bars", so
    // this shows that the length took effect on the parameter.
    EXPECT_EQ(target->getParameterProperty(kTimeOffset)->getMin(), -32.0f);
    // Writing the loaded effect again has to give the same bytes, which also covers stored fields
    // not compared one by one above.
    EXPECT_EQ(EffectChunks::of(*target), chunk);

    // Only the source is reset; the target goes straight from loading to playing, and the two
    // outputs must still match sample for sample.
    source->reset();
    const Stereo input = stereoOf(noise(8820, 21u));
    Tarsis::CHostTimeInfo first = transport(true, 100000.0);
    // Copied before the first play, so both runs start from the same transport state whatever
    // happens to the first one.
    Tarsis::CHostTimeInfo second = first;
    const Stereo expected = play(*source, input, first);
    const Stereo played = play(*target, input, second);
    EXPECT_EQ(played.left, expected.left);
    EXPECT_EQ(played.right, expected.right);
}

TEST(CFXVocorraChunkTest, EnvelopesKeepTheirMusicalLengthAcrossTempos)
{
    // Written at 100 BPM, read at 120: the durations shrink by 100 / 120. A record without a usable
    // tempo keeps its durations.
    auto source = makeEffect();
    source->setTempo(100.0f);
    // 1200 ms at 100 BPM is two beats of 600 ms. The same two beats at 120 BPM last 2 * 500 = 1000
    // ms.
    ASSERT_EQ(durationsOf(*source, 0), std::vector<double>({1200.0}));
    const std::vector<char> chunk = EffectChunks::of(*source);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float storedTempo;
        double expectedMs;
    };
    // The factor is stored tempo / 120: a record marked 100 gives 1200 * 100 / 120 = 1000 ms, one
    // marked 120 stays at 1200. Zero, negative and NaN tempos must not be used as a factor, so the
    // stored 1200 ms remain.
    const Case cases[] = {
        {100.0f, 1000.0}, {120.0f, 1200.0}, {0.0f, 1200.0}, {-50.0f, 1200.0}, {nan, 1200.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedTempo);
        auto target = makeEffect();
        // The tempo is the float at byte 12 of the envelope record. Each envelope has its own, so
        // changing it here must leave envelope 2 alone.
        load(*target, rewritten(chunk, "Envelope1", [&](std::vector<unsigned char>& bytes) {
            writeFloat(bytes.data() + 12, c.storedTempo);
        }));
        ASSERT_EQ(durationsOf(*target, 0).size(), 1u);
        EXPECT_NEAR(durationsOf(*target, 0)[0], c.expectedMs, 1e-3);
        EXPECT_NEAR(durationsOf(*target, 1)[0], 1000.0, 1e-3);   // envelope 2 as written at 100 BPM
    }
}

TEST(CFXVocorraChunkTest, DamagedEnvelopeRecordsLoadWhatTheyHoldOrNothing)
{
    // Envelope 1 of the written chunk holds three points (250, 500 and 250 ms) at "1 Bar".
    auto source = makeEffect();
    source->setEnvelopeTableLengthIndex(0, 2);
    DSP::CNPointEnvelope& written = source->getEnvelope(0);
    written.clearPoints();
    for (double ms : {250.0, 500.0, 250.0}) {
        written.addPoint(-1, {0, ms, 0.5f, 0.0f, 0});
    }
    const std::vector<char> chunk = EffectChunks::of(*source);
    using Bytes = std::vector<unsigned char>;
    struct Case
    {
        const char* what;
        // Edits the raw bytes of the "Envelope1" entry in place.
        std::function<void(Bytes&)> mutate;
        // The point durations expected after the load, in order; an empty list means an envelope
        // without points.
        std::vector<double> durations;
        int lengthIndex;
    };
    // The record is a 24-byte header (point count at 0, point size at 4, length index at 8) and
    // then 32 bytes per point, with the duration at 8 and the level at 16. Three points make 24 +
    // 3 * 32 = 120 bytes; one byte less leaves two whole points. A bad point is dropped alone and
    // a bad length index falls back to 1, but a wrong point size or a short header rejects the
    // record, leaving the default single point of 1000 ms.
    const std::vector<Case> cases = {
        {"as written", [](Bytes&) {}, {250.0, 500.0, 250.0}, 2},
        {"a count of 1000", [](Bytes& b) { writeU32(b.data(), 1000); }, {250.0, 500.0, 250.0}, 2},
        {"a negative count", [](Bytes& b) { writeU32(b.data(), uint32_t(-5)); }, {}, 2},
        {"the last point cut short", [](Bytes& b) { b.resize(b.size() - 1); }, {250.0, 500.0}, 2},
        {"a point of NaN ms",
         [](Bytes& b) { writeDouble(b.data() + 24 + 32 + 8, std::nan("")); },
         {250.0, 250.0},
         2},
        {"an infinite level", [](Bytes& b) { writeFloat(b.data() + 24 + 16, INFINITY); }, {500.0, 250.0}, 2},
        {"no length of the table", [](Bytes& b) { writeU32(b.data() + 8, 3); }, {250.0, 500.0, 250.0}, 1},
        {"records of 24 bytes", [](Bytes& b) { writeU32(b.data() + 4, 24); }, {1000.0}, 1},
        {"a header cut short", [](Bytes& b) { b.resize(23); }, {1000.0}, 1},
        {"no record", [](Bytes& b) { b.clear(); }, {1000.0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = makeEffect();
        load(*target, rewritten(chunk, "Envelope1", c.mutate));
        EXPECT_EQ(durationsOf(*target, 0), c.durations);
        EXPECT_EQ(target->getEnvelopeLengthIndex(0), c.lengthIndex);
        // Envelope 2's record is intact, so damage to envelope 1 must not spill over into it.
        EXPECT_EQ(durationsOf(*target, 1), std::vector<double>({1000.0}));
        // Whatever was loaded plays.
        Tarsis::CHostTimeInfo time = transport(true);
        // A NaN or infinite value that got past the loader would show up in the output here.
        EXPECT_TRUE(allFinite(play(*target, stereoOf(noise(441)), time).left));
    }
}

TEST(CFXVocorraChunkTest, StartLevelsOutsideTheEnvelopesRangeAreLimited)
{
    const std::vector<char> chunk = EffectChunks::of(*makeEffect());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The range is 0 to 1: 0.25 passes unchanged, 5 is held to 1 and -3 to 0. NaN fails every
    // comparison, so it needs a defined result, which is 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {5.0f, 1.0f}, {-3.0f, 0.0f}, {nan, 0.0f}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        auto target = makeEffect();
        // The init capture is needed because a structured binding cannot be captured by name in
        // C++17. The start level is the float at byte 16 of the record.
        load(*target, rewritten(chunk, "Envelope2", [stored = stored](std::vector<unsigned char>& bytes) {
            writeFloat(bytes.data() + 16, stored);
        }));
        EXPECT_EQ(target->getEnvelope(1).getStartLevel(), expected);
    }
}

TEST(CFXVocorraChunkTest, TimeOffsetKeepsItsValueBesideLongEnvelopes)
{
    // The stored lengths widen Time Offset's range before its stored value is read.
    auto source = makeEffect();
    // 40 also lies outside the 32 that "4 Bars" allows, so it survives only if this length is in
    // force first, both here and in the load.
    source->setEnvelopeTableLengthIndex(1, 5);   // "8 Bars": -64 .. 64
    set(*source, kTimeOffset, 40.0f);
    CRecordingHost host;
    auto target = makeEffect();
    // The host is attached before the load so that it records what the load reports.
    target->initialize(&host);
    load(*target, EffectChunks::of(*source));
    EXPECT_EQ(valueOf(*target, kTimeOffset), 40.0f);
    EXPECT_EQ(target->getParameterProperty(kTimeOffset)->getMax(), 64.0f);
    // The load reports Time Offset exactly once and no other parameter, although both its range
    // and its value change.
    EXPECT_EQ(host.changed, std::vector<std::string>({"TimeOffset"}));
}

TEST(CFXVocorraChunkTest, UnreadableBlobsChangeNothing)
{
    // An edited effect is used because on a default one a fall back to the defaults would go
    // unnoticed.
    auto effect = editedEffect();
    const std::vector<char> before = EffectChunks::of(*effect);
    // The store around it stays well formed; only the parameter entry is cut to half, so this has
    // to be caught when "PP_DATA" itself is read.
    std::vector<char> damagedParameters = rewritten(
        before, "PP_DATA", [](std::vector<unsigned char>& bytes) { bytes.resize(bytes.size() / 2); });
    const std::vector<std::vector<char>> blobs = {
        {},
        std::vector<char>(40, 'x'),
        std::vector<char>(before.begin(), before.begin() + long(before.size() / 2)),
        damagedParameters,
    };
    for (size_t i = 0; i < blobs.size(); ++i) {
        SCOPED_TRACE(i);
        // The blobs go into the same effect one after another, so a change made by one also fails
        // the cases after it.
        load(*effect, blobs[i]);
        EXPECT_EQ(EffectChunks::of(*effect), before);
    }
}

TEST(CFXVocorraChunkTest, PresetLoadsKeepTheShellsParametersAndConvertOldIds)
{
    CFXVocorra::CVocorraConverter converter(0, 0, false);
    // An old ID loses its prefix up to the parameter's name, while a current one, as below, passes
    // through unchanged.
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0Mix"), "Mix");
    EXPECT_STREQ(converter.convertID("Formant"), "Formant");
    CFXVocorra::CVocorraConverter presetConverter(0, 0, true);
    EXPECT_STREQ(presetConverter.convertID("_kInputGain"), "");

    // A chunk without envelopes leaves them; one without a page selects page 0.
    auto source = makeEffect();
    set(*source, kFormant, 0.9f);
    auto target = editedEffect();
    load(*target,
         rewritten(EffectChunks::of(*source), "Envelope1", [](std::vector<unsigned char>& b) { b.clear(); }));
    EXPECT_EQ(valueOf(*target, kFormant), 0.9f);
    // The edited effect had 0.8: a load overwrites parameters even where the chunk holds just the
    // default.
    EXPECT_EQ(valueOf(*target, kMix), 0.5f);   // back to its default
    // The source has index 1, so 2 can only be the target's own length, kept because the entry is
    // missing.
    EXPECT_EQ(target->getEnvelopeLengthIndex(0), 2);
    load(*target, rewritten(EffectChunks::of(*source), "ACTIVE_DISPLAY",
                            [](std::vector<unsigned char>& b) { b.clear(); }));
    EXPECT_EQ(target->getActiveDisplay(), 0);
}

TEST(CFXVocorraChunkTest, DefaultPresetEnvelopesAreNotReplacedByTheDefaults)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "vocorra-default-preset");
    const std::filesystem::path content = home.root() / "Content";
    std::filesystem::create_directories(content);
    // Set before any effect is made, since an effect picks up the default preset while it is being
    // made. The source below still starts from the defaults, as the preset file does not exist
    // yet.
    setContentLocationRoot("Vocorra", content.c_str());

    auto source = editedEffect();
    Meruv::CSinglePresetFile file;
    ASSERT_TRUE(file.saveToFile(source.get(), (content / "Default Preset.fxPreset").c_str()));

    // Nothing is loaded explicitly from here on; the edited values can only come from the preset
    // file.
    auto effect = makeEffect();
    EXPECT_EQ(valueOf(*effect, kMix), 0.8f);
    // The edited envelope has a point more than the default one, so defaults filled in after the
    // preset would show here.
    EXPECT_EQ(durationsOf(*effect, 1), durationsOf(*source, 1));
    // The location is set by name and not through an effect, so it would otherwise outlast this
    // test and its temporary folder.
    setContentLocationRoot("Vocorra", "");
}
