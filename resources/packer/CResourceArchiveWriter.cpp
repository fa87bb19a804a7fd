// Builds a "RESOURCE2" archive in memory.
#include "CResourceArchiveWriter.h"

#include "ChunkBytes.h"
#include "ResourceArchiveFormat.h"

#include <climits>
#include <cstring>
#include <zlib.h>

namespace Tarsis::ResourceArchive {

namespace {

using ChunkBytes::writeU32;

// Deflates into out with zlib at level 9, the strongest setting. On false, out is left oversized
// and its contents must not be used.
bool deflateBytes(const unsigned char* bytes, size_t length, std::vector<unsigned char>& out)
{
    // compressBound gives the worst-case size, so compress2 has room even when the input grows; it
    // then overwrites outLength with the real size, to which out is trimmed.
    uLongf outLength = compressBound(uLong(length));
    out.resize(outLength);
    if (compress2(out.data(), &outLength, bytes, uLong(length), 9) != Z_OK)
        return false;
    out.resize(outLength);
    return true;
}

}   // namespace

bool CResourceArchiveWriter::add(const std::string& name, const std::vector<unsigned char>& bytes)
{
    // The length must stay below kNameSize so that a zero byte always follows the name in its
    // field. A NUL inside the name would make it end early there.
    if (name.empty() || name.size() >= size_t(kNameSize) || name.find('\0') != std::string::npos)
        return false;

    std::vector<unsigned char> packed;
    bool isPacked = false;
    // In kAuto a tie stays raw: 100 bytes that deflate to 100 gain nothing. Empty input also stays
    // raw, because a zlib stream is never empty.
    if (mStorage != Storage::kRaw && deflateBytes(bytes.data(), bytes.size(), packed))
        isPacked = mStorage == Storage::kPacked || packed.size() < bytes.size();
    const size_t storedSize = isPacked ? packed.size() : bytes.size();
    // Both limits are tested before mTable or mData changes, so a refused entry leaves the archive
    // as it was.
    if (bytes.size() > size_t(INT32_MAX) || mData.size() + storedSize > size_t(INT32_MAX))
        return false;

    // Zeroed first, so the rest of the name field after the copied characters is zero.
    unsigned char entry[kEntrySize] = {};
    std::memcpy(entry, name.data(), name.size());
    writeU32(entry + kRawSizeField, uint32_t(bytes.size()));
    writeU32(entry + kPackedSizeField, isPacked ? uint32_t(packed.size()) : uint32_t(kStoredRawMarker));
    // The offset counts from the start of the data area, not of the archive, because the packed
    // table's size in front of it is known only in finish().
    writeU32(entry + kDataOffsetField, uint32_t(mData.size()));
    mTable.insert(mTable.end(), entry, entry + kEntrySize);

    if (isPacked) {
        mData.insert(mData.end(), packed.begin(), packed.end());
    } else {
        // Scrambling works on the appended copy alone: the caller's bytes are const, and earlier
        // entries must not be scrambled twice.
        const size_t at = mData.size();
        mData.insert(mData.end(), bytes.begin(), bytes.end());
        scramble(mData.data() + at, bytes.size());
    }
    return true;
}

std::vector<unsigned char> CResourceArchiveWriter::finish() const
{
    std::vector<unsigned char> packedTable;
    // A table without entries still deflates to a few bytes, so an empty result means failure and
    // not an empty archive.
    if (!deflateBytes(mTable.data(), mTable.size(), packedTable))
        return {};

    std::vector<unsigned char> archive(size_t(kHeaderSize + kTableHeaderSize) + packedTable.size());
    std::memcpy(archive.data(), kMagic, sizeof kMagic);
    writeU32(archive.data() + kTableHeaderOffsetField, uint32_t(kHeaderSize));
    writeU32(archive.data() + kBlockSizeField, uint32_t(kBlockSizeValue));

    unsigned char* table = archive.data() + kHeaderSize;
    writeU32(table + kPackerValueField, uint32_t(kPackerValue));
    // This offset counts from the table header, so the data begins at kHeaderSize plus this value
    // within the archive.
    writeU32(table + kDataAreaOffsetField, uint32_t(kTableHeaderSize + packedTable.size()));
    writeU32(table + kTableSizeField, uint32_t(mTable.size()));
    writeU32(table + kPackedTableSizeField, uint32_t(packedTable.size()));
    // add() appends exactly kEntrySize bytes per entry, so the division has no remainder.
    writeU32(table + kEntryCountField, uint32_t(mTable.size() / kEntrySize));
    std::memcpy(table + kTableHeaderSize, packedTable.data(), packedTable.size());

    archive.insert(archive.end(), mData.begin(), mData.end());
    return archive;
}

}   // namespace Tarsis::ResourceArchive
