// The Curvex effect: parameter table, value texts, latency, the chunk with both curves (new and old
// forms, host restore and preset load, damaged bytes) and the default settings.
#include "CFXCurvex.h"
#include "CSettingStore.h"
#include "CSinglePresetFile.h"
#include "ContentLocation.h"
#include "CurvexTestSupport.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace Curvex;
using Point = DSP::CNPointEnvelope::ENV_POINT;

namespace {

// Exercises the Curvex effect from outside: instances get parameters and curves, pass them on as
// chunks or a preset file, and are compared by points, values, shape tables and rendered samples.
// chunkOf() and load() make the normal round trip, while curveEntry() and chunkWith() assemble
// chunks byte by byte for older, partial and damaged forms. Sides are numbered 0 for the positive
// curve and 1 for the negative one. Shape tables come from a render worker, so the last test also
// covers settings that arrive while that worker is blocked.
std::unique_ptr<CFXCurvex> makeEffect(float rate = 44100.0f, long block = 512)
{
    auto effect = std::make_unique<CFXCurvex>();
    effect->setSampleRate(rate);
    effect->setBlockSize(block);
    return effect;
}

std::vector<char> chunkOf(CFXCurvex& effect)
{
    char* data = nullptr;
    long length = 0;
    effect.getDataChunk(&data, length);
    // The bytes are copied at once, so the result does not depend on what the effect later does
    // with its buffer.
    return std::vector<char>(data, data + length);
}

void load(CFXCurvex& effect, std::vector<char> chunk, bool preset = false)
{
    if (preset) {
        // The begin and end calls mark the load as a preset. Without them the same bytes count as
        // a host restore, which treats missing parameters differently.
        effect.beginSetPreset();
    }
    // An empty vector goes in as a null pointer with length 0, which is how the "no bytes" case is
    // made.
    effect.setDataChunk(chunk.empty() ? nullptr : chunk.data(), static_cast<long>(chunk.size()));
    if (preset) {
        effect.endSetPreset();
    }
}

std::vector<Point> pointsOf(CFXCurvex& effect, int side)
{
    std::vector<Point> points;
    CFixedTimeNPoint* envelope = effect.getEnvelope(side);
    for (int i = 0; i < envelope->getNumPoints(); ++i) {
        // Points are copied, so a list taken before a load can still be compared after it.
        points.push_back(*envelope->getPoint(i));
    }
    return points;
}

void expectSamePoints(const std::vector<Point>& a, const std::vector<Point>& b)
{
    // The sizes must agree before the loop indexes b. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_DOUBLE_EQ(a[i].timeMs, b[i].timeMs) << i;
        EXPECT_FLOAT_EQ(a[i].level, b[i].level) << i;
        EXPECT_FLOAT_EQ(a[i].curve, b[i].curve) << i;
        EXPECT_EQ(a[i].flags, b[i].flags) << i;
    }
}

// A curve entry as stored: the 16-byte header (or the older 8-byte one) and 32-byte records.
std::vector<unsigned char> curveEntry(bool withStartLevel, float startLevel, int32_t count,
                                      int32_t recordSize, const std::vector<Point>& points)
{
    // The 16-byte header holds the start level at 0, the count at 4 and the record size at 8, with
    // the last four bytes zero. The 8-byte one has the count at 0 and the record size at 4, and no
    // start level at all.
    std::vector<unsigned char> bytes(withStartLevel ? 16 : 8, 0);
    int at = 0;
    if (withStartLevel) {
        std::memcpy(bytes.data(), &startLevel, 4);
        at = 4;
    }
    // Count and record size are written as given, not taken from the points, so a test can make
    // the header disagree with the records that follow.
    std::memcpy(bytes.data() + at, &count, 4);
    std::memcpy(bytes.data() + at + 4, &recordSize, 4);
    for (const Point& p : points) {
        // The time sits at byte 8, level at 16, curve at 20 and flags at 24. The first 8 and last
        // 4 bytes stay zero.
        unsigned char record[32] = {};
        std::memcpy(record + 8, &p.timeMs, 8);
        std::memcpy(record + 16, &p.level, 4);
        std::memcpy(record + 20, &p.curve, 4);
        std::memcpy(record + 24, &p.flags, 4);
        bytes.insert(bytes.end(), record, record + 32);
    }
    return bytes;
}

// A chunk of the given entries (in order), with the effect's parameters as "PP_DATA" when asked.
std::vector<char> chunkWith(CFXCurvex* parametersFrom,
                            const std::vector<std::pair<const char*, std::vector<unsigned char>>>& entries)
{
    CSettingStore store;
    // With a null effect the chunk has no "PP_DATA" unless the caller supplies it among the
    // entries, as the host restore test does.
    if (parametersFrom) {
        char* parameters = nullptr;
        const long length = parametersFrom->getPropertyManager()->getChunk(&parameters);
        store.addData("PP_DATA", parameters, length);
    }
    for (const auto& [name, bytes] : entries) {
        store.addData(name, bytes.data(), static_cast<long>(bytes.size()));
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    // The blob is copied while the store that produced it still exists.
    return std::vector<char>(blob, blob + length);
}

// Each time is the distance from the point before, so both curves fill exactly 1000 ms (250 + 750
// and 500 + 500). The envelope then has nothing to cut, and loaded points can be compared with
// these as they stand.
const std::vector<Point> kKnee = {{0, 250.0, 0.8f, 0.05f, 1}, {0, 750.0, 1.0f, -0.02f, 0}};
const std::vector<Point> kStep = {{0, 500.0, 0.3f, 0.0f, 1}, {0, 500.0, 0.6f, 0.1f, 1}};

}   // namespace

TEST(CFXCurvexTest, ParameterTableAndValueTexts)
{
    auto effect = makeEffect();
    EXPECT_EQ(effect->getParameterCount(), 14);
    EXPECT_EQ(effect->getPropertyManager()->getAutomateAblePropertyCount(), 12);
    EXPECT_STREQ(effect->getEffectName(), "Curvex");
    EXPECT_STREQ(effect->getParameterProperty(kFilterPosition)->getParamShortName(), "FllterPosPre");
    // The limits are round decibel values as linear gain: 0.2511886 is -12 dB, 3.981072 is +12 dB
    // and 1.5848926e-05 is -96 dB.
    EXPECT_FLOAT_EQ(effect->getParameterProperty(kPostGain)->getMin(), 0.2511886f);
    EXPECT_FLOAT_EQ(effect->getParameterProperty(kPostGain)->getMax(), 3.981072f);
    EXPECT_FLOAT_EQ(effect->getParameterProperty(kNoisePositive)->getMin(), 1.5848926e-05f);
    EXPECT_FLOAT_EQ(effect->getParameterProperty(kNoiseNegative)->getCurrentValue(), 0.001f);
    // The 14 rows are numbered 0 to 13, so 14 is the first row that must give null and 13 the last
    // that must give an object.
    EXPECT_EQ(effect->getPPSetup(14), nullptr);
    EXPECT_NE(effect->getModValuePRT(13), nullptr);

    struct Case
    {
        int row;
        float value;
        const char* text;
    };
    // At the outer ends the filter shows a frequency, 22050 Hz being half of the 44100 Hz set by
    // makeEffect(); the centre, 0, has a text of its own.
    const Case cases[] = {
        {kFilter, -1.0f, "20.0Hz"},           {kFilter, 1.0f, "22050.0Hz"},
        {kFilter, 0.0f, "DC only"},           {kFilter, -0.5f, "708.4Hz"},
        {kFilterPosition, 0.5f, "Post"},      {kFilterPosition, 1.0f, "Pre"},
        {kNoisePositive, 0.001f, "-60.00dB"}, {kNoiseNegative, 0.2511886f, "-12.00dB"},
        {kScalePositive, -1.0f, "-100.00%"},  {kScaleNegative, 0.25f, "25.00%"},
    };
    for (const Case& c : cases) {
        char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
        effect->getParameterProperty(c.row)->getStringFromValue(c.value, text, 0);
        EXPECT_STREQ(text, c.text) << c.row << " at " << c.value;
    }
}

TEST(CFXCurvexTest, LatencyIsTheSameAtEveryFactor)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        auto effect = makeEffect(rate);
        // The limit of 90000 only separates the rates tried here: 44100 and 48000 expect 8
        // samples, 96000 expects 12.
        const int expected = rate < 90000.0f ? 8 : 12;
        for (float factor : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
            effect->getParameterProperty(kOversampling)->setValue(factor);
            // The factor changes on a living instance. A host aligns tracks by the reported
            // latency, so it must not move with this setting.
            EXPECT_EQ(effect->getLatencySamples(), expected) << rate << " Hz, " << factor;
        }
    }
}

TEST(CFXCurvexTest, ChunkRoundTripKeepsCurvesAndRendersIdentically)
{
    auto effect = makeEffect();
    effect->getParameterProperty(kMix)->setValue(0.6f);
    effect->getParameterProperty(kOversampling)->setValue(2.0f);
    effect->getParameterProperty(kSmoothPositive)->setValue(0.4f);
    effect->getParameterProperty(kNoiseNegative)->setValue(0.01f);
    CFixedTimeNPoint* positive = effect->getEnvelope(0);
    positive->clearPoints();
    positive->setStartLevel(0.1f, false);
    for (const Point& p : kKnee) {
        // Index -1 adds the point after those already there, so the curve keeps the order of
        // kKnee.
        positive->addPoint(-1, p);
    }
    // The points are settled before the tables are asked for, since updateShapeData() draws on the
    // curve as it then stands.
    positive->updatePoints();
    effect->updateShapeData();
    // The negative side gets a different shape from the positive one, so a load that swapped the
    // sides or skipped one would show.
    effect->invertShape(1);
    const std::vector<char> chunk = chunkOf(*effect);

    auto restored = makeEffect();
    load(*restored, chunk);
    for (int side = 0; side < 2; ++side) {
        expectSamePoints(pointsOf(*restored, side), pointsOf(*effect, side));
        EXPECT_FLOAT_EQ(restored->getEnvelope(side)->getStartLevel(),
                        effect->getEnvelope(side)->getStartLevel());
    }
    EXPECT_FLOAT_EQ(restored->getParameterProperty(kMix)->getCurrentValue(), 0.6f);
    const CShapeTableSet* a = effect->getEngine()->getPublishedTables();
    const CShapeTableSet* b = restored->getEngine()->getPublishedTables();
    // The comparison is byte for byte: tables made from restored curves must match exactly, not
    // just closely.
    EXPECT_EQ(std::memcmp(a->positive, b->positive, sizeof(a->positive)), 0);
    EXPECT_EQ(std::memcmp(a->negative, b->negative, sizeof(a->negative)), 0);

    // Both instances start again from the same state, so that equal samples depend on settings and
    // curves and not on what each one did before.
    effect->reset();
    restored->reset();
    const std::vector<float> input = HoldwaneTest::sine(300.0, 44100.0, 4096, 0.8);
    EXPECT_EQ(CurvexTest::render(*effect, input).left, CurvexTest::render(*restored, input).left);
    // Saving again gives the same bytes.
    EXPECT_EQ(chunkOf(*restored), chunk);
}

TEST(CFXCurvexTest, OlderCurveEntriesLoadOnlyWithoutNewerOnes)
{
    auto source = makeEffect();
    // The older form alone: both curves, start level 0.
    auto effect = makeEffect();
    // The older header has no start level, so the curves must come up with 0.
    load(*effect, chunkWith(source.get(), {{"EnvelopePositive", curveEntry(false, 0.0f, 2, 32, kKnee)},
                                           {"EnvelopeNegative", curveEntry(false, 0.0f, 2, 32, kStep)}}));
    expectSamePoints(pointsOf(*effect, 0), kKnee);
    expectSamePoints(pointsOf(*effect, 1), kStep);
    EXPECT_FLOAT_EQ(effect->getEnvelope(0)->getStartLevel(), 0.0f);

    // "EnvPos" alone: the positive curve loads, the negative stays, the older entries are ignored.
    auto mixed = makeEffect();
    // Inverting moves the negative curve off its default and its start level to 1, which makes a
    // curve that was kept distinguishable from one that was reset.
    mixed->invertShape(1);
    const std::vector<Point> negativeBefore = pointsOf(*mixed, 1);
    // One newer entry is enough to shut out both older ones, even "EnvelopeNegative", whose side
    // has no newer entry in this chunk.
    load(*mixed, chunkWith(source.get(), {{"EnvPos", curveEntry(true, 0.25f, 2, 32, kStep)},
                                          {"EnvelopePositive", curveEntry(false, 0.0f, 2, 32, kKnee)},
                                          {"EnvelopeNegative", curveEntry(false, 0.0f, 2, 32, kKnee)}}));
    expectSamePoints(pointsOf(*mixed, 0), kStep);
    EXPECT_FLOAT_EQ(mixed->getEnvelope(0)->getStartLevel(), 0.25f);
    expectSamePoints(pointsOf(*mixed, 1), negativeBefore);
    EXPECT_FLOAT_EQ(mixed->getEnvelope(1)->getStartLevel(), 1.0f);

    // The tables follow the loaded curves: the step ends at level 0.6 on the warped level axis, a
    // magnitude of 0.6 / (11 - 6) = 0.12.
    EXPECT_NEAR(mixed->getEngine()->getPublishedTables()->positive[31999], 0.12f, 0.001f);
}

TEST(CFXCurvexTest, HostRestoreDefaultsWhatIsMissingWhilePresetsKeepIt)
{
    // A chunk that stores nothing but the filter amount.
    auto source = makeEffect();
    source->getParameterProperty(kFilter)->setValue(0.4f);
    char* parameters = nullptr;
    const long length = source->getPropertyManager()->getChunk(&parameters);
    std::vector<char> full(parameters, parameters + length);
    // A manager with a single property writes a chunk with that parameter alone, so every other
    // parameter of the effect is missing from it.
    Tarsis::CPropertyManager single;
    Tarsis::ParameterProperty* filter = single.CreateProperty(&gCurvexParams[kFilter]);
    filter->setValue(0.4f);
    char* singleChunk = nullptr;
    const long singleLength = single.getChunk(&singleChunk);
    const std::vector<char> chunk = chunkWith(
        nullptr, {{"PP_DATA", std::vector<unsigned char>(singleChunk, singleChunk + singleLength)}});

    for (bool preset : {false, true}) {
        SCOPED_TRACE(preset ? "preset" : "host restore");
        auto effect = makeEffect();
        effect->getParameterProperty(kMix)->setValue(0.3f);
        load(*effect, chunk, preset);
        EXPECT_FLOAT_EQ(effect->getParameterProperty(kFilter)->getCurrentValue(), 0.4f);
        // Mix is moved to 0.3 before the load and is absent from the chunk: a host restore puts it
        // back to its default of 1, a preset leaves 0.3.
        EXPECT_FLOAT_EQ(effect->getParameterProperty(kMix)->getCurrentValue(), preset ? 0.3f : 1.0f);
    }
}

TEST(CFXCurvexTest, StoredIdsAreConverted)
{
    struct Case
    {
        const char* stored;
        bool presetLoading;
        const char* converted;
    };
    // A slot prefix is stripped in both modes, so "#FX#kPad1FX0_PostGain" becomes "PostGain". An
    // empty result means the stored value is applied to no parameter.
    const Case cases[] = {
        {"Mix", false, "Mix"},
        {"#FX#kPad1FX0_Mix", false, "Mix"},
        {"#FX#kPad1FX0_PostGain", true, "PostGain"},
        {"_kInputGain", true, ""},               // a shell parameter: not applied by a preset
        {"_kInputGain", false, "_kInputGain"},   // but restored with the host's state
    };
    for (const Case& c : cases) {
        CFXCurvex::CCurvexIDConverter converter(0, 0, c.presetLoading);
        EXPECT_STREQ(converter.convertID(c.stored), c.converted) << c.stored;
    }
}

TEST(CFXCurvexTest, DamagedChunksChangeNothingTheyCannotRead)
{
    auto source = makeEffect();
    // The times add up to 1000 ms, so point counts and times are not affected by the cut to the
    // fixed length.
    const std::vector<Point> many = {
        {0, 100.0, 0.5f, 0.0f, 1}, {0, 100.0, 0.7f, 0.0f, 1}, {0, 800.0, 1.0f, 0.0f, 1}};
    const Point bad = {0, std::numeric_limits<double>::quiet_NaN(), 0.5f, 0.0f, 1};
    const std::vector<char> good = chunkOf(*source);
    struct Case
    {
        const char* what;
        std::vector<char> chunk;
        size_t positivePoints;   // after loading; the edited curve had 2
        float positiveStart;
        bool parametersRead;
    };
    auto entry = [&](std::vector<unsigned char> bytes) {
        return chunkWith(source.get(), {{"EnvPos", bytes}});
    };
    std::vector<unsigned char> shortHeader = curveEntry(true, 0.5f, 1, 32, {});
    // Ten bytes keep the start level and the count whole but only two of the four bytes of the
    // record size.
    shortHeader.resize(10);
    // A wrong record size or a short header rejects the entire entry, start level included, so 0.3
    // stays. A wrong count does not: 1000 over three records loads 3 points, -4 loads none, and
    // both still take the start level 0.5. A record with a NaN time drops out alone, leaving 2 of
    // 3.
    const std::vector<Case> cases = {
        {"no bytes", {}, 2, 0.3f, false},
        {"not a settings blob", std::vector<char>(100, 'x'), 2, 0.3f, false},
        {"a cut blob", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), 2,
         0.3f, false},
        // Readable chunks whose curve entry is not: the parameters load, the curve stays.
        {"another record size", entry(curveEntry(true, 0.5f, 3, 16, many)), 2, 0.3f, true},
        {"a header cut short", entry(shortHeader), 2, 0.3f, true},
        // Counts are cut to the records present; records that are no numbers are skipped.
        {"more points than held", entry(curveEntry(true, 0.5f, 1000, 32, many)), 3, 0.5f, true},
        {"no points", entry(curveEntry(true, 0.5f, -4, 32, many)), 0, 0.5f, true},
        {"a record that is no number", entry(curveEntry(true, 0.5f, 3, 32, {many[0], bad, many[2]})), 2, 0.5f,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto effect = makeEffect();
        // The source's Mix is at its default of 1, so after the load 1 means the chunk's
        // parameters were read and 0.3 means they were not.
        effect->getParameterProperty(kMix)->setValue(0.3f);
        CFixedTimeNPoint* positive = effect->getEnvelope(0);
        positive->clearPoints();
        positive->setStartLevel(0.3f, false);
        for (const Point& p : kStep) {
            positive->addPoint(-1, p);
        }
        load(*effect, c.chunk);
        EXPECT_EQ(static_cast<size_t>(positive->getNumPoints()), c.positivePoints);
        EXPECT_FLOAT_EQ(positive->getStartLevel(), c.positiveStart);
        EXPECT_FLOAT_EQ(effect->getParameterProperty(kMix)->getCurrentValue(),
                        c.parametersRead ? 1.0f : 0.3f);
        // Whatever came in, the effect plays finite audio.
        const CurvexTest::Stereo out =
            CurvexTest::render(*effect, HoldwaneTest::sine(200.0, 44100.0, 2048, 1.2));
        for (float v : out.left) {
            ASSERT_TRUE(std::isfinite(v));
        }
    }
}

TEST(CFXCurvexTest, DefaultSettingsStraightenTheCurves)
{
    auto effect = makeEffect();
    // Curve and gain are moved off their defaults first; otherwise a loadDefaultSettings() that
    // did nothing would pass.
    effect->invertShape(0);
    effect->getParameterProperty(kPostGain)->setValue(2.0f);
    effect->loadDefaultSettings();
    EXPECT_FLOAT_EQ(effect->getParameterProperty(kPostGain)->getCurrentValue(), 1.0f);
    for (int side = 0; side < 2; ++side) {
        expectSamePoints(pointsOf(*effect, side), {libFXCurvex::kDefaultPoint});
        EXPECT_FLOAT_EQ(effect->getEnvelope(side)->getStartLevel(), 0.0f);
    }
    // Other tests read index 31999 as the curve's end, so 16000 is the middle, where a straight
    // curve from 0 to 1 gives 0.5.
    EXPECT_NEAR(effect->getEngine()->getPublishedTables()->positive[16000], 0.5f, 1e-3f);
    // Sides other than 0 and 1 have no envelope, and the result is null rather than one of the
    // two.
    EXPECT_EQ(effect->getEnvelope(2), nullptr);
}

TEST(CFXCurvexTest, DefaultPresetKeepsItsOwnCurves)
{
    // This comes before the content folder is looked up and lasts to the end of the test, because
    // the constructor of CFXCurvex looks for a default preset there.
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "curvex-default-preset");
    const std::string folder = getContentLocationRoot("Curvex");
    std::filesystem::create_directories(folder);
    {
        // Built while the folder holds no preset yet, so it starts from the built-in settings and
        // only the two changes below differ.
        CFXCurvex saved;
        saved.invertShape(0);
        saved.getParameterProperty(kPostGain)->setValue(2.0f);
        Meruv::CSinglePresetFile file;
        ASSERT_TRUE(file.saveToFile(&saved, (folder + "/Default Preset.fxPreset").c_str()));
    }
    // A new instance starts from the default preset, its curves included.
    CFXCurvex effect;
    EXPECT_FLOAT_EQ(effect.getParameterProperty(kPostGain)->getCurrentValue(), 2.0f);
    // The inverted curve falls from start level 1 to a first point at 0, so its table ends near 0.
    // The negative curve was not inverted and still starts at 0.
    EXPECT_FLOAT_EQ(effect.getEnvelope(0)->getStartLevel(), 1.0f);
    EXPECT_FLOAT_EQ(effect.getEnvelope(0)->getPoint(0)->level, 0.0f);
    EXPECT_FLOAT_EQ(effect.getEnvelope(1)->getStartLevel(), 0.0f);
    EXPECT_LT(effect.getEngine()->getPublishedTables()->positive[31999], 0.01f);
}

// Settings given before the host sets up playback (through parameters or a chunk restore) are heard
// from the first block: instances set up alike render the same samples, however late the render
// worker is. The worker is held up on a curve's lock while the settings arrive; the plain runs are
// repeated, since the worker's timing differs from run to run.
TEST(CFXCurvexTest, SettingsGivenBeforeSetUpAreHeardFromTheFirstBlock)
{
    auto configure = [](CFXCurvex& effect) {
        effect.getParameterProperty(kSmoothPositive)->setValue(0.75f);
        effect.getParameterProperty(kSmoothNegative)->setValue(0.3f);
        effect.getParameterProperty(kNoisePositive)->setValue(0.02f);
        effect.getParameterProperty(kOversampling)->setValue(2.0f);
    };
    std::vector<char> chunk;
    {
        auto source = makeEffect();
        configure(*source);
        chunk = chunkOf(*source);
    }
    auto setUp = [](CFXCurvex& effect) {
        // These calls come after the settings, as with a host that restores state before it
        // prepares playback.
        effect.setSampleRate(48000.0f);
        effect.setBlockSize(256);
        effect.reset();
    };
    auto byParameters = [&] {
        // The effect is built directly, because makeEffect() would set the rate and block size
        // before the settings arrive.
        auto effect = std::make_unique<CFXCurvex>();
        configure(*effect);
        setUp(*effect);
        return effect;
    };
    auto byChunk = [&] {
        auto effect = std::make_unique<CFXCurvex>();
        load(*effect, chunk);
        setUp(*effect);
        return effect;
    };
    const std::vector<float> input = HoldwaneTest::sine(300.0, 48000.0, 1024, 0.8);
    auto reference = byParameters();
    // Waiting for the worker makes this render the yardstick: its tables are certain to be
    // finished. The instances compared with it get no such wait.
    reference->getEngine()->waitForShapeData();
    const std::vector<float> expected = CurvexTest::render(*reference, input, 256).left;

    {
        // The rate is known first; the settings and the block size follow while the worker waits.
        auto effect = std::make_unique<CFXCurvex>();
        effect->setSampleRate(48000.0f);
        std::promise<void> held;
        std::thread holder([&effect, &held] {
            DSP::CNPointEnvelope::CLockedPoints locked(*effect->getEnvelope(0));
            // Signalled only once the lock is held, so the wait below guarantees that configure()
            // runs against a blocked curve and not by luck of scheduling.
            held.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
        held.get_future().wait();
        configure(*effect);
        effect->setBlockSize(256);
        effect->reset();
        const std::vector<float> output = CurvexTest::render(*effect, input, 256).left;
        // The thread refers to effect and held, so it has to end before this block does.
        holder.join();
        EXPECT_EQ(output, expected) << "with the render worker held up";
    }

    for (int run = 0; run < 20; ++run) {
        // Both instances are built before either renders, one set up through parameters and one
        // through the chunk. Twenty runs give 40 renders, each of which must equal the reference
        // sample for sample.
        for (auto& effect : {byParameters(), byChunk()}) {
            ASSERT_EQ(CurvexTest::render(*effect, input, 256).left, expected) << "run " << run;
        }
    }
}
