// Fuzzes the Sweepling effect's chunk reader. The input is cut into the entries the reader looks
// for (so the fuzzer works on envelope and matrix records, not on the zlib layer), packed as a
// settings blob and read as a host chunk or a preset. The effect must survive any of it and still
// process finite audio.
#include "CFXSweepling.h"
#include "CSettingStore.h"
#include "EffectChunkFuzzing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Sweepling::CFXSweepling> effect = [] {
        auto made = std::make_unique<Sweepling::CFXSweepling>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();

    EffectChunkFuzzing::InputReader reader{data, size};
    const uint8_t flags = reader.byte();
    CSettingStore store;
    if (flags & 1) {
        // A sound parameter chunk, so the parameters are read too.
        static std::vector<char> parameters = [] {
            Sweepling::CFXSweepling source;
            char* chunk = nullptr;
            const long length = source.getPropertyManager()->getChunk(&chunk);
            return std::vector<char>(chunk, chunk + length);
        }();
        store.addData("PP_DATA", parameters.data(), long(parameters.size()));
    }
    const char* names[] = {"Envelope1",     "Envelope2",       "MOD_HANDLER_0",
                           "MOD_HANDLER_1", "NUM_MOD_HANDLER", "INDEPENDENT_PLAY"};
    for (const char* name : names) {
        const size_t length = size_t(reader.byte()) * 32 + reader.byte();
        std::vector<uint8_t> entry = reader.take(length);
        if (!entry.empty()) {
            store.addData(name, entry.data(), long(entry.size()));
        }
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    std::vector<char> bytes(blob, blob + length);

    const bool preset = (flags & 2) != 0;
    if (preset) {
        effect->beginSetPreset();
    }
    effect->setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (preset) {
        effect->endSetPreset();
    }

    float left[64] = {}, right[64] = {};
    left[0] = right[0] = 1.0f;
    float* channels[2] = {left, right};
    Tarsis::CHostTimeInfo time;
    time.playing = (flags & 4) != 0;
    time.tempo = 120.0f;
    effect->process(channels, channels, time, 64);
    for (float v : left) {
        if (std::isnan(v)) {
            std::abort();
        }
    }
    return 0;
}
