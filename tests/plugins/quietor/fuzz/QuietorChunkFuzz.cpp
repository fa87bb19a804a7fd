// Fuzzes the Quietor effect's chunk reader. The input is a list of the entries the reader looks for
// ("DECLICK", "PP_DATA", as EffectChunkFuzzing::feedEntries reads them), so the fuzzer works on the
// entries rather than on the zlib layer; read as a host chunk or as a preset. The effect must
// survive any of it, keep every row inside its range and gate finite audio through its side chain.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXQuietor.h"
#include "QuietorFuzzEntries.h"

#include <cstdlib>
#include <iterator>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Quietor::CFXQuietor> effect = [] {
        auto made = std::make_unique<Quietor::CFXQuietor>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    EffectChunkFuzzing::feedEntries(*effect, data, size, QuietorFuzz::kEntries,
                                    std::size(QuietorFuzz::kEntries));
    for (int row = 0; row < Quietor::kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = effect->getParameterProperty(row);
        const float value = parameter->getCurrentValue();
        if (!(value >= parameter->getMin() && value <= parameter->getMax())) {
            std::abort();
        }
    }
    EffectChunkFuzzing::processSideChainAndCheckFinite(*effect);
    return 0;
}
