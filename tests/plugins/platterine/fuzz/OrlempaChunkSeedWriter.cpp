// Writes starting inputs for the Platterine chunk fuzzer from an edited effect: its entries as a
// host chunk and as a preset.
// Usage: OrlempaChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXOrlempa.h"

#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    using L = libFX::libFXOrlempa;
    const char* const entries[] = {"PP_DATA", "AUTOOFFTIME"};
    Platterine::CFXOrlempa effect;
    effect.getParameterProperty(L::kHumAmount)->setValue(0.4f);
    effect.getParameterProperty(L::kCrackleType)->setValue(2.0f);
    effect.getParameterProperty(L::kAge)->setValue(0.6f);
    effect.setAutoOffTime(2.0f);
    const int host =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "host", 0, entries, std::size(entries));
    const int preset =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "preset", 2, entries, std::size(entries));
    return host != 0 ? host : preset;
}
