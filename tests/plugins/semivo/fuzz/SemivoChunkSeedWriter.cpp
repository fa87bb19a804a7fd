// Writes starting inputs for the Semivo chunk fuzzer from an edited effect: its entries as a host
// chunk and as a preset.
// Usage: SemivoChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXSemivo.h"

#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const char* const entries[] = {"PP_DATA", "ANTI_ALIAS"};
    Semivo::CFXSemivo effect;
    effect.getParameterProperty(Semivo::kTranspose)->setValue(7.0f);
    effect.getParameterProperty(Semivo::kGrainSize)->setValue(60.0f);
    effect.getParameterProperty(Semivo::kFeedback)->setValue(0.4f);
    effect.setAntiAliasState(false);
    const int host =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "host", 0, entries, std::size(entries));
    const int preset =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "preset", 2, entries, std::size(entries));
    return host != 0 ? host : preset;
}
