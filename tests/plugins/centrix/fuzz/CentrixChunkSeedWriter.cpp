// Writes starting inputs for the Centrix chunk fuzzer from an edited effect.
// Usage: CentrixChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXCentrix.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Centrix::CFXCentrix effect;
    effect.getParameterProperty(Centrix::kSplitFreq)->setValue(150.0f);
    effect.getParameterProperty(Centrix::kSlope)->setValue(2.0f);
    effect.getParameterProperty(Centrix::kStereoLevel)->setValue(1.6f);
    return EffectChunkFuzzing::writeSeeds(effect, argv[1]);
}
