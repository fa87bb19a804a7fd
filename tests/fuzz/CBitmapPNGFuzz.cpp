// Fuzzes the toolkit's PNG decoder through a bitmap. An input whose first byte is odd has the
// checksums of its chunks recomputed before decoding, so mutations reach past libpng's checksum
// test into the image data; an even first byte hands the rest over as it stands. Images declaring
// more than 65536 pixels are skipped: the decoder allocates their pixels before it reads them.
#include "BytesPNGStream.h"
#include "CBitmap.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

uint32_t get32(const std::vector<unsigned char>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
           uint32_t(bytes[at + 3]);
}

void repairChecksums(std::vector<unsigned char>& bytes)
{
    size_t at = 8;   // after the signature
    while (at + 12 <= bytes.size()) {
        const size_t length = get32(bytes, at);
        if (length > bytes.size() - at - 12)
            break;
        const uint32_t crc = uint32_t(crc32(0L, bytes.data() + at + 4, uInt(length + 4)));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + size_t(i)] = (unsigned char)(crc >> (24 - 8 * i));
        at += length + 12;
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<unsigned char> bytes(data + 1, data + size);
    if (data[0] & 1)
        repairChecksums(bytes);
    if (bytes.size() >= 24 && uint64_t(get32(bytes, 16)) * get32(bytes, 20) > (1u << 16))
        return 0;

    static Meruv::CBitmap* bitmap = new Meruv::CBitmap;   // reused: every load starts disposed
    BytesPNGStream stream(bytes);
    if (bitmap->loadFromStream(&stream)) {
        // A decoded image is fully premultiplied.
        const unsigned char* pixels = bitmap->getImage().data;
        const size_t count = size_t(bitmap->width) * size_t(bitmap->height);
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                if (pixels[i * 4 + c] > pixels[i * 4 + 3])
                    __builtin_trap();
    }
    return 0;
}
