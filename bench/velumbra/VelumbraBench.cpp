// Cost of one second of stereo through the Velumbra effect at 48 kHz: FFT size 512 at 8x (the
// defaults), lower band +7, upper band -5, split at 1 kHz, vibrato on, in 64- and 512-sample blocks.
// The goal is 120 times real time: at most 8.3 ms per second.
#include "CFXTessivar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void BM_VelumbraPerSecondOfStereo(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    constexpr float kRate = 48000.0f;
    const int blocksPerSecond = static_cast<int>(kRate) / block;
    Velumbra::CFXTessivar effect;
    effect.setSampleRate(kRate);
    effect.setBlockSize(block);
    effect.getParameterProperty(Velumbra::kB1Transpose)->setValue(7.0f);
    effect.getParameterProperty(Velumbra::kB2Transpose)->setValue(-5.0f);
    effect.getParameterProperty(Velumbra::kSplitFreq)->setValue(1000.0f);
    effect.getParameterProperty(Velumbra::kVibratoAmount)->setValue(0.5f);
    effect.getEngine()->waitForRebuild();

    // A second of two detuned saws, so every bin carries signal.
    std::vector<float> left(static_cast<size_t>(kRate)), right(left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.3f * (std::fmod(static_cast<float>(i) * 220.0f / kRate, 1.0f) - 0.5f);
        right[i] = 0.3f * (std::fmod(static_cast<float>(i) * 221.5f / kRate, 1.0f) - 0.5f);
    }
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
    state.SetLabel("one second of stereo at 48 kHz; goal <= 8.3 ms");
    state.SetItemsProcessed(state.iterations() * blocksPerSecond * block);
}
BENCHMARK(BM_VelumbraPerSecondOfStereo)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

}   // namespace
