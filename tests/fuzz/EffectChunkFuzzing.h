// Shared by the fuzz targets of effect chunk readers: how one input is fed to an effect, the check
// that it still plays, and the seeds that start the fuzzer past the zlib layer.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace EffectChunkFuzzing {

// The first byte picks how the rest is read: bit 0 clear, as the effect chunk itself; set, as a
// parameter chunk packed into the effect chunk's "PP_DATA" entry (so the fuzzer works on the
// parameter entries). Bit 1 loads it as a preset.
inline void feedChunk(CInsertFX& effect, const uint8_t* data, size_t size)
{
    if (size == 0) {
        return;
    }
    const uint8_t flags = data[0];
    std::vector<char> bytes(data + 1, data + size);
    if (flags & 1) {
        CSettingStore store;
        store.addData("PP_DATA", bytes.data(), long(bytes.size()));
        char* blob = nullptr;
        long length = 0;
        store.getSettings(&blob, length);
        bytes.assign(blob, blob + length);
    }
    if (flags & 2) {
        effect.beginSetPreset();
    }
    effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (flags & 2) {
        effect.endSetPreset();
    }
}

// A short stereo block with an impulse on each side; aborts when any output is not finite.
inline void processAndCheckFinite(CInsertFX& effect)
{
    float left[64] = {}, right[64] = {};
    left[0] = 1.0f;
    right[5] = -1.0f;
    float* channels[2] = {left, right};
    Tarsis::CHostTimeInfo time;
    effect.process(channels, channels, time, 64);
    for (int i = 0; i < 64; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) {
            std::abort();
        }
    }
}

// Writes the effect's chunk as it stands ("chunk") and its parameter chunk uncompressed
// ("parameters") into folder, laid out as feedChunk reads them. Returns a process exit code.
inline int writeSeeds(CInsertFX& effect, const std::string& folder)
{
    auto write = [&folder](const char* name, unsigned char flags, const char* data, long length) {
        std::vector<unsigned char> seed{flags};
        seed.insert(seed.end(), data, data + length);
        FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        const bool written = std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
        return std::fclose(file) == 0 && written;
    };
    char* chunk = nullptr;
    long length = 0;
    effect.getDataChunk(&chunk, length);
    bool written = write("chunk", 0, chunk, length);
    effect.getPropertyManager()->setCompression(false);
    length = effect.getPropertyManager()->getChunk(&chunk);
    written = write("parameters", 1, chunk, length) && written;
    return written ? 0 : 1;
}

}   // namespace EffectChunkFuzzing
