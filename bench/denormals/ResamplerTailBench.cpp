// The shared sample-rate converter's round trip (host rate to 44.1 kHz and back) on one second of
// silence right after one second of a tone: plainly, and with denormals flushed to zero as the
// shell's audio entry runs it. Its filter states decay through denormal numbers in that silence,
// the more so the higher the host rate.
#include "ScopedFlushDenormals.h"
#include "libFXToolSampleRateConverter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// One second at the host rate in blocks of one millisecond; the engine side copies through.
void playSecond(libFX::libFXToolSampleRateConverter& converter, int block, int blocks,
                std::vector<float>& left, std::vector<float>& right, std::vector<float>& outLeft,
                std::vector<float>& outRight)
{
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    for (int b = 0; b < blocks; ++b) {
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

// Arguments: host rate in Hz; 1 to flush denormals.
void BM_ResamplerSilenceAfterTone(benchmark::State& state)
{
    const float hostRate = static_cast<float>(state.range(0));
    const int block = static_cast<int>(hostRate * 0.001f);
    const int blocks = static_cast<int>(hostRate) / block;
    libFX::libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(hostRate);
    converter.setBlockSize(block);
    std::vector<float> toneLeft(static_cast<size_t>(block)), toneRight(static_cast<size_t>(block));
    for (int i = 0; i < block; ++i) {
        toneLeft[static_cast<size_t>(i)] = 0.5f * std::sin(0.1f * static_cast<float>(i));
        toneRight[static_cast<size_t>(i)] = 0.5f * std::cos(0.1f * static_cast<float>(i));
    }
    std::vector<float> silentLeft(toneLeft.size(), 0.0f), silentRight(toneLeft.size(), 0.0f);
    std::vector<float> outLeft(toneLeft.size()), outRight(toneLeft.size());
    std::optional<Core::ScopedFlushDenormals> flush;
    if (state.range(1) != 0) {
        flush.emplace();
    }
    for (auto _ : state) {
        state.PauseTiming();
        playSecond(converter, block, blocks, toneLeft, toneRight, outLeft, outRight);
        state.ResumeTiming();
        playSecond(converter, block, blocks, silentLeft, silentRight, outLeft, outRight);
    }
    state.SetLabel(state.range(1) != 0 ? "silence after the tone, denormals flushed"
                                       : "silence after the tone, plain");
}
BENCHMARK(BM_ResamplerSilenceAfterTone)
    ->ArgNames({"hostRate", "flush"})
    ->ArgsProduct({{48000, 96000, 192000}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}   // namespace
