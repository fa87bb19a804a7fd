// CFXFEQ1: FFT-size changes with the curve block that follows them, and the editors' curve edits
// (drawn curves, EQ points, random and reset), all on the main thread.
#include "CFXFEQ1.h"

#include "AutoLock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace Prismel {

namespace {

constexpr int kOverlap = 4;

// One draw of the C library's generator in 0 .. 1 (saved random curves were made with this form).
double randomFraction()
{
    return static_cast<double>(std::rand()) / 2147483648.0;
}

bool isFilter(int filter)
{
    return filter >= 0 && filter < kNumFilters;
}

}   // namespace

bool CFXFEQ1::setFFTSize(int size)
{
    return applyFFTSize(size);
}

bool CFXFEQ1::applyFFTSize(int requested)
{
    const int size = requested == 2048 || requested == 4096 ? requested : 1024;
    const int bins = size / 2;

    // The new curve block is made and filled aside; a refused engine then leaves all as it was.
    std::unique_ptr<SPECTRAL_FILTER> block;
    if (!mSpectralFilter || mSpectralFilter->binCount != bins) {
        block.reset(new (std::nothrow) SPECTRAL_FILTER);
        if (!block) {
            return false;
        }
        block->binCount = bins;
        block->zero = 0.0f;
        block->scale = static_cast<float>(bins) * 9.765625e-5f;
        for (auto& curve : block->curves) {
            std::fill(std::begin(curve), std::end(curve), Ipp32fc{1.0f, 1.0f});
        }
    }
    // The same size and block size keep the running engine: a new one would start from silence.
    const libFX::libFXFFTEffect* engine = mSlot.get();
    const int blockSize = static_cast<int>(getBlockSize());
    if (!engine || engine->getFFTSize() != size || mEngineBlockSize != blockSize) {
        if (!mSlot.rebuild(size, kOverlap, blockSize,
                           static_cast<libFX::libFXFFTEffect::WindowTypes>(mWindowType.load()),
                           static_call_processFFT, this)) {
            return false;
        }
        mEngineBlockSize = blockSize;
        ++mEngineGeneration;
    }
    mFFTSize = size;

    Core::Threads::AutoLock lock(&mLock);
    if (block) {
        if (mSpectralFilter) {
            // Curves keep their shapes: stretched or shrunk to the new bin count.
            const int oldBins = mSpectralFilter->binCount;
            scaleBufferIpps32fc(mSpectralFilter->curves[kCombinedCurve], oldBins,
                                block->curves[kCombinedCurve], bins);
            for (int k = 0; k < kCombinedCurve; ++k) {
                scaleBufferIpps32fc(mSpectralFilter->curves[k], oldBins, block->curves[k], bins);
            }
        }
        mSpectralFilter.swap(block);
    }
    for (eq_settings_t& filter : mFilters) {
        filter.smoothedSweep = filter.sweepTarget.load();   // no glide after a size change
        filter.editPending = true;
        filter.rememberedLowPassModulation = -1.0f;
        filter.rememberedHighPassModulation = -1.0f;
    }
    __update_spectral_filter(mSpectralFilter.get());
    setModulationDelays(size);
    return true;   // the old block, now in block, is freed after the lock is left
}

void CFXFEQ1::markDirty(int filter)
{
    mFilters[filter].editPending = true;
}

void CFXFEQ1::filter_dirty()
{
    for (int f = 0; f < kNumFilters; ++f) {
        markDirty(f);
    }
}

float CFXFEQ1::getModulatedSweepCoeff(int filter) const
{
    return isFilter(filter) ? mFilters[filter].sweepFactor.load() : 1.0f;
}

void CFXFEQ1::setFilterData(int filter, const float* values, int count)
{
    if (!isFilter(filter) || values == nullptr) {
        return;
    }
    Core::Threads::AutoLock lock(&mLock);
    if (!mSpectralFilter || count != mSpectralFilter->binCount) {
        return;
    }
    Ipp32fc* curve = mSpectralFilter->curves[kFreeCurves + filter];
    for (int i = 0; i <= count; ++i) {
        if (std::isfinite(values[i])) {
            curve[i] = Ipp32fc{values[i], values[i]};
        }
    }
    markDirty(filter);
}

void CFXFEQ1::updateSpectrumMultiplierFromEQ(int filter)
{
    if (!isFilter(filter)) {
        return;
    }
    // The points are evaluated outside the effect lock; only the copy runs under it.
    try {
        mConverters[filter].getSpectrumMultipliers(getFreqPerBin(), mFFTSize.load());
    } catch (const std::bad_alloc&) {
        return;   // the curve stays as it was
    }
    Core::Threads::AutoLock lock(&mLock);
    copyEQCurve(filter);
}

void CFXFEQ1::copyEQCurve(int filter)
{
    const int size = mConverters[filter].getMultiplierCount();
    if (mSpectralFilter && size == 2 * mSpectralFilter->binCount) {
        mConverters[filter].copy_result(mSpectralFilter->curves[kEQCurves + filter], size);
        markDirty(filter);
    }
}

void CFXFEQ1::onRandomEQ(int filter)
{
    if (!isFilter(filter)) {
        return;
    }
    if (mEditState.editStyle[filter].load() == kEditStyleEQ) {
        CSpectralConverter& converter = mConverters[filter];
        {
            Core::Threads::AutoLock points(&converter.getLock());
            for (int i = 0; i < converter.getPointCount(); ++i) {
                CSpectralConverter::eq_point_t* point = converter.getPoint(i);
                const double first = randomFraction();
                point->frequency = static_cast<float>(25.0 + 18000.0 * first * randomFraction());
                point->gain = static_cast<float>(40.0 * randomFraction() - 20.0);
                point->q = static_cast<float>(randomFraction());
            }
        }
        updateSpectrumMultiplierFromEQ(filter);
        return;
    }

    // Free curve: gains near a random reference level, spread less above the lowest tenth of
    // the bins; cuts go five times deeper than boosts go high.
    const float amount = std::clamp(mEditState.randomAmount.load(), 0.0f, 1.0f);
    const int size = mFFTSize.load();
    const int reference = static_cast<int>(100.0 * randomFraction());
    int spread = static_cast<int>(49.0f * amount * amount + 4.0f);
    bool narrowed = false;
    Core::Threads::AutoLock lock(&mLock);
    if (!mSpectralFilter) {
        return;
    }
    Ipp32fc* curve = mSpectralFilter->curves[kFreeCurves + filter];
    for (int k = 0; k < size; ++k) {
        if (!narrowed && k > 0.1 * size) {
            spread = static_cast<int>(static_cast<float>(spread) * (0.8f * amount * amount + 0.2f));
            narrowed = true;
        }
        for (int rejections = 1;; ++rejections) {
            const int draw = static_cast<int>(100.0 * randomFraction());
            if (std::abs(draw - reference) <= spread) {
                float decibels = static_cast<float>((2.0 * randomFraction() - 1.0) * 20.0);
                if (decibels < 0.0f) {
                    decibels *= 5.0f;
                }
                const float gain = std::pow(10.0f, decibels * 0.05f);
                curve[k] = Ipp32fc{gain, gain};
                break;
            }
            const double retry = 15.0 * randomFraction();
            if (!(k < 0.2 * size && retry > 10.0 && rejections <= 4)) {
                break;   // this bin keeps its gain
            }
        }
    }
    markDirty(filter);
}

void CFXFEQ1::onResetEQ(int filter)
{
    if (!isFilter(filter)) {
        return;
    }
    if (mEditState.editStyle[filter].load() == kEditStyleEQ) {
        mConverters[filter].loadDefaults();
        updateSpectrumMultiplierFromEQ(filter);
        return;
    }
    reset_free_filter(filter);
}

void CFXFEQ1::reset_free_filter(int filter)
{
    if (!isFilter(filter)) {
        return;
    }
    Core::Threads::AutoLock lock(&mLock);
    if (!mSpectralFilter) {
        return;
    }
    const int n = mSpectralFilter->binCount;
    for (int k : {static_cast<int>(kCombinedCurve), kFreeCurves + filter, kEQCurves + filter}) {
        std::fill(mSpectralFilter->curves[k], mSpectralFilter->curves[k] + n, Ipp32fc{1.0f, 1.0f});
    }
    markDirty(filter);
}

void CFXFEQ1::setMorphLFOData(const CMorphLFO::morph_point_t* points)
{
    if (points == nullptr) {
        return;
    }
    Core::Threads::AutoLock lock(&mLock);
    for (int i = 0; i < CMorphLFO::kPathLength; ++i) {
        // A position off the pad (or no number) is taken to its nearest edge.
        mMorphPath[i].x = std::isnan(points[i].x) ? 0.0f : std::clamp(points[i].x, 0.0f, 1.0f);
        mMorphPath[i].y = std::isnan(points[i].y) ? 0.0f : std::clamp(points[i].y, 0.0f, 1.0f);
    }
}

}   // namespace Prismel
