// Writes starting inputs for the Spreadmix chunk fuzzer from an edited effect.
// Usage: SpreadmixChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXSpreadmix.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Spreadmix::CFXSpreadmix effect;
    const float edits[][2] = {{Spreadmix::kBandCount, 2.0f},    {Spreadmix::kSplitFreq1, 120.0f},
                              {Spreadmix::kSplitFreq2, 900.0f}, {Spreadmix::kSlope, 3.0f},
                              {Spreadmix::kSideLevel2, 3.0f},   {Spreadmix::kGain3, -9.0f}};
    for (const auto& edit : edits) {
        effect.getParameterProperty(int(edit[0]))->setValue(edit[1]);
    }
    return EffectChunkFuzzing::writeSeeds(effect, argv[1]);
}
