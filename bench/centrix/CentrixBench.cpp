// One Centrix instance (split at 150 Hz, 24 dB per octave) processing one second of stereo audio at
// 48 kHz in the host block sizes given. The "realtime" counter is how many seconds of audio one
// second of processing handles (goal: at least 2400 at 512-sample blocks).
#include "../support/InstanceBench.h"
#include "CFXCentrix.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kRate = 48000;

void CentrixOneSecond(benchmark::State& state)
{
    const int block = int(state.range(0));
    Centrix::CFXCentrix effect;
    effect.setSampleRate(float(kRate));
    effect.setBlockSize(block);
    effect.getParameterProperty(Centrix::kSplitFreq)->setValue(150.0f);
    effect.getParameterProperty(Centrix::kSlope)->setValue(1.0f);
    effect.getParameterProperty(Centrix::kStereoLevel)->setValue(1.3f);
    effect.reset();
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    std::vector<float> left(kRate), right(kRate), outLeft(static_cast<size_t>(block)),
        outRight(static_cast<size_t>(block));
    for (int i = 0; i < kRate; ++i) {
        left[size_t(i)] = distribution(generator);
        right[size_t(i)] = distribution(generator);
    }
    Tarsis::CHostTimeInfo time;
    for (auto _ : state) {
        InstanceBench::playEffectSecond(effect, block, float(kRate), left, right, outLeft, outRight, time);
        benchmark::DoNotOptimize(outLeft.data());
    }
    InstanceBench::countRealtime(state);
    state.SetLabel("one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(CentrixOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
