// Fuzzes the Sibilo effect's chunk reader (inputs as EffectChunkFuzzing::feedChunk reads them). The
// effect must survive any of it, keep every row inside its range and Low at or below High (in the
// parameters and in the engine), and process finite audio through its side chain.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXSibilo.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Sibilo::CFXSibilo> effect = [] {
        auto made = std::make_unique<Sibilo::CFXSibilo>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    EffectChunkFuzzing::feedChunk(*effect, data, size);
    for (int row = 0; row < Sibilo::kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = effect->getParameterProperty(row);
        const float value = parameter->getCurrentValue();
        if (!(value >= parameter->getMin() && value <= parameter->getMax())) {
            std::abort();
        }
    }
    if (effect->getParameterProperty(Sibilo::kLowFrequency)->getCurrentValue() >
            effect->getParameterProperty(Sibilo::kHighFrequency)->getCurrentValue() ||
        effect->getEngine().getLowTargetHz() > effect->getEngine().getHighTargetHz()) {
        std::abort();
    }
    EffectChunkFuzzing::processSideChainAndCheckFinite(*effect);
    return 0;
}
