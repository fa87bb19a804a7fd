// Writes starting inputs for the Hallora chunk fuzzer from an edited effect.
// Usage: HalloraChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXHallora.h"

// Edits one effect through its parameter rows and its send mode, then passes it to writeSeeds,
// whose result becomes the exit code.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Hallora::CFXHallora effect;
    // Each pair is a row and its new value; the row is stored as a float and cast back to int
    // below.
    const float edits[][2] = {
        {Hallora::kMix, 0.6f},     {Hallora::kPreDelaySync, 1.0f}, {Hallora::kPreDelaySynced, 5.0f},
        {Hallora::kDecay, 8.0f},   {Hallora::kModType, 0.0f},      {Hallora::kFilterMode, 0.0f},
        {Hallora::kWetGain, -3.0f}};
    for (const auto& edit : edits) {
        effect.getParameterProperty(int(edit[0]))->setValue(edit[1]);
    }
    effect.getSendModeProperty()->setValue(1.0f);
    return EffectChunkFuzzing::writeSeeds(effect, argv[1]);
}
