// Reader of the older resource archive.
#include "CResourceStore.h"

#include "ChunkBytes.h"
#include "ResourceArchiveFormat.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <zlib.h>

using Tarsis::ChunkBytes::canInflateTo;
using Tarsis::ChunkBytes::readI32;

namespace Tarsis::Resource {

namespace {

// Loads an archive into memory and finds its entries by name. loadResources checks the header,
// decodes the stored block inside the caller's buffer, then inflates or copies it into mBlock.
// readChunks walks that block and records one entry per chunk, whose data pointer leads into
// mBlock. Lookups therefore hand out pointers that last only until the next clear, init or load.
constexpr char kArchiveMagic[10] = {'r', 'e', 's', 'o', 'u', 'r', 'c', 'e', 0, 0};
// The closing zero is part of the comparison, which makes the tag five bytes long and puts the
// name at offset 5.
constexpr char kChunkMagic[5] = {'R', 'c', 'n', 'k', 0};

// Header fields.
constexpr int kBlockOffsetField = 12;
constexpr int kVersionField = 16;
constexpr int kPackedFlagField = 20;
constexpr int kStoredLengthField = 24;
constexpr int kUnpackedLengthField = 28;

// Chunk fields.
constexpr int kChunkNameField = 5;
constexpr int kChunkHeaderLengthField = 264;
constexpr int kChunkVersionField = 268;
constexpr int kChunkDataLengthField = 272;

}   // namespace

void CResourceStore::init()
{
    clear();
}

// Entries point into the block, so the two must be dropped together.
void CResourceStore::clear()
{
    mEntries.clear();
    mBlock.clear();
    mBlock.shrink_to_fit();
}

// The header is checked before the buffer is altered, so a refused archive keeps its bytes. Once
// accepted, the stored block is decoded in place and no longer holds its original content.
int CResourceStore::loadResources(char* data, long size)
{
    clear();
    if (!data || size < kHeaderSize || std::memcmp(data, kArchiveMagic, sizeof kArchiveMagic) != 0)
        return kHeaderRefused;
    const unsigned char* header = reinterpret_cast<const unsigned char*>(data);
    // Held in 64 bits so that adding two 32-bit fields in the bounds check cannot overflow.
    const int64_t blockAt = readI32(header + kBlockOffsetField);
    const int64_t storedLength = readI32(header + kStoredLengthField);
    const int64_t unpackedLength = readI32(header + kUnpackedLengthField);
    const bool isPacked = readI32(header + kPackedFlagField) != 0;
    if (blockAt < 0 || storedLength < 0 || blockAt + storedLength > size ||
        readI32(header + kVersionField) > kMaxVersion)
        return kHeaderRefused;

    unsigned char* block = reinterpret_cast<unsigned char*>(data) + blockAt;
    ResourceArchive::scramble(block, size_t(storedLength));
    // Reverse the 4-byte window at every even offset, from the end towards the start.
    const int64_t evenLength = storedLength & ~int64_t(1);
    // Windows overlap, so the direction matters. A length of 7 gives offsets 2 and 0 and leaves
    // the last byte alone: "abcdef" becomes "abfedc", then "efbadc". Below 4 bytes the loop does
    // not run.
    for (int64_t offset = evenLength - 4; offset >= 0; offset -= 2) {
        std::swap(block[offset], block[offset + 3]);
        std::swap(block[offset + 1], block[offset + 2]);
    }

    if (unpackedLength <= 0)
        return kLoaded;
    if (isPacked) {
        // The unpacked length comes from the archive: it may size the buffer only when the
        // stored bytes could really inflate to it.
        if (!canInflateTo(uint64_t(storedLength), uint64_t(unpackedLength)))
            return kLoaded;
        mBlock.resize(size_t(unpackedLength));
        uLongf outLength = uLongf(unpackedLength);
        const int result =
            uncompress(reinterpret_cast<Bytef*>(mBlock.data()), &outLength, block, uLong(storedLength));
        // A failed inflate may have filled part of the block, so it is dropped before returning.
        if (result != Z_OK) {
            clear();
            return kLoaded;
        }
        // uncompress reports the real length; cutting the block to it keeps the unused tail out of
        // the chunk walk.
        mBlock.resize(size_t(outLength));
    } else {
        // The smaller length wins, so a larger unpacked length cannot read past the stored bytes.
        const int64_t copied = std::min(storedLength, unpackedLength);
        mBlock.assign(block, block + copied);
    }
    // Runs once mBlock has its final size, because the entries keep pointers into it.
    readChunks();
    return kLoaded;
}

// Stops at the first chunk that fails a check and keeps the entries found before it.
void CResourceStore::readChunks()
{
    const int64_t blockLength = int64_t(mBlock.size());
    int64_t at = 0;
    while (blockLength - at >= kChunkHeaderSize) {
        char* chunk = mBlock.data() + at;
        const unsigned char* fields = reinterpret_cast<const unsigned char*>(chunk);
        const int64_t remaining = blockLength - at;
        const int64_t headerLength = readI32(fields + kChunkHeaderLengthField);
        const int64_t dataLength = readI32(fields + kChunkDataLengthField);
        // A header length of 280 with 100 data bytes moves the walk on by 380.
        const int64_t step = headerLength + dataLength;
        // The data starts at a fixed offset whatever the header length says, so it must fit
        // on its own; a step that does not move forward would walk forever.
        if (std::memcmp(chunk, kChunkMagic, sizeof kChunkMagic) != 0 || headerLength < 0 || dataLength < 0 ||
            step <= 0 || step > remaining || kChunkHeaderSize + dataLength > remaining ||
            readI32(fields + kChunkVersionField) > kMaxVersion)
            break;
        // Zero-filled, so a name of the full 255 characters is still terminated after the copy.
        Entry entry{};
        const char* name = chunk + kChunkNameField;
        std::memcpy(entry.name, name, strnlen(name, kNameLength));
        entry.data = chunk + kChunkHeaderSize;
        entry.length = dataLength;
        mEntries.push_back(entry);
        at += step;
    }
}

// data must not be null: it is written before name is checked. A chunk with no data also answers
// 0, but with a non-null pointer.
long CResourceStore::getResource(const char* name, char** data)
{
    *data = nullptr;
    if (!name)
        return 0;
    for (const Entry& entry : mEntries) {
        if (std::strncmp(entry.name, name, kNameLength) == 0) {
            *data = entry.data;
            return long(entry.length);
        }
    }
    return 0;
}

const char* CResourceStore::getResourceName(int index) const
{
    if (index < 0 || size_t(index) >= mEntries.size())
        return nullptr;
    // The pointer leads into mEntries, so it is valid only until the store is cleared or loaded
    // again.
    return mEntries[size_t(index)].name;
}

}   // namespace Tarsis::Resource
