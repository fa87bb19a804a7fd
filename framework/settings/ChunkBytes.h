// Little-endian field access, the inflate bound and the packing of a stored area shared by the
// stored-chunk readers and writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarsis::ChunkBytes {

inline uint32_t readU32(const unsigned char* at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

inline int32_t readI32(const unsigned char* at)
{
    return int32_t(readU32(at));
}

inline void writeU32(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}

inline float readFloat(const unsigned char* at)
{
    const uint32_t bits = readU32(at);
    float value;
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeFloat(unsigned char* at, float value)
{
    uint32_t bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    writeU32(at, bits);
}

inline double readDouble(const unsigned char* at)
{
    const uint64_t bits = readU32(at) | (uint64_t(readU32(at + 4)) << 32);
    double value;
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeDouble(unsigned char* at, double value)
{
    uint64_t bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    writeU32(at, uint32_t(bits));
    writeU32(at + 4, uint32_t(bits >> 32));
}

// Deflate never expands data by more than 1032 to 1. A damaged header that claims a larger
// unpacked size than its stored bytes could ever give is refused before anything is allocated.
inline bool canInflateTo(uint64_t storedLength, uint64_t rawLength)
{
    return rawLength <= (storedLength + 1) * 1032;
}

// Room a stored area needs for rawLength bytes, whether they end up deflated or raw.
size_t storedRoom(size_t rawLength);

// Writes the raw bytes into target (storedRoom(rawLength) bytes long): deflated at the best level
// when compress is set and zlib manages it, else as they are, so a save never drops data.
// Returns the stored length; compressed tells which form was written.
size_t packStored(unsigned char* target, const unsigned char* raw, size_t rawLength, bool compress,
                  bool& compressed);

// Gives the rawLength bytes a stored area holds: the stored bytes themselves when they are raw,
// else inflated into buffer. False when the area is damaged, claims more than it could inflate
// to, or the buffer cannot be had; unpacked is then left alone.
bool unpackStored(const unsigned char* stored, uint64_t storedLength, uint64_t rawLength, bool isCompressed,
                  std::vector<unsigned char>& buffer, const unsigned char*& unpacked);

}   // namespace Tarsis::ChunkBytes
