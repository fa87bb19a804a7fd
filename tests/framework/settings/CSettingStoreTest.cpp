/*
 * Checks the setting store by writing entries, packing them into a blob and reading that blob into
 * another store, and by feeding it blobs built by hand. A blob is a 52-byte header followed by
 * entries, raw or zlib-compressed, and an entry is an 84-byte header followed by its data. The
 * helpers entryBytes and blobOf compose these layouts independently of the store, so a sound blob
 * can be damaged in one field at a time. The pack, read and dataOf helpers wrap the store's
 * pointer-and-length calls and copy the results, so the tests compare values and hold no pointers
 * into a store.
 */
#include "CSettingStore.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Reads little-endian on any host by taking the highest byte first: 34 00 00 00 (hex) gives 52.
// The at() call throws on an offset past the end instead of reading stray memory.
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

// Copies the blob out and frees nothing, because the pointer still belongs to the store. An empty
// result means the store gave a null blob.
Bytes pack(CSettingStore& store)
{
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return blob ? Bytes(blob, blob + length) : Bytes();
}

// Takes the bytes by value because setSettings wants a writable pointer. The copy is gone once
// this returns, so entries looked up afterwards must live in the store's own memory. Empty input
// goes in as null with length 0.
bool read(CSettingStore& store, Bytes bytes)
{
    return store.setSettings(bytes.empty() ? nullptr : reinterpret_cast<char*>(bytes.data()),
                             long(bytes.size()));
}

// One stored entry: 84-byte header and data.
Bytes entryBytes(const char* name, const Bytes& data, uint32_t sizeField = 0,
                 uint32_t dataLengthField = UINT32_MAX)
{
    // The zero fill matters: it supplies the four bytes after the tag, the rest of the name field
    // and the name's terminator.
    Bytes entry(84 + data.size(), 0);
    std::memcpy(entry.data(), "CSET", 4);
    // A size of 0 or a data length of UINT32_MAX asks for the true value, so those two values
    // cannot themselves be tried as damage through this helper.
    writeU32(entry, 8, sizeField ? sizeField : uint32_t(entry.size()));
    writeU32(entry, 12, 64);
    writeU32(entry, 16, dataLengthField != UINT32_MAX ? dataLengthField : uint32_t(data.size()));
    // Copies at most 63 characters, so the 64th byte of the name field stays zero even for a
    // longer name.
    std::strncpy(reinterpret_cast<char*>(entry.data() + 20), name, 63);
    std::copy(data.begin(), data.end(), entry.begin() + 84);
    return entry;
}

// A blob around the given entry bytes, stored raw or compressed.
Bytes blobOf(const Bytes& raw, uint32_t count, bool compress)
{
    Bytes stored = raw;
    if (compress) {
        // compress2 needs room for the worst case and then sets length to the size really used,
        // hence the resize after it.
        uLongf length = compressBound(uLong(raw.size()));
        stored.assign(length, 0);
        EXPECT_EQ(compress2(stored.data(), &length, raw.data(), uLong(raw.size()), 9), Z_OK);
        stored.resize(length);
    }
    Bytes blob(52, 0);
    std::memcpy(blob.data(), "ID_STORED_SETTING", 17);
    // The header fields in order: whole blob size, stored size, raw size, compression flag, entry
    // count. Stored and raw size are equal when nothing is compressed.
    writeU32(blob, 32, uint32_t(stored.size() + 52));
    writeU32(blob, 36, uint32_t(stored.size()));
    writeU32(blob, 40, uint32_t(raw.size()));
    writeU32(blob, 44, compress ? 1 : 0);
    writeU32(blob, 48, count);
    blob.insert(blob.end(), stored.begin(), stored.end());
    return blob;
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string dataOf(CSettingStore& store, const char* name)
{
    void* data = nullptr;
    long length = -1;
    store.getData(name, &data, length);
    return data ? std::string(static_cast<char*>(data), size_t(length)) : std::string("<none>");
}

}   // namespace

TEST(CSettingStoreTest, ProgramChunkLayoutAndRoundTrip)
{
    CSettingStore store;
    // The pattern begins with a zero byte and runs through values above 127, so treating the data
    // as text anywhere on the way would shorten or alter it.
    std::string effectChunk(100, '\0');
    for (size_t i = 0; i < effectChunk.size(); ++i)
        effectChunk[i] = char(i * 7);
    store.addData("FX_DATA", effectChunk.data(), long(effectChunk.size()));
    store.addString("PRESET_NAME", "Init");

    const Bytes blob = pack(store);
    ASSERT_GE(blob.size(), 52u);
    EXPECT_STREQ(reinterpret_cast<const char*>(blob.data()), "ID_STORED_SETTING");
    EXPECT_EQ(readU32(blob, 32), blob.size());
    EXPECT_EQ(readU32(blob, 36), blob.size() - 52);
    // The first entry takes 84 + 100 = 184 bytes. The second takes 84 + 5 = 89, since addString
    // stores the terminator of "Init" too.
    EXPECT_EQ(readU32(blob, 40), 184u + 89u);
    EXPECT_EQ(readU32(blob, 44), 1u);
    EXPECT_EQ(readU32(blob, 48), 2u);

    CSettingStore loaded;
    read(loaded, blob);
    EXPECT_EQ(loaded.getEntryCount(), 2);
    EXPECT_EQ(dataOf(loaded, "FX_DATA"), effectChunk);
    EXPECT_STREQ(loaded.getString("PRESET_NAME"), "Init");
    EXPECT_EQ(dataOf(loaded, "PRESET_NAME"), std::string("Init", 5));
}

TEST(CSettingStoreTest, ManyEntriesRoundTripCompressedAndRaw)
{
    CSettingStore store;
    // Mixes three kinds by i % 3: a number, a text of i characters (i = 4 gives "eeee") and an
    // entry without data. The last kind still counts towards the 500, though checkSetting answers
    // false for it.
    for (int i = 0; i < 500; ++i) {
        const std::string name = "ENTRY_" + std::to_string(i);
        if (i % 3 == 0)
            store.addInt32(name.c_str(), i * -1000);
        else if (i % 3 == 1)
            store.addString(name.c_str(), std::string(size_t(i), char('a' + i % 26)).c_str());
        else
            store.addData(name.c_str(), nullptr, 0);
    }
    const Bytes compressed = pack(store);
    ASSERT_FALSE(compressed.empty());
    ASSERT_EQ(readU32(compressed, 44), 1u);

    // The same entries stored raw, as a blob written when compression failed.
    Bytes raw(readU32(compressed, 40));
    // uncompress takes the room available through this variable and writes back the size it
    // produced.
    uLongf rawLength = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawLength, compressed.data() + 52, uLong(compressed.size() - 52)),
              Z_OK);
    // Differs from the packed blob only in how the entries are stored, so both must load to the
    // same contents and pack again to the same bytes.
    const Bytes rawBlob = blobOf(raw, 500, false);

    for (const Bytes* blob : {&compressed, &rawBlob}) {
        CSettingStore loaded;
        read(loaded, *blob);
        ASSERT_EQ(loaded.getEntryCount(), 500);
        for (int i = 0; i < 500; ++i) {
            SCOPED_TRACE(i);
            const std::string name = "ENTRY_" + std::to_string(i);
            if (i % 3 == 0)
                EXPECT_EQ(loaded.getInt32(name.c_str()), i * -1000);
            else if (i % 3 == 1)
                EXPECT_EQ(loaded.getString(name.c_str()), std::string(size_t(i), char('a' + i % 26)));
            else
                EXPECT_FALSE(loaded.checkSetting(name.c_str()));
        }
        // A read store packs again to the same entries.
        EXPECT_EQ(pack(loaded), compressed);
    }
}

TEST(CSettingStoreTest, LookupsTakeTheLastEntryAndAnswerDefaultsWhenMissing)
{
    CSettingStore store;
    store.addString("NAME", "first");
    store.addString("NAME", "second");
    // An empty text still stores its terminator, one byte, so checkSetting finds it. NO_DATA has a
    // length of 0 and is reported as not set, although a pointer was given.
    store.addString("EMPTY_TEXT", "");
    store.addData("NO_DATA", "x", 0);
    store.addInt32("INT", -7);

    CSettingStore loaded;
    read(loaded, pack(store));
    EXPECT_STREQ(loaded.getString("NAME"), "second");
    EXPECT_EQ(loaded.getInt32("INT"), -7);
    EXPECT_EQ(loaded.getInt32("MISSING"), 0);
    EXPECT_EQ(loaded.getString("MISSING"), nullptr);
    EXPECT_EQ(loaded.getString(nullptr), nullptr);
    EXPECT_TRUE(loaded.checkSetting("EMPTY_TEXT"));
    EXPECT_FALSE(loaded.checkSetting("NO_DATA"));
    EXPECT_FALSE(loaded.checkSetting("MISSING"));
    // Entries carry no type: getInt32 takes the first four bytes of whatever is stored. For
    // "second" these are 's', 'e', 'c', 'o', with the lowest byte first.
    EXPECT_EQ(loaded.getInt32("NAME"), int('s' | 'e' << 8 | 'c' << 16 | 'o' << 24));

    // Both outputs start with wrong values, so the checks pass only if getData resets them for a
    // missing name.
    void* data = reinterpret_cast<void*>(1);
    long length = 5;
    loaded.getData("MISSING", &data, length);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(CSettingStoreTest, FloatEntriesKeepTheirLayoutAndValues)
{
    CSettingStore store;
    store.addFloat("QZ_SHUFFLE", 0.25f);
    store.addFloat("QZ_SHUFFLE", -7.5f);   // the last one counts
    store.addFloat("INF", std::numeric_limits<float>::infinity());
    store.addData("SHORT", "abc", 3);

    // Entry form: "CSET", 0, total 88, name field 64, data 4, name, the float's bytes.
    const Bytes blob = pack(store);
    CSettingStore loaded;
    read(loaded, blob);
    EXPECT_EQ(loaded.getFloat("QZ_SHUFFLE"), -7.5f);
    EXPECT_EQ(loaded.getFloat("INF"), std::numeric_limits<float>::infinity());   // stored as it is
    // Three bytes are too few for a float, so the answer is the same default as for a missing
    // entry.
    EXPECT_EQ(loaded.getFloat("SHORT"), 0.0f);
    EXPECT_EQ(loaded.getFloat("MISSING"), 0.0f);
    EXPECT_EQ(loaded.getFloat(nullptr), 0.0f);

    CSettingStore single;
    single.addFloat("F", 1.0f);
    const Bytes packed = pack(single);
    // Exactly one entry: 84 header bytes plus the 4 bytes of the float.
    Bytes raw(88);
    uLongf rawLength = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawLength, packed.data() + 52, packed.size() - 52), Z_OK);
    ASSERT_EQ(rawLength, 88u);
    // Comparing five bytes takes in the literal's terminator, which also checks that the byte
    // after the tag is zero.
    EXPECT_EQ(std::memcmp(raw.data(), "CSET", 5), 0);
    EXPECT_EQ(readU32(raw, 8), 88u);
    EXPECT_EQ(readU32(raw, 12), 64u);
    EXPECT_EQ(readU32(raw, 16), 4u);
    EXPECT_EQ(readU32(raw, 84), 0x3f800000u);
}

TEST(CSettingStoreTest, LongNamesKeepTheirFirst63Characters)
{
    const std::string longName(70, 'n');
    // Agrees with the stored name in the first 63 characters and differs only after them, so the
    // lookup must cut its argument in the same way as addInt32 did. The 62-character name further
    // down must miss, which shows that the match is not by prefix.
    std::string other = longName.substr(0, 63) + "DIFFERENT";
    CSettingStore store;
    store.addInt32(longName.c_str(), 42);
    CSettingStore loaded;
    read(loaded, pack(store));
    EXPECT_EQ(loaded.getInt32(other.c_str()), 42);
    EXPECT_EQ(loaded.getInt32(longName.substr(0, 62).c_str()), 0);
}

TEST(CSettingStoreTest, EmptyStoreWritesNoBlobAndRequestDataFillsInPlace)
{
    CSettingStore store;
    char* blob = reinterpret_cast<char*>(1);
    long length = 9;
    store.getSettings(&blob, length);
    EXPECT_EQ(blob, nullptr);
    EXPECT_EQ(length, 0);

    // A negative length is refused before anything is added, so the count stays at 0.
    EXPECT_EQ(store.requestData("BAD", -1), nullptr);
    EXPECT_EQ(store.getEntryCount(), 0);
    auto* area = static_cast<unsigned char*>(store.requestData("AREA", 3));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area[0] | area[1] | area[2], 0);
    // Writes straight into the entry's own memory. Nothing is called to hand the change back, so
    // the pack below must pick it up from there. The pointer is of no use after clearChunks.
    area[1] = 9;
    CSettingStore loaded;
    read(loaded, pack(store));
    EXPECT_EQ(dataOf(loaded, "AREA"), std::string("\0\x09\0", 3));

    store.clearChunks();
    EXPECT_EQ(store.getEntryCount(), 0);
    EXPECT_EQ(store.getString("AREA"), nullptr);
}

TEST(CSettingStoreTest, AnyIdentifierIsRead)
{
    Bytes blob = blobOf(entryBytes("A", bytesOf("1")), 1, true);
    // Overwrites all 17 characters of the usual identifier, so no part of it is left to be
    // recognized.
    std::memcpy(blob.data(), "SOMETHING_ELSE\0\0\0", 17);
    CSettingStore store;
    read(store, blob);
    EXPECT_EQ(dataOf(store, "A"), "1");
}

TEST(CSettingStoreTest, TextWithoutTerminatorReadsAsTerminatedText)
{
    // "PRESET_NAME" comes from host projects; its bytes may hold no NUL.
    for (bool compress : {false, true}) {
        CSettingStore store;
        // The four bytes of "Lead" are the last of the entry data, so reading on in search of a
        // terminator would leave it. Both storage forms are tried because their entry bytes reach
        // the store by different ways.
        read(store, blobOf(entryBytes("PRESET_NAME", bytesOf("Lead")), 1, compress));
        ASSERT_NE(store.getString("PRESET_NAME"), nullptr);
        EXPECT_STREQ(store.getString("PRESET_NAME"), "Lead");
    }
}

TEST(CSettingStoreTest, DamagedBlobsKeepOnlyEntriesReadBeforeTheFault)
{
    const Bytes first = entryBytes("FIRST", bytesOf("one"));
    const Bytes second = entryBytes("SECOND", bytesOf("two"));
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Bytes both = join(first, second);

    struct Case
    {
        const char* what;
        Bytes blob;
        int entries;
        // True only when the entries, the count and the lengths all agree. Keeping some entries is
        // not enough: a count of 1 over two entries loads one and still answers false.
        bool whole = false;   // what setSettings answers
    };
    // With 3 data bytes each, both entries are 87 bytes long. Sizes are tried on both sides of the
    // 84-byte header: 83 cannot hold it, and 85 asks for one byte more than is left. A data length
    // of 2 over one byte of data would need 86 bytes in an entry of 85. A damaged first entry ends
    // the walk at once, so the sound second one is not reached.
    std::vector<Case> cases = {
        {"sound, raw", blobOf(both, 2, false), 2, true},
        {"sound, compressed", blobOf(both, 2, true), 2, true},
        {"count larger than the data", blobOf(both, 1000, true), 2},
        {"count smaller than the data", blobOf(both, 1, true), 1},
        {"second entry smaller than a header", blobOf(join(first, entryBytes("SECOND", {}, 83)), 2, false),
         1},
        {"second entry larger than the data", blobOf(join(first, entryBytes("SECOND", {}, 85)), 2, false), 1},
        {"entry size negative", blobOf(join(first, entryBytes("SECOND", {}, 0x80000000u)), 2, true), 1},
        {"data length beyond the entry",
         blobOf(join(first, entryBytes("SECOND", bytesOf("x"), 0, 2)), 2, false), 1},
        {"first entry damaged", blobOf(join(entryBytes("FIRST", {}, 10), second), 2, false), 0},
        {"trailing bytes shorter than a header", blobOf(join(first, Bytes(40, 0xEE)), 2, false), 1},
    };
    {
        Bytes blob = blobOf(both, 2, true);
        // The place always lies beyond the 52-byte header, at 56 plus half the stored size, so
        // only the compressed stream is damaged.
        blob[blob.size() / 2 + 30] ^= 0x5A;
        cases.push_back({"corrupt zlib stream", blob, 0});
    }
    {
        Bytes blob = blobOf(both, 2, true);
        // The edits build on one another: the raw length goes from 174 to 175, then to 173. This
        // works because push_back has copied the blob into its case before the next edit.
        writeU32(blob, 40, readU32(blob, 40) + 1);
        cases.push_back({"inflates shorter than the raw length", blob, 0});
        writeU32(blob, 40, readU32(blob, 40) - 2);
        cases.push_back({"inflates longer than the raw length", blob, 0});
        writeU32(blob, 40, 0xFFFFFFFFu);
        cases.push_back({"raw length no stream could give", blob, 0});
    }
    {
        Bytes blob = blobOf(both, 2, false);
        writeU32(blob, 40, readU32(blob, 40) - 1);
        cases.push_back({"raw stored length differs from the raw length", blob, 0});
    }
    {
        Bytes blob = blobOf(both, 2, true);
        writeU32(blob, 36, readU32(blob, 36) + 1);
        cases.push_back({"stored length past the end", blob, 0});
        // Added to the 52 header bytes in 32 bits, this wraps round to 36, which is less than the
        // blob's size. A bounds check on that sum would let it through.
        writeU32(blob, 36, 0xFFFFFFF0u);
        cases.push_back({"stored length wraps", blob, 0});
    }
    cases.push_back({"no bytes", {}, 0});
    cases.push_back({"header only, zeros", Bytes(52, 0), 0, true});   // consistent, and empty

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSettingStore store;
        // Shows that setSettings drops the old contents even when it refuses the new blob.
        store.addString("STALE", "from before");
        EXPECT_EQ(read(store, c.blob), c.whole);
        EXPECT_EQ(store.getEntryCount(), c.entries);
        EXPECT_EQ(store.getString("STALE"), nullptr);
        EXPECT_EQ(dataOf(store, "FIRST"), c.entries >= 1 ? "one" : "<none>");
        EXPECT_EQ(dataOf(store, "SECOND"), c.entries >= 2 ? "two" : "<none>");
    }
}

TEST(CSettingStoreTest, TruncatedBlobAtEveryLengthLeavesTheStoreEmpty)
{
    CSettingStore store;
    store.addString("PRESET_NAME", "Init");
    // The temporary string is gone after this statement, so addData has to copy the bytes.
    store.addData("FX_DATA", std::string(300, 'x').data(), 300);
    const Bytes compressed = pack(store);
    Bytes raw(readU32(compressed, 40));
    uLongf rawLength = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawLength, compressed.data() + 52, uLong(compressed.size() - 52)),
              Z_OK);

    for (const Bytes& blob : {compressed, blobOf(raw, 2, false)}) {
        // Unlike a damaged entry, a cut blob keeps nothing: the stored length no longer fits what
        // was given, so even a first entry that is present in full is not loaded. Length 0 is
        // passed as null.
        for (size_t length = 0; length < blob.size(); ++length) {
            SCOPED_TRACE(length);
            CSettingStore loaded;
            // An exact-size copy, so AddressSanitizer sees any read past the given length.
            EXPECT_FALSE(read(loaded, Bytes(blob.begin(), blob.begin() + length)));
            EXPECT_EQ(loaded.getEntryCount(), 0);
        }
        CSettingStore loaded;
        EXPECT_TRUE(read(loaded, blob));
        EXPECT_EQ(loaded.getEntryCount(), 2);
    }
}

// A host may hand back the very pointer the last getSettings gave it (a VST 2 host passes
// effGetChunk's answer to effSetChunk), or a pointer into an entry of the same store.
TEST(CSettingStoreTest, ReadsTheBlobItHandedOutItself)
{
    // The data is large enough that reading it back from released or overwritten memory would
    // hardly go unnoticed.
    CSettingStore store;
    store.addString("PRESET_NAME", "Init");
    store.addData("FX_DATA", std::string(3000, 'x').data(), 3000);
    char* own = nullptr;
    long length = 0;
    store.getSettings(&own, length);
    ASSERT_NE(own, nullptr);
    // The source belongs to the store being refilled, so its bytes must stay intact until the new
    // entries have been taken from them. The pointer is not used after this call.
    EXPECT_TRUE(store.setSettings(own, length));
    EXPECT_EQ(store.getEntryCount(), 2);
    EXPECT_STREQ(store.getString("PRESET_NAME"), "Init");
    EXPECT_EQ(dataOf(store, "FX_DATA"), std::string(3000, 'x'));

    // A blob kept as an entry of the store that reads it.
    const Bytes inner = pack(store);
    store.clearChunks();
    store.addData("INNER", inner.data(), long(inner.size()));
    void* entry = nullptr;
    long entryLength = 0;
    store.getData("INNER", &entry, entryLength);
    // Reading replaces the INNER entry with the entries packed inside it, so the memory being read
    // is itself among the contents that this call discards.
    EXPECT_TRUE(store.setSettings(static_cast<char*>(entry), entryLength));
    EXPECT_EQ(dataOf(store, "FX_DATA"), std::string(3000, 'x'));
}
