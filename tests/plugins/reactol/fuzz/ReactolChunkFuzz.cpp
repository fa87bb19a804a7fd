// Fuzzes the Reactol effect's chunk reader. The input is a list of the entries the reader looks for
// (as EffectChunkFuzzing::feedEntries reads them), read as a host chunk or a preset, with the full
// correction in play. The effect must survive any of it with finite fingerprints and audio.
#include "ReactolFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EffectChunkFuzzing::useOwnHome("reactol-chunk-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Reactol::CFXReactol> effect = [] {
        auto made = std::make_unique<Reactol::CFXReactol>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    EffectChunkFuzzing::feedEntries(*effect, data, size, ReactolFuzz::kChunkEntries,
                                    std::size(ReactolFuzz::kChunkEntries));
    effect->getParameterProperty(Reactol::kFingerprintMix)->setValue(size > 0 && (data[0] & 4) ? 0.0f : 1.0f);
    ReactolFuzz::checkFinite(*effect);
    return 0;
}
