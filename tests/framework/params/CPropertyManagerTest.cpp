/*
 * Checks how a property manager builds its parameters from a table and how it saves and restores
 * their values as a binary chunk. A chunk is a 48-byte header followed by 64-byte entries, either
 * as a zlib stream or raw. The helpers read chunks, build them by hand or patch single header
 * fields, and the tests load the result into a fresh manager and compare its values in table
 * order. Further tests cover ID conversion, skip lists, notification during a program load, and
 * damaged or shortened chunks, which must leave values and listeners untouched.
 */
#include "CPropertyManager.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using Tarsis::CPropertyManager;
using Tarsis::ParameterChangeListener;
using Tarsis::ParameterProperty;
using Tarsis::ParameterPropertySetup;

namespace {

using Bytes = std::vector<unsigned char>;

// Each row gives ID, long name, short name, minimum, maximum, initial value, default, automateable
// flag, curve, unit type and numeric ID. kMode is the one row that is not automateable, which
// makes table index and automation index differ from there on. Expected value lists in the tests
// follow this row order.
const ParameterPropertySetup kRows[] = {
    {"kCutoff", "Cutoff", "Cut", 20.0f, 20000.0f, 1000.0f, 1000.0f, true, 0.9f, 5, 0},
    {"kMode", "Mode", "Mode", 0.0f, 3.0f, 0.0f, 0.0f, false, 0.0f, 13, 1},
    {"kMix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, 1, 2},
    {"_kInputGain", "Input Gain", "In", 0.0f, 4.0f, 1.0f, 1.0f, true, 0.0f, 3, 0x696E476E},
};
// Has to match the number of rows above; the index and skip tests loop up to it.
constexpr int kRowCount = 4;

void createAll(CPropertyManager& manager)
{
    for (const ParameterPropertySetup& row : kRows)
        manager.CreateProperty(&row);
}

std::vector<float> valuesOf(CPropertyManager& manager)
{
    std::vector<float> values;
    for (int i = 0; i < manager.getPropertyCount(); ++i)
        values.push_back(manager.getProperty(i)->getCurrentValue());
    return values;
}

// Copies the bytes out, so a test can patch or keep them without touching the manager's buffer. A
// null chunk becomes an empty vector.
Bytes chunkOf(CPropertyManager& manager)
{
    char* chunk = nullptr;
    const long length = manager.getChunk(&chunk);
    return chunk ? Bytes(chunk, chunk + length) : Bytes();
}

// Takes the bytes by value because the manager wants a writable pointer; the caller's chunk stays
// as it was. An empty vector is passed as a null pointer with size zero.
void load(CPropertyManager& manager, Bytes bytes, CPropertyManager::IIDConverter* converter = nullptr)
{
    manager.setChunkWithConverter(bytes.empty() ? nullptr : reinterpret_cast<char*>(bytes.data()),
                                  bytes.size(), converter);
}

// Reads little-endian by starting at the highest byte: 30 00 00 00 gives 48. The at() call throws
// instead of reading past a chunk that is too short.
uint32_t readU32(const Bytes& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes.at(at + i);
    return value;
}

void writeU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

// Stores the bit pattern through memcpy, so a NaN can be written just like an ordinary value.
void writeFloat(Bytes& bytes, size_t at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    writeU32(bytes, at, bits);
}

struct Entry
{
    std::string id;
    float value;
};

// Lays out 64 bytes per entry: the ID in the first 52, the value at 52, and zeros at 56 and 60
// where a saved chunk has the bounds. An ID shorter than 52 characters ends in a NUL because the
// buffer starts zeroed.
Bytes entriesOf(const std::vector<Entry>& entries)
{
    Bytes raw(entries.size() * 64, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(raw.data() + i * 64, entries[i].id.data(), std::min<size_t>(entries[i].id.size(), 52));
        writeFloat(raw, i * 64 + 52, entries[i].value);
    }
    return raw;
}

// A chunk written by hand around the given entries, compressed or raw.
Bytes chunkAround(const Bytes& raw, bool compress, uint32_t count)
{
    Bytes stored = raw;
    if (compress) {
        // compressBound gives the worst-case size; compress2 then sets length to what it really
        // used, and the resize below drops the rest. Without that the stored length would count
        // padding.
        uLongf length = compressBound(uLong(raw.size()));
        stored.assign(length, 0);
        EXPECT_EQ(compress2(stored.data(), &length, raw.data(), uLong(raw.size()), 9), Z_OK);
        stored.resize(length);
    }
    // Header fields by offset: magic at 0, header size at 20, version at 24, compressed flag at
    // 28, stored length at 32, raw length at 36, entry size at 40 and entry count at 44.
    Bytes chunk(48, 0);
    std::memcpy(chunk.data(), "ppCh", 4);
    writeU32(chunk, 20, 48);
    writeU32(chunk, 24, 4096);
    writeU32(chunk, 28, compress ? 1 : 0);
    writeU32(chunk, 32, uint32_t(stored.size()));
    writeU32(chunk, 36, uint32_t(raw.size()));
    writeU32(chunk, 40, 64);
    writeU32(chunk, 44, count);
    chunk.insert(chunk.end(), stored.begin(), stored.end());
    return chunk;
}

// Keeps the values heard under the ID of their parameter, so a test can check both how often a
// parameter notified and with what.
class CountingListener : public ParameterChangeListener
{
public:
    void parameterChanged(ParameterProperty* parameter) override
    {
        heard[parameter->getID()].push_back(parameter->getCurrentValue());
    }
    std::map<std::string, std::vector<float>> heard;
};

// Looks a stored ID up in the map and hands back unknown IDs unchanged. The returned pointer
// refers to mLast, so it holds only until the next call.
class MapConverter : public CPropertyManager::IIDConverter
{
public:
    explicit MapConverter(std::map<std::string, std::string> map) : mMap(std::move(map)) {}
    const char* convertID(const char* storedID) override
    {
        auto found = mMap.find(storedID);
        mLast = found == mMap.end() ? storedID : found->second;
        return mLast.c_str();
    }

private:
    std::map<std::string, std::string> mMap;
    std::string mLast;
};

}   // namespace

TEST(CPropertyManagerTest, CreatesParametersInTableOrderWithAutomationIndices)
{
    CPropertyManager manager;
    createAll(manager);
    ParameterProperty* again = manager.CreateProperty(&kRows[2]);
    // Shares just the ID with the existing parameter. The manager returns that parameter and
    // ignores the new name and range, so the count below stays at four.
    const ParameterPropertySetup sameID = {"kMix", "Other", "O", 5.0f, 9.0f, 6.0f, 6.0f, true, 0.0f, 10, 77};
    EXPECT_EQ(manager.CreateProperty(&sameID), again);
    EXPECT_STREQ(again->getParamLongName(), "Mix");

    ASSERT_EQ(manager.getPropertyCount(), kRowCount);
    ASSERT_EQ(manager.getAutomateAblePropertyCount(), 3);
    EXPECT_EQ(manager.getProperty_automateable(0), manager.getProperty(0));
    // Index 1 skips kMode and lands on kMix, the third row.
    EXPECT_EQ(manager.getProperty_automateable(1), manager.getProperty(2));
    EXPECT_EQ(manager.getProperty_automateable(2), manager.getProperty(3));
    EXPECT_EQ(manager.getProperty(1)->mAutomationIndex, -1);
    EXPECT_EQ(manager.getProperty(3)->mAutomationIndex, 2);

    EXPECT_EQ(manager.getProperty(-1), nullptr);
    EXPECT_EQ(manager.getProperty(kRowCount), nullptr);
    EXPECT_EQ(manager.getProperty_automateable(3), nullptr);
    EXPECT_EQ(manager.getPropertyByID(0x696E476E), manager.getProperty(3));
    EXPECT_EQ(manager.getPropertyByID(99), nullptr);
    EXPECT_EQ(manager.getProperty("kMode"), manager.getProperty(1));
    EXPECT_EQ(manager.getProperty("kMod"), nullptr);
    EXPECT_EQ(manager.getProperty(static_cast<const char*>(nullptr)), nullptr);

    // The copy form always adds a parameter.
    ParameterProperty* copy = manager.CreateProperty(manager.getProperty(0));
    ASSERT_NE(copy, manager.getProperty(0));
    EXPECT_EQ(manager.getPropertyCount(), kRowCount + 1);
    // The automateable rows already hold 0 to 2, so the copy gets the next index and not the 0 of
    // its model.
    EXPECT_EQ(copy->mAutomationIndex, 3);
    EXPECT_FLOAT_EQ(copy->getCurrentValue(), 1000.0f);
}

TEST(CPropertyManagerTest, ChunkLayout)
{
    CPropertyManager manager;
    createAll(manager);
    const Bytes chunk = chunkOf(manager);
    ASSERT_GE(chunk.size(), 48u);
    // The explicit length of 20 matters: the magic is followed by 16 zero bytes, and a plain C
    // string would end after four characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.data()), 20),
              std::string("ppCh\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(readU32(chunk, 20), 48u);
    EXPECT_EQ(readU32(chunk, 24), 4096u);
    EXPECT_EQ(readU32(chunk, 28), 1u);
    EXPECT_EQ(readU32(chunk, 32), chunk.size() - 48);
    EXPECT_EQ(readU32(chunk, 36), 4u * 64u);
    EXPECT_EQ(readU32(chunk, 40), 64u);
    EXPECT_EQ(readU32(chunk, 44), 4u);

    Bytes raw(256);
    uLongf rawLength = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawLength, chunk.data() + 48, uLong(chunk.size() - 48)), Z_OK);
    ASSERT_EQ(rawLength, 256u);
    EXPECT_STREQ(reinterpret_cast<const char*>(raw.data() + 3 * 64), "_kInputGain");
    float values[3];
    // Entry 1 is kMode, whose floats start at 64 + 52 = 116: the value 0, then the bounds 0 and 3.
    std::memcpy(values, raw.data() + 64 + 52, 12);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(values[2], 3.0f);

    CPropertyManager empty;
    const Bytes emptyChunk = chunkOf(empty);
    // Even zero bytes of input produce a zlib stream with its own header and checksum, so the
    // chunk is longer than its header.
    ASSERT_GT(emptyChunk.size(), 48u);
    EXPECT_EQ(readU32(emptyChunk, 44), 0u);
    EXPECT_EQ(readU32(emptyChunk, 36), 0u);
    uLongf none = 0;
    unsigned char sink = 0;
    EXPECT_EQ(uncompress(&sink, &none, emptyChunk.data() + 48, uLong(emptyChunk.size() - 48)), Z_OK);
    // Nothing to compare here; a chunk with no entries just has to load without trouble.
    load(empty, emptyChunk);
}

// The ID field has 52 bytes and the last is kept for the NUL, so 51 of the 60 characters survive.
// A missing NUL would let the string run on into the value bytes, and the comparison would fail.
TEST(CPropertyManagerTest, IDsLongerThanTheEntryFieldAreCut)
{
    const std::string longID(60, 'x');
    const ParameterPropertySetup row = {longID.c_str(), "Long", "L",  0.0f, 10.0f, 7.0f,
                                        0.0f,           true,   0.0f, 10,   0};
    CPropertyManager manager;
    manager.CreateProperty(&row);
    const Bytes chunk = chunkOf(manager);
    Bytes raw(64);
    uLongf rawLength = 64;
    ASSERT_EQ(uncompress(raw.data(), &rawLength, chunk.data() + 48, uLong(chunk.size() - 48)), Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data())), longID.substr(0, 51));
    float value;
    std::memcpy(&value, raw.data() + 52, 4);
    EXPECT_EQ(value, 7.0f);
}

TEST(CPropertyManagerTest, ChunkRoundTripRestoresEveryValue)
{
    CPropertyManager source;
    createAll(source);
    // The four values differ from the defaults 1000, 0, 1 and 1, so a load that did nothing could
    // not pass.
    source.getProperty(0)->setValue(440.0f);
    source.getProperty(1)->setValue(2.0f);
    source.getProperty(2)->setValue(0.25f);
    source.getProperty(3)->setValue(0.5f);
    const std::vector<float> saved = valuesOf(source);

    // Compressed, as written, and raw, as written when zlib failed.
    const Bytes compressed = chunkOf(source);
    Bytes raw(readU32(compressed, 36));
    uLongf rawLength = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawLength, compressed.data() + 48, uLong(compressed.size() - 48)),
              Z_OK);

    for (const Bytes& chunk : {compressed, chunkAround(raw, false, 4)}) {
        CPropertyManager target;
        createAll(target);
        load(target, chunk);
        EXPECT_EQ(valuesOf(target), saved);
    }
}

TEST(CPropertyManagerTest, UncompressedChunkIsWrittenRawWithItsFlagClear)
{
    CPropertyManager source;
    createAll(source);
    source.getProperty(0)->setValue(123.0f);
    source.setCompression(false);
    const Bytes chunk = chunkOf(source);
    // Without compression the size is fixed: 48 + 4 * 64 = 304 bytes, with stored and raw length
    // both 256.
    ASSERT_EQ(chunk.size(), 48u + 4u * 64u);
    EXPECT_EQ(readU32(chunk, 28), 0u);
    EXPECT_EQ(readU32(chunk, 32), 256u);
    EXPECT_STREQ(reinterpret_cast<const char*>(chunk.data() + 48), "kCutoff");
    float value;
    std::memcpy(&value, chunk.data() + 48 + 52, 4);
    EXPECT_EQ(value, 123.0f);
    CPropertyManager target;
    createAll(target);
    load(target, chunk);
    EXPECT_EQ(valuesOf(target), valuesOf(source));
}

TEST(CPropertyManagerTest, ReadingClampsAndSkipsUnknownIDs)
{
    // The entries are out of table order, since matching goes by ID. 7 is clamped to 1 and -5 to
    // 20, kGone matches nothing, and the two parameters without an entry keep 0 and 1.
    const Bytes chunk =
        chunkAround(entriesOf({{"kMix", 7.0f}, {"kGone", 0.5f}, {"kCutoff", -5.0f}}), true, 3);
    CPropertyManager manager;
    createAll(manager);
    load(manager, chunk);
    EXPECT_EQ(valuesOf(manager), (std::vector<float>{20.0f, 0.0f, 1.0f, 1.0f}));
}

TEST(CPropertyManagerTest, ConverterMapsOldIDs)
{
    const Bytes chunk = chunkAround(
        entriesOf({{"kOldCutoff", 300.0f}, {"kRemoved", 3.0f}, {"kMix", 0.75f}, {"kMode", 2.0f}}), true, 4);
    // The lookup uses the converted ID: 300 reaches kCutoff, and the 2 stored under kMode goes to
    // _kInputGain while kMode itself stays at 0. kMix is not in the map and loads under its own
    // name.
    MapConverter converter({{"kOldCutoff", "kCutoff"}, {"kRemoved", ""}, {"kMode", "_kInputGain"}});
    CPropertyManager manager;
    createAll(manager);
    load(manager, chunk, &converter);
    EXPECT_EQ(valuesOf(manager), (std::vector<float>{300.0f, 0.0f, 0.75f, 2.0f}));
}

TEST(CPropertyManagerTest, SkipListLeavesParametersAlone)
{
    CPropertyManager source;
    createAll(source);
    for (int i = 0; i < kRowCount; ++i)
        source.getProperty(i)->setValue(2.0f);
    Bytes chunk = chunkOf(source);
    CPropertyManager target;
    createAll(target);
    // The skip list holds numeric IDs, here those of kMix and _kInputGain. The gain keeps 1
    // although the chunk says 2, while kMode takes 2. kCutoff reads 20 because the source had
    // already clamped 2 to its minimum.
    target.setChunk(reinterpret_cast<char*>(chunk.data()), chunk.size(), -1, {2, 0x696E476E}, nullptr);
    EXPECT_EQ(valuesOf(target), (std::vector<float>{20.0f, 2.0f, 1.0f, 1.0f}));
}

TEST(CPropertyManagerTest, ChunkIsFoundInsideALargerBlock)
{
    CPropertyManager source;
    createAll(source);
    source.getProperty(2)->setValue(0.125f);
    const Bytes chunk = chunkOf(source);

    // The first prefix contains the magic without its NUL and then a partial match that runs into
    // the real one. The single p makes the chunk start with a doubled match, so a search that
    // skips ahead after a mismatch would miss it. The third puts the chunk at an odd offset.
    const std::string prefixes[] = {std::string("\x01\x02ppChppC", 9), std::string(1, 'p'),
                                    std::string(333, '\xAB')};
    for (const std::string& prefix : prefixes) {
        Bytes block(prefix.begin(), prefix.end());
        block.insert(block.end(), chunk.begin(), chunk.end());
        // Bytes after the chunk must be ignored, because the header says where the stored data
        // ends.
        block.insert(block.end(), 17, 0xCD);
        CPropertyManager target;
        createAll(target);
        load(target, block);
        EXPECT_FLOAT_EQ(target.getProperty(2)->getCurrentValue(), 0.125f);
    }
}

TEST(CPropertyManagerTest, ProgramLoadNotifiesEachParameterOnceAtTheEnd)
{
    CPropertyManager source;
    createAll(source);
    source.getProperty(0)->setValue(5000.0f);
    source.getProperty(2)->setValue(0.5f);
    const Bytes chunk = chunkOf(source);

    CPropertyManager target;
    createAll(target);
    target.getProperty(1)->setValue(3.0f);
    CountingListener listener;
    // Passing false adds the listener without calling it at once, so the log starts empty.
    for (int i = 0; i < target.getPropertyCount(); ++i)
        target.getProperty(i)->AddListener(&listener, false);

    // Between begin and end the values change silently. The reset gives a parameter without an
    // entry its default, and endSetProgram then reports the final values.
    target.beginSetProgram();
    target.setAllParamsToDefault();
    load(target, chunk);
    EXPECT_TRUE(listener.heard.empty());
    target.endSetProgram();

    // One value per parameter: kMode went from 3 to 0 and kCutoff through its default to 5000, yet
    // the steps in between are not heard.
    const std::map<std::string, std::vector<float>> expected = {
        {"kCutoff", {5000.0f}}, {"kMode", {0.0f}}, {"kMix", {0.5f}}, {"_kInputGain", {1.0f}}};
    EXPECT_EQ(listener.heard, expected);

    // Outside a program load every set value notifies at once.
    listener.heard.clear();
    load(target, chunk);
    EXPECT_EQ(listener.heard.size(), 4u);
}

TEST(CPropertyManagerTest, DamagedChunksChangeNothing)
{
    CPropertyManager source;
    createAll(source);
    // 3 is clamped to 20 for kCutoff and to 1 for kMix. The chunk still differs from the target's
    // defaults in three parameters, so a partial load would show.
    for (int i = 0; i < kRowCount; ++i)
        source.getProperty(i)->setValue(3.0f);
    const Bytes good = chunkOf(source);
    Bytes raw(readU32(good, 36));
    uLongf rawLength = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawLength, good.data() + 48, uLong(good.size() - 48)), Z_OK);
    const Bytes goodRaw = chunkAround(raw, false, 4);

    struct Case
    {
        const char* what;
        Bytes chunk;
    };
    std::vector<Case> cases;
    // Copies the base before changing it, so the cases do not build on one another.
    auto mutated = [&](const char* what, const Bytes& base, auto change) {
        Bytes chunk = base;
        change(chunk);
        cases.push_back({what, chunk});
    };
    for (const Bytes* base : {&good, &goodRaw}) {
        mutated("wrong magic", *base, [](Bytes& c) { c[1] = 'P'; });
        mutated("magic without NUL", *base, [](Bytes& c) { c[4] = 'X'; });
        mutated("version above the window", *base, [](Bytes& c) { writeU32(c, 24, 0x1000000); });
        mutated("negative version", *base, [](Bytes& c) { writeU32(c, 24, 0xFFFFFFFF); });
        // 32 * 8 is still 256, so the total agrees and the entry size alone is wrong. An entry
        // needs 56 bytes to hold the ID field and a value.
        mutated("entry size below 56", *base, [](Bytes& c) {
            writeU32(c, 40, 32);
            writeU32(c, 44, 8);
        });
        mutated("count larger than the data", *base, [](Bytes& c) { writeU32(c, 44, 5); });
        // 0x40000000 * 4 is 2^32, which becomes 0 in 32 bits and so equals the raw length written
        // here. The check needs wider arithmetic or a division.
        mutated("count times size overflows to the raw length", *base, [](Bytes& c) {
            writeU32(c, 40, 0x40000000);
            writeU32(c, 44, 4);
            writeU32(c, 36, 0);
        });
        // 0x3FFFFFF * 64 is exactly 0xFFFFFFC0, so count and raw length agree without overflow;
        // just the data is missing.
        mutated("huge count and raw length", *base, [](Bytes& c) {
            writeU32(c, 44, 0x3FFFFFF);
            writeU32(c, 36, 0xFFFFFFC0);
        });
        mutated("stored length past the end", *base, [](Bytes& c) { writeU32(c, 32, readU32(c, 32) + 1); });
        // Adding the 48 header bytes in 32 bits would wrap to 47 and seem to fit.
        mutated("stored length wraps", *base, [](Bytes& c) { writeU32(c, 32, 0xFFFFFFFF); });
        // 192 bytes and three entries agree with each other, but the stored data holds 256 bytes.
        mutated("raw length shorter", *base, [](Bytes& c) {
            writeU32(c, 36, readU32(c, 36) - 64);
            writeU32(c, 44, 3);
        });
    }
    // The opposite mismatch: the header promises 320 bytes for five entries and the stream yields
    // 256.
    mutated("raw length longer than the stream", good, [](Bytes& c) {
        writeU32(c, 36, readU32(c, 36) + 64);
        writeU32(c, 44, 5);
    });
    mutated("header size past the end", good, [](Bytes& c) { writeU32(c, 20, 0xFFFFFFF0); });
    // The stream would be read from two bytes too late.
    mutated("header size misplaces the stream", good, [](Bytes& c) { writeU32(c, 20, 50); });
    // With n stream bytes this index is 48 + n / 2, the middle of the stream.
    mutated("corrupt zlib stream", good, [](Bytes& c) { c[c.size() / 2 + 24] ^= 0xFF; });
    // A zlib stream ends with its checksum, so the entries themselves still decompress; the load
    // must wait for that final check before setting values.
    mutated("zlib checksum damaged", good, [](Bytes& c) { c.back() ^= 0x01; });
    mutated("raw stored length differs", goodRaw, [](Bytes& c) { writeU32(c, 32, readU32(c, 32) - 1); });
    cases.push_back({"no bytes", {}});
    cases.push_back({"header alone", Bytes(good.begin(), good.begin() + 48)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPropertyManager target;
        createAll(target);
        CountingListener listener;
        for (int i = 0; i < target.getPropertyCount(); ++i)
            target.getProperty(i)->AddListener(&listener, false);
        const std::vector<float> before = valuesOf(target);
        load(target, c.chunk);
        EXPECT_EQ(valuesOf(target), before);
        // Comparing values alone would miss a parameter set to the value it already had; a silent
        // listener rules that out.
        EXPECT_TRUE(listener.heard.empty());
    }
}

TEST(CPropertyManagerTest, TruncatedChunkAtEveryLengthChangesNothing)
{
    CPropertyManager source;
    createAll(source);
    for (int i = 0; i < kRowCount; ++i)
        source.getProperty(i)->setValue(3.0f);
    const Bytes good = chunkOf(source);
    Bytes raw(readU32(good, 36));
    uLongf rawLength = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawLength, good.data() + 48, uLong(good.size() - 48)), Z_OK);

    for (const Bytes& chunk : {good, chunkAround(raw, false, 4)}) {
        // Stops one short of the full size, which would load. Length 0 goes in as a null pointer.
        for (size_t length = 0; length < chunk.size(); ++length) {
            SCOPED_TRACE(length);
            CPropertyManager target;
            createAll(target);
            const std::vector<float> before = valuesOf(target);
            // An exact-size copy, so AddressSanitizer sees any read past the given length.
            load(target, Bytes(chunk.begin(), chunk.begin() + length));
            EXPECT_EQ(valuesOf(target), before);
        }
    }
}

TEST(CPropertyManagerTest, UnreadableEntriesAreSkippedAlone)
{
    // The bad entries surround nothing but themselves: kMix still loads 0.5. kCutoff keeps 1000
    // for the NaN, whereas a plain setValue would have stored the minimum, 20.
    Bytes raw = entriesOf({{"kMix", 0.5f}, {"kMode", 2.0f}, {"kCutoff", NAN}});
    std::memset(raw.data() + 64, 'k', 52);   // the second ID has no NUL within its field
    CPropertyManager manager;
    createAll(manager);
    load(manager, chunkAround(raw, true, 3));
    EXPECT_EQ(valuesOf(manager), (std::vector<float>{1000.0f, 0.0f, 0.5f, 1.0f}));
}
