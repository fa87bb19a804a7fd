// One Sibilo instance processing one second of stereo audio at 48 kHz in the host block sizes given,
// with typical settings (a 6..9 kHz band, threshold -30 dB, Range -9 dB, side chain off) on noise
// whose band crosses the threshold all the time, so the cut keeps moving. The "realtime" counter is
// how many seconds of audio one second of processing handles (goal: at least 600 at 512-sample
// blocks).
#include "CFXSibilo.h"

#include "../support/InstanceBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;

void SibiloOneSecond(benchmark::State& state)
{
    const int block = int(state.range(0));
    InstanceBench::usePrivateHome("sibilo-bench");
    Sibilo::CFXSibilo effect;
    effect.setSampleRate(kRate);
    effect.setBlockSize(block);
    effect.getParameterProperty(Sibilo::kHighFrequency)->setValue(9000.0f);
    effect.getParameterProperty(Sibilo::kLowFrequency)->setValue(6000.0f);
    effect.getParameterProperty(Sibilo::kThreshold)->setValue(std::pow(10.0f, -30.0f / 20.0f));
    effect.getParameterProperty(Sibilo::kRange)->setValue(std::pow(10.0f, -9.0f / 20.0f));
    effect.reset();
    std::vector<float> left = InstanceBench::noiseSecond(3, kRate),
                       right = InstanceBench::noiseSecond(4, kRate);
    // Bursts: 60 ms of noise, 40 ms much quieter, so the reduction rises and falls ten times a second.
    for (size_t i = 0; i < left.size(); ++i) {
        const float level = (i % 4800) < 2880 ? 1.0f : 0.01f;
        left[i] *= level;
        right[i] *= level;
    }
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    Tarsis::CHostTimeInfo time;
    for (auto _ : state) {
        InstanceBench::playSideChainEffectSecond(effect, block, left, right, outLeft, outRight, time);
        benchmark::DoNotOptimize(outLeft.data());
    }
    InstanceBench::countRealtime(state);
    state.SetLabel("one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(SibiloOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
