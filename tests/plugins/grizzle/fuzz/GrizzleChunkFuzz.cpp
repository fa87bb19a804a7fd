// Fuzzes the Grizzle effect's chunk reader. The input is a list of the entries the reader looks for
// (as EffectChunkFuzzing::feedEntries reads them), so the fuzzer works on the parameter chunk rather
// than on the zlib layer; read as a host chunk or a preset. The effect must survive any of it and
// still process finite audio.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXGrizzle.h"

#include <iterator>
#include <memory>

namespace {

const char* const kEntries[] = {"PP_DATA"};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Grizzle::CFXGrizzle> effect = [] {
        EffectChunkFuzzing::useOwnHome("grizzle-fuzz");
        auto made = std::make_unique<Grizzle::CFXGrizzle>();
        made->setSampleRate(48000.0f);
        made->setBlockSize(64);
        return made;
    }();
    EffectChunkFuzzing::feedEntries(*effect, data, size, kEntries, std::size(kEntries));
    EffectChunkFuzzing::processAndCheckFinite(*effect);
    return 0;
}
