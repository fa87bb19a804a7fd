// Cost of one second of stereo through the Curvex effect at 48 kHz in 64- and 512-sample blocks:
// 4x oversampling, an edited positive curve, the filter at a 2.5 kHz high cut, mix 0.7. The goal
// is 220 times real time: at most 4.5 ms per second. For comparison, the factors 1x and 16x.
#include "CFXCurvex.h"
#include "InstanceBench.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_CurvexPerSecondOfStereo(benchmark::State& state)
{
    static const bool home = InstanceBench::usePrivateHome("curvex-bench");
    benchmark::DoNotOptimize(home);
    const int block = static_cast<int>(state.range(0));
    const auto oversampling = static_cast<float>(state.range(1));
    constexpr float kRate = 48000.0f;
    const int blocksPerSecond = static_cast<int>(kRate) / block;
    Curvex::CFXCurvex effect;
    effect.setSampleRate(kRate);
    effect.setBlockSize(block);
    effect.getParameterProperty(Curvex::kOversampling)->setValue(oversampling);
    effect.getParameterProperty(Curvex::kMix)->setValue(0.7f);
    effect.getParameterProperty(Curvex::kFilter)->setValue(-0.15f);
    effect.getEnvelope(0)->addPoint(0, DSP::CNPointEnvelope::ENV_POINT{0, 200.0, 0.9f, 0.0f, 1});
    effect.getEnvelope(0)->updatePoints();
    effect.updateShapeData();
    effect.getEngine()->waitForShapeData();
    effect.reset();

    std::vector<float> left = InstanceBench::noiseSecond(1, kRate);
    std::vector<float> right = InstanceBench::noiseSecond(2, kRate);
    std::vector<float> outLeft(left.size()), outRight(left.size());
    Tarsis::CHostTimeInfo time;
    for (auto _ : state) {
        for (int b = 0; b < blocksPerSecond; ++b) {
            const size_t at = static_cast<size_t>(b * block);
            float* in[2] = {left.data() + at, right.data() + at};
            float* out[2] = {outLeft.data() + at, outRight.data() + at};
            effect.process(in, out, time, block);
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(1) == 2 ? "4x: goal <= 4.5 ms per second" : "for comparison");
    state.SetItemsProcessed(state.iterations() * blocksPerSecond * block);
}
BENCHMARK(BM_CurvexPerSecondOfStereo)
    ->ArgNames({"block", "oversampling"})
    ->Args({64, 2})
    ->Args({512, 2})
    ->Args({512, 0})
    ->Args({512, 4})
    ->Unit(benchmark::kMillisecond);

}   // namespace
