// One Quietor instance processing one second of stereo audio at 48 kHz in the host block sizes given,
// with typical settings (threshold -20 dB, attack 2 ms with de-click, hold 40 ms, release 60 ms,
// shaped ramps, side chain off) on bursts that open and close the gate ten times a second. The
// "realtime" counter is how many seconds of audio one second of processing handles (goal: at least
// 1000 at 512-sample blocks).
#include "CFXQuietor.h"

#include "../support/InstanceBench.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kRate = 48000.0f;

void QuietorOneSecond(benchmark::State& state)
{
    const int block = int(state.range(0));
    InstanceBench::usePrivateHome("quietor-bench");
    Quietor::CFXQuietor effect;
    effect.setSampleRate(kRate);
    effect.setBlockSize(block);
    effect.getParameterProperty(Quietor::kThreshold)->setValue(0.1f);
    effect.getParameterProperty(Quietor::kAttack)->setValue(2.0f);
    effect.getParameterProperty(Quietor::kHold)->setValue(40.0f);
    effect.getParameterProperty(Quietor::kRelease)->setValue(60.0f);
    effect.getParameterProperty(Quietor::kAttackShape)->setValue(0.5f);
    effect.getParameterProperty(Quietor::kReleaseShape)->setValue(-0.3f);
    effect.reset();
    std::vector<float> left = InstanceBench::noiseSecond(3, kRate),
                       right = InstanceBench::noiseSecond(4, kRate);
    for (size_t i = 0; i < left.size(); ++i) {
        const float level = (i % 4800) < 1200 ? 1.0f : 0.05f;
        left[i] *= level;
        right[i] *= level;
    }
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    Tarsis::CHostTimeInfo time;
    time.playing = true;
    for (auto _ : state) {
        InstanceBench::playSideChainEffectSecond(effect, block, left, right, outLeft, outRight, time);
        benchmark::DoNotOptimize(outLeft.data());
    }
    InstanceBench::countRealtime(state);
    state.SetLabel("one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(QuietorOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
