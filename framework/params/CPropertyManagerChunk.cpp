// The 'ppCh' parameter chunk: a 48-byte header and one 64-byte entry per parameter
// (ID, value, minimum, maximum), the entries zlib-compressed or raw.
#include "CPropertyManager.h"

#include "ChunkBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

using namespace Tarsis::ChunkBytes;

namespace Tarsis {

namespace {

// Header fields.
constexpr int kMagicSize = 20;
constexpr int kHeaderSizeOffset = 20;
constexpr int kVersionOffset = 24;
constexpr int kCompressedOffset = 28;
constexpr int kStoredLengthOffset = 32;
constexpr int kRawLengthOffset = 36;
constexpr int kEntrySizeOffset = 40;
constexpr int kCountOffset = 44;

// Entry fields.
constexpr int kValueOffset = 52;
constexpr int kMinimumOffset = 56;
constexpr int kMaximumOffset = 60;
constexpr int kSmallestEntrySize = 56;   // ID and value

// The first position at which "ppCh" is followed by a NUL; the chunk may sit inside a larger block.
const unsigned char* findHeader(const unsigned char* data, size_t length)
{
    for (size_t at = 0; at + 5 <= length; ++at)
        if (std::memcmp(data + at, "ppCh", 5) == 0)
            return data + at;
    return nullptr;
}

}   // namespace

long CPropertyManager::getChunk(char** out)
{
    delete[] mChunk;
    mChunk = nullptr;

    const size_t count = mAll.size();
    const size_t rawLength = count * kEntrySize;
    auto* chunk = new (std::nothrow) unsigned char[kHeaderSize + storedRoom(rawLength)]();
    auto* entries = new (std::nothrow) unsigned char[rawLength + 1]();
    if (!chunk || !entries) {
        delete[] chunk;
        delete[] entries;
        return 0;
    }

    for (size_t i = 0; i < count; ++i) {
        ParameterProperty* parameter = mAll[i];
        unsigned char* entry = entries + i * kEntrySize;
        // IDs longer than the field keep their first 51 characters and a NUL.
        std::strncpy(reinterpret_cast<char*>(entry), parameter->getID(), kEntryIDSize - 1);
        writeFloat(entry + kValueOffset, parameter->getCurrentValue());
        writeFloat(entry + kMinimumOffset, parameter->getMin());
        writeFloat(entry + kMaximumOffset, parameter->getMax());
    }

    // Without compression, or when it fails, the entries are stored raw with the flag clear.
    bool compressed = false;
    const size_t storedLength = packStored(chunk + kHeaderSize, entries, rawLength, mCompression, compressed);
    delete[] entries;

    std::memcpy(chunk, mChunkMagic, kMagicSize);
    writeU32(chunk + kHeaderSizeOffset, kHeaderSize);
    writeU32(chunk + kVersionOffset, kChunkVersion);
    writeU32(chunk + kCompressedOffset, compressed ? 1 : 0);
    writeU32(chunk + kStoredLengthOffset, uint32_t(storedLength));
    writeU32(chunk + kRawLengthOffset, uint32_t(rawLength));
    writeU32(chunk + kEntrySizeOffset, kEntrySize);
    writeU32(chunk + kCountOffset, uint32_t(count));

    mChunk = chunk;
    if (out)
        *out = reinterpret_cast<char*>(mChunk);
    return long(kHeaderSize + storedLength);
}

bool CPropertyManager::setChunkWithConverter(char* data, unsigned long length, IIDConverter* converter)
{
    return setChunk(data, length, -1, {}, converter);
}

bool CPropertyManager::setChunk(char* data, unsigned long length, int, const std::vector<long>& skipIDs,
                                IIDConverter* converter)
{
    if (!data)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* header = findHeader(bytes, length);
    if (!header)
        return false;
    const uint64_t left = length - uint64_t(header - bytes);
    if (left < uint64_t(kHeaderSize))
        return false;

    const uint64_t headerSize = readU32(header + kHeaderSizeOffset);
    const int64_t version = readI32(header + kVersionOffset);
    const bool isCompressed = readU32(header + kCompressedOffset) != 0;
    const uint64_t storedLength = readU32(header + kStoredLengthOffset);
    const uint64_t rawLength = readU32(header + kRawLengthOffset);
    const uint64_t entrySize = readU32(header + kEntrySizeOffset);
    const uint64_t count = readU32(header + kCountOffset);
    if (mVersionCheck && (version < mLowestVersion || version > mHighestVersion))
        return false;
    if (entrySize < uint64_t(kSmallestEntrySize) || count * entrySize != rawLength)
        return false;
    // Compressed data starts where the header says it ends; raw data right after the 48 bytes.
    const uint64_t storedAt = isCompressed ? headerSize : uint64_t(kHeaderSize);
    if (storedAt > left || storedLength > left - storedAt)
        return false;
    const unsigned char* stored = header + storedAt;

    std::vector<unsigned char> unpackedBuffer;
    const unsigned char* unpacked = nullptr;
    if (!unpackStored(stored, storedLength, rawLength, isCompressed, unpackedBuffer, unpacked))
        return false;

    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* entry = unpacked + i * entrySize;
        if (!std::memchr(entry, '\0', kEntryIDSize))
            continue;   // an ID without its NUL matches nothing
        const char* id = reinterpret_cast<const char*>(entry);
        if (converter)
            id = converter->convertID(id);
        if (!id || !*id)
            continue;
        ParameterProperty* parameter = getProperty(id);
        if (!parameter)
            continue;
        if (std::find(skipIDs.begin(), skipIDs.end(), long(parameter->getNumericID())) != skipIDs.end())
            continue;
        const float value = readFloat(entry + kValueOffset);
        if (!std::isfinite(value))
            continue;   // no usable value was stored: the parameter keeps what it has
        parameter->setValue(value);
    }
    return true;
}

}   // namespace Tarsis
