// One four-band crossover splitting one second of stereo audio at 48 kHz, with the splits fixed and
// with one split retuned every millisecond (a frequency glide). The "realtime" counter is how many
// seconds of audio one second of processing handles.
#include "tavic2/CrossOver4Way.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

void FourBandsOneSecond(benchmark::State& state)
{
    const bool isGliding = state.range(0) != 0;
    tavic2::CrossOver4Way crossover;
    crossover.setSampleRate(kRate);
    for (int stage = 0; stage < 2; ++stage) {
        for (int index = 0; index < 2; ++index) {
            crossover.setSlope(24, stage, index);
        }
    }
    crossover.setCrossoverFrequency(250.0, 1, 0);
    crossover.setCrossoverFrequency(4000.0, 0, 0);
    crossover.setCrossoverFrequency(8000.0, 1, 1);
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    std::vector<float> left(kRate), right(kRate);
    for (int i = 0; i < kRate; ++i) {
        left[i] = distribution(generator);
        right[i] = distribution(generator);
    }
    std::vector<float> bands(8 * kBlock);
    double middleHz = 4000.0;
    for (auto _ : state) {
        for (int start = 0; start + kBlock <= kRate; start += kBlock) {
            crossover.resetNonFiniteState();
            for (int i = 0; i < kBlock; ++i) {
                if (isGliding && i % (kRate / 1000) == 0) {
                    middleHz = middleHz > 6000.0 ? 2000.0 : middleHz * 1.00685;
                    crossover.setCrossoverFrequency(middleHz, 0, 0);
                }
                float* frame = &bands[static_cast<size_t>(8 * i)];
                crossover.splitFourBands(left[start + i], right[start + i], frame, frame + 4);
            }
            benchmark::DoNotOptimize(bands.data());
        }
    }
    state.counters["realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(isGliding ? "middle split retuned every ms" : "fixed splits");
}

}   // namespace

BENCHMARK(FourBandsOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
