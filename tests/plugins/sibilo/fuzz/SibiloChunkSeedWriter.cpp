// Writes starting inputs for the Sibilo chunk fuzzer from an edited effect, its side chain and a
// solo on.
// Usage: SibiloChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXSibilo.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Sibilo::CFXSibilo effect;
    effect.getParameterProperty(Sibilo::kSidechain)->setValue(1.0f);
    effect.getParameterProperty(Sibilo::kHighFrequency)->setValue(10000.0f);
    effect.getParameterProperty(Sibilo::kLowFrequency)->setValue(7000.0f);
    effect.getParameterProperty(Sibilo::kProcessingSolo)->setValue(1.0f);
    effect.getParameterProperty(Sibilo::kThreshold)->setValue(0.1f);
    effect.getParameterProperty(Sibilo::kRange)->setValue(0.25f);
    effect.getParameterProperty(Sibilo::kSpeed)->setValue(0.3f);
    return EffectChunkFuzzing::writeSeeds(effect, argv[1]);
}
