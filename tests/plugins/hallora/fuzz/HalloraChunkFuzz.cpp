// Fuzzes the Hallora effect's chunk reader (inputs as EffectChunkFuzzing::feedChunk reads them).
// The effect must survive any of it, keep every row inside its range and process finite audio.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXHallora.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Hallora::CFXHallora> effect = [] {
        auto made = std::make_unique<Hallora::CFXHallora>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    EffectChunkFuzzing::feedChunk(*effect, data, size);
    for (int row = 0; row < Hallora::kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = effect->getParameterProperty(row);
        const float value = parameter->getCurrentValue();
        if (!(value >= parameter->getMin() && value <= parameter->getMax())) {
            std::abort();
        }
    }
    EffectChunkFuzzing::processAndCheckFinite(*effect);
    return 0;
}
