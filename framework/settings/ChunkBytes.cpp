// Deflating and inflating the stored area of a chunk; runs on whichever thread saves or loads state.
#include "ChunkBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace Tarsis::ChunkBytes {

// Turns raw bytes into a stored area and back, with zlib or as a plain copy. A writer sizes its
// target with storedRoom before packStored, which reports the form it chose; the reader passes
// that flag and both lengths to unpackStored.
size_t storedRoom(size_t rawLength)
{
    return std::max(size_t(compressBound(uLong(rawLength))), rawLength);
}

size_t packStored(unsigned char* target, const unsigned char* raw, size_t rawLength, bool compress,
                  bool& compressed)
{
    compressed = false;
    if (compress) {
        // Capacity going in, deflated length coming out.
        uLongf storedLength = uLongf(storedRoom(rawLength));
        if (compress2(target, &storedLength, raw, uLong(rawLength), 9) == Z_OK) {
            compressed = true;
            return size_t(storedLength);
        }
    }
    // Overwrites whatever a failed deflate left behind. It fits because storedRoom is never less
    // than rawLength.
    std::memcpy(target, raw, rawLength);
    return rawLength;
}

bool unpackStored(const unsigned char* stored, uint64_t storedLength, uint64_t rawLength, bool isCompressed,
                  std::vector<unsigned char>& buffer, const unsigned char*& unpacked)
{
    if (!isCompressed) {
        // Raw bytes are their own unpacked form, so two different lengths mean a damaged header.
        if (storedLength != rawLength)
            return false;
        unpacked = stored;
        return true;
    }
    if (!canInflateTo(storedLength, rawLength))
        return false;
    try {
        buffer.resize(rawLength);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uLongf inflatedLength = uLongf(rawLength);
    // zlib wants a writable destination even for an empty result.
    unsigned char empty = 0;
    unsigned char* target = rawLength ? buffer.data() : &empty;
    // uncompress also succeeds when the result is shorter than the room given, so the length is
    // compared separately.
    if (uncompress(target, &inflatedLength, stored, uLong(storedLength)) != Z_OK ||
        inflatedLength != rawLength)
        return false;
    // Points into the caller's buffer, so it is valid only while that vector is left unchanged.
    unpacked = buffer.data();
    return true;
}

}   // namespace Tarsis::ChunkBytes
