// Writes starting inputs for the Chopline chunk fuzzer: the entries of an effect with an edited
// stereo pattern, as a host chunk and as a preset playing.
// Usage: ChoplineChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXChopline.h"
#include "ChoplineFuzzHome.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    ChoplineFuzz::useOwnHome();
    Chopline::CFXChopline effect;
    effect.getParameterProperty(Chopline::kMode)->setValue(1.0f);
    effect.getParameterProperty(Chopline::kShuffle)->setValue(0.5f);
    effect.getParameterProperty(Chopline::kLength)->setValue(12.0f);
    for (int i = 0; i < 12; ++i) {
        libFX::CChopline::TickValues tick;
        tick.on = i % 3 != 1;
        tick.level = tick.chainLevel = 0.25f * float(i % 4 + 1);
        tick.link = i % 5 == 0 ? 1 : 0;
        effect.getChopline()->setTick(i % 2, i, tick);
    }
    const size_t count = std::size(ChoplineFuzz::kEntries);
    const int host =
        EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "host", 0, ChoplineFuzz::kEntries, count);
    const int preset = EffectChunkFuzzing::writeEntrySeed(effect, argv[1], "preset", 2 | 4 | 40,
                                                          ChoplineFuzz::kEntries, count);
    return host != 0 ? host : preset;
}
