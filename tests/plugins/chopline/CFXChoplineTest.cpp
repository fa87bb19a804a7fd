// The Chopline effect: the built-in pattern, Offset's range, the effect chunk and its settings
// block in every stored shape, damaged chunks, and the default pattern file.
#include "ChoplineEffectFixture.h"
#include "ChunkBytes.h"
#include "IInsertFXHostCallback.h"

#include <cstring>
#include <fstream>
#include <limits>

using namespace ChoplineTest;
using namespace Chopline;
using libFX::CChopline;
using Tarsis::ChunkBytes::readFloat;
using Tarsis::ChunkBytes::readU32;
using Tarsis::ChunkBytes::writeFloat;
using Tarsis::ChunkBytes::writeU32;

namespace {

using CFXChoplineTest = ChoplineEffectTest;

// Takes the host's place and keeps the id of each parameter whose range or other information the
// effect reports as changed, in the order of the calls. Tests clear the list before the step they
// want to observe.
class CRecordingHost : public IInsertFXHostCallback
{
public:
    void onParameterInfoChanged(const char* id) override { changed.push_back(id); }
    std::vector<std::string> changed;
};

// A head of 84 bytes followed by two rows of 128 ticks at 24 bytes each: 84 + 2 * 3072 = 6228.
constexpr size_t kBlockSize = 6228;
// Row 2 begins after the head and the whole of row 1, at byte 3156, whatever Length is set to.
constexpr size_t kRow2At = 84 + 128 * 24;

// Every parameter and both rows away from their defaults.
void editEverything(CFXChopline& effect)
{
    // Length 12 allows Offsets from -6 to 6, so -3 is kept as given. The tests below compare with
    // these numbers literally, so a change here has to be carried over to them.
    const float values[kNumParams] = {0.7f, 3.0f, 12.0f, -3.0f, 0.4f, 1.0f, 0.6f, 0.3f, 0.2f, 0.8f, 1.0f};
    for (int row = 0; row < kNumParams; ++row) {
        effect.getParameterProperty(row)->setValue(values[row]);
    }
    CChopline& engine = *effect.getChopline();
    // Twelve characters, one for each tick of Length 12. Several tests rely on row 1 starting with
    // an on tick and row 2 with an off one to tell the rows apart.
    ASSERT_TRUE(ChoplinePatterns::setPatternRow(engine, 0, "x.5X3..x9x.x"));
    ASSERT_TRUE(ChoplinePatterns::setPatternRow(engine, 1, ".xX.x7.E2x.."));
    // Tick 100 lies well beyond Length 12, so it shows that ticks which never play are stored too.
    // Reading the tick first keeps its other fields.
    CChopline::TickValues odd = engine.getTick(1, 100);
    odd.secondLevel = 0.25f;
    engine.setTick(1, 100, odd);
    engine.notifyPatternChanged();
}

// The chunk's entries, in order.
std::vector<std::string> entryNames(std::vector<char> chunk)
{
    // The chunk is taken by value because the store wants a pointer to writable bytes.
    CSettingStore store;
    store.setSettings(chunk.data(), long(chunk.size()));
    // The store has no list of names: probe the ones the effect writes, in order of appearance.
    std::vector<std::string> names;
    // The result follows the order of this list, so it tells which entries are present.
    for (const char* name : {"PP_DATA", "Version", "QZ_SETTINGS", "QZ_SHUFFLE", "QZ_OFFSET"}) {
        if (store.checkSetting(name)) {
            names.push_back(name);
        }
    }
    // An entry under a name that is not in the list would make the store's count larger than the
    // number of names found, so unexpected entries fail here.
    EXPECT_EQ(store.getEntryCount(), int(names.size()));
    return names;
}

// Returns the raw bytes of one entry. They are copied out while the store and the chunk still
// exist, so the result depends on neither.
std::vector<unsigned char> entryOf(std::vector<char> chunk, const char* name)
{
    CSettingStore store;
    store.setSettings(chunk.data(), long(chunk.size()));
    void* data = nullptr;
    long length = 0;
    store.getData(name, &data, length);
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + length);
}

// A chunk of the given entries (name, bytes), in order.
std::vector<char> chunkFrom(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& entries)
{
    // Builds chunks that the effect itself would not write, such as one without a parameter chunk
    // or with a damaged block. The blob is copied into the vector before the store goes out of
    // scope.
    CSettingStore store;
    for (const auto& [name, bytes] : entries) {
        store.addData(name.c_str(), bytes.data(), long(bytes.size()));
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return std::vector<char>(blob, blob + length);
}

// Goes through writeFloat so that the bytes have the form the effect reads, independent of how the
// machine lays out a float.
std::vector<unsigned char> floatBytes(float value)
{
    std::vector<unsigned char> bytes(4);
    writeFloat(bytes.data(), value);
    return bytes;
}

}   // namespace

TEST_F(CFXChoplineTest, ANewInstanceWithoutADefaultFilePlaysTheBuiltInPattern)
{
    auto effect = makeEffect();
    for (int row = 0; row < kNumParams; ++row) {
        EXPECT_EQ(param(*effect, row).getCurrentValue(), gChoplineParams[row].defaultValue) << row;
    }
    const CChopline& engine = *effect->getChopline();
    for (int i = 0; i < CChopline::kMaxTicks; ++i) {
        // Ticks 0, 2, 4 up to 14 are on; the odd ones and all from 16 on are off. Both rows hold
        // the same pattern.
        const bool on = i < 16 && i % 2 == 0;
        EXPECT_EQ(engine.getTick(0, i).on, on) << i;
        EXPECT_EQ(engine.getTick(1, i).on, on) << i;
        // Off ticks have full level as well, so it is only the on flag that silences them.
        EXPECT_EQ(engine.getTick(0, i).level, 1.0f) << i;
    }
    EXPECT_EQ(engine.getMode(), CChopline::kModeMono);
    EXPECT_EQ(engine.getSpeedIndex(), 2);   // "1/32"
    EXPECT_EQ(engine.getPatternLength(), 16);

    // Mono 1/32 ticks (2756.25 samples at 120 bpm): open, closed, open.
    const Stereo out = render(*effect, constant(size_t(kSixteenthAt120 * 2)));
    // The three positions are the middles of ticks 0, 1 and 2: 0.5, 1.5 and 2.5 times 2756.25
    // samples. This keeps the exact comparisons away from the edges where the gate moves.
    EXPECT_EQ(out.left[1378], 1.0f);
    EXPECT_EQ(out.right[4134], 0.0f);
    EXPECT_EQ(out.left[6890], 1.0f);

    char text[256] = {};
    // The value is an index into the speed labels: 3 is "1/16", next to the default 2 for "1/32".
    param(*effect, kSpeed).getStringFromValue(3.0f, text, 0);
    EXPECT_STREQ(text, "1/16");
    param(*effect, kMode).getStringFromValue(1.0f, text, 0);
    EXPECT_STREQ(text, "Stereo");
    // The editor view is made when first asked for and kept.
    Meruv::CFXGenericEditor* editor = effect->getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(effect->getEditor(), editor);
}

TEST_F(CFXChoplineTest, LengthNarrowsOffsetAndTellsTheHost)
{
    auto effect = makeEffect();
    CRecordingHost host;
    effect->initialize(&host);
    Tarsis::ParameterProperty& offset = param(*effect, kOffset);
    // Half of the default Length of 16 in each direction.
    EXPECT_EQ(offset.getMin(), -8.0f);
    EXPECT_EQ(offset.getMax(), 8.0f);
    // Placed at the upper end, so that the first narrowing has to move the value.
    offset.setValue(8.0f);

    struct Case
    {
        float length;
        float low, high, value;
        bool told;
    };
    // The range is half of Length, rounded down: 15 gives 7 and pulls the value from 8 to 7.
    // Length 32 widens it to 16, but the value stays at 7 and does not return to 8. Length 2 then
    // leaves 1.
    const Case cases[] = {
        {15.0f, -7.0f, 7.0f, 7.0f, true},
        {15.0f, -7.0f, 7.0f, 7.0f, false},   // the same range again: nothing to tell
        {32.0f, -16.0f, 16.0f, 7.0f, true},
        {2.0f, -1.0f, 1.0f, 1.0f, true},
    };
    // The cases run in order on the same effect, each starting from the range the one before it
    // left. The second is silent only because the first already set Length to 15.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Leaves only the reports caused by the next change, so the comparison below also catches
        // a report that comes twice.
        host.changed.clear();
        param(*effect, kLength).setValue(c.length);
        EXPECT_EQ(offset.getMin(), c.low);
        EXPECT_EQ(offset.getMax(), c.high);
        EXPECT_EQ(offset.getCurrentValue(), c.value);
        EXPECT_EQ(host.changed, c.told ? std::vector<std::string>{"Offset"} : std::vector<std::string>{});
    }

    // The engine plays the narrowed offset: pattern tick 0 sounds Length + Offset sixteenths in.
    param(*effect, kSpeed).setValue(3.0f);
    param(*effect, kContour).setValue(1.0f);
    // A single open tick, so the rendered pass has exactly one opening whose position can be
    // measured.
    ASSERT_TRUE(ChoplinePatterns::setPatternRow(*effect->getChopline(), 0, "x..............."));
    effect->getChopline()->notifyPatternChanged();
    // The last case left a range of -1 to 1, in which -8 would be clamped to -1. Length 16 has to
    // come first, so that narrowing to 12 then takes the value from -8 to -6.
    param(*effect, kLength).setValue(16.0f);
    offset.setValue(-8.0f);
    param(*effect, kLength).setValue(12.0f);   // Offset -6
    // Starts the pattern from its beginning, so that positions in the output count from tick 0.
    effect->reset();
    const std::vector<size_t> opened = openings(render(*effect, constant(size_t(kSixteenthAt120 * 12))).left);
    ASSERT_EQ(opened.size(), 1u);
    // 12 - 6 = 6 sixteenths of 5512.5 samples each, so the opening is expected at sample 33075,
    // give or take one.
    EXPECT_NEAR(double(opened[0]), 6 * kSixteenthAt120, 1.0);
}

TEST_F(CFXChoplineTest, ChunkRoundTripRestoresEverythingAndSoundsTheSame)
{
    auto source = makeEffect();
    editEverything(*source);
    const std::vector<char> chunk = EffectChunks::of(*source);
    // A host chunk has all five entries; pattern files leave out the parameter chunk.
    EXPECT_EQ(entryNames(chunk),
              (std::vector<std::string>{"PP_DATA", "Version", "QZ_SETTINGS", "QZ_SHUFFLE", "QZ_OFFSET"}));

    auto copy = makeEffect();
    load(*copy, chunk);
    for (int row = 0; row < kNumParams; ++row) {
        EXPECT_EQ(param(*copy, row).getCurrentValue(), param(*source, row).getCurrentValue()) << row;
    }
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < CChopline::kMaxTicks; ++i) {
            const CChopline::TickValues a = source->getChopline()->getTick(row, i);
            const CChopline::TickValues b = copy->getChopline()->getTick(row, i);
            // All five fields of a tick are compared, and exactly, since the floats are stored
            // without rounding. The first difference ends the test, so a broken row does not
            // report 128 times.
            ASSERT_TRUE(a.on == b.on && a.level == b.level && a.secondLevel == b.secondLevel &&
                        a.link == b.link && a.chainLevel == b.chainLevel)
                << row << " " << i;
        }
    }
    // Saving the copy must reproduce the chunk byte for byte. This also covers stored data that
    // the comparisons above do not look at.
    EXPECT_EQ(EffectChunks::of(*copy), chunk);
    // Twelve sixteenths are one full pass of the pattern at Length 12 and speed 1/16. Noise makes
    // a difference in gain visible at any sample, which a signal with silent stretches would not.
    const Stereo in = noise(size_t(kSixteenthAt120 * 12));
    EXPECT_EQ(render(*copy, in).left, render(*source, in).left);
}

TEST_F(CFXChoplineTest, TheSettingsBlockLayout)
{
    auto effect = makeEffect();
    editEverything(*effect);
    const std::vector<char> chunk = EffectChunks::of(*effect);
    const std::vector<unsigned char> block = entryOf(chunk, "QZ_SETTINGS");
    // The checks below read at fixed positions, so a block of another size ends the test here.
    ASSERT_EQ(block.size(), kBlockSize);
    EXPECT_EQ(std::memcmp(block.data(), "QZAT", 4), 0);
    // The number of ticks stored per row, not the Length in use. The reader finds row 2 with it.
    EXPECT_EQ(readU32(&block[4]), 128u);
    EXPECT_EQ(readFloat(&block[8]), 0.7f);    // mix
    EXPECT_EQ(readFloat(&block[12]), 0.8f);   // contour
    EXPECT_EQ(readFloat(&block[16]), 0.6f);   // width
    EXPECT_EQ(readFloat(&block[20]), 0.3f);   // gate as set
    EXPECT_EQ(readFloat(&block[24]), 0.2f);   // decay
    EXPECT_EQ(readU32(&block[28]), 1u);       // stereo
    EXPECT_EQ(readU32(&block[32]), 12u);      // length
    // Speed is stored as its label and not as its index. The three labels take 16 bytes each, from
    // 36 to 84, where the ticks begin.
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[36]), "1/16");
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[52]), "Off");
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[68]), "Off");
    // Row 1 tick 3 ("X", tied) and row 2 tick 100 (second level 0.25).
    const unsigned char* tied = &block[84 + 3 * 24];
    // Tick 3 starts at 84 + 72 = 156. Within its 24 bytes the on flag is at 0, the level at 4, the
    // second level at 8, the link at 12 and the chain level at 16.
    EXPECT_EQ(tied[0], 1);
    EXPECT_EQ(readU32(tied + 12), 1u);
    EXPECT_EQ(readFloat(tied + 16), 1.0f);
    EXPECT_EQ(readFloat(&block[84 + 4 * 24 + 16]), 1.0f);   // tick 4 ("3") plays at the chain's level
    // Byte 3156 + 2400 + 8 = 5564, the second level of the tick that editEverything changed on its
    // own.
    EXPECT_EQ(readFloat(&block[kRow2At + 100 * 24 + 8]), 0.25f);
    EXPECT_EQ(entryOf(chunk, "Version"), (std::vector<unsigned char>{'1', '.', '5', '.', '0', 0}));
    // Shuffle and Offset have no place in the block; each is an entry of four bytes.
    EXPECT_EQ(readFloat(entryOf(chunk, "QZ_SHUFFLE").data()), 0.4f);
    EXPECT_EQ(readFloat(entryOf(chunk, "QZ_OFFSET").data()), -3.0f);
}

TEST_F(CFXChoplineTest, StoredBlocksOfOtherShapes)
{
    auto stereoSource = makeEffect();
    editEverything(*stereoSource);
    const std::vector<char> chunk = EffectChunks::of(*stereoSource);
    // Taken from the unedited source, so host chunks in the cases below carry valid parameters
    // beside a changed block.
    const std::vector<unsigned char> parameters = entryOf(chunk, "PP_DATA");
    const std::vector<unsigned char> block = entryOf(chunk, "QZ_SETTINGS");

    struct Case
    {
        const char* name;
        // Changes the block and the stored offset in place. Plain function pointers keep the table
        // simple, but the lambdas in it cannot capture anything.
        void (*edit)(std::vector<unsigned char>& block, std::vector<unsigned char>& offset);
        // Is told how the chunk was loaded, since a missing offset gives different results for a
        // preset and for a host chunk.
        void (*check)(CFXChopline& effect, bool preset);
    };
    const Case cases[] = {
        {"a stereo block keeps row 2", [](std::vector<unsigned char>&, std::vector<unsigned char>&) {},
         [](CFXChopline& e, bool) {
             EXPECT_EQ(e.getChopline()->getMode(), CChopline::kModeStereo);
             // Row 2 starts with an off tick and row 1 with an on one. If row 2 were still
             // mirroring row 1, as in mono, its tick 0 would be on.
             EXPECT_FALSE(e.getChopline()->getTick(1, 0).on);
             EXPECT_TRUE(e.getChopline()->getTick(0, 0).on);
         }},
        {"stored offset -8 with Length 16",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>& o) {
             // The parameter chunk says Length 12, which limits Offset to -6. The value -8
             // survives only if the block's Length of 16 takes effect before the offset is
             // applied.
             writeU32(&b[32], 16);
             o = floatBytes(-8.0f);
         },
         [](CFXChopline& e, bool) { EXPECT_EQ(param(e, kOffset).getCurrentValue(), -8.0f); }},
        {"stored offset -12 with Length 16",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>& o) {
             writeU32(&b[32], 16);
             o = floatBytes(-12.0f);
         },
         [](CFXChopline& e, bool) {
             // Length 16 allows no less than -8, so the stored -12 is clamped to the end of the
             // range and not dropped.
             EXPECT_EQ(param(e, kOffset).getCurrentValue(), -8.0f);
             EXPECT_EQ(param(e, kOffset).getMin(), -8.0f);
         }},
        {"32 ticks per row",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>&) {
             // With 32 ticks per row, row 2 starts at 84 + 768 = 852 and no longer at 3156.
             writeU32(&b[4], 32);
             // Row 2 right after 32 ticks of row 1: its tick 0 on at 0.5.
             std::fill(b.begin() + 84 + 32 * 24, b.end(), 0);
             b[84 + 32 * 24] = 1;
             writeFloat(&b[84 + 32 * 24 + 4], 0.5f);
         },
         [](CFXChopline& e, bool) {
             EXPECT_TRUE(e.getChopline()->getTick(1, 0).on);
             EXPECT_EQ(e.getChopline()->getTick(1, 0).level, 0.5f);
             EXPECT_FALSE(e.getChopline()->getTick(1, 1).on);
             // Ticks that the shorter rows do not supply get the cleared state, which is on at
             // full level, and not the off state of the built-in pattern.
             for (int i = 32; i < 128; ++i) {
                 EXPECT_TRUE(e.getChopline()->getTick(0, i).on && e.getChopline()->getTick(1, i).on) << i;
                 EXPECT_EQ(e.getChopline()->getTick(0, i).level, 1.0f) << i;
             }
         }},
        {"unknown speed label",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>&) { std::memcpy(&b[36], "1/17", 5); },
         [](CFXChopline& e, bool) { EXPECT_EQ(param(e, kSpeed).getCurrentValue(), 0.0f); }},
        {"a label without its zero",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>&) { std::memset(&b[36], '1', 16); },
         [](CFXChopline& e, bool) { EXPECT_EQ(param(e, kSpeed).getCurrentValue(), 0.0f); }},
        {"damaged ticks",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>&) {
             // Tick n starts at 84 + 24 * n, so the edits hit ticks 0 to 4 in turn: a level that
             // is not a number, a level above 1, a negative chain level, the on flag and a link
             // other than 0 or 1.
             writeFloat(&b[84 + 4], std::numeric_limits<float>::quiet_NaN());
             writeFloat(&b[84 + 24 + 4], 7.0f);
             writeFloat(&b[84 + 48 + 16], -3.0f);
             b[84 + 72] = 0x80;   // a negative byte is off
             writeU32(&b[84 + 96 + 12], 9);
         },
         [](CFXChopline& e, bool) {
             const CChopline& c = *e.getChopline();
             // A level that is not a number becomes 1.0, while 7.0 is clamped to the same value.
             // The chain level of -3 is clamped to 0, and the link of 9 counts as 1.
             EXPECT_EQ(c.getTick(0, 0).level, 1.0f);
             EXPECT_EQ(c.getTick(0, 1).level, 1.0f);
             EXPECT_EQ(c.getTick(0, 2).chainLevel, 0.0f);
             EXPECT_FALSE(c.getTick(0, 3).on);
             EXPECT_EQ(c.getTick(0, 4).link, 1);
         }},
        {"damaged settings keep their parameters",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>& o) {
             // Two kinds of damage: values that are not finite cannot be clamped and are skipped,
             // whereas whole numbers out of range are moved to the nearest valid one.
             writeFloat(&b[8], std::numeric_limits<float>::infinity());
             writeFloat(&b[12], std::numeric_limits<float>::quiet_NaN());
             writeU32(&b[28], 7);
             writeU32(&b[32], 0x7fffffff);
             o = floatBytes(std::numeric_limits<float>::quiet_NaN());
         },
         [](CFXChopline& e, bool preset) {
             EXPECT_EQ(param(e, kMix).getCurrentValue(), 0.7f);   // from the parameter chunk
             EXPECT_EQ(param(e, kContour).getCurrentValue(), 0.8f);
             EXPECT_EQ(param(e, kMode).getCurrentValue(), 1.0f);      // clamped
             EXPECT_EQ(param(e, kLength).getCurrentValue(), 32.0f);   // clamped
             // A preset without a usable offset leaves Offset at its default.
             EXPECT_EQ(param(e, kOffset).getCurrentValue(), preset ? 0.0f : -3.0f);
         }},
        {"a tick count beyond the block",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>&) { writeU32(&b[4], 1000000000); },
         [](CFXChopline& e, bool) {
             // Row 1 starts right after the head whatever the count says. Row 2 would start
             // 24000000000 bytes further on, a distance that does not fit into 32 bits.
             EXPECT_FALSE(e.getChopline()->getTick(0, 1).on);   // row 1 is read
             EXPECT_TRUE(e.getChopline()->getTick(1, 0).on);    // row 2 lies outside: cleared
         }},
        {"a negative tick count",
         [](std::vector<unsigned char>& b, std::vector<unsigned char>&) { writeU32(&b[4], uint32_t(-5)); },
         [](CFXChopline& e, bool) { EXPECT_TRUE(e.getChopline()->getTick(0, 1).on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy of the block, and starts from the source's offset of -3
        // unless it replaces it.
        std::vector<unsigned char> edited = block;
        std::vector<unsigned char> offset = floatBytes(-3.0f);
        c.edit(edited, offset);
        // Into an instance in mono mode, as a host chunk and as a preset.
        for (const bool preset : {false, true}) {
            SCOPED_TRACE(preset ? "preset" : "host chunk");
            auto effect = makeEffect();
            const std::vector<char> bytes =
                preset
                    ? chunkFrom(
                          {{"QZ_SETTINGS", edited}, {"QZ_SHUFFLE", floatBytes(0.4f)}, {"QZ_OFFSET", offset}})
                    : chunkFrom({{"PP_DATA", parameters},
                                 {"QZ_SETTINGS", edited},
                                 {"QZ_SHUFFLE", floatBytes(0.4f)},
                                 {"QZ_OFFSET", offset}});
            if (preset) {
                // A preset has no parameter chunk, so the values it would have supplied are set by
                // hand. The checks for damaged settings can then expect the same numbers on both
                // paths.
                param(*effect, kMix).setValue(0.7f);
                param(*effect, kContour).setValue(0.8f);
                // The load has to happen between beginSetPreset and endSetPreset for the effect to
                // treat the chunk as a preset.
                effect->beginSetPreset();
            }
            load(*effect, bytes);
            if (preset) {
                effect->endSetPreset();
            }
            c.check(*effect, preset);
        }
    }
}

TEST_F(CFXChoplineTest, ASettingsBlockCutAnywhereReadsOnlyWhatItHolds)
{
    auto source = makeEffect();
    editEverything(*source);
    const std::vector<unsigned char> block = entryOf(EffectChunks::of(*source), "QZ_SETTINGS");
    std::vector<size_t> lengths;
    // Every length through the 84 bytes of the head, the first tick up to 108 and half of the
    // second.
    for (size_t n = 0; n <= 120; ++n) {
        lengths.push_back(n);
    }
    for (const size_t edge : {kRow2At, kBlockSize}) {
        // The last 30 bytes before the end of each row, a little more than one tick of 24 bytes.
        // The second condition leaves out the complete block, which is not a cut one.
        for (size_t n = edge - 30; n <= edge && n < kBlockSize; ++n) {
            lengths.push_back(n);
        }
    }
    for (const size_t n : lengths) {
        SCOPED_TRACE(n);
        auto effect = makeEffect();
        // The block's own bytes only: a copy of exactly n bytes, so a read past it is caught.
        load(*effect, chunkFrom({{"QZ_SETTINGS",
                                  std::vector<unsigned char>(block.begin(), block.begin() + long(n))}}));
        // An empty block is no block: the built-in pattern (tick 1 off). Otherwise a tick is read
        // (row 1 tick 1 and row 2 tick 0 are off in the source) or keeps the cleared state, and
        // row 2 mirrors row 1 until the stereo mode at offset 28 is read.
        const CChopline& engine = *effect->getChopline();
        // The flag of row 1 tick 1 is byte 108, so it is read only when at least 109 bytes are
        // there. From 1 to 108 bytes the tick keeps the cleared state, which is on.
        EXPECT_EQ(engine.getTick(0, 1).on, n >= 1 && n < 84 + 24 + 1);
        // The flag of row 2 tick 0 is byte 3156. Below 32 bytes the mode is unread and the row
        // mirrors row 1's tick 0, which is on; from 32 to 3156 it keeps the cleared state, also
        // on. With 3157 bytes the stored off is read.
        EXPECT_EQ(engine.getTick(1, 0).on, n < 28 + 4 || n < kRow2At + 1);
    }
}

TEST_F(CFXChoplineTest, SlotQualifiedParameterIDsFromEarlierVersions)
{
    auto source = makeEffect();
    param(*source, kContour).setValue(0.3f);
    param(*source, kMix).setValue(0.4f);
    // Renames the parameter in the source, so that its chunk is saved under the long id. Mix keeps
    // its plain id and shows that both kinds can stand in one chunk.
    source->getPropertyManager()->getProperty("Contour")->setID("#FX#kPad1FX0_Contour");
    auto effect = makeEffect();
    load(*effect, EffectChunks::of(*source));
    EXPECT_EQ(param(*effect, kContour).getCurrentValue(), 0.3f);
    EXPECT_EQ(param(*effect, kMix).getCurrentValue(), 0.4f);

    CFXChopline::CChoplineConverter converter(0, 0, false);
    // Contour is stored in the settings block too, so the converter is also asked directly, where
    // nothing else can supply the answer. It drops everything before the parameter's own name and
    // leaves a plain id alone.
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0_Contour"), "Contour");
    EXPECT_STREQ(converter.convertID("Gate"), "Gate");
}

TEST_F(CFXChoplineTest, OneMillisecondSubBlocks)
{
    struct Case
    {
        float rate;
        long frames;
    };
    // The whole frames in one millisecond: 44.1 gives 44 and 22.05 gives 22.
    for (const Case& c : {Case{44100.0f, 44}, Case{48000.0f, 48}, Case{96000.0f, 96}, Case{22050.0f, 22}}) {
        auto effect = makeEffect();
        effect->setSampleRate(c.rate);
        EXPECT_EQ(effect->getDesiredBlockSize(), c.frames) << c.rate;
    }
}

TEST_F(CFXChoplineTest, ChunksThatCannotBeReadAndChunksWithoutAPattern)
{
    auto source = makeEffect();
    editEverything(*source);
    const std::vector<char> good = EffectChunks::of(*source);

    // Nothing readable: nothing changes.
    for (const std::vector<char>& damaged :
         {std::vector<char>{}, std::vector<char>(good.begin(), good.begin() + long(good.size() / 2)),
          std::vector<char>(100, 'x')}) {
        auto effect = makeEffect();
        // Brings the effect into the state that good was saved from. Loading must then leave it
        // there, which the comparison with good proves for all parameters and ticks at once.
        editEverything(*effect);
        load(*effect, damaged);
        EXPECT_EQ(EffectChunks::of(*effect), good);
    }

    // No settings block: the default pattern, here the built-in one with every parameter's default.
    auto effect = makeEffect();
    load(*effect, chunkFrom({{"PP_DATA", entryOf(good, "PP_DATA")}}));
    // The parameter chunk holds a Decay of 0.2, but without a settings block the default pattern
    // wins and takes the parameters back to their defaults.
    EXPECT_EQ(param(*effect, kDecay).getCurrentValue(), 0.0f);
    EXPECT_TRUE(effect->getChopline()->getTick(0, 2).on);
    EXPECT_FALSE(effect->getChopline()->getTick(0, 1).on);
}

TEST_F(CFXChoplineTest, TheDefaultPatternFileOfTheContentFolder)
{
    const std::string path = (mContent / "Default Preset.qzPreset").string();
    // The stream is a temporary, so the file is complete and closed before the next effect is
    // made. Each call replaces the previous content.
    auto write = [&](const std::vector<char>& bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    };
    auto source = makeEffect();
    editEverything(*source);
    // Switches to the form of pattern files for this one chunk. It is switched back afterwards, so
    // that later chunks of the source are complete again.
    source->setPatternSaving(true);
    const std::vector<char> pattern = EffectChunks::of(*source);
    source->setPatternSaving(false);

    struct Case
    {
        const char* name;
        std::vector<char> bytes;
        bool loaded;
    };
    std::vector<char> oversized(size_t(1 << 20) + 1, 0);
    // With the right tag at the start, the size of 1048577 bytes is what has to rule this file
    // out.
    std::memcpy(oversized.data(), "ID_STORED_SETTING", 17);
    const Case cases[] = {
        {"a pattern file", pattern, true},
        {"no settings block", chunkFrom({{"Version", {'1', 0}}}), false},
        {"nine bytes", std::vector<char>(pattern.begin(), pattern.begin() + 9), false},
        {"not a settings blob", std::vector<char>(300, 'y'), false},
        {"larger than 1 MiB", oversized, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file must be in place before makeEffect, because a new effect reads its default
        // pattern while it is being made.
        write(c.bytes);
        auto effect = makeEffect();
        const CChopline& engine = *effect->getChopline();
        if (c.loaded) {
            EXPECT_EQ(engine.getMode(), CChopline::kModeStereo);
            // 12 comes from editEverything; the built-in pattern has 16, so this value tells the
            // two apart.
            EXPECT_EQ(param(*effect, kLength).getCurrentValue(), 12.0f);
            EXPECT_FALSE(engine.getTick(0, 1).on);
            EXPECT_EQ(param(*effect, kFreeRun).getCurrentValue(), 0.0f);   // not in pattern files
        } else {
            // A file that is refused leaves the same start as no file at all: Length 16 with the
            // even ticks on.
            EXPECT_EQ(param(*effect, kLength).getCurrentValue(), 16.0f);
            EXPECT_TRUE(engine.getTick(0, 2).on);
            EXPECT_FALSE(engine.getTick(0, 1).on);
        }
    }
}
