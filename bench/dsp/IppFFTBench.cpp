// The vector-library FFTs at the sizes the spectral effects use, and the library's own real FFT.
#include "Analyse.h"
#include "ipp.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A linear congruential generator whose unsigned arithmetic wraps modulo 2^32 by definition. The
// shift drops the low bits, which repeat after short periods, and leaves 24 bits, so the cast to
// int is never negative. The remainder 0 .. 2000 then maps to -1 .. 1 in steps of 0.001. The seed
// is fixed, so calls with the same n return the same values.
std::vector<float> signal(int n)
{
    std::vector<float> values(n);
    unsigned state = 1;
    for (auto& v : values) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int>(state >> 8) % 2001 - 1000) / 1000.0f;
    }
    return values;
}

// Aligned float buffer as the engines allocate them.
struct AlignedFloats
{
    // The allocation comes back uninitialised, hence the zeroing; the object owns the block and
    // the destructor hands it back through the matching ippsFree.
    explicit AlignedFloats(int n) : data(ippsMalloc_32f(n)) { ippsZero_32f(data, n); }
    ~AlignedFloats() { ippsFree(data); }
    float* data;
};

void BM_IppRealForward(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const int n = 1 << order;
    IppsFFTSpec_R_32f* spec = nullptr;
    // The spec is built before the loop, so only the transform is timed. The flag puts the factor
    // 1/n on the forward direction and leaves the inverse unscaled.
    ippsFFTInitAlloc_R_32f(&spec, order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast);
    const auto x = signal(n);
    // The CCS layout stores n/2 + 1 complex bins, so it needs n + 2 floats: for order 8, n = 256
    // gives 129 bins or 258 floats.
    AlignedFloats source(n), spectrum(n + 2);
    ippsCopy_32f(x.data(), source.data, n);
    for (auto _ : state) {
        ippsFFTFwd_RToCCS_32f(source.data, spectrum.data, spec, nullptr);
        benchmark::DoNotOptimize(spectrum.data);
    }
    state.SetItemsProcessed(state.iterations() * n);
    ippsFree(spec);
}

void BM_IppRealInverse(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const int n = 1 << order;
    IppsFFTSpec_R_32f* spec = nullptr;
    ippsFFTInitAlloc_R_32f(&spec, order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast);
    // The spectrum is filled with noise directly instead of being transformed from a signal; only
    // the time counts, and the result is not checked.
    const auto x = signal(n + 2);
    AlignedFloats spectrum(n + 2), out(n);
    ippsCopy_32f(x.data(), spectrum.data, n + 2);
    for (auto _ : state) {
        ippsFFTInv_CCSToR_32f(spectrum.data, out.data, spec, nullptr);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetItemsProcessed(state.iterations() * n);
    ippsFree(spec);
}

void BM_IppComplexInterleavedForwardInPlace(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const int n = 1 << order;
    IppsFFTSpec_C_32fc* spec = nullptr;
    ippsFFTInitAlloc_C_32fc(&spec, order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast);
    const auto x = signal(2 * n);
    AlignedFloats data(2 * n);
    for (auto _ : state) {
        // The transform overwrites its input, so the data is restored each time with the clock
        // stopped. Pausing has a cost of its own, which weighs most on the smallest sizes.
        state.PauseTiming();
        ippsCopy_32f(x.data(), data.data, 2 * n);   // keep the values from growing over the iterations
        state.ResumeTiming();
        // Ipp32fc is a pair of floats, so the 2n floats are read as n interleaved real and
        // imaginary values.
        ippsFFTFwd_CToC_32fc_I(reinterpret_cast<Ipp32fc*>(data.data), spec, nullptr);
        benchmark::DoNotOptimize(data.data);
    }
    state.SetItemsProcessed(state.iterations() * n);
    ippsFree(spec);
}

void BM_IppComplexSplitForward(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const int n = 1 << order;
    IppsFFTSpec_C_32f* spec = nullptr;
    ippsFFTInitAlloc_C_32f(&spec, order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast);
    int specSize = 0, initSize = 0, workSize = 0;
    // Of the three sizes only workSize is used: the spec already exists, and the work buffer is
    // allocated once, outside the timed loop.
    ippsFFTGetSize_C_32f(order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &specSize, &initSize, &workSize);
    Ipp8u* work = ippsMalloc_8u(workSize);
    // Both calls start from the same seed, so the real and imaginary parts are identical.
    const auto re = signal(n), im = signal(n);
    AlignedFloats inRe(n), inIm(n), outRe(n), outIm(n);
    ippsCopy_32f(re.data(), inRe.data, n);
    ippsCopy_32f(im.data(), inIm.data, n);
    for (auto _ : state) {
        ippsFFTFwd_CToC_32f(inRe.data, inIm.data, outRe.data, outIm.data, spec, work);
        benchmark::DoNotOptimize(outRe.data);
    }
    // An item is one complex point, which is two floats; keep that in mind when setting this rate
    // beside the real transforms.
    state.SetItemsProcessed(state.iterations() * n);
    ippsFree(work);
    ippsFree(spec);
}

// The library's own transform (it allocates a temporary per call).
void BM_DspRealFFTRadix2(benchmark::State& state)
{
    const int n = 1 << state.range(0);
    const auto x = signal(n);
    std::vector<float> data(n);
    for (auto _ : state) {
        state.PauseTiming();
        // Both vectors have the same size, so this copies the values without allocating again. It
        // is needed because the transform works in place.
        data = x;
        state.ResumeTiming();
        DSP::Analyse::FFT::realfft_radix2_unshuffled(data.data(), n);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}   // namespace

// The argument is the base-2 logarithm of the length, so 8 to 14 means 256 to 16384 points; the
// same range for all five keeps their rows comparable.
BENCHMARK(BM_IppRealForward)->DenseRange(8, 14);
BENCHMARK(BM_IppRealInverse)->DenseRange(8, 14);
BENCHMARK(BM_IppComplexInterleavedForwardInPlace)->DenseRange(8, 14);
BENCHMARK(BM_IppComplexSplitForward)->DenseRange(8, 14);
BENCHMARK(BM_DspRealFFTRadix2)->DenseRange(8, 14);
