// Cost of one second of stereo noise through the Hallora effect at 48 kHz with its defaults, in 64-
// and 512-sample blocks, and of the reverb engine alone at its inner rate in both modulation types.
// The goal at the defaults is 400 times real time: at most 2.5 ms per second, the rate converter
// included.
#include "CFXHallora.h"
#include "Verb.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<float> noise(size_t length, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> samples(length);
    for (float& sample : samples) {
        sample = uniform(generator);
    }
    return samples;
}

// Second argument 1: modulation type "Mode A" with the modulation at half, whose network reads
// glide and interpolate (the defaults are "Mode B" without modulation).
void BM_HalloraPerSecondOfStereo(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    constexpr float kRate = 48000.0f;
    const int blocksPerSecond = static_cast<int>(kRate) / block;
    Hallora::CFXHallora effect;
    effect.setSampleRate(kRate);
    effect.setBlockSize(block);
    if (state.range(1) == 1) {
        effect.getParameterProperty(Hallora::kModType)->setValue(0.0f);
        effect.getParameterProperty(Hallora::kModulation)->setValue(0.5f);
    }

    std::vector<float> left = noise(static_cast<size_t>(kRate), 1u);
    std::vector<float> right = noise(static_cast<size_t>(kRate), 2u);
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
    state.SetLabel("one second of stereo at 48 kHz; goal <= 2.5 ms");
    state.SetItemsProcessed(state.iterations() * blocksPerSecond * block);
}
BENCHMARK(BM_HalloraPerSecondOfStereo)
    ->Args({64, 0})
    ->Args({512, 0})
    ->Args({512, 1})
    ->Unit(benchmark::kMillisecond);

// The engine alone: one second at 44.1 kHz in 512-sample blocks, modulation type 0 and 1.
void BM_VerbPerSecondOfStereo(benchmark::State& state)
{
    constexpr int kBlock = 512;
    constexpr int kFrames = 44100;
    auto engine = std::make_unique<Hallora::Verb>();
    engine->setMix(1.0f);
    engine->setModulationType(static_cast<int>(state.range(0)));
    engine->setMod(0.5f);
    engine->setSize(static_cast<float>(state.range(1)));
    std::vector<float> left = noise(kFrames, 3u);
    std::vector<float> right = noise(kFrames, 4u);
    std::vector<float> workLeft(kFrames), workRight(kFrames);
    for (auto _ : state) {
        workLeft = left;
        workRight = right;
        for (int at = 0; at < kFrames; at += kBlock) {
            const int n = std::min(kBlock, kFrames - at);
            engine->process(workLeft.data() + at, workRight.data() + at, n);
        }
        benchmark::DoNotOptimize(workLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("one second of stereo at 44.1 kHz");
}
BENCHMARK(BM_VerbPerSecondOfStereo)->Args({0, 1})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

}   // namespace
