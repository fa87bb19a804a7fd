// One Semivo instance processing one second of stereo audio at 48 kHz, a fifth up (+7) with
// anti-aliasing on, a grain of 25 ms and 30 % feedback: the whole plug-in instance (shell gains and
// limiter around it) fed the way the format adapters feed it, host blocks split into the effect's
// 1 ms sub-blocks. The "realtime" counter is how many seconds of audio one second of processing
// handles (goal: at least 700 at 512-sample blocks).
#include "../support/InstanceBench.h"
#include "CFXSemivo.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Semivo;

namespace {

constexpr float kRate = 48000.0f;

const bool gHomeIsPrivate = InstanceBench::usePrivateHome("semivo-bench");

void setFifthUp(CFXSemivo& effect)
{
    effect.getParameterProperty(kTranspose)->setValue(7.0f);
    effect.getParameterProperty(kGrainSize)->setValue(25.0f);
    effect.getParameterProperty(kFeedback)->setValue(0.3f);
    effect.setAntiAliasState(true);
}

void SemivoInstanceOneSecond(benchmark::State& state)
{
    InstanceBench::benchInstanceOneSecond<CFXSemivo>(state, kRate, 120.0f, setFifthUp);
}

// The effect alone in its 1 ms sub-blocks, for the engine's share of the whole.
void SemivoEffectOneSecond(benchmark::State& state)
{
    CFXSemivo effect;
    effect.setSampleRate(kRate);
    setFifthUp(effect);
    effect.reset();
    const int block = int(effect.getDesiredBlockSize());
    std::vector<float> left = InstanceBench::noiseSecond(3, kRate),
                       right = InstanceBench::noiseSecond(4, kRate);
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    Tarsis::CHostTimeInfo time;
    for (auto _ : state) {
        InstanceBench::playEffectSecond(effect, block, kRate, left, right, outLeft, outRight, time);
        benchmark::DoNotOptimize(outLeft.data());
    }
    InstanceBench::countRealtime(state);
    state.SetLabel("effect alone in 1 ms sub-blocks, one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(SemivoEffectOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(SemivoInstanceOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
