// Fuzzes the resource archive readers through the bundle's global access. An input whose first
// byte is even is handed over as it stands (the packer's archives are the seeds). An odd first
// byte wraps the rest into an older archive, encoded the way that reader decodes it, so the
// fuzzer's bytes become the chunk walk (or, with bit 1 set, the zlib stream) directly.
#include "ResourceAccess.h"
#include "ResourceArchiveFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

void put32(std::vector<char>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (8 * i));
}

std::vector<char> olderArchive(const uint8_t* block, size_t length, bool isPacked)
{
    std::vector<char> archive(32 + length, 0);
    std::memcpy(archive.data(), "resource\0\0", 10);
    put32(archive, 12, 32);
    put32(archive, 16, 1);
    put32(archive, 20, isPacked ? 1 : 0);
    put32(archive, 24, uint32_t(length));
    put32(archive, 28, uint32_t(isPacked ? 4 * length + 64 : length));
    auto* stored = reinterpret_cast<unsigned char*>(archive.data() + 32);
    std::memcpy(stored, block, length);
    const size_t evenLength = length & ~size_t(1);
    for (size_t offset = 0; offset + 4 <= evenLength; offset += 2) {
        std::swap(stored[offset], stored[offset + 3]);
        std::swap(stored[offset + 1], stored[offset + 2]);
    }
    Tarsis::ResourceArchive::scramble(stored, length);
    return archive;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<char> archive = (data[0] & 1) ? olderArchive(data + 1, size - 1, (data[0] & 2) != 0)
                                              : std::vector<char>(data + 1, data + size);
    SetResourcePtr(archive.data(), long(archive.size()));
    const int count = GetNumberOfResources();
    for (int index = 0; index < count; ++index) {
        const char* name = GetResourceName(index);
        if (!name)
            continue;
        if (std::strlen(name) > 255)
            std::abort();
        unsigned long length = 0;
        char* bytes = GetResource(name, length);
        if (bytes && length > 0) {
            // Every byte handed out must be readable.
            volatile char sum = 0;
            for (unsigned long at = 0; at < length; ++at)
                sum = char(sum + bytes[at]);
        }
        closeResource(bytes);
    }
    FreeResources();
    return 0;
}
