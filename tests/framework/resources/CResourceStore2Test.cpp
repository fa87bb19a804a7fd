// The "RESOURCE2" reader and the global resource access over it.
#include "CResourceStore2.h"
#include "ArchiveBytes.h"
#include "ResourceAccess.h"
#include "ResourceArchiveFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace ArchiveBytes;
using namespace Tarsis::ResourceArchive;

namespace {

// A deflated text entry and a raw entry of odd length.
const Bytes kText = textBytes(std::string(300, 't') + "end");
// Seven different bytes, so a swapped or shifted byte shows up in the comparison.
const Bytes kOdd = {1, 2, 3, 4, 5, 6, 7};

// The order of the two calls matters: the damage cases address the text as entry 0 and the odd
// bytes as entry 1, and they expect kAuto to deflate the first and leave the second raw.
Bytes goodArchive()
{
    CResourceArchiveWriter writer(Storage::kAuto);
    writer.add("Text.txt", kText);
    writer.add("Odd.bin", kOdd);
    return writer.finish();
}

// An empty result stands for "missing". The size starts at -1 so that a failed lookup has to set
// it to 0 itself. The bytes are copied before the store's buffer is given back.
Bytes readEntry(CResourceStore2& store, const char* name)
{
    long size = -1;
    char* bytes = store.getResource(name, size);
    if (!bytes) {
        EXPECT_EQ(size, 0);
        return {};
    }
    Bytes copy(bytes, bytes + size);
    store.freeResource(bytes);
    return copy;
}

class ResourceAccessTest : public ::testing::Test
{
protected:
    // The open archive is global state, so it is closed here even when an ASSERT leaves a test
    // early; otherwise the next test would start with it open.
    void TearDown() override { FreeResources(); }
};

}   // namespace

TEST(CResourceStore2Test, ReadsPackedAndRawEntriesInTableOrder)
{
    const Bytes archive = goodArchive();
    CResourceStore2 store(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
    ASSERT_EQ(store.getNumResources(), 2);
    EXPECT_STREQ(store.getResourceName(0), "Text.txt");
    EXPECT_STREQ(store.getResourceName(1), "Odd.bin");
    // An index just past the end or below zero gives null.
    EXPECT_EQ(store.getResourceName(2), nullptr);
    EXPECT_EQ(store.getResourceName(-1), nullptr);
    EXPECT_EQ(readEntry(store, "Text.txt"), kText);
    EXPECT_EQ(readEntry(store, "Odd.bin"), kOdd);
}

// The zero bytes come after the reported size and are not counted in it, so a text entry can be
// read as a C string.
TEST(CResourceStore2Test, CopiesEndInTwentyZeroBytes)
{
    const Bytes archive = goodArchive();
    CResourceStore2 store(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
    for (const char* name : {"Text.txt", "Odd.bin"}) {
        SCOPED_TRACE(name);
        long size = 0;
        const char* bytes = store.getResource(name, size);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes + size, 20), std::string(20, '\0'));
    }
}

// The only entry is raw and ends the archive, so the last two archive bytes are the stored forms
// of 6 and 7: 6 combined with pattern byte 1, then 7 with pattern byte 0.
TEST(CResourceStore2Test, RawEntryOfOddLengthEndsWithTheFirstPatternByte)
{
    const Bytes archive = makeArchive({{"Odd.bin", kOdd}}, Storage::kRaw);
    EXPECT_EQ(archive.back(), kOdd.back() ^ kScramblePattern[0]);
    EXPECT_EQ(archive[archive.size() - 2], kOdd[kOdd.size() - 2] ^ kScramblePattern[1]);
}

// A lookup needs the whole name in the same case: a missing letter or an extra space gives
// nothing. The name of 300 letters is longer than the 256 bytes a table entry has for it, and it
// too must simply not be found.
TEST(CResourceStore2Test, NamesMatchExactlyAndTheFirstOfTwinsWins)
{
    const Bytes archive = makeArchive(
        {{"Knob.png", textBytes("first")}, {"Knob.png", textBytes("second")}, {"Long.txt", textBytes("x")}},
        Storage::kRaw);
    CResourceStore2 store(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
    EXPECT_EQ(readEntry(store, "Knob.png"), textBytes("first"));
    EXPECT_TRUE(readEntry(store, "knob.png").empty());
    EXPECT_TRUE(readEntry(store, "Knob.pn").empty());
    EXPECT_TRUE(readEntry(store, "Knob.png ").empty());
    EXPECT_TRUE(readEntry(store, std::string(300, 'L').c_str()).empty());
    // Starts at 7 to show that a null name also resets the size.
    long size = 7;
    EXPECT_EQ(store.getResource(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
}

// Each case damages the good archive; the store must stay inside the bytes it was given and
// answer "missing" for what the damage touches, without crashing or allocating on its word.
TEST(CResourceStore2Test, DamagedArchivesFailCleanly)
{
    // In the good archive the table header follows the file header directly, so fields of the
    // table header are addressed from here.
    const size_t table = kHeaderSize;
    // A count of 0 means the table as a whole was rejected. Where only one entry is damaged the
    // count stays 2, and the flags tell which entry must still be readable.
    struct Case
    {
        const char* label;
        std::function<Bytes(Bytes)> damage;
        int expectedCount;
        bool isTextReadable;
        bool isOddReadable;
    };
    // The returned function runs later, in the loop, so it has to capture position and value by
    // copy.
    auto put = [](size_t at, int32_t value) {
        return [at, value](Bytes archive) {
            put32(archive, at, value);
            return archive;
        };
    };
    // Entry 0 is the deflated text, entry 1 the raw odd bytes.
    auto entry = [](int index, int field, int32_t value) {
        // Entries lie inside the deflated table, so a field can be changed only by unpacking and
        // rebuilding it. Entry 1 begins at 1 * kEntrySize.
        return [index, field, value](Bytes archive) {
            return editTable(archive, [&](Bytes& t) { put32(t, size_t(index * kEntrySize + field), value); });
        };
    };
    // INT32_MAX would overflow if a size were added to it before the bounds check. Cutting three
    // bytes from the end hits only the odd entry, whose data comes last. A name of 256 letters
    // leaves no room for its terminator. A packed size of 7 on the raw entry makes its bytes count
    // as a deflated stream, which they are not.
    const Case cases[] = {
        {"intact", [](Bytes a) { return a; }, 2, true, true},
        {"header only", [](Bytes a) { return Bytes(a.begin(), a.begin() + 19); }, 0, false, false},
        {"table header outside", put(kTableHeaderOffsetField, 1 << 30), 0, false, false},
        {"table header negative", put(kTableHeaderOffsetField, -8), 0, false, false},
        {"table header overflow", put(kTableHeaderOffsetField, INT32_MAX), 0, false, false},
        {"packed table outside", put(table + kPackedTableSizeField, 1 << 24), 0, false, false},
        {"packed table negative", put(table + kPackedTableSizeField, -1), 0, false, false},
        {"packed table empty", put(table + kPackedTableSizeField, 0), 0, false, false},
        {"table size huge", put(table + kTableSizeField, INT32_MAX), 0, false, false},
        {"table size negative", put(table + kTableSizeField, -268), 0, false, false},
        {"table size too small for count", put(table + kTableSizeField, 268), 0, false, false},
        {"count beyond table", put(table + kEntryCountField, 3), 0, false, false},
        {"count huge", put(table + kEntryCountField, INT32_MAX), 0, false, false},
        {"count negative", put(table + kEntryCountField, -1), 0, false, false},
        {"fewer entries than written", put(table + kEntryCountField, 1), 1, true, false},
        {"data area outside", put(table + kDataAreaOffsetField, 1 << 30), 0, false, false},
        {"data area negative", put(table + kDataAreaOffsetField, -100000), 0, false, false},
        {"table stream damaged",
         [](Bytes a) {
             // Byte 4 lies behind the two-byte zlib header, so the damage hits the packed data
             // itself.
             a[kHeaderSize + kTableHeaderSize + 4] ^= 0xFF;
             a[kHeaderSize + kTableHeaderSize + 5] ^= 0xFF;
             return a;
         },
         0, false, false},
        {"archive cut in the data area", [](Bytes a) { return Bytes(a.begin(), a.end() - 3); }, 2, true,
         false},
        {"name without NUL",
         [](Bytes a) { return editTable(a, [](Bytes& t) { std::memset(t.data() + kEntrySize, 'n', 256); }); },
         2, true, false},
        {"raw size negative", entry(1, kRawSizeField, -7), 2, true, false},
        {"raw size past the data", entry(1, kRawSizeField, 1 << 20), 2, true, false},
        {"raw size huge", entry(1, kRawSizeField, INT32_MAX), 2, true, false},
        {"offset negative", entry(1, kDataOffsetField, -1), 2, true, false},
        {"offset past the data", entry(1, kDataOffsetField, 1 << 20), 2, true, false},
        {"offset overflow", entry(1, kDataOffsetField, INT32_MAX), 2, true, false},
        {"packed size past the data", entry(0, kPackedSizeField, 1 << 20), 2, false, true},
        {"packed claims a huge unpacked size", entry(0, kRawSizeField, INT32_MAX), 2, false, true},
        {"packed unpacks to more than its raw size", entry(0, kRawSizeField, 10), 2, false, true},
        {"packed stream is raw bytes", entry(1, kPackedSizeField, 7), 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every row damages its own new archive, so damage does not add up.
        const Bytes archive = c.damage(goodArchive());
        CResourceStore2 store(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
        EXPECT_EQ(store.getNumResources(), c.expectedCount);
        EXPECT_EQ(readEntry(store, "Text.txt"), c.isTextReadable ? kText : Bytes{});
        EXPECT_EQ(readEntry(store, "Odd.bin"), c.isOddReadable ? kOdd : Bytes{});
        for (int index = 0; index < store.getNumResources(); ++index) {
            // The name may be null for an entry without a terminator. Any name that is returned
            // must end within its 256 bytes.
            if (const char* name = store.getResourceName(index)) {
                EXPECT_LT(std::strlen(name), 256u);
            }
        }
    }
}

TEST(CResourceStore2Test, NotAnArchiveGivesAnEmptyStore)
{
    // Two inputs are shorter than the magic; the third is long enough for a header but has the
    // magic in lower case.
    const char* cases[] = {"", "RESOURC", "resource2 and more bytes than twenty"};
    for (const char* data : cases) {
        SCOPED_TRACE(data);
        CResourceStore2 store(data, long(std::strlen(data)));
        EXPECT_EQ(store.getNumResources(), 0);
        long size = 1;
        EXPECT_EQ(store.getResource("x", size), nullptr);
    }
    // The length claims 100 bytes, so the null pointer has to be noticed before anything is read.
    CResourceStore2 empty(nullptr, 100);
    EXPECT_EQ(empty.getNumResources(), 0);
}

// -1 means that no archive is open. After FreeResources() the answer is -1 again, not 0.
TEST_F(ResourceAccessTest, NothingOpenAnswersMinusOneAndNull)
{
    EXPECT_EQ(GetNumberOfResources(), -1);
    EXPECT_EQ(GetResourceName(0), nullptr);
    unsigned long size = 5;
    EXPECT_EQ(GetResource("Text.txt", size), nullptr);
    EXPECT_EQ(size, 0u);
    // A literal was never handed out by GetResource(), and freeing it would be undefined
    // behaviour, so an unknown pointer has to be recognised and left alone.
    closeResource("not ours");   // ignored

    const Bytes archive = goodArchive();
    SetResourcePtr(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
    EXPECT_EQ(GetNumberOfResources(), 2);
    EXPECT_STREQ(GetResourceName(1), "Odd.bin");
    EXPECT_EQ(GetResource(nullptr, size), nullptr);
    FreeResources();
    EXPECT_EQ(GetNumberOfResources(), -1);
}

TEST_F(ResourceAccessTest, CopiesAreFreedOnceWhetherGivenBackOrNot)
{
    // Run under AddressSanitizer, a double free or a leaked copy fails this test.
    const Bytes archive = goodArchive();
    SetResourcePtr(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
    unsigned long size = 0;
    char* given = GetResource("Text.txt", size);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(Bytes(given, given + size), kText);
    char* kept = GetResource("Odd.bin", size);
    ASSERT_NE(kept, nullptr);
    closeResource(given);
    // The first call already released this copy, so the second must find it unknown and do
    // nothing.
    closeResource(given);
    // TearDown() calls this once more, so closing with nothing open has to be harmless too.
    FreeResources();   // frees kept
}

// Only the first eight bytes, "RESOURCE", decide here. Index 8 holds the "2", and overwriting it
// and the byte after it changes neither the count nor the entry data.
TEST_F(ResourceAccessTest, AnyNinthAndTenthByteStillReadsAsResource2)
{
    Bytes archive = goodArchive();
    archive[8] = 'X';
    archive[9] = 'Y';
    SetResourcePtr(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
    EXPECT_EQ(GetNumberOfResources(), 2);
    unsigned long size = 0;
    char* bytes = GetResource("Odd.bin", size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(Bytes(bytes, bytes + size), kOdd);
    closeResource(bytes);
}
