// Writes starting inputs for the Vocorra chunk fuzzer: the entries of an effect with edited
// parameters, envelopes and lengths, as a host chunk and as a preset playing.
// Usage: VocorraChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXVocorra.h"

#include <cstdio>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    EffectChunkFuzzing::useOwnHome("vocorra-seeds");
    const char* const entries[] = {"PP_DATA", "Envelope1", "Envelope2", "ACTIVE_DISPLAY"};
    Vocorra::CFXVocorra effect;
    effect.getParameterProperty(Vocorra::kEnv1ToMix)->setValue(0.6f);
    effect.getParameterProperty(Vocorra::kFolwr1ToSpeed)->setValue(0.4f);
    effect.setEnvelopeTableLengthIndex(0, 3);
    effect.setEnvelopeTableLengthIndex(1, 0);
    effect.getParameterProperty(Vocorra::kTimeOffset)->setValue(-9.0f);
    for (int k = 0; k < 4; ++k) {
        effect.getEnvelope(1).addPoint(-1,
                                       {0, 120.0 * (k + 1), 0.25f * float(k), 5.0f * float(k) - 8.0f, k % 2});
    }
    effect.setActiveDisplay(1);
    const int host =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "host", 0, entries, std::size(entries));
    const int preset = EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "preset", 2 | 4 | 40, entries,
                                                          std::size(entries));
    return host != 0 ? host : preset;
}
