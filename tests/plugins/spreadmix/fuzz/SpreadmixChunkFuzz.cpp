// Fuzzes the Spreadmix effect's chunk reader (inputs as EffectChunkFuzzing::feedChunk reads them).
// The effect must survive any of it, keep each split inside its range and process finite audio.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXSpreadmix.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Spreadmix::CFXSpreadmix> effect = [] {
        auto made = std::make_unique<Spreadmix::CFXSpreadmix>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    EffectChunkFuzzing::feedChunk(*effect, data, size);
    for (int id = Spreadmix::kSplitFreq1; id <= Spreadmix::kSplitFreq3; ++id) {
        Tarsis::ParameterProperty* split = effect->getParameterProperty(id);
        const float value = split->getCurrentValue();
        if (!(value >= split->getMin() && value <= split->getMax())) {
            std::abort();
        }
    }
    EffectChunkFuzzing::processAndCheckFinite(*effect);
    return 0;
}
