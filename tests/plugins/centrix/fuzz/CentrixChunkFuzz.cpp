// Fuzzes the Centrix effect's chunk reader (inputs as EffectChunkFuzzing::feedChunk reads them).
// The effect must survive any of it and process finite audio.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXCentrix.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Centrix::CFXCentrix> effect = [] {
        auto made = std::make_unique<Centrix::CFXCentrix>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    EffectChunkFuzzing::feedChunk(*effect, data, size);
    EffectChunkFuzzing::processAndCheckFinite(*effect);
    return 0;
}
