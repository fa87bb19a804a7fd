// One Punchform instance (two bands split at 1 kHz, attack and sustain boosts of +-0.5) processing
// one second of stereo audio at 48 kHz in the host block sizes given. The input is drum-like: hits
// every 125 ms over quiet noise, so the attack envelope is open nearly all the time. The "realtime"
// counter is how many seconds of audio one second of processing handles (goal: at least 400 at
// 512-sample blocks).
#include "../support/InstanceBench.h"
#include "CFXPunchform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 48000;
// The effect looks for its default preset in a home folder of the benchmark's own.
const bool gHomeIsPrivate = InstanceBench::usePrivateHome("punchform-bench");

void PunchformOneSecond(benchmark::State& state)
{
    const int block = int(state.range(0));
    Punchform::CFXPunchform effect;
    effect.setSampleRate(float(kRate));
    effect.setBlockSize(block);
    effect.getParameterProperty(Punchform::kSplitFreq)->setValue(1000.0f);
    effect.getParameterProperty(Punchform::kB1AttackBoost)->setValue(0.5f);
    effect.getParameterProperty(Punchform::kB2AttackBoost)->setValue(-0.5f);
    effect.getParameterProperty(Punchform::kB1SusBoost)->setValue(-0.5f);
    effect.getParameterProperty(Punchform::kB2SusBoost)->setValue(0.5f);
    effect.reset();
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
    std::vector<float> left(kRate), right(kRate), outLeft(static_cast<size_t>(block)),
        outRight(static_cast<size_t>(block));
    for (int i = 0; i < kRate; ++i) {
        const double t = double(i % (kRate / 8)) / kRate;
        const auto hit = float(0.6 * std::exp(-t / 0.03) * std::sin(2.0 * M_PI * 90.0 * t));
        left[size_t(i)] = hit + noise(generator);
        right[size_t(i)] = 0.9f * hit + noise(generator);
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

BENCHMARK(PunchformOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
