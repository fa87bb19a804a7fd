// Layout of the "RESOURCE2" archive and the scramble of its raw entries. The build-time packer
// and both archive readers include this one definition, so they cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tarsis::ResourceArchive {

// Archive header. Only the first 8 bytes of the magic are checked when reading.
constexpr char kMagic[] = "RESOURCE2";   // written with its NUL: 10 bytes
constexpr size_t kMagicCheckLength = 8;
constexpr int kTableHeaderOffsetField = 12;   // T
constexpr int kBlockSizeField = 16;           // 8192, not read
constexpr int kHeaderSize = 20;
constexpr int32_t kBlockSizeValue = 8192;

// Table header, at T.
constexpr int kPackerValueField = 0;        // our packer writes kPackerValue; not read
constexpr int kDataAreaOffsetField = 4;     // D, from the table header
constexpr int kTableSizeField = 8;          // entry count x kEntrySize
constexpr int kPackedTableSizeField = 12;   // bytes of the zlib stream that follows
constexpr int kEntryCountField = 16;
constexpr int kTableHeaderSize = 20;
constexpr int32_t kPackerValue = 1;
constexpr int kTableInflateSlack = 100;   // an inflated table may be this much longer

// One table entry.
constexpr int kNameSize = 256;   // NUL-terminated; bytes after the NUL are arbitrary
constexpr int kRawSizeField = 256;
constexpr int kPackedSizeField = 260;   // 0 or less: stored raw and scrambled
constexpr int kDataOffsetField = 264;   // from the start of the data area
constexpr int kEntrySize = 268;
constexpr int32_t kStoredRawMarker = -1;   // what the packer writes as packed size of a raw entry

// Spare bytes after every unpacked copy that the store hands out (zeroed).
constexpr int kCopySlack = 20;

// The two-byte pattern of the archive scramble: byte k of a raw entry is combined by
// exclusive-or with kScramblePattern[k % 2]. Shipped archives depend on these values.
constexpr unsigned char kScramblePattern[2] = {0x5A, 0xC3};

// Scrambles or unscrambles (the operation is its own inverse) length bytes in place.
inline void scramble(unsigned char* data, size_t length)
{
    for (size_t k = 0; k < length; ++k)
        data[k] ^= kScramblePattern[k & 1];
}

}   // namespace Tarsis::ResourceArchive
