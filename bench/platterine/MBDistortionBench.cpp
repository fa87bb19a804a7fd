// One multiband distortion on one second of stereo audio at 48 kHz in 512-sample blocks, set up as
// the record simulator's tone stage, with its splits at rest and with both splits gliding after a
// jump of their targets every 100 ms. The "realtime" counter is how many seconds of audio one second
// of processing handles.
#include "libFXMBDistortion.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

void MultibandDistortionOneSecond(benchmark::State& state)
{
    const bool isGliding = state.range(0) != 0;
    libFX::libFXMBDistortion distortion;
    distortion.setSampleRate(kRate);
    const float drives[3] = {0.0f, 0.34f, 0.255f};
    const float gainsDb[3] = {0.0f, 2.7f, -15.8f};
    for (int b = 0; b < 3; ++b) {
        distortion.setParameter(libFX::libFXMBDistortion::kDriveBand1 + b, drives[b]);
        distortion.setParameter(libFX::libFXMBDistortion::kGainBand1 + b, gainsDb[b]);
    }
    distortion.setParameter(libFX::libFXMBDistortion::kMix, 0.5f);
    distortion.setParameter(libFX::libFXMBDistortion::kLowerSplitHz, 4726.3f);
    distortion.setParameter(libFX::libFXMBDistortion::kMiddleSplitHz, 6616.8f);
    distortion.reset();
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    std::vector<float> left(kRate), right(kRate);
    for (int i = 0; i < kRate; ++i) {
        left[i] = distribution(generator);
        right[i] = distribution(generator);
    }
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    bool isHigh = false;
    for (auto _ : state) {
        for (int start = 0, block = 0; start + kBlock <= kRate; start += kBlock, ++block) {
            if (isGliding && block % 10 == 0) {
                isHigh = !isHigh;
                distortion.setParameter(libFX::libFXMBDistortion::kLowerSplitHz, isHigh ? 2000.0f : 4726.3f);
                distortion.setParameter(libFX::libFXMBDistortion::kMiddleSplitHz, isHigh ? 9000.0f : 6616.8f);
            }
            float* in[2] = {left.data() + start, right.data() + start};
            float* out[2] = {outLeft.data(), outRight.data()};
            distortion.process(in, out, kBlock, 0.0, nullptr);
            benchmark::DoNotOptimize(outLeft.data());
        }
    }
    state.counters["realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(isGliding ? "splits jump every 100 ms and glide" : "splits at rest");
}

}   // namespace

BENCHMARK(MultibandDistortionOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
