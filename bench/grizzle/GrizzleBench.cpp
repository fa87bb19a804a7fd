// One Grizzle instance (Fuzz 200, EQ 1 +6 dB at 500 Hz, EQ 2 -6 dB at 5 kHz) processing one second
// of stereo audio at 48 kHz in the host block sizes given. The equalisers' settings move every
// 100 ms, so the glides (and the filter designs at each glide step) run all the time. The
// "realtime" counter is how many seconds of audio one second of processing handles (goal: at least
// 400 at 512-sample blocks).
#include "../support/InstanceBench.h"
#include "CFXGrizzle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 48000;
// The effect looks for its default preset in a home folder of the benchmark's own.
const bool gHomeIsPrivate = InstanceBench::usePrivateHome("grizzle-bench");

void GrizzleOneSecond(benchmark::State& state)
{
    const int block = int(state.range(0));
    Grizzle::CFXGrizzle effect;
    effect.setSampleRate(float(kRate));
    effect.setBlockSize(block);
    effect.getParameterProperty(Grizzle::kFuzz)->setValue(200.0f);
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
    std::vector<float> left(kRate), right(kRate), outLeft(static_cast<size_t>(block)),
        outRight(static_cast<size_t>(block));
    for (int i = 0; i < kRate; ++i) {
        const auto tone = float(0.3 * std::sin(2.0 * M_PI * 110.0 * i / kRate));
        left[size_t(i)] = tone + noise(generator);
        right[size_t(i)] = 0.8f * tone + noise(generator);
    }
    Tarsis::CHostTimeInfo time;
    for (auto _ : state) {
        for (int start = 0; start + block <= kRate; start += block) {
            // Every 100 ms the equalisers move between +-6 dB and a little less.
            const int tenth = start / (kRate / 10);
            effect.getParameterProperty(Grizzle::kEQ1Gain)->setValue(tenth % 2 == 0 ? 6.0f : 5.0f);
            effect.getParameterProperty(Grizzle::kEQ2Gain)->setValue(tenth % 2 == 0 ? -6.0f : -5.0f);
            float* in[2] = {left.data() + start, right.data() + start};
            float* out[2] = {outLeft.data(), outRight.data()};
            effect.process(in, out, time, block);
        }
        benchmark::DoNotOptimize(outLeft.data());
    }
    InstanceBench::countRealtime(state);
    state.SetLabel("one second of stereo audio at 48 kHz");
}

}   // namespace

BENCHMARK(GrizzleOneSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
