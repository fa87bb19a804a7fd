// Reader of the "RESOURCE2" archive.
#include "CResourceStore2.h"

#include "ChunkBytes.h"
#include "ResourceArchiveFormat.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

using namespace Tarsis::ResourceArchive;
using Tarsis::ChunkBytes::canInflateTo;
using Tarsis::ChunkBytes::readI32;

namespace {

// Inflates one complete zlib stream into out (capacity bytes). Answers the inflated length, or
// -1 when the stream is damaged, truncated or does not fit.
long inflateInto(const unsigned char* source, long sourceLength, unsigned char* out, long capacity)
{
    // Goes in as the room available and comes back as the number of bytes written.
    uLongf outLength = uLongf(capacity);
    if (uncompress(out, &outLength, source, uLong(sourceLength)) != Z_OK)
        return -1;
    return long(outLength);
}

}   // namespace

// Null data or a negative size becomes size 0, which readTable refuses. The archive is not copied;
// the store keeps pointing at it.
CResourceStore2::CResourceStore2(const char* data, long size)
    : mArchive(reinterpret_cast<const unsigned char*>(data)), mArchiveSize(data ? std::max(size, 0L) : 0)
{
    readTable();
}

CResourceStore2::~CResourceStore2() = default;

// Checks the whole table before setting any member. On failure mDataArea stays null, which
// getResource takes as an empty store.
void CResourceStore2::readTable()
{
    if (mArchiveSize < kHeaderSize || std::memcmp(mArchive, kMagic, kMagicCheckLength) != 0)
        return;

    // All sums in 64 bits: every field is a signed 32-bit value the archive could fake.
    const int64_t tableAt = readI32(mArchive + kTableHeaderOffsetField);
    // The table header must lie inside the archive before its fields can be read.
    if (tableAt < 0 || tableAt + kTableHeaderSize > mArchiveSize)
        return;
    const unsigned char* header = mArchive + tableAt;
    const int64_t dataAreaOffset = readI32(header + kDataAreaOffsetField);
    const int64_t tableSize = readI32(header + kTableSizeField);
    const int64_t packedTableSize = readI32(header + kPackedTableSizeField);
    const int64_t entryCount = readI32(header + kEntryCountField);
    // The data area offset counts from the table header, not from the archive start: a table at
    // 1000 with offset 500 puts the data at 1500.
    const int64_t dataAreaAt = tableAt + dataAreaOffset;

    // Together these keep the packed table and the data area start inside the archive, make the
    // claimed rows fit the table size, and bound the allocation that follows.
    if (tableSize < 0 || entryCount < 0 || packedTableSize <= 0 ||
        tableAt + kTableHeaderSize + packedTableSize > mArchiveSize || dataAreaOffset < 0 ||
        dataAreaAt > mArchiveSize || entryCount * kEntrySize > tableSize ||
        !canInflateTo(uint64_t(packedTableSize), uint64_t(tableSize)))
        return;

    // The slack is passed on as capacity too, so a table that inflates slightly beyond its stated
    // size is still accepted.
    std::vector<unsigned char> table(size_t(tableSize + kTableInflateSlack));
    const long inflated =
        inflateInto(header + kTableHeaderSize, long(packedTableSize), table.data(), long(table.size()));
    // Guarantees that each row read in the loop was really inflated.
    if (inflated < entryCount * kEntrySize)
        return;

    // Moved into the member first, because the entries' names point into mTable.
    mTable = std::move(table);
    mEntries.reserve(size_t(entryCount));
    for (int64_t index = 0; index < entryCount; ++index) {
        const unsigned char* at = mTable.data() + index * kEntrySize;
        // getResource compares with strcmp, which needs a terminator within the field. An entry
        // without one keeps its index but gets a null name and cannot be found.
        const bool isNameTerminated = std::memchr(at, 0, kNameSize) != nullptr;
        mEntries.push_back({isNameTerminated ? reinterpret_cast<const char*>(at) : nullptr,
                            readI32(at + kRawSizeField), readI32(at + kPackedSizeField),
                            readI32(at + kDataOffsetField)});
    }
    mDataArea = mArchive + dataAreaAt;
    mDataAreaSize = long(mArchiveSize - dataAreaAt);
}

int CResourceStore2::getNumResources() const
{
    return int(mEntries.size());
}

const char* CResourceStore2::getResourceName(int index) const
{
    if (index < 0 || size_t(index) >= mEntries.size())
        return nullptr;
    return mEntries[size_t(index)].name;
}

// Each successful call makes a separate copy. The first entry with the name decides: if it is
// damaged, later duplicates are not tried.
char* CResourceStore2::getResource(const char* name, long& size)
{
    size = 0;
    if (!mDataArea || !name)
        return nullptr;
    for (const Entry& entry : mEntries) {
        if (entry.name && std::strcmp(entry.name, name) == 0)
            return unpack(entry, size);
    }
    return nullptr;
}

char* CResourceStore2::unpack(const Entry& entry, long& size)
{
    // A packed size of 0 or less marks an entry stored without deflate, whose stored size is then
    // its raw size.
    const bool isRaw = entry.packedSize <= 0;
    const int64_t storedSize = isRaw ? entry.rawSize : entry.packedSize;
    // Negative sizes are refused here, before rawSize is converted to unsigned or used for the
    // allocation.
    if (entry.rawSize < 0 || entry.offset < 0 || entry.offset + storedSize > mDataAreaSize)
        return nullptr;
    // A packed entry cannot unpack to more than deflate's ratio allows; a larger claim is
    // damage and must not size an allocation.
    if (!isRaw && !canInflateTo(uint64_t(entry.packedSize), uint64_t(entry.rawSize)))
        return nullptr;

    const long capacity = entry.rawSize + kCopySlack;
    // The closing parentheses zero-fill the buffer, so bytes the data does not reach read as zero.
    // A failed allocation gives null instead of throwing.
    std::unique_ptr<char[]> copy(new (std::nothrow) char[size_t(capacity)]());
    if (!copy)
        return nullptr;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(copy.get());
    const unsigned char* stored = mDataArea + entry.offset;

    long length = entry.rawSize;
    // Raw entries are unscrambled in the copy, so the archive stays unchanged and can be read
    // again. Packed entries are only inflated.
    if (isRaw) {
        std::memcpy(bytes, stored, size_t(entry.rawSize));
        scramble(bytes, size_t(entry.rawSize));
    } else {
        // The size reported is what the stream really produced, not the raw size in the table.
        length = inflateInto(stored, entry.packedSize, bytes, capacity);
        if (length < 0)
            return nullptr;
    }
    size = length;
    // The vector owns the buffer, but moving the owner does not move the buffer, so pointers
    // handed out earlier stay valid as the vector grows.
    mHandedOut.push_back(std::move(copy));
    return mHandedOut.back().get();
}

void CResourceStore2::freeResource(const char* resource)
{
    if (!resource)
        return;
    auto found =
        std::find_if(mHandedOut.begin(), mHandedOut.end(),
                     [resource](const std::unique_ptr<char[]>& copy) { return copy.get() == resource; });
    // Erasing the owner frees the buffer; the other copies keep their addresses.
    if (found != mHandedOut.end())
        mHandedOut.erase(found);
}
