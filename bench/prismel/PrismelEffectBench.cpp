// Cost of the Prismel effect: one second of stereo audio at 48 kHz through one instance with
// typical settings (FFT size 1024, morph mix on, LFO 1 on filter sweeps, filter 2 EQ-like with two
// points), in 64- and 512-sample blocks. The goal is 500 times real time: at most 2 ms per second.
// Beside it, the stages on their own: the converter's round trip, the STFT engine with a callback
// that does nothing, and the frame callback (the filter pipeline) for the frames of a second.
#include "CFXFEQ1.h"
#include "libFXFFTEffect.h"
#include "libFXToolSampleRateConverter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;

// The effect runs inside the plug-in class, which routes bypass itself.
class CQuietHost : public IInsertFXHostCallback
{
public:
    void onParameterInfoChanged(const char*) override {}
};
CQuietHost gHost;

struct StereoSecond
{
    std::vector<float> left, right, outLeft, outRight;

    explicit StereoSecond(size_t frames) : left(frames), right(frames), outLeft(frames), outRight(frames)
    {
        // Two detuned saws, so every bin carries signal.
        for (size_t i = 0; i < frames; ++i) {
            left[i] = 0.3f * (std::fmod(static_cast<float>(i) * 220.0f / kRate, 1.0f) - 0.5f);
            right[i] = 0.3f * (std::fmod(static_cast<float>(i) * 221.5f / kRate, 1.0f) - 0.5f);
        }
    }
};

std::unique_ptr<Prismel::CFXFEQ1> typicalEffect(int block)
{
    auto effect = std::make_unique<Prismel::CFXFEQ1>();
    effect->initialize(&gHost);
    effect->setSampleRate(kRate);
    effect->setBlockSize(block);
    effect->setTempo(120.0f);
    effect->getEditState()->morphMixActive = 1;
    effect->getEditState()->editStyle[1] = Prismel::CFXFEQ1::kEditStyleEQ;
    effect->getConverter(1).add(CSpectralConverter::kPeak, 1200.0f, 9.0f, 0.3f);
    effect->getConverter(1).add(CSpectralConverter::kHighShelf, 6000.0f, -6.0f, 0.5f);
    effect->updateSpectrumMultiplierFromEQ(1);
    const std::pair<int, float> rows[] = {
        {Prismel::kMorphPosX, 0.3f},
        {Prismel::kMorphPosY, 0.6f},
        {Prismel::kFilterLowPass, 9000.0f},
        {Prismel::kFilterSlope, 0.4f},
        {Prismel::kFirstLFORow + Prismel::kSourceEnable, 1.0f},
        {Prismel::kFirstLFORow + Prismel::kTargetSweep, 0.5f},
        {Prismel::kFirstLFORow + Prismel::kLFOSpeed, 0.6f},
    };
    for (const auto& [row, value] : rows) {
        effect->getParameterProperty(row)->setValue(value);
    }
    return effect;
}

void BM_PrismelPerSecondOfStereo(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    const int blocksPerSecond = static_cast<int>(kRate) / block;
    auto effect = typicalEffect(block);
    StereoSecond audio(static_cast<size_t>(blocksPerSecond * block));
    Tarsis::CHostTimeInfo time;
    time.tempo = 120.0f;
    time.playing = true;
    for (auto _ : state) {
        for (int b = 0; b < blocksPerSecond; ++b) {
            const size_t at = static_cast<size_t>(b * block);
            float* in[2] = {audio.left.data() + at, audio.right.data() + at};
            float* out[2] = {audio.outLeft.data() + at, audio.outRight.data() + at};
            time.samplePosition = static_cast<double>(at);
            effect->process(in, out, time, block);
        }
        benchmark::DoNotOptimize(audio.outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("one second of stereo at 48 kHz; goal <= 2 ms");
    state.SetItemsProcessed(state.iterations() * blocksPerSecond * block);
}
BENCHMARK(BM_PrismelPerSecondOfStereo)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

// Stage: 48 kHz to 44.1 kHz and back, as the effect runs it.
void BM_PrismelStageConverterPerSecond(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    const int blocksPerSecond = static_cast<int>(kRate) / block;
    libFX::libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(kRate);
    converter.setBlockSize(block);
    StereoSecond audio(static_cast<size_t>(block));
    float* in[2] = {audio.left.data(), audio.right.data()};
    float* out[2] = {audio.outLeft.data(), audio.outRight.data()};
    for (auto _ : state) {
        for (int b = 0; b < blocksPerSecond; ++b) {
            const int m = converter.processForward(in, block);
            float** inner = converter.getInputChannels();
            float** innerOut = converter.getOutputChannels();
            for (int c = 0; c < 2; ++c) {
                std::memcpy(innerOut[c], inner[c], static_cast<size_t>(m) * sizeof(float));
            }
            converter.processBackward(out);
        }
        benchmark::DoNotOptimize(audio.outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("converter round trip, one second at 48 kHz");
}
BENCHMARK(BM_PrismelStageConverterPerSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

// Stage: the STFT engine at N = 1024 over the inner frames of a second, without filtering.
void BM_PrismelStageEnginePerSecond(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    const int innerBlock = static_cast<int>(static_cast<float>(block) * 44100.0f / kRate);
    const int blocksPerSecond = 44100 / innerBlock;
    libFX::libFXFFTEffect engine(1024, 4, block);
    engine.setWindowFunction(libFX::libFXFFTEffect::kWindowBlackman);
    engine.setFFTProcessFunction([](libFX::libFXFFTEffect::FFT_BufferList*, void*) {}, nullptr);
    StereoSecond audio(static_cast<size_t>(innerBlock));
    float* in[2] = {audio.left.data(), audio.right.data()};
    float* out[2] = {audio.outLeft.data(), audio.outRight.data()};
    for (auto _ : state) {
        for (int b = 0; b < blocksPerSecond; ++b) {
            engine.process(in, out, innerBlock, 0.0);
        }
        benchmark::DoNotOptimize(audio.outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("STFT engine N = 1024, one second at 44.1 kHz");
}
BENCHMARK(BM_PrismelStageEnginePerSecond)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

// Stage: the frame callback (four filters' curves, sweep, morph mix, both spectra scaled) for the
// 172 frames of a second at N = 1024, with every filter's sweep moving so the curves change each
// frame.
void BM_PrismelStageFrameCallbackPerSecond(benchmark::State& state)
{
    auto effect = typicalEffect(512);
    // Past the modulation delay, so the sweep moves.
    StereoSecond audio(512);
    Tarsis::CHostTimeInfo time;
    time.tempo = 120.0f;
    time.playing = true;
    for (int b = 0; b < 20; ++b) {
        float* in[2] = {audio.left.data(), audio.right.data()};
        float* out[2] = {audio.outLeft.data(), audio.outRight.data()};
        time.samplePosition = 512.0 * b;
        effect->process(in, out, time, 512);
    }
    std::vector<Ipp32fc> spectra[2] = {std::vector<Ipp32fc>(1026, Ipp32fc{0.5f, -0.25f}),
                                       std::vector<Ipp32fc>(1026, Ipp32fc{0.5f, 0.25f})};
    libFX::libFXFFTEffect::FFT_BufferList list{2, 1024, {spectra[0].data(), spectra[1].data()}};
    constexpr int kFramesPerSecond = 44100 / 256;
    for (auto _ : state) {
        for (int frame = 0; frame < kFramesPerSecond; ++frame) {
            // Every filter's sweep moves a little each frame, as the LFO moves their sums.
            for (int f = 0; f < Prismel::kNumFilters; ++f) {
                effect->getParameterProperty(Prismel::kFilterSweep + Prismel::kRowsPerFilter * f)
                    ->setValue(0.3f * std::sin(0.05f * float(frame + f)));
            }
            Prismel::CFXFEQ1::static_call_processFFT(&list, effect.get());
        }
        benchmark::DoNotOptimize(spectra[0].data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("frame callback, 172 frames at N = 1024");
}
BENCHMARK(BM_PrismelStageFrameCallbackPerSecond)->Unit(benchmark::kMicrosecond);

}   // namespace
