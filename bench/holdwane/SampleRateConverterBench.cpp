// Cost of the fixed-rate sample-rate converter: one second of stereo host audio to 44100 Hz and back;
// and of one second of silence right after a tone, where its filter states decay through denormal
// numbers unless they are flushed to zero (as the shell's audio entry runs every block).
#include "ScopedFlushDenormals.h"
#include "libFXToolSampleRateConverter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// One second at the host rate, in blocks of one millisecond as the effects ask the host for, to
// 44100 Hz (the engine side copies through) and back.
struct RoundTrip
{
    explicit RoundTrip(float hostRate)
        : block(static_cast<int>(hostRate * 0.001f)), blocksPerSecond(static_cast<int>(hostRate) / block)
    {
        converter.setSampleRate(hostRate);
        converter.setBlockSize(block);
    }
    void second(std::vector<float>& left, std::vector<float>& right)
    {
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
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
    // One block of a tone (repeated every block), scaled.
    std::vector<float> tone(float (*wave)(float), float scale) const
    {
        std::vector<float> samples(static_cast<size_t>(block));
        for (int i = 0; i < block; ++i) {
            samples[static_cast<size_t>(i)] = scale * wave(0.1f * static_cast<float>(i));
        }
        return samples;
    }

    libFX::libFXToolSampleRateConverter converter{2};
    const int block;
    const int blocksPerSecond;
    std::vector<float> outLeft = std::vector<float>(static_cast<size_t>(block));
    std::vector<float> outRight = std::vector<float>(static_cast<size_t>(block));
};

// Arguments: host rate in Hz.
void BM_SampleRateConverterRoundTripPerSecond(benchmark::State& state)
{
    RoundTrip trip(static_cast<float>(state.range(0)));
    std::vector<float> left = trip.tone(std::sin, 1.0f), right = trip.tone(std::cos, 1.0f);
    for (auto _ : state) {
        trip.second(left, right);
    }
    state.SetLabel("one second of stereo audio, there and back");
    state.SetItemsProcessed(state.iterations() * trip.blocksPerSecond * trip.block);
}
BENCHMARK(BM_SampleRateConverterRoundTripPerSecond)
    ->Arg(48000)
    ->Arg(96000)
    ->Arg(192000)
    ->Unit(benchmark::kMicrosecond);

// Arguments: host rate in Hz; 1 to flush denormals. Each round: a second of the tone (not timed),
// then the timed second of silence.
void BM_SampleRateConverterSilenceAfterTone(benchmark::State& state)
{
    RoundTrip trip(static_cast<float>(state.range(0)));
    std::vector<float> toneLeft = trip.tone(std::sin, 0.5f), toneRight = trip.tone(std::cos, 0.5f);
    std::vector<float> silentLeft(toneLeft.size(), 0.0f), silentRight(toneLeft.size(), 0.0f);
    std::optional<Core::ScopedFlushDenormals> flush;
    if (state.range(1) != 0) {
        flush.emplace();
    }
    for (auto _ : state) {
        state.PauseTiming();
        trip.second(toneLeft, toneRight);
        state.ResumeTiming();
        trip.second(silentLeft, silentRight);
    }
    state.SetLabel(state.range(1) != 0 ? "silence after a tone, denormals flushed"
                                       : "silence after a tone, plain");
}
BENCHMARK(BM_SampleRateConverterSilenceAfterTone)
    ->ArgNames({"hostRate", "flush"})
    ->ArgsProduct({{48000, 96000, 192000}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}   // namespace
