// The Reactol's state: chunk round trips, what each entry does when present or absent, presets with
// the current fingerprint locked, fingerprint files, damaged input, the defaults and old IDs.
#include "ReactolTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace ReactolTest;
using Reactol::kBoostRange;
using Reactol::kFingerprintMix;
using Reactol::kFloorDb;
using Reactol::kNumBands;

namespace {

using Which = CFXReactol::Fingerprint;

// The stored magnitudes a reader takes (the first 16384) are all at level.
bool magnitudesAre(CFXReactol& effect, Which which, float level, int from = 1)
{
    // The default start of 1 leaves bin 0 out, because smoothing puts DC at the floor whatever
    // level was stored. Callers pass 0 where the whole range must hold one level, as for the floor
    // or the delta.
    auto fp = fingerprintOf(effect, which);
    // The comparison is exact, so the helper suits flat levels that are stored and read back
    // unchanged, not computed ones.
    for (int k = from; k < Reactol::kFFTSize; ++k) {
        if (fp->storedMagnitudes[k] != level) {
            return false;
        }
    }
    return true;
}

// Compares byte for byte, since a chunk or file must return the levels without rounding. The count
// stops at kFFTSize because the magnitude at index 16384 is not read back and may differ between
// two effects in the same state.
bool sameMagnitudes(CFXReactol& a, CFXReactol& b, Which which)
{
    auto x = fingerprintOf(a, which);
    auto y = fingerprintOf(b, which);
    return std::memcmp(x->storedMagnitudes, y->storedMagnitudes, sizeof(float) * Reactol::kFFTSize) == 0;
}

// Looks at the delta's band curve and not at its stored magnitudes: the curve is worked out from
// current and target, while the stored magnitudes are only carried along from a load.
bool sameCorrection(CFXReactol& a, CFXReactol& b)
{
    auto x = fingerprintOf(a, Which::kDelta);
    auto y = fingerprintOf(b, Which::kDelta);
    return std::memcmp(x->bandCurve, y->bandCurve, sizeof(float) * Reactol::kBinCount) == 0;
}

// Makes a current fingerprint from one second of pink noise at 44.1 kHz; the seed makes it
// repeatable. onRecordEnd only asks for the end, which comes with the next frame, so the 2048
// silent samples are needed before the caller looks at the result.
void record(CFXReactol& effect, unsigned seed)
{
    effect.onRecordStart();
    render(effect, pinkNoise(44100, seed));
    effect.onRecordEnd();
    render(effect, silence(2048));
}

// An effect with a recording, a target file, edited parameters and every switch away from its default.
std::unique_ptr<CFXReactol> editedEffect(const std::string& folder)
{
    auto effect = makeEffect(44100.0f);
    // This load has to come first. A load also resets what its chunk lacks, such as the current
    // fingerprint, so a later one would undo the edits below. The display states can only come
    // from a chunk here, as no editor exists to set them.
    restore(*effect, chunkOf({{"DISPLAY_BUTTON_STATES", 5}, {"AUTOGAIN", 1}}));
    set(*effect, kNumBands, 0.0f);
    // Num Bands is changed before this call, because changing it during a recording would end the
    // recording.
    record(*effect, 21);
    // A slope gives neighbouring bins different levels, from -30 dB at bin 0 to about +2.8 dB at
    // bin 8192, so a shifted or partly copied fingerprint shows up where a flat one would not.
    std::vector<float> ramp(Reactol::kMagnitudeCount);
    for (size_t k = 0; k < ramp.size(); ++k) {
        ramp[k] = -30.0f + 0.004f * static_cast<float>(k);
    }
    writeFile(folder + "/ramp.fingerprint", fingerprintBlob(ramp));
    // The path given here also becomes the label, which the round trip compares in full.
    effect->loadFingerprint((folder + "/ramp.fingerprint").c_str());
    set(*effect, kFingerprintMix, 0.6f);
    set(*effect, kBoostRange, 12.0f);
    // Auto gain was on after the load above, so a reader that finds it off must have taken it from
    // the chunk.
    effect->setAutogain(false);
    effect->setLockCurrent(true);
    return effect;
}

// Reads the entry from the chunk itself, as the effect is not asked for it. The result -999 means
// that the entry is absent, which differs from a stored -1, where every display is on. The store
// works on a copy, so the caller's chunk can still be compared afterwards.
int displayStatesIn(const std::vector<char>& chunk)
{
    CSettingStore store;
    std::vector<char> copy = chunk;
    store.setSettings(copy.data(), static_cast<long>(copy.size()));
    return store.checkSetting("DISPLAY_BUTTON_STATES") ? store.getInt32("DISPLAY_BUTTON_STATES") : -999;
}

}   // namespace

// Compares a written state with its restored twin in two ways: first by the values the effect
// reports, then by the sound. The second way would catch a value that is restored for display but
// does not reach the processing.
TEST(CFXReactolStateTest, ARoundTripRestoresEverythingAndRendersIdentically)
{
    const std::string folder = freshFolder("RoundTrip");
    auto writer = editedEffect(folder);
    const std::vector<char> chunk = chunkOf(*writer);
    auto reader = makeEffect(44100.0f);
    restore(*reader, chunk);

    // The values must match exactly. A tolerance would hide a parameter that drifts a little with
    // each save and load.
    for (int row : {kFingerprintMix, kBoostRange, kNumBands}) {
        EXPECT_EQ(reader->getParameterProperty(row)->getCurrentValue(),
                  writer->getParameterProperty(row)->getCurrentValue())
            << row;
    }
    // The delta is left out of this loop, because its curve is checked on its own below.
    for (Which which : {Which::kCurrent, Which::kTarget}) {
        EXPECT_TRUE(sameMagnitudes(*reader, *writer, which));
        EXPECT_EQ(fingerprintOf(*reader, which)->hasData, fingerprintOf(*writer, which)->hasData);
    }
    // The correction is worked out again on loading, so equal curves show that current, target and
    // band count all arrived in the reader.
    EXPECT_TRUE(sameCorrection(*reader, *writer));
    EXPECT_EQ(reader->getAutoGainLevelDb(), writer->getAutoGainLevelDb());
    EXPECT_STREQ(reader->getFingerprintLabel(), (folder + "/ramp.fingerprint").c_str());
    EXPECT_FALSE(reader->getAutogain());
    EXPECT_TRUE(reader->getLockCurrent());
    EXPECT_EQ(displayStatesIn(chunkOf(*reader)), 5);   // kept although no editor exists
    // Stored magnitude 16384 is not read back (it keeps what the reader held), so the chunks agree
    // from the reader on.
    auto third = makeEffect(48000.0f);
    // The third effect runs at 48 kHz while the reader runs at 44.1 kHz, so equal chunks also show
    // that the stored state does not depend on the sample rate.
    restore(*third, chunkOf(*reader));
    EXPECT_EQ(chunkOf(*third), chunkOf(*reader));

    // The writer has already rendered its recording and the reader nothing, so both are reset to
    // start from the same engine state. Auto gain goes on only now, after its stored value was
    // checked, so that its level takes part in the comparison.
    for (CFXReactol* effect : {writer.get(), reader.get()}) {
        effect->reset();
        effect->setAutogain(true);
    }
    // Three FFT lengths: the first comes out during the latency of 16384 samples, and the last is
    // the steady part measured below.
    const std::vector<float> input = pinkNoise(3 * Reactol::kFFTSize, 22);
    const Stereo a = render(*writer, input);
    const Stereo b = render(*reader, input);
    // Both effects do the same arithmetic on the same state, so the samples must be equal and not
    // merely close.
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Two silent outputs would be equal too. This level check proves that the comparison above was
    // made on a real signal.
    EXPECT_GT(HoldwaneTest::rmsDb(a.left, 2 * Reactol::kFFTSize, a.left.size()), -40.0);
}

// Each case starts from one known state, loads a small chunk and checks what changed. The start
// levels of -7 dB and the loaded 3 dB tell a kept fingerprint from a replaced one, and the floor
// tells a cleared one from both.
TEST(CFXReactolStateTest, EntriesPresentAndAbsent)
{
    const std::vector<char> flat3 = fingerprintBlob(flatLevels(3.0f));
    struct Case
    {
        const char* what;
        // The only entries in the loaded chunk; what is not listed tests the rule for an absent
        // entry.
        std::vector<Entry> entries;
        // Passed on to restore. A preset load leaves the lock and auto gain alone and respects a
        // locked current fingerprint.
        bool preset;
        bool lockCurrent;   // before the load
        // A plain function pointer, so the lambdas below cannot capture and must build on the
        // effect and constants alone.
        bool (*check)(CFXReactol&);
    };
    const Case cases[] = {
        {"no AUTOGAIN turns auto gain off",
         {{"LOCK_CURRENT", 0}},
         false,
         false,
         [](CFXReactol& e) { return !e.getAutogain(); }},
        {"AUTOGAIN 1 turns it on",
         {{"AUTOGAIN", 1}},
         false,
         false,
         [](CFXReactol& e) { return e.getAutogain(); }},
        {"no current entries: floor, with data",
         {{"AUTOGAIN", 1}},
         false,
         false,
         [](CFXReactol& e) {
             // The start state had -7 dB and no data, so both halves prove a change: the levels
             // drop to the floor and the data flag turns on. Bin 0 is included, and the band curve
             // must follow the stored levels.
             return magnitudesAre(e, Which::kCurrent, kFloorDb, 0) &&
                    fingerprintOf(e, Which::kCurrent)->hasData &&
                    fingerprintOf(e, Which::kCurrent)->bandCurve[100] == kFloorDb;
         }},
        {"CURRENT_HAS_DATA 0",
         {{"CURRENT_FINGERPRINT", flat3}, {"CURRENT_HAS_DATA", 0}},
         false,
         false,
         [](CFXReactol& e) {
             // The levels and the flag are separate entries: the 3 dB are taken although the flag
             // says that they are not to count as data.
             return magnitudesAre(e, Which::kCurrent, 3.0f) && !fingerprintOf(e, Which::kCurrent)->hasData;
         }},
        {"no label: no fingerprint",
         {{"AUTOGAIN", 1}},
         false,
         false,
         [](CFXReactol& e) { return std::strcmp(e.getFingerprintLabel(), "no fingerprint") == 0; }},
        {"the label as stored",
         {{"FINGERPRINT_FILE", "/x/Pop.fingerprint"}},
         false,
         false,
         [](CFXReactol& e) { return std::strcmp(e.getFingerprintLabel(), "/x/Pop.fingerprint") == 0; }},
        {"LOCK_CURRENT 1",
         {{"LOCK_CURRENT", 1}},
         false,
         false,
         [](CFXReactol& e) { return e.getLockCurrent(); }},
        {"a preset keeps lock and auto gain",
         {{"LOCK_CURRENT", 0}, {"AUTOGAIN", 0}},
         true,
         true,
         [](CFXReactol& e) { return e.getLockCurrent() && e.getAutogain(); }},
        {"a locked preset keeps the current, takes the target",
         {{"CURRENT_FINGERPRINT", flat3}, {"TARGET_FINGERPRINT", flat3}, {"CURRENT_HAS_DATA", 1}},
         true,
         true,
         [](CFXReactol& e) {
             // The lock outranks the chunk, which carries 3 dB and a set flag for the current. The
             // target has no flag entry, yet its flag turns on: an absent flag counts as set.
             return magnitudesAre(e, Which::kCurrent, -7.0f) && !fingerprintOf(e, Which::kCurrent)->hasData &&
                    magnitudesAre(e, Which::kTarget, 3.0f) && fingerprintOf(e, Which::kTarget)->hasData;
         }},
        {"an unlocked preset takes both",
         {{"CURRENT_FINGERPRINT", flat3}, {"TARGET_FINGERPRINT", flat3}},
         true,
         false,
         [](CFXReactol& e) {
             // The same entries as in the locked case, apart from the flag; with the lock off the
             // current moves from -7 to 3 dB.
             return magnitudesAre(e, Which::kCurrent, 3.0f) && fingerprintOf(e, Which::kCurrent)->hasData;
         }},
        {"another FFT size keeps the magnitudes but sets data",
         {{"TARGET_FINGERPRINT", fingerprintBlob(flatLevels(3.0f), "Reactol Fingerprint", 1, 8192)}},
         false,
         false,
         [](CFXReactol& e) {
             // A blob for 8192 points has a valid ID and version, so it is accepted as a
             // fingerprint, but its levels belong to other bins and are not copied.
             return magnitudesAre(e, Which::kTarget, -7.0f) && fingerprintOf(e, Which::kTarget)->hasData;
         }},
        {"short magnitudes are not taken",
         {{"TARGET_FINGERPRINT", fingerprintBlob(std::vector<float>(16383, 3.0f))}},
         false,
         false,
         [](CFXReactol& e) { return magnitudesAre(e, Which::kTarget, -7.0f); }},
        {"another ID keeps the magnitudes",
         {{"TARGET_FINGERPRINT", fingerprintBlob(flatLevels(3.0f), "Someone Else")}},
         false,
         false,
         [](CFXReactol& e) { return magnitudesAre(e, Which::kTarget, -7.0f); }},
        {"another version keeps the magnitudes",
         {{"TARGET_FINGERPRINT", fingerprintBlob(flatLevels(3.0f), "Reactol Fingerprint", 2)}},
         false,
         false,
         [](CFXReactol& e) { return magnitudesAre(e, Which::kTarget, -7.0f); }},
        {"damaged bytes in a fingerprint entry",
         {{"TARGET_FINGERPRINT", std::vector<char>(300, 'x')}},
         false,
         false,
         [](CFXReactol& e) { return magnitudesAre(e, Which::kTarget, -7.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new effect for each case, so that no case sees what an earlier one loaded.
        auto effect = makeEffect(44100.0f);
        // Both fingerprints at -7 dB, without data, auto gain on.
        restore(*effect, chunkOf({{"CURRENT_FINGERPRINT", fingerprintBlob(flatLevels(-7.0f))},
                                  {"TARGET_FINGERPRINT", fingerprintBlob(flatLevels(-7.0f))},
                                  {"CURRENT_HAS_DATA", 0},
                                  {"TARGET_HAS_DATA", 0},
                                  {"AUTOGAIN", 1}}));
        // The lock goes between the two loads: the first must be free to set the current to -7 dB,
        // and the second must find the lock as the case wants it.
        effect->setLockCurrent(c.lockCurrent);
        restore(*effect, chunkOf(c.entries), c.preset);
        EXPECT_TRUE(c.check(*effect));
    }
}

// The stored delta of 50 dB contradicts the other two on purpose. The correction must be 10 - 0 =
// 10 dB, so a loader that trusted the stored delta would show 50 here.
TEST(CFXReactolStateTest, TheDeltaIsStoredButTheCorrectionComesFromCurrentAndTarget)
{
    auto effect = makeEffect(44100.0f);
    restore(*effect, chunkOf({{"CURRENT_FINGERPRINT", fingerprintBlob(flatLevels(0.0f))},
                              {"TARGET_FINGERPRINT", fingerprintBlob(flatLevels(10.0f))},
                              {"DELTA_FINGERPRINT", fingerprintBlob(flatLevels(50.0f))}}));
    auto delta = fingerprintOf(*effect, Which::kDelta);
    EXPECT_EQ(delta->bandCurve[1000], 10.0f);
    // The stored magnitudes keep the 50 dB, apart from the curve that is in use.
    EXPECT_EQ(delta->storedMagnitudes[1000], 50.0f);

    // Written back as read.
    auto second = makeEffect(44100.0f);
    restore(*second, chunkOf(*effect));
    // Starts at bin 0, since the delta's stored levels go out and come back without being
    // smoothed.
    EXPECT_TRUE(magnitudesAre(*second, Which::kDelta, 50.0f, 0));
}

// A load must be taken whole or not at all. The effect's own chunk serves as the measure, so a
// change to a parameter, fingerprint, label or switch that it stores would show.
TEST(CFXReactolStateTest, DamagedChunksChangeNothing)
{
    const std::string folder = freshFolder("DamagedChunks");
    auto effect = editedEffect(folder);
    const std::vector<char> before = chunkOf(*effect);

    std::vector<char> truncatedParameters = before;
    {
        // A parameter entry cut short inside its own entry, with the entries after it intact.
        char* parameters = nullptr;
        // Half of the real parameter data is cut off, so the entry itself is well formed in the
        // chunk and only its content ends early.
        const long length = effect->getPropertyManager()->getChunk(&parameters);
        std::vector<char> cut(parameters, parameters + length / 2);
        // AUTOGAIN 1 follows the broken entry, while the edited effect has auto gain off. If the
        // loader applied the later entries after the parameters failed, the chunk would differ.
        truncatedParameters = chunkOf({{"PP_DATA", cut}, {"AUTOGAIN", 1}});
    }
    // From nothing at all to nearly right: an empty chunk, the first half of a real one, 5000
    // equal bytes, and a sound chunk around cut parameters.
    const std::vector<std::vector<char>> damaged = {
        {},
        std::vector<char>(before.begin(), before.begin() + static_cast<long>(before.size() / 2)),
        std::vector<char>(5000, '\x7f'),
        truncatedParameters,
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // One effect takes the damaged loads in turn, by both routes, so a small change left by
        // one would also fail the later comparisons.
        for (bool preset : {false, true}) {
            restore(*effect, damaged[i], preset);
            EXPECT_EQ(chunkOf(*effect), before);
        }
    }
}

// Writes files that differ from a good one in a single respect and loads each into a fresh effect.
// A refused file must leave the state as it was; an accepted one sets the label, the data flag and
// the correction.
TEST(CFXReactolStateTest, FingerprintFiles)
{
    const std::string folder = freshFolder("FingerprintFiles");
    writeFile(folder + "/Plus6.fingerprint", fingerprintBlob(flatLevels(6.0f)));
    writeFile(folder + "/Size8192.fingerprint",
              fingerprintBlob(flatLevels(6.0f), "Reactol Fingerprint", 1, 8192));
    writeFile(folder + "/Other.fingerprint", fingerprintBlob(flatLevels(6.0f), "Other"));
    writeFile(folder + "/Garbage.fingerprint", std::vector<char>(4000, 'g'));
    // The size becomes 1048577 bytes, one more than 1 MiB, while the start stays a good
    // fingerprint. Its length is therefore the only ground for refusing it.
    std::vector<char> huge = fingerprintBlob(flatLevels(6.0f));
    huge.resize((1 << 20) + 1);   // a valid blob with too much after it
    writeFile(folder + "/Huge.fingerprint", huge);
    writeFile(folder + "/Empty.fingerprint", {});
    std::filesystem::create_directories(folder + "/Default");   // unreadable: a folder named Default

    struct Case
    {
        const char* file;
        // The expected result of loadFingerprint. It can be true although the levels stay, as with
        // the 8192 point file.
        bool loads;
        float targetDb;   // the target's magnitudes afterwards (-7 when kept)
    };
    // The last three cases depend on the name alone: Default, with or without the extension, in
    // upper or lower case and in a folder that does not exist, gives a flat target at 0 dB even
    // though no file can be read.
    const Case cases[] = {
        {"Plus6.fingerprint", true, 6.0f},
        {"Size8192.fingerprint", true, -7.0f},
        {"Other.fingerprint", false, -7.0f},
        {"Garbage.fingerprint", false, -7.0f},
        {"Huge.fingerprint", false, -7.0f},
        {"Empty.fingerprint", false, -7.0f},
        {"Missing.fingerprint", false, -7.0f},
        {"Default.fingerprint", true, 0.0f},   // missing: flat
        {"Default", true, 0.0f},
        {"sub/Default.FINGERPRINT", true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto effect = makeEffect(44100.0f);
        // The current at 0 dB makes the correction equal to the target. The target's level and
        // flag and the label all start at values that a successful load changes or that show it
        // was kept.
        restore(*effect, chunkOf({{"CURRENT_FINGERPRINT", fingerprintBlob(flatLevels(0.0f))},
                                  {"TARGET_FINGERPRINT", fingerprintBlob(flatLevels(-7.0f))},
                                  {"TARGET_HAS_DATA", 0},
                                  {"FINGERPRINT_FILE", "before"}}));
        const std::vector<char> before = chunkOf(*effect);
        const std::string path = folder + "/" + c.file;
        EXPECT_EQ(effect->loadFingerprint(path.c_str()), c.loads);
        if (!c.loads) {
            // Compares the whole chunk, so the label "before" and the cleared data flag must have
            // survived the refused load as well as the levels.
            EXPECT_EQ(chunkOf(*effect), before);
            continue;
        }
        // The label is the full path as given, also for a Default that was never read.
        EXPECT_STREQ(effect->getFingerprintLabel(), path.c_str());
        EXPECT_TRUE(magnitudesAre(*effect, Which::kTarget, c.targetDb));
        EXPECT_TRUE(fingerprintOf(*effect, Which::kTarget)->hasData);
        // Current flat at 0 dB with data: the correction is the target's curve.
        EXPECT_EQ(fingerprintOf(*effect, Which::kDelta)->bandCurve[500], c.targetDb);
    }
}

// Follows a recorded fingerprint through a file and back by both readers, the static one that
// fills a bare record and the effect's own, then tries files and folders that cannot work.
TEST(CFXReactolStateTest, SavedFingerprintsReadBackAndAFailedSaveKeepsTheOldFile)
{
    const std::string folder = freshFolder("SavedFingerprints");
    auto effect = makeEffect(48000.0f);
    record(*effect, 31);
    const std::string path = folder + "/Song.Fingerprint";
    // The steps below read this file, so there is no point in going on without it.
    ASSERT_TRUE(effect->saveFingerprint(path.c_str()));

    auto overlay = std::make_unique<fingerprint_t>();
    // The zeros matter: a band count of 0 makes the loader leave the band curve alone, and the
    // zeroed curve then proves that it did.
    std::memset(overlay.get(), 0, sizeof(fingerprint_t));
    ASSERT_TRUE(CFXReactol::static_load_fingerprint_from_file(overlay.get(), path.c_str()));
    auto current = fingerprintOf(*effect, Which::kCurrent);
    // The file must hold the recorded levels bit for bit, not a rounded form of them.
    EXPECT_EQ(
        std::memcmp(overlay->storedMagnitudes, current->storedMagnitudes, sizeof(float) * Reactol::kFFTSize),
        0);
    EXPECT_EQ(overlay->bandCurve[100], 0.0f);   // band count 0: not smoothed

    // The file was written at 48 kHz and is read at 44.1 kHz. The levels go by bin and are not
    // converted, so the target must equal the other effect's current exactly.
    auto second = makeEffect(44100.0f);
    ASSERT_TRUE(second->loadFingerprint(path.c_str()));
    EXPECT_EQ(std::memcmp(fingerprintOf(*second, Which::kTarget)->storedMagnitudes, current->storedMagnitudes,
                          sizeof(float) * Reactol::kFFTSize),
              0);

    // The files a reader refuses: false, and the record untouched.
    writeFile(folder + "/Other.fingerprint", fingerprintBlob(flatLevels(1.0f), "Other"));
    writeFile(folder + "/Size8192.fingerprint",
              fingerprintBlob(flatLevels(1.0f), "Reactol Fingerprint", 1, 8192));
    EXPECT_FALSE(CFXReactol::static_load_fingerprint_from_file(overlay.get(),
                                                               (folder + "/Other.fingerprint").c_str()));
    EXPECT_FALSE(CFXReactol::static_load_fingerprint_from_file(overlay.get(), (folder + "/none").c_str()));
    // Another FFT size is accepted but brings no levels, so the result is true here and the
    // overlay still holds the recorded song, as the next check confirms.
    EXPECT_TRUE(CFXReactol::static_load_fingerprint_from_file(overlay.get(),
                                                              (folder + "/Size8192.fingerprint").c_str()));
    EXPECT_EQ(
        std::memcmp(overlay->storedMagnitudes, current->storedMagnitudes, sizeof(float) * Reactol::kFFTSize),
        0);

    // A save into a folder that does not exist fails and leaves nothing behind.
    EXPECT_FALSE(effect->saveFingerprint((folder + "/missing/Song.fingerprint").c_str()));
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    // A save over a read-only folder's file fails and the old file stays as it was.
    const std::filesystem::path locked = folder + "/locked";
    std::filesystem::create_directories(locked);
    writeFile((locked / "Old.fingerprint").string(), fingerprintBlob(flatLevels(2.0f)));
    // Without the write right on the folder, no file can be created or renamed in it. Reading and
    // entering stay allowed, so the old file can still be opened for the check below.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool saved = effect->saveFingerprint((locked / "Old.fingerprint").string().c_str());
    // The rights come back before any assertion, because a failing ASSERT leaves the test at once
    // and would leave a folder that is hard to delete.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    if (!saved) {   // (root may write anyway)
        auto old = std::make_unique<fingerprint_t>();
        std::memset(old.get(), 0, sizeof(fingerprint_t));
        ASSERT_TRUE(CFXReactol::static_load_fingerprint_from_file(
            old.get(), (locked / "Old.fingerprint").string().c_str()));
        // The old file was written flat at 2 dB, so a single bin tells it from the recording that
        // the save tried to store.
        EXPECT_EQ(old->storedMagnitudes[10], 2.0f);
    }
}

// Runs once with the lock off and once with it on. The lock protects the current fingerprint from
// loading the defaults, but not from being cleared, and it has no say over the target.
TEST(CFXReactolStateTest, DefaultsClearingAndTheLock)
{
    const std::string folder = freshFolder("Defaults");
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        auto effect = editedEffect(folder);
        // editedEffect leaves the lock on, so it has to be set again for the unlocked round.
        effect->setLockCurrent(locked);
        // Taken before the defaults are loaded, to be compared with the state after them.
        auto current = fingerprintOf(*effect, Which::kCurrent);
        effect->loadDefaultSettings();
        EXPECT_TRUE(magnitudesAre(*effect, Which::kTarget, kFloorDb, 0));
        EXPECT_FALSE(fingerprintOf(*effect, Which::kTarget)->hasData);
        auto after = fingerprintOf(*effect, Which::kCurrent);
        const bool kept =
            std::memcmp(after->storedMagnitudes, current->storedMagnitudes, sizeof(float) * 16384) == 0;
        // Checked in both directions: a locked current must stay, and an unlocked one must really
        // change.
        EXPECT_EQ(kept, locked);
        // The recording had set the flag, so with the lock off the defaults must have taken it
        // away.
        EXPECT_EQ(after->hasData, locked);
        EXPECT_STREQ(effect->getFingerprintLabel(), "no fingerprint");
        // Without a target there is no mean boost to take back, so the level is exactly 0.
        EXPECT_EQ(effect->getAutoGainLevelDb(), 0.0f);
        EXPECT_EQ(displayStatesIn(chunkOf(*effect)), -1);   // every display on
        EXPECT_EQ(effect->getParameterProperty(kFingerprintMix)->getCurrentValue(), 0.0f);

        // Clearing makes the current flat with data, lock or not: the correction is the target's curve.
        effect->loadFingerprint((folder + "/ramp.fingerprint").c_str());
        effect->clearCurrentFingerprint();
        auto cleared = fingerprintOf(*effect, Which::kCurrent);
        EXPECT_TRUE(cleared->hasData);
        // Both ends and the middle of the bins up to 8192, in the stored levels and in the
        // smoothed curve.
        for (int k : {0, 4000, 8192}) {
            EXPECT_EQ(cleared->storedMagnitudes[k], 0.0f) << k;
            EXPECT_EQ(cleared->bandCurve[k], 0.0f) << k;
        }
        auto target = fingerprintOf(*effect, Which::kTarget);
        auto delta = fingerprintOf(*effect, Which::kDelta);
        // With the current at 0 dB the difference is target - 0, which is exact, so the curves can
        // be compared as bytes. Bin 8192 is left out.
        EXPECT_EQ(std::memcmp(delta->bandCurve, target->bandCurve, sizeof(float) * 8192), 0);
    }
    // A fresh effect writes no display states.
    EXPECT_EQ(displayStatesIn(chunkOf(*makeEffect(44100.0f))), -999);
}

// Checks the conversion of stored parameter IDs. A plain ID passes through, and a slot ID keeps
// only the part after its slot prefix.
TEST(CFXReactolStateTest, OldSlotIDsLoseTheirTwelveCharacterPrefix)
{
    struct Case
    {
        const char* stored;
        // Only _kInputGain depends on this: it becomes an empty ID in a preset and stays as it is
        // otherwise.
        bool preset;
        const char* converted;
    };
    // In both slot IDs 13 characters stand before the name that remains: #FX#kPad%iFX0 before
    // BoostRange and #FX#kPad3FX12 before FingerprintMix. A slot may thus have one digit or two.
    const Case cases[] = {
        {"NumBands", false, "NumBands"},
        {"#FX#kPad%iFX0BoostRange", false, "BoostRange"},
        {"#FX#kPad3FX12FingerprintMix", false, "FingerprintMix"},
        {"_kInputGain", true, ""},
        {"_kInputGain", false, "_kInputGain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Reactol::CReactolConverter converter(0, 0, c.preset);
        // Compares the text, so it does not matter whether the converter returns its argument or a
        // string of its own.
        EXPECT_STREQ(converter.convertID(c.stored), c.converted);
    }
}
