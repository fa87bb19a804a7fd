// Fuzzes the Velumbra effect's chunk reader. The first byte picks the form: the input as the
// "PP_DATA" entry of a settings blob (so the fuzzer works on the parameter chunk, not on the zlib
// layer around it), or as the whole blob; read as a host chunk or a preset. The effect must survive
// any of it and still process finite audio.
#include "CFXTessivar.h"
#include "CSettingStore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Velumbra::CFXTessivar> effect = [] {
        auto made = std::make_unique<Velumbra::CFXTessivar>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    if (size == 0) {
        return 0;
    }
    const uint8_t flags = data[0];
    std::vector<char> bytes(data + 1, data + size);
    if ((flags & 1) == 0) {
        CSettingStore store;
        store.addData("PP_DATA", bytes.data(), static_cast<long>(bytes.size()));
        char* blob = nullptr;
        long length = 0;
        store.getSettings(&blob, length);
        bytes.assign(blob, blob + length);
    }
    const bool preset = (flags & 2) != 0;
    if (preset) {
        effect->beginSetPreset();
    }
    effect->setDataChunk(bytes.empty() ? nullptr : bytes.data(), static_cast<long>(bytes.size()));
    if (preset) {
        effect->endSetPreset();
    }

    float left[64] = {}, right[64] = {};
    left[0] = right[0] = 1.0f;
    float* channels[2] = {left, right};
    Tarsis::CHostTimeInfo time;
    effect->process(channels, channels, time, 64);
    for (float v : left) {
        if (!std::isfinite(v)) {
            std::abort();
        }
    }
    return 0;
}
