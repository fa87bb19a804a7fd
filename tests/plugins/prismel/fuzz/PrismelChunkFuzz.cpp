// Fuzzes the Prismel effect's chunk reader. The input is cut into the entries the reader looks for
// (so the fuzzer works on the entries, not on the zlib layer), packed as a settings blob and read as
// a host chunk or a preset. The effect must survive any of it and still process finite audio.
#include "CFXFEQ1.h"
#include "CSettingStore.h"
#include "EffectChunkFuzzing.h"
#include "PrismelFuzzEntries.h"

#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EffectChunkFuzzing::useOwnHome("prismel-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Prismel::CFXFEQ1> effect = [] {
        auto made = std::make_unique<Prismel::CFXFEQ1>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        made->setTempo(120.0f);
        return made;
    }();

    EffectChunkFuzzing::InputReader reader{data, size};
    const uint8_t flags = reader.byte();
    CSettingStore store;
    if (flags & PrismelFuzz::kWithParameters) {
        static std::vector<char> parameters = [] {
            Prismel::CFXFEQ1 source;
            source.getParameterProperty(Prismel::kFirstLFORow + Prismel::kSourceEnable)->setValue(1.0f);
            char* chunk = nullptr;
            const long length = source.getPropertyManager()->getChunk(&chunk);
            return std::vector<char>(chunk, chunk + length);
        }();
        store.addData("PP_DATA", parameters.data(), long(parameters.size()));
    }
    for (const char* name : PrismelFuzz::kEntries) {
        const size_t length = size_t(reader.byte()) * 256 + reader.byte();
        std::vector<uint8_t> entry = reader.take(length);
        if (!entry.empty()) {
            store.addData(name, entry.data(), long(entry.size()));
        }
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    std::vector<char> bytes(blob, blob + length);
    if (flags & PrismelFuzz::kAsPreset) {
        effect->beginSetPreset();
    }
    effect->setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (flags & PrismelFuzz::kAsPreset) {
        effect->endSetPreset();
    }
    EffectChunkFuzzing::processAndCheckFinite(*effect);
    return 0;
}
