// Test helpers that build and damage archives.
#include "ArchiveBytes.h"

#include "ChunkBytes.h"
#include "ResourceArchiveFormat.h"

#include <cstring>
#include <zlib.h>

using namespace Tarsis::ResourceArchive;

namespace ArchiveBytes {

// Negative values keep their bit pattern through the cast, so tests can plant sizes such as -1.
// Four bytes must exist from the given position on.
void put32(Bytes& bytes, size_t at, int32_t value)
{
    Tarsis::ChunkBytes::writeU32(bytes.data() + at, uint32_t(value));
}

int32_t get32(const Bytes& bytes, size_t at)
{
    return Tarsis::ChunkBytes::readI32(bytes.data() + at);
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes makeArchive(const std::vector<std::pair<std::string, Bytes>>& entries, Storage storage)
{
    CResourceArchiveWriter writer(storage);
    for (const auto& [name, bytes] : entries)
        writer.add(name, bytes);
    return writer.finish();
}

// Needs an intact archive, since the sizes are read from it unchecked. The field with the unpacked
// table size is not rewritten, so edit should change bytes in place and keep the table's length.
Bytes editTable(const Bytes& archive, const std::function<void(Bytes& table)>& edit)
{
    const size_t header = kHeaderSize;
    const int32_t tableSize = get32(archive, header + kTableSizeField);
    const int32_t packedSize = get32(archive, header + kPackedTableSizeField);
    Bytes table(static_cast<size_t>(tableSize));
    uLongf tableLength = uLongf(table.size());
    uncompress(table.data(), &tableLength, archive.data() + header + kTableHeaderSize, uLong(packedSize));
    edit(table);

    Bytes packed(compressBound(uLong(table.size())));
    uLongf packedLength = uLongf(packed.size());
    compress2(packed.data(), &packedLength, table.data(), uLong(table.size()), 9);
    // compressBound() gives only an upper limit; the real length is known after packing.
    packed.resize(packedLength);

    Bytes result(archive.begin(), archive.begin() + long(header + kTableHeaderSize));
    // The data area is counted from the table header, so its offset is that header plus the newly
    // packed table.
    put32(result, header + kDataAreaOffsetField, int32_t(kTableHeaderSize + packed.size()));
    put32(result, header + kPackedTableSizeField, int32_t(packed.size()));
    result.insert(result.end(), packed.begin(), packed.end());
    // The data area starts right behind the old packed table and is copied unchanged, so offsets
    // within it stay valid.
    result.insert(result.end(), archive.begin() + long(header + kTableHeaderSize + size_t(packedSize)),
                  archive.end());
    return result;
}

// Each chunk is a 280-byte header followed by its data. The name starts at byte 5 and the number
// fields at 264, so a name may have at most 258 bytes if the zero filling is to end it.
Bytes olderBlock(const std::vector<OlderChunk>& chunks)
{
    Bytes block;
    for (const OlderChunk& chunk : chunks) {
        Bytes header(280, 0);
        std::memcpy(header.data(), "Rcnk", 5);
        std::memcpy(header.data() + 5, chunk.name.data(), chunk.name.size());
        put32(header, 264, 280);
        put32(header, 268, 1);
        put32(header, 272, int32_t(chunk.data.size()));
        block.insert(block.end(), header.begin(), header.end());
        block.insert(block.end(), chunk.data.begin(), chunk.data.end());
    }
    return block;
}

// The unpacked length is passed separately so that a test can state one that does not match the
// block.
Bytes encodeOlderArchive(const Bytes& block, bool isPacked, int32_t unpackedLength)
{
    Bytes stored = block;
    if (isPacked) {
        stored.resize(compressBound(uLong(block.size())));
        uLongf length = uLongf(stored.size());
        compress2(stored.data(), &length, block.data(), uLong(block.size()), 9);
        stored.resize(length);
    }
    // The exact inverse of the reader: windows reversed from the start on, then scrambled.
    const size_t evenLength = stored.size() & ~size_t(1);
    // The windows overlap by two bytes, so their order matters: a b c d e f becomes d c b a e f,
    // then d c f e a b. Undoing this means going from the last window to the first. An odd last
    // byte is left out here but is still scrambled below.
    for (size_t offset = 0; offset + 4 <= evenLength; offset += 2) {
        std::swap(stored[offset], stored[offset + 3]);
        std::swap(stored[offset + 1], stored[offset + 2]);
    }
    scramble(stored.data(), stored.size());

    Bytes archive(32, 0);
    std::memcpy(archive.data(), "resource\0\0", 10);
    put32(archive, 12, 32);
    put32(archive, 16, 1);
    put32(archive, 20, isPacked ? 1 : 0);
    put32(archive, 24, int32_t(stored.size()));
    put32(archive, 28, unpackedLength);
    archive.insert(archive.end(), stored.begin(), stored.end());
    return archive;
}

Bytes makeOlderArchive(const std::vector<OlderChunk>& chunks, bool isPacked)
{
    const Bytes block = olderBlock(chunks);
    return encodeOlderArchive(block, isPacked, int32_t(block.size()));
}

}   // namespace ArchiveBytes
