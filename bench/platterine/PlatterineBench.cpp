// One Platterine instance processing one second of stereo audio at 48 kHz with hum, crackle, tone,
// age, wow and pink noise on: the whole plug-in instance (shell gains and limiter around it) in host
// blocks of 64 and 512 samples, and the effect alone. The "realtime" counter is how many seconds of
// audio one second of processing handles (goal: at least 660 for the instance at 512).
#include "../support/InstanceBench.h"
#include "CFXOrlempa.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Platterine;
using L = libFX::libFXOrlempa;

namespace {

constexpr float kRate = 48000.0f;

const bool gHomeIsPrivate = InstanceBench::usePrivateHome("platterine-bench");

void setWornRecord(CFXOrlempa& effect)
{
    auto set = [&](int row, float value) { effect.getParameterProperty(row)->setValue(value); };
    set(L::kHumAmount, 0.3f);
    set(L::kCrackleAmount, 0.6f);
    set(L::kCrackleType, 2.0f);
    set(L::kTone, 0.5f);
    set(L::kAge, 0.4f);
    set(L::kEngine, 0.3f);
    set(L::kNoiseAmount, 0.2f);
    set(L::kNoiseType, 0.5f);
}

void PlatterineInstanceOneSecond(benchmark::State& state)
{
    InstanceBench::benchInstanceOneSecond<CFXOrlempa>(state, kRate, 120.0f, setWornRecord);
}

// The effect alone, for the engine's share of the whole.
void PlatterineEffectOneSecond(benchmark::State& state)
{
    const int block = int(state.range(0));
    CFXOrlempa effect;
    effect.setSampleRate(kRate);
    effect.setBlockSize(block);
    setWornRecord(effect);
    effect.reset();
    std::vector<float> left = InstanceBench::noiseSecond(3, kRate),
                       right = InstanceBench::noiseSecond(4, kRate);
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    Tarsis::CHostTimeInfo time;
    for (auto _ : state) {
        InstanceBench::playEffectSecond(effect, block, kRate, left, right, outLeft, outRight, time);
        benchmark::DoNotOptimize(outLeft.data());
    }
    InstanceBench::countRealtime(state);
    state.SetLabel("effect alone, one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(PlatterineEffectOneSecond)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(PlatterineInstanceOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
