// One product's whole instance at its default settings, at 48 kHz in 512-sample host blocks: the
// cost of one second of a tone, and of one second of the silence that follows it, right after the
// tone and a few seconds later. Filter, resampler, delay and reverb tails decay through denormal
// numbers in that silence; a second of silence should cost no more than a second of the tone.
#include "../support/InstanceBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;
constexpr float kTempo = 120.0f;
constexpr int kBlock = 512;

const bool gHomeIsPrivate = InstanceBench::usePrivateHome("tail-bench-" TARSIS_PRODUCT_NAME);

// A 220 Hz tone with its octave and fifth above, peaking near -6 dBFS.
std::vector<float> toneSecond()
{
    std::vector<float> samples(static_cast<size_t>(kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = 2.0 * std::numbers::pi * 220.0 * double(i) / kRate;
        samples[i] = float(0.25 * std::sin(t) + 0.15 * std::sin(2.0 * t) + 0.1 * std::sin(3.0 * t));
    }
    return samples;
}

struct Instance
{
    Instance()
    {
        benchmark::DoNotOptimize(gHomeIsPrivate);
        plugin = std::make_unique<CBrimoral_TarsisPlugin>(nullptr);
        plugin->setSampleRate(kRate);
        plugin->setBlockSize(kBlock);
        plugin->resume();
    }
    void play(std::vector<float>& left, std::vector<float>& right)
    {
        InstanceBench::playOneSecond(*plugin, kBlock, kRate, kTempo, left, right, outLeft, outRight,
                                     position);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }

    std::unique_ptr<CBrimoral_TarsisPlugin> plugin;
    std::vector<float> outLeft = std::vector<float>(kBlock);
    std::vector<float> outRight = std::vector<float>(kBlock);
    double position = 0.0;
};

void BM_Tone(benchmark::State& state)
{
    Instance instance;
    std::vector<float> left = toneSecond(), right = toneSecond();
    instance.play(left, right);
    for (auto _ : state) {
        instance.play(left, right);
    }
    state.SetLabel(TARSIS_PRODUCT_NAME ", per second of the tone");
}

// Each round: the tone (not timed), then `range(0)` seconds of silence (not timed), then the
// second of silence that is timed.
void BM_SilenceAfterTone(benchmark::State& state)
{
    Instance instance;
    std::vector<float> toneLeft = toneSecond(), toneRight = toneSecond();
    std::vector<float> silentLeft(toneLeft.size(), 0.0f), silentRight(toneLeft.size(), 0.0f);
    for (auto _ : state) {
        state.PauseTiming();
        instance.play(toneLeft, toneRight);
        for (int s = 0; s < state.range(0); ++s) {
            instance.play(silentLeft, silentRight);
        }
        state.ResumeTiming();
        instance.play(silentLeft, silentRight);
    }
    state.SetLabel(TARSIS_PRODUCT_NAME ", per second of silence after the tone");
}

}   // namespace

BENCHMARK(BM_Tone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SilenceAfterTone)
    ->ArgName("silentSecondsBefore")
    ->Arg(0)
    ->Arg(3)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);
