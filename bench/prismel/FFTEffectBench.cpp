// Cost of the short-time Fourier engine: one second of stereo audio at 44.1 kHz through the engine with
// a per-bin gain callback, as the spectral equaliser runs it, for several FFT sizes.
#include "CSpectralConverter.h"
#include "libFXFFTEffect.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct Curve
{
    std::vector<Ipp32fc> gains;
};

// Multiplies both spectra by one gain curve of (g, g) pairs.
void applyCurve(libFX::libFXFFTEffect::FFT_BufferList* list, void* user)
{
    const Ipp32fc* gains = static_cast<Curve*>(user)->gains.data();
    for (int channel = 0; channel < list->channelCount; ++channel) {
        Ipp32fc* spectrum = list->spectra[channel];
        for (int bin = 0; bin <= list->fftSize / 2; ++bin) {
            spectrum[bin].re *= gains[bin].re;
            spectrum[bin].im *= gains[bin].im;
        }
    }
}

// Arguments: FFT size and overlap. Blocks of one millisecond (44 samples).
void BM_FFTEffectPerSecondOfStereo(benchmark::State& state)
{
    const int fftSize = static_cast<int>(state.range(0));
    const int overlap = static_cast<int>(state.range(1));
    constexpr int kBlock = 44;
    constexpr int kBlocksPerSecond = 44100 / kBlock;
    CSpectralConverter converter;
    converter.add(CSpectralConverter::kPeak, 1000.0f, 6.0f, 0.3f);
    converter.add(CSpectralConverter::kHighShelf, 6000.0f, -4.0f, 0.5f);
    converter.getSpectrumMultipliers(44100.0f / static_cast<float>(fftSize), fftSize);
    Curve curve{std::vector<Ipp32fc>(static_cast<size_t>(fftSize) + 2, Ipp32fc{1.0f, 1.0f})};
    converter.copy_result(curve.gains.data(), fftSize);

    libFX::libFXFFTEffect engine(fftSize, overlap, kBlock);
    engine.setWindowFunction(libFX::libFXFFTEffect::kWindowBlackman);
    engine.setFFTProcessFunction(applyCurve, &curve);
    std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        left[static_cast<size_t>(i)] = std::sin(0.1f * static_cast<float>(i));
        right[static_cast<size_t>(i)] = std::cos(0.07f * static_cast<float>(i));
    }
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state) {
        for (int b = 0; b < kBlocksPerSecond; ++b) {
            engine.process(in, out, kBlock, 0.0);
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("one second of stereo audio at 44.1 kHz");
    state.SetItemsProcessed(state.iterations() * kBlocksPerSecond * kBlock);
}
BENCHMARK(BM_FFTEffectPerSecondOfStereo)
    ->Args({1024, 4})
    ->Args({4096, 4})
    ->Args({16384, 4})
    ->Args({16384, 8})
    ->Unit(benchmark::kMicrosecond);

}   // namespace
