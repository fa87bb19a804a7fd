// The older archive reader, directly and through the global resource access.
#include "CResourceStore.h"
#include "ArchiveBytes.h"
#include "ResourceAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ArchiveBytes;
using Tarsis::Resource::CResourceStore;

namespace {

// Entries 0 and 2 share a name, so a lookup has to choose between them, and the name of 255
// characters fills the compared length exactly. The sizes matter too: a chunk header takes 280
// bytes, so the 10 data bytes of the first entry put the second chunk at 290 in the unpacked
// block. The damage cases below write at offsets from 290 and count on 3 data bytes there, so a
// change to the first two entries means working those numbers out again.
const std::vector<OlderChunk> kChunks = {
    {"Dial.png", textBytes("dial bytes")},
    {"Odd", {9, 8, 7}},
    {"Dial.png", textBytes("second dial")},
    {std::string(255, 'N'), textBytes("long name")},
};

Bytes readEntry(CResourceStore& store, const std::string& name)
{
    // Starts as a non-null marker, so the null test below passes only if getResource itself clears
    // the pointer for a missing name.
    char* data = reinterpret_cast<char*>(1);
    const long length = store.getResource(name.c_str(), &data);
    if (!data) {
        EXPECT_EQ(length, 0);
        return {};
    }
    return Bytes(data, data + length);
}

}   // namespace

TEST(CResourceStoreTest, ReadsChunksFromPackedAndStoredBlocks)
{
    for (bool isPacked : {false, true}) {
        SCOPED_TRACE(isPacked ? "packed" : "stored");
        // Built again for each pass because loadResources takes a writable pointer, and declared
        // before the store so that the bytes outlive it.
        Bytes archive = makeOlderArchive(kChunks, isPacked);
        CResourceStore store;
        ASSERT_EQ(store.loadResources(reinterpret_cast<char*>(archive.data()), long(archive.size())),
                  CResourceStore::kLoaded);
        ASSERT_EQ(store.getNumResources(), 4);
        EXPECT_STREQ(store.getResourceName(1), "Odd");
        // Valid indexes are 0 to 3; the first one past the end answers null.
        EXPECT_EQ(store.getResourceName(4), nullptr);
        EXPECT_EQ(readEntry(store, "Dial.png"), textBytes("dial bytes"));   // the first of twins
        EXPECT_EQ(readEntry(store, "Odd"), (Bytes{9, 8, 7}));
        // Names are compared over 255 characters: a longer name with the same start matches.
        EXPECT_EQ(readEntry(store, std::string(255, 'N') + "tail"), textBytes("long name"));
        // Names are case-sensitive: "odd" must not find "Odd".
        EXPECT_TRUE(readEntry(store, "odd").empty());
        store.clear();
        EXPECT_EQ(store.getNumResources(), 0);
    }
}

TEST(CResourceStoreTest, RefusedHeadersAndDamagedBlocks)
{
    struct Case
    {
        const char* label;
        std::function<Bytes()> make;
        int expectedResult;
        int expectedCount;
    };
    // Gives back a maker that overwrites 32 bits at an offset in the finished archive, header
    // included. The inner lambda captures by value because the case loop runs it after this call's
    // arguments are gone.
    auto damaged = [](bool isPacked, size_t at, int32_t value) {
        return [=] {
            Bytes archive = makeOlderArchive(kChunks, isPacked);
            put32(archive, at, value);
            return archive;
        };
    };
    // Damages the block before it is wrapped, so the archive header still fits it and only the
    // walk over the chunks can notice. A negative unpacked length stands for the block's true
    // size.
    auto blockWith = [](size_t at, int32_t value, int32_t unpacked) {
        return [=] {
            Bytes block = olderBlock(kChunks);
            put32(block, at, value);
            return encodeOlderArchive(block, false, unpacked < 0 ? int32_t(block.size()) : unpacked);
        };
    };
    const int kLoaded = CResourceStore::kLoaded;
    const int kRefused = CResourceStore::kHeaderRefused;
    // A bad magic, version, block offset or stored length refuses the load; a bad unpacked length
    // or packed stream still answers kLoaded, with whatever entries could be read. An unpacked
    // length of 280 + 10 + 280 = 570 holds the first chunk and the second's header but not its 3
    // data bytes, so one entry stays. A header length of -3 plus those 3 bytes makes a step of 0,
    // which would visit the same chunk again and again.
    const Case cases[] = {
        {"shorter than a header", [] { return Bytes(31, 0); }, kRefused, 0},
        {"wrong magic", damaged(false, 0, 0x4F534552), kRefused, 0},
        {"block past the end", damaged(false, 24, 1 << 20), kRefused, 0},
        {"block offset negative", damaged(false, 12, -4), kRefused, 0},
        {"block offset overflow", damaged(false, 12, INT32_MAX), kRefused, 0},
        {"stored length negative", damaged(false, 24, -1), kRefused, 0},
        {"version too new", damaged(false, 16, 4097), kRefused, 0},
        {"packed block damaged", damaged(true, 40, 0x12345678), kLoaded, 0},
        {"packed claims huge size", damaged(true, 28, INT32_MAX), kLoaded, 0},
        {"unpacked length negative", damaged(false, 28, -5), kLoaded, 0},
        {"unpacked length cuts the block", damaged(false, 28, 280 + 10 + 280), kLoaded, 1},
        // Damage inside the second chunk ends the walk there.
        {"chunk data past the block", blockWith(290 + 272, 1 << 20, -1), kLoaded, 1},
        {"chunk data negative", blockWith(290 + 272, -3, -1), kLoaded, 1},
        {"chunk header length negative", blockWith(290 + 264, -2000, -1), kLoaded, 1},
        {"chunk that does not move on", blockWith(290 + 264, -3, -1), kLoaded, 1},
        {"chunk version too new", blockWith(290 + 268, 5000, -1), kLoaded, 1},
        {"chunk magic broken", blockWith(290, 0, -1), kLoaded, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes archive = c.make();
        CResourceStore store;
        EXPECT_EQ(store.loadResources(reinterpret_cast<char*>(archive.data()), long(archive.size())),
                  c.expectedResult);
        EXPECT_EQ(store.getNumResources(), c.expectedCount);
        if (c.expectedCount > 0) {
            EXPECT_EQ(readEntry(store, "Dial.png"), textBytes("dial bytes"));
        }
    }
}

TEST(CResourceStoreTest, GlobalAccessReadsACopyAndLeavesTheCallersBytesAlone)
{
    const Bytes archive = makeOlderArchive(kChunks, true);
    // Kept for comparison: unpacking or decoding in place would change the caller's bytes.
    const Bytes before = archive;
    SetResourcePtr(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
    EXPECT_EQ(archive, before);
    EXPECT_EQ(GetNumberOfResources(), 4);
    EXPECT_STREQ(GetResourceName(0), "Dial.png");
    unsigned long size = 0;
    char* bytes = GetResource("Odd", size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(Bytes(bytes, bytes + size), (Bytes{9, 8, 7}));
    closeResource(bytes);   // lives in the store: ignored
    FreeResources();
    // With nothing open the count is -1, which tells this state from an open archive holding 0
    // entries.
    EXPECT_EQ(GetNumberOfResources(), -1);

    // Data of neither kind opens nothing.
    const std::string junk = "neither kind of archive, but long enough";
    SetResourcePtr(junk.data(), long(junk.size()));
    EXPECT_EQ(GetNumberOfResources(), -1);
    EXPECT_EQ(GetResource("Odd", size), nullptr);
    FreeResources();
}
