// Writes starting inputs for the Curvex chunk fuzzer: the entries of an edited effect, as a host
// chunk and as a preset.
// Usage: CurvexChunkSeedWriter <folder>
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXCurvex.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    EffectChunkFuzzing::useOwnHome("curvex-seeds");
    Curvex::CFXCurvex effect;
    effect.getParameterProperty(Curvex::kSmoothPositive)->setValue(0.3f);
    effect.getParameterProperty(Curvex::kFilter)->setValue(-0.2f);
    effect.getEnvelope(0)->addPoint(0, DSP::CNPointEnvelope::ENV_POINT{0, 300.0, 0.8f, 0.05f, 1});
    effect.updateShapeData();
    effect.invertShape(1);
    const char* const entries[] = {"PP_DATA", "EnvPos", "EnvNeg", "EnvelopePositive", "EnvelopeNegative"};
    const std::string folder = argv[1];
    int result = EffectChunkFuzzing::writeEntrySeed(effect, folder, "host", 0, entries, std::size(entries));
    result |= EffectChunkFuzzing::writeEntrySeed(effect, folder, "preset", 2, entries, std::size(entries));
    return result;
}
