// Delay lines per sample and per block, as the effect shell's look-ahead runs them.
#include "CSimpleMonoDelay.h"
#include "CSimpleStereoDelay.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_MonoDelayPerSample(benchmark::State& state)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_Samples(state.range(0));
    float x = 0.25f;
    for (auto _ : state) {
        // The output goes back in as the next input, so no call can start before the last one ends
        // and the figure is the latency of one call. The added 1e-3 gives the line a non-zero
        // input even while it returns zeros.
        x = line.processReplace(x) + 1e-3f;
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StereoDelayBlock(benchmark::State& state)
{
    const int frames = 512;
    DSP::DELAY::CSimpleStereoDelay delay;
    delay.setDelaySamples(state.range(0));
    std::vector<float> left(frames, 0.5f), right(frames, -0.5f);
    float* io[2] = {left.data(), right.data()};
    for (auto _ : state) {
        // Input and output are the same buffers, so from the second iteration on the line is fed
        // its own earlier output.
        delay.process(io, io, frames);
        benchmark::DoNotOptimize(left.data());
    }
    // An item is a stereo frame: 512 per call, not 1024 samples.
    state.SetItemsProcessed(state.iterations() * frames);
}

}   // namespace

// The arguments are delays in samples; 4410 would be 100 ms at 44.1 kHz.
BENCHMARK(BM_MonoDelayPerSample)->Arg(1)->Arg(64)->Arg(4410);
BENCHMARK(BM_StereoDelayBlock)->Arg(64)->Arg(4410);
