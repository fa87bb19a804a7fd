// Fuzzes the reader of the EQ-point "CEPS" chunk: any bytes as a restored chunk. A refused chunk keeps
// the points; an accepted one saves to the same values it was read from and, with a few points, gives
// finite bin gains.
#include "CSpectralConverter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) {
        return 0;
    }
    const std::vector<uint8_t> bytes(data, data + size);
    CSpectralConverter converter;
    converter.loadDefaults();
    if (!converter.setChunk(bytes.data(), static_cast<int>(size))) {
        if (converter.getPointCount() != 4 || converter.getPoint(3)->frequency != 8000.0f) {
            std::abort();
        }
        return 0;
    }
    void* saved = nullptr;
    int savedSize = 0;
    converter.getChunk(&saved, savedSize);
    // The saved chunk is the read one without trailing bytes, with each index set to its position.
    if (savedSize > static_cast<int>(size) || std::memcmp(saved, bytes.data(), 8) != 0) {
        std::abort();
    }
    for (int i = 0; i < converter.getPointCount(); ++i) {
        const uint8_t* stored = bytes.data() + 8 + 20 * i;
        const auto* written = static_cast<const uint8_t*>(saved) + 8 + 20 * i;
        if (std::memcmp(stored + 4, written + 4, 16) != 0) {
            std::abort();
        }
    }
    // Each point stays within +-200 dB, so a few points always give gains a float holds.
    const float* gains = converter.getSpectrumMultipliers(44100.0f / 256.0f, 256);
    for (int j = 0; j < 128 && converter.getPointCount() <= 3; ++j) {
        if (!std::isfinite(gains[j])) {
            std::abort();
        }
    }
    return 0;
}
