// Writes starting inputs for the Quietor chunk fuzzer: the entries of an edited effect with de-click
// off, as a host chunk and as a preset.
// Usage: QuietorChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXQuietor.h"
#include "QuietorFuzzEntries.h"

#include <cstdio>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Quietor::CFXQuietor effect;
    effect.getParameterProperty(Quietor::kThreshold)->setValue(0.05f);
    effect.getParameterProperty(Quietor::kMix)->setValue(0.3f);
    effect.getParameterProperty(Quietor::kAttack)->setValue(12.0f);
    effect.getParameterProperty(Quietor::kSidechain)->setValue(1.0f);
    effect.getParameterProperty(Quietor::kReleaseShape)->setValue(-0.6f);
    effect.getEngine().setDeclick(false);
    const size_t count = std::size(QuietorFuzz::kEntries);
    const int host =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "host", 0, QuietorFuzz::kEntries, count);
    const int preset =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "preset", 2, QuietorFuzz::kEntries, count);
    return host != 0 ? host : preset;
}
