// Cost of one second of stereo through the Reactol at 48 kHz, in 64- and 512-sample blocks: while
// matching (mix 1, a correction on every bin), while the mix is automated (the per-bin gains are made
// again every frame), and while recording; beside it the STFT engine alone with a callback that does
// nothing, and the frame callback alone for the 23.4 frames of a second. Goal: 300 times real time
// (at most 3.3 ms per second) while matching.
#include "../support/InstanceBench.h"
#include "CFXReactol.h"
#include "CSettingStore.h"
#include "ReactolFingerprintBlob.h"
#include "libFXFFTEffect.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;
constexpr int kFramesPerSecond = 48000 / 2048 + 1;   // 23.4 hops, rounded up

std::vector<char> fingerprintBlob(float slopeDbPerBin)
{
    std::vector<float> levels(Reactol::kMagnitudeCount);
    for (size_t k = 0; k < levels.size(); ++k) {
        levels[k] = slopeDbPerBin * static_cast<float>(k);
    }
    std::vector<char> blob;
    Reactol::packFingerprintBlob(levels.data(), blob);
    return blob;
}

// An effect at 48 kHz matching a falling current to a flat target, mix 1, auto gain on.
std::unique_ptr<Reactol::CFXReactol> matchingEffect(int block)
{
    static const bool home = InstanceBench::usePrivateHome("reactol-bench");
    (void)home;
    auto effect = std::make_unique<Reactol::CFXReactol>();
    effect->setSampleRate(kRate);
    effect->setBlockSize(block);
    CSettingStore store;
    const std::vector<char> current = fingerprintBlob(-0.004f), target = fingerprintBlob(0.0f);
    store.addData("CURRENT_FINGERPRINT", current.data(), static_cast<long>(current.size()));
    store.addData("TARGET_FINGERPRINT", target.data(), static_cast<long>(target.size()));
    store.addInt32("AUTOGAIN", 1);
    char* chunk = nullptr;
    long length = 0;
    store.getSettings(&chunk, length);
    std::vector<char> copy(chunk, chunk + length);
    effect->setDataChunk(copy.data(), length);
    effect->getParameterProperty(Reactol::kFingerprintMix)->setValue(1.0f);
    effect->getParameterProperty(Reactol::kBoostRange)->setValue(48.0f);
    return effect;
}

struct Second
{
    Second()
    {
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = 0.3f * (std::fmod(static_cast<float>(i) * 220.0f / kRate, 1.0f) - 0.5f);
            right[i] = 0.3f * (std::fmod(static_cast<float>(i) * 221.5f / kRate, 1.0f) - 0.5f);
        }
    }
    std::vector<float> left = std::vector<float>(48000), right = std::vector<float>(48000);
    std::vector<float> outLeft = std::vector<float>(48000), outRight = std::vector<float>(48000);
};

enum class Mode
{
    kMatching,
    kMixAutomated,
    kRecording
};

void runEffect(benchmark::State& state, Mode mode, const char* label)
{
    const int block = static_cast<int>(state.range(0));
    const int blocks = 48000 / block;
    auto effect = matchingEffect(block);
    Second second;
    Tarsis::CHostTimeInfo time;
    int step = 0;
    for (auto _ : state) {
        if (mode == Mode::kRecording) {
            effect->onRecordStart();
        }
        for (int b = 0; b < blocks; ++b) {
            if (mode == Mode::kMixAutomated) {
                effect->getParameterProperty(Reactol::kFingerprintMix)
                    ->setValue(0.5f + 0.001f * (++step % 400));
            }
            const size_t at = static_cast<size_t>(b * block);
            float* in[2] = {second.left.data() + at, second.right.data() + at};
            float* out[2] = {second.outLeft.data() + at, second.outRight.data() + at};
            effect->process(in, out, time, block);
        }
        benchmark::DoNotOptimize(second.outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(label);
    state.SetItemsProcessed(state.iterations() * blocks * block);
}

void BM_ReactolMatchingPerSecondOfStereo(benchmark::State& state)
{
    runEffect(state, Mode::kMatching, "one second of stereo at 48 kHz, matching; goal <= 3.3 ms");
}
BENCHMARK(BM_ReactolMatchingPerSecondOfStereo)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_ReactolMixAutomatedPerSecondOfStereo(benchmark::State& state)
{
    runEffect(state, Mode::kMixAutomated, "matching with the mix moving every block");
}
BENCHMARK(BM_ReactolMixAutomatedPerSecondOfStereo)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_ReactolRecordingPerSecondOfStereo(benchmark::State& state)
{
    runEffect(state, Mode::kRecording, "recording");
}
BENCHMARK(BM_ReactolRecordingPerSecondOfStereo)->Arg(512)->Unit(benchmark::kMillisecond);

// The STFT engine as the effect builds it, with a callback that leaves the spectra alone.
void BM_ReactolStftEngineAlonePerSecondOfStereo(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    const int blocks = 48000 / block;
    libFX::libFXFFTEffect engine(Reactol::kFFTSize, Reactol::kOverlap, block);
    engine.setWindowFunction(libFX::libFXFFTEffect::kWindowBlackman);
    engine.setFFTProcessFunction([](libFX::libFXFFTEffect::FFT_BufferList*, void*) {}, nullptr);
    Second second;
    for (auto _ : state) {
        for (int b = 0; b < blocks; ++b) {
            const size_t at = static_cast<size_t>(b * block);
            float* in[2] = {second.left.data() + at, second.right.data() + at};
            float* out[2] = {second.outLeft.data() + at, second.outRight.data() + at};
            engine.process(in, out, block, 0.0);
        }
        benchmark::DoNotOptimize(second.outLeft.data());
    }
    state.SetLabel("N = 16384, overlap 8, Blackman");
}
BENCHMARK(BM_ReactolStftEngineAlonePerSecondOfStereo)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

// The frame callback alone, matching, for a second's worth of frames.
void BM_ReactolFrameCallbackPerSecond(benchmark::State& state)
{
    auto effect = matchingEffect(512);
    std::vector<Ipp32fc> left(Reactol::kFFTSize + 2, Ipp32fc{0.01f, -0.02f}), right = left;
    libFX::libFXFFTEffect::FFT_BufferList list{2, Reactol::kFFTSize, {left.data(), right.data()}};
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerSecond; ++f) {
            Reactol::libFXReactol::__static_call_process_fft(&list, effect->getEngine());
        }
        benchmark::DoNotOptimize(left.data());
    }
    state.SetLabel("24 frames of 8193 bins, both channels");
}
BENCHMARK(BM_ReactolFrameCallbackPerSecond)->Unit(benchmark::kMillisecond);

}   // namespace
