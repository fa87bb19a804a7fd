// Writes starting inputs for the Grizzle chunk fuzzer from an edited effect: its entry as a host
// chunk and as a preset.
// Usage: GrizzleChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXGrizzle.h"

#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    EffectChunkFuzzing::useOwnHome("grizzle-seeds");
    const char* const entries[] = {"PP_DATA"};
    Grizzle::CFXGrizzle effect;
    effect.getParameterProperty(Grizzle::kMix)->setValue(0.6f);
    effect.getParameterProperty(Grizzle::kFuzz)->setValue(220.0f);
    effect.getParameterProperty(Grizzle::kEQ1Freq)->setValue(900.0f);
    effect.getParameterProperty(Grizzle::kEQ2Gain)->setValue(-8.0f);
    const int host =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "host", 0, entries, std::size(entries));
    const int preset =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "preset", 2, entries, std::size(entries));
    return host != 0 ? host : preset;
}
