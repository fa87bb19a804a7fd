// One Chopline instance processing one second of stereo audio at 48 kHz with a shuffled stereo
// pattern, the transport playing: the whole plug-in instance (shell gains and limiter around it)
// fed the way the format adapters feed it, host blocks split into the effect's 1 ms sub-blocks.
#include "../support/InstanceBench.h"
#include "CFXChopline.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Chopline;

namespace {

constexpr float kRate = 48000.0f;
constexpr float kTempo = 124.0f;

const bool gHomeIsPrivate = InstanceBench::usePrivateHome("chopline-bench");

void setShuffledStereoPattern(CFXChopline& effect)
{
    auto set = [&](int row, float value) { effect.getParameterProperty(row)->setValue(value); };
    set(kSpeed, 3.0f);   // "1/16": every odd tick shuffles
    set(kLength, 16.0f);
    set(kMode, 1.0f);
    set(kShuffle, 0.6f);
    set(kWidth, 0.7f);
    set(kGate, 0.6f);
    set(kDecay, 0.2f);
    set(kContour, 0.9f);
    libFX::CChopline& engine = *effect.getChopline();
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < libFX::CChopline::kMaxTicks; ++i) {
            libFX::CChopline::TickValues tick;
            tick.on = (i + row) % 3 != 0;
            tick.level = tick.chainLevel = 0.5f + 0.1f * float(i % 5);
            tick.link = i % 7 == 0 ? 1 : 0;
            engine.setTick(row, i, tick);
        }
    }
    engine.notifyPatternChanged();
}

void ChoplineInstanceOneSecond(benchmark::State& state)
{
    InstanceBench::benchInstanceOneSecond<CFXChopline>(state, kRate, kTempo, setShuffledStereoPattern);
}

// The effect alone in its 1 ms sub-blocks, for the engine's share of the whole.
void ChoplineEffectOneSecond(benchmark::State& state)
{
    CFXChopline effect;
    effect.setSampleRate(kRate);
    effect.setTempo(kTempo);
    setShuffledStereoPattern(effect);
    const int block = int(effect.getDesiredBlockSize());
    std::vector<float> left = InstanceBench::noiseSecond(3, kRate),
                       right = InstanceBench::noiseSecond(4, kRate);
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    Tarsis::CHostTimeInfo time;
    time.playing = true;
    time.tempo = kTempo;
    for (auto _ : state) {
        InstanceBench::playEffectSecond(effect, block, kRate, left, right, outLeft, outRight, time);
        benchmark::DoNotOptimize(outLeft.data());
    }
    state.SetLabel("effect alone in 1 ms sub-blocks, one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(ChoplineEffectOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(ChoplineInstanceOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
