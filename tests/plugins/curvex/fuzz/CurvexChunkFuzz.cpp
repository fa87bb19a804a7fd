// Fuzzes the Curvex effect's chunk reader on its entries: the parameter chunk and the four curve
// entries (new and old forms), read as a host chunk or a preset. The effect must survive any of it
// and still process finite audio.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXCurvex.h"

#include <cstdint>
#include <memory>

namespace {
const char* const kEntries[] = {"PP_DATA", "EnvPos", "EnvNeg", "EnvelopePositive", "EnvelopeNegative"};
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Curvex::CFXCurvex> effect = [] {
        EffectChunkFuzzing::useOwnHome("curvex-fuzz");
        auto made = std::make_unique<Curvex::CFXCurvex>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    EffectChunkFuzzing::feedEntries(*effect, data, size, kEntries, std::size(kEntries));
    EffectChunkFuzzing::processAndCheckFinite(*effect);
    return 0;
}
