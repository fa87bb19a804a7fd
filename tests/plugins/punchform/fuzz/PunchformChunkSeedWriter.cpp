// Writes starting inputs for the Punchform chunk fuzzer from an edited effect: its entries as a host
// chunk and as a preset.
// Usage: PunchformChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXPunchform.h"

#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    EffectChunkFuzzing::useOwnHome("punchform-seeds");
    const char* const entries[] = {"PP_DATA", "LINK_ATTACK_BOOST", "LINK_SUSTAIN_BOOST"};
    Punchform::CFXPunchform effect;
    effect.getParameterProperty(Punchform::kSplitFreq)->setValue(900.0f);
    effect.getParameterProperty(Punchform::kB2Solo)->setValue(1.0f);
    effect.getParameterProperty(Punchform::kB1AttackBoost)->setValue(0.7f);
    effect.getParameterProperty(Punchform::kB2SusBoost)->setValue(-0.4f);
    effect.getLinkPP(Punchform::kLinkSustainBoost)->setValue(1.0f);
    const int host =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "host", 0, entries, std::size(entries));
    const int preset =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "preset", 2, entries, std::size(entries));
    return host != 0 ? host : preset;
}
