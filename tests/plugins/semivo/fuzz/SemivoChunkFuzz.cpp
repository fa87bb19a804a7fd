// Fuzzes the Semivo effect's chunk reader. The input is a list of the entries the reader looks for
// (as EffectChunkFuzzing::feedEntries reads them), so the fuzzer works on the parameter chunk and
// the anti-alias entry rather than on the zlib layer; read as a host chunk or a preset. The effect
// must survive any of it and still process finite audio.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXSemivo.h"

#include <iterator>
#include <memory>

namespace {

const char* const kEntries[] = {"PP_DATA", "ANTI_ALIAS"};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Semivo::CFXSemivo> effect = [] {
        auto made = std::make_unique<Semivo::CFXSemivo>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(48);
        return made;
    }();
    EffectChunkFuzzing::feedEntries(*effect, data, size, kEntries, std::size(kEntries));
    EffectChunkFuzzing::processAndCheckFinite(*effect);
    return 0;
}
