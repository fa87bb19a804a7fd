// One Vocorra instance processing one second of stereo audio at 48 kHz with the LFO synced to
// "1/4", envelope 1 on the vowel and the follower (through its band-pass) on the formant: the whole
// plug-in instance (shell gains and limiter around it) fed the way the format adapters feed it,
// host blocks split into the effect's 44-frame sub-blocks. The "realtime" counter is how many
// seconds of audio one second of processing handles (goal: at least 525 at 512-sample blocks).
#include "../support/InstanceBench.h"
#include "CFXVocorra.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Vocorra;

namespace {

constexpr float kRate = 48000.0f;

const bool gHomeIsPrivate = InstanceBench::usePrivateHome("vocorra-bench");

void setModulated(CFXVocorra& effect)
{
    effect.getParameterProperty(kSpeedSync)->setValue(1.0f);
    effect.getParameterProperty(kSpeedSynced)->setValue(1.0f);
    effect.getParameterProperty(kEnv1ToSpeed)->setValue(0.5f);
    effect.getParameterProperty(kFolwr1Area)->setValue(800.0f);
    effect.getParameterProperty(kFolwr1ToFormant)->setValue(0.6f);
    effect.getParameterProperty(kRobotize)->setValue(20000.0f);
    effect.getParameterProperty(kMix)->setValue(0.8f);
}

void VocorraInstanceOneSecond(benchmark::State& state)
{
    InstanceBench::benchInstanceOneSecond<CFXVocorra>(state, kRate, 120.0f, setModulated);
}

// The effect alone in its 44-frame sub-blocks with the transport playing, for its share of the whole.
void VocorraEffectOneSecond(benchmark::State& state)
{
    CFXVocorra effect;
    effect.setSampleRate(kRate);
    setModulated(effect);
    const int block = int(effect.getDesiredBlockSize());
    std::vector<float> left = InstanceBench::noiseSecond(3, kRate),
                       right = InstanceBench::noiseSecond(4, kRate);
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    Tarsis::CHostTimeInfo time;
    time.playing = true;
    time.tempo = 120.0f;
    for (auto _ : state) {
        InstanceBench::playEffectSecond(effect, block, kRate, left, right, outLeft, outRight, time);
        benchmark::DoNotOptimize(outLeft.data());
    }
    InstanceBench::countRealtime(state);
    state.SetLabel("effect alone in 44-frame sub-blocks, one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(VocorraEffectOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(VocorraInstanceOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
