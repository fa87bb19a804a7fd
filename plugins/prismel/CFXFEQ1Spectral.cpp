// CFXFEQ1: the frame callback. Each filter's source curve is band-limited by its low-pass and
// high-pass curves, swept in frequency, and the four results are mixed by the morph weights into
// the multiplier both spectra are scaled by. Everything here runs with the effect lock held.
#include "CFXFEQ1.h"

#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>

namespace Prismel {

namespace {

constexpr float kNyquistHz = 22050.0f;
constexpr float kFloorGain = 1e-10f;    // a source gain never reaches 0 inside the band
constexpr float kCurveChange = 1e-5f;   // a final curve that moved more than this is dirty
constexpr float kSweepSnap = 1e-5f;
constexpr float kSweepAntiDenormal = 1e-19f;
constexpr float kSmoothSlope = 1e-6f;   // slopes below this give a brick-wall band
constexpr float kSilentGain = 1e-9f;
constexpr float kTwoPi = 6.2831853f;

// Modulation sums bend the cut-offs on a square law: gentle near 0, full at +-1.
float shapeModulation(float sum)
{
    return sum < 0.0f ? (1.0f + sum) * (1.0f + sum) - 1.0f : sum * sum;
}

// A cut-off moved toward Nyquist (positive) or toward 0 Hz (negative) by a shaped modulation.
float modulatedCutoff(float hz, float shaped)
{
    float x = hz / kNyquistHz;
    x = shaped > 0.0f ? x + shaped * (1.0f - x) : x + shaped * x;
    return x * kNyquistHz;
}

// The sweep's glide per frame: smaller FFTs run more frames per second.
float sweepGlideFor(int binCount)
{
    switch (binCount) {
    case 128:
        return 0.01f;
    case 256:
        return 0.04f;
    case 512:
        return 0.08f;
    case 1024:
        return 0.16f;
    default:
        return 0.2f;
    }
}

// A morph position moved toward 1 (positive) or toward 0 (negative) by a modulation sum.
float modulatedPosition(float value, float sum)
{
    return sum > 0.0f ? value + sum * (1.0f - value) : value + sum * value;
}

}   // namespace

void CFXFEQ1::static_call_processFFT(libFX::libFXFFTEffect::FFT_BufferList* list, void* effect)
{
    static_cast<CFXFEQ1*>(effect)->processFFT(list);
}

void CFXFEQ1::processFFT(libFX::libFXFFTEffect::FFT_BufferList* list)
{
    SPECTRAL_FILTER* block = mSpectralFilter.get();
    // Between an engine change and the curve block's, a frame of another size passes unchanged.
    if (!block || block->binCount != list->fftSize / 2) {
        return;
    }
    for (int f = 0; f < kNumFilters; ++f) {
        buildFilterCurve(f, block);
    }
    mixCurves(block);
    // The real and imaginary parts of bins 0 .. n - 1 alike; the Nyquist bin stays as it is.
    const float* gains = reinterpret_cast<const float*>(block->curves[kCombinedCurve]);
    for (int c = 0; c < 2; ++c) {
        float* spectrum = reinterpret_cast<float*>(list->spectra[c]);
        Core::BufferMul_32f(spectrum, gains, spectrum, list->fftSize);
    }
}

void CFXFEQ1::__update_spectral_filter(SPECTRAL_FILTER* block)
{
    if (!block) {
        return;
    }
    for (int f = 0; f < kNumFilters; ++f) {
        buildFilterCurve(f, block);
    }
    mixCurves(block);
}

void CFXFEQ1::buildFilterCurve(int f, SPECTRAL_FILTER* block)
{
    eq_settings_t& filter = mFilters[f];
    const int n = block->binCount;
    const int style = mEditState.editStyle[f].load();

    // Cut-off curves: made again only when their modulation moved or the filter was edited (from
    // the same settings they would come out the same).
    const float lowPassModulation = filter.modulationSums[kTargetLPF];
    const float highPassModulation = filter.modulationSums[kTargetHPF];
    const bool edited = filter.editPending.exchange(false) || style != filter.builtStyle;
    bool sourceChanged = edited;
    if (edited || !(lowPassModulation == filter.rememberedLowPassModulation)) {
        __generate_lpf_hpf_coeff(&filter, false);
        sourceChanged = true;
    }
    if (edited || !(highPassModulation == filter.rememberedHighPassModulation)) {
        __generate_lpf_hpf_coeff(&filter, true);
        sourceChanged = true;
    }
    filter.rememberedLowPassModulation = lowPassModulation;
    filter.rememberedHighPassModulation = highPassModulation;

    // The source curve, band-limited; kept as the pre-sweep curve until the source or the band
    // changes.
    if (sourceChanged) {
        filter.builtStyle = style;
        float* w = mWorkCurve;
        const Ipp32fc* source = block->curves[style == kEditStyleEQ ? kEQCurves + f : kFreeCurves + f];
        for (int j = 0; j < n; ++j) {
            w[j] = source[j].re;
        }
        if (filter.smoothMode) {
            for (int j = 0; j < n; ++j) {
                w[j] = std::max(w[j], kFloorGain) * filter.lowPassCurve[j] * filter.highPassCurve[j];
            }
        } else {
            for (int j = 0; j < n; ++j) {
                w[j] = j >= filter.highPassBin && j <= filter.lowPassBin ? std::max(w[j], kFloorGain) : 0.0f;
            }
        }
        w[n] = w[n - 1];
        std::copy(w, w + n + 1, filter.preSweepCurve);
    }

    const float target = filter.sweepTarget.load();
    const float difference = target - filter.smoothedSweep;
    if (std::fabs(difference) < kSweepSnap) {
        filter.smoothedSweep = target;
        filter.sweepMoving = false;
    } else {
        filter.smoothedSweep += sweepGlideFor(n) * difference + kSweepAntiDenormal;
    }

    // The sweep position, moved by the modulation, as a frequency factor: 11 (features move down
    // 11 times) at -1, 1/11 (up 11 times) at +1.
    const float s =
        modulatedPosition((filter.smoothedSweep + 1.0f) * 0.5f, filter.modulationSums[kTargetSweep]);
    const float p = 2.0f * s - 1.0f;
    const float factor = -10.0f * p > 0.0f ? 1.0f + 10.0f * -p : 1.0f / (1.0f + 10.0f * p);
    filter.sweepFactor = factor;
    if (!sourceChanged && p == filter.builtSweepPosition) {
        filter.dirty = false;   // the same curve through the same sweep: the final curve stays
        return;
    }
    filter.builtSweepPosition = p;
    const float* w = filter.preSweepCurve;
    float* r = mSweepResult;
    if (p == 0.0f) {
        std::copy(w, w + n, r);
    } else {
        sweep_process(factor, w, r, n, mSweepAccumulators);
    }
    r[n] = r[n - 1];

    int changed = 0;
    for (int j = 0; j <= n; ++j) {
        changed |= std::fabs(r[j] - filter.finalCurve[j]) > kCurveChange ? 1 : 0;
        filter.finalCurve[j] = r[j];
    }
    filter.dirty = changed != 0;
}

void CFXFEQ1::__generate_lpf_hpf_coeff(eq_settings_t* filter, bool highPass)
{
    const SPECTRAL_FILTER* block = mSpectralFilter.get();
    if (!block) {
        return;
    }
    const int n = block->binCount;
    const float binWidth = kNyquistHz / static_cast<float>(n);
    const float lowPassHz =
        modulatedCutoff(filter->lowPassHz.load(), shapeModulation(filter->modulationSums[kTargetLPF]));
    const float highPassHz =
        modulatedCutoff(filter->highPassHz.load(), shapeModulation(filter->modulationSums[kTargetHPF]));
    filter->lowPassBin = static_cast<int>(lowPassHz / binWidth);
    filter->highPassBin = static_cast<int>(highPassHz / binWidth);
    const float slope = filter->slope.load();
    filter->smoothMode = slope > kSmoothSlope ? 1 : 0;
    // The slope widens each ramp by a frequency ratio from 1 (slope 0) to 7 (slope 1).
    const float widening = 6.0f * slope + 1.0f;

    if (highPass) {
        float* curve = filter->highPassCurve;
        std::fill(curve, curve + n + 2, 1.0f);   // the entries a frame of this size reads
        if (highPassHz > 0.0f) {
            // From about -48 dB at the ramp's foot up to 0 dB at the cut-off.
            const float cutoff = highPassHz / binWidth;
            const float foot = cutoff / widening;
            std::fill(curve, curve + static_cast<int>(foot), 0.0f);
            const float span = cutoff - foot;
            if (span > 0.0f) {   // no ramp in the brick-wall case, which does not use the curve
                int countdown = static_cast<int>(std::ceil(span));
                for (int i = static_cast<int>(std::floor(foot)); i < std::ceil(cutoff); ++i, --countdown) {
                    const float t = std::clamp(static_cast<float>(countdown) / span, 0.0f, 1.0f);
                    const float d = 1.0f - t;
                    float gain = std::pow(10.0f, -2.4f * (1.0f - 11.0f * d / (10.0f * d + 1.0f)));
                    curve[i] *= gain < kSilentGain ? 0.0f : gain;
                }
            }
        }
    } else {
        float* curve = filter->lowPassCurve;
        std::fill(curve, curve + n + 2, 1.0f);
        if (lowPassHz < kNyquistHz) {
            // From 0 dB at the cut-off down to about -48 dB at its end, then nothing. Bin i + 1
            // carries the gain computed for bin i: saved sound has the ramp one bin up.
            const float cutoff = lowPassHz / binWidth;
            const float end = lowPassHz * widening / binWidth;
            const float span = end - cutoff;
            if (span > 0.0f) {
                int count = 0;
                for (int i = static_cast<int>(std::floor(cutoff)); i < std::ceil(end) && i < n;
                     ++i, ++count) {
                    const float t = std::clamp(static_cast<float>(count) / span, 0.0f, 1.0f);
                    const float u = 1.0f - t;
                    const float gain = std::pow(10.0f, -2.4f * (1.0f - 1.5f * u / (0.5f * u + 1.0f)));
                    curve[i + 1] *= gain < kSilentGain ? 0.0f : gain;
                }
            }
            const int last = static_cast<int>(std::ceil(end));
            if (last <= n) {
                std::fill(curve + last + 1, curve + n + 2, 0.0f);
            }
        }
    }
    filter->dirty = true;
}

void CFXFEQ1::computeMorphWeights(float* weights) const
{
    if (mEditState.morphMixActive.load() == 0) {
        const int selected = mEditState.selectedFilter.load();
        for (int f = 0; f < kNumFilters; ++f) {
            weights[f] = f == selected ? 1.0f : 0.0f;
        }
        return;
    }
    const bool fromLFO = mMorphLFOEnabled.load();
    const float x =
        modulatedPosition((fromLFO ? mMorphLFOX.load() : mMorphX.load()) - 0.5f, mGlobalSums[kTargetMorphX]);
    const float y =
        modulatedPosition((fromLFO ? mMorphLFOY.load() : mMorphY.load()) - 0.5f, mGlobalSums[kTargetMorphY]);
    const float rotation = modulatedPosition(mMorphRotation.load(), mGlobalSums[kTargetMorphRotate]);
    const float angle = (1.0f - rotation) * kTwoPi;
    const float u = std::cos(angle) * x - std::sin(angle) * y + 0.5f;
    const float v = std::sin(angle) * x + std::cos(angle) * y + 0.5f;
    // Filter 1 sits at corner (0, 0), filter 2 at (0, 1), filter 3 at (1, 1), filter 4 at (1, 0).
    const float corners[kNumFilters] = {(1.0f - u) * (1.0f - v), (1.0f - u) * v, u * v, u * (1.0f - v)};
    for (int f = 0; f < kNumFilters; ++f) {
        weights[f] = corners[f] > 0.0f ? std::min(corners[f], 1.0f) : 0.0f;
    }
}

void CFXFEQ1::mixCurves(SPECTRAL_FILTER* block)
{
    float weights[kNumFilters];
    computeMorphWeights(weights);
    for (int f = 0; f < kNumFilters; ++f) {
        mMorphWeights[f].store(weights[f], std::memory_order_relaxed);
    }
    const int n = block->binCount;
    Ipp32fc* combined = block->curves[kCombinedCurve];
    for (int j = 0; j <= n; ++j) {
        const float g = weights[0] * mFilters[0].finalCurve[j] + weights[1] * mFilters[1].finalCurve[j] +
                        weights[2] * mFilters[2].finalCurve[j] + weights[3] * mFilters[3].finalCurve[j];
        combined[j] = Ipp32fc{g, g};
    }
}

}   // namespace Prismel
