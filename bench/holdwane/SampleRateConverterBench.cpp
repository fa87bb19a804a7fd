// Cost of the fixed-rate sample-rate converter: one second of stereo host audio to 44100 Hz and back.
#include "libFXToolSampleRateConverter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Arguments: host rate in Hz. Blocks of one millisecond, as the effects ask the host for.
void BM_SampleRateConverterRoundTripPerSecond(benchmark::State& state)
{
    const float hostRate = static_cast<float>(state.range(0));
    const int block = static_cast<int>(hostRate * 0.001f);
    libFX::libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(hostRate);
    converter.setBlockSize(block);
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    for (int i = 0; i < block; ++i) {
        left[static_cast<size_t>(i)] = std::sin(0.1f * static_cast<float>(i));
        right[static_cast<size_t>(i)] = std::cos(0.1f * static_cast<float>(i));
    }
    std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    const int blocksPerSecond = static_cast<int>(hostRate) / block;
    for (auto _ : state) {
        for (int b = 0; b < blocksPerSecond; ++b) {
            const int m = converter.processForward(in, block);
            float** engineIn = converter.getInputChannels();
            float** engineOut = converter.getOutputChannels();
            for (int channel = 0; channel < 2; ++channel) {
                std::memcpy(engineOut[channel], engineIn[channel], static_cast<size_t>(m) * sizeof(float));
            }
            converter.processBackward(out);
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("one second of stereo audio, there and back");
    state.SetItemsProcessed(state.iterations() * blocksPerSecond * block);
}
BENCHMARK(BM_SampleRateConverterRoundTripPerSecond)
    ->Arg(48000)
    ->Arg(96000)
    ->Arg(192000)
    ->Unit(benchmark::kMicrosecond);

}   // namespace
