// Two-trace scope renderer: point collection on the audio side, the bitmap redraw on the main side.
#include "CAllInOneRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CDrawPath.h"

namespace Meruv {
namespace {

// Holds the lock for a scope when asked to; copyBuffer's plain form holds it for the whole block.
class OptionalLock
{
public:
    OptionalLock(Core::Threads::CriticalSection& lock, bool take) : mLock(take ? &lock : nullptr)
    {
        if (mLock != nullptr)
            mLock->enter();
    }
    ~OptionalLock()
    {
        if (mLock != nullptr)
            mLock->leave();
    }
    // A copy would call leave a second time for a single enter.
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    // Null when no lock was asked for, so the destructor leaves only what the constructor entered.
    Core::Threads::CriticalSection* mLock;
};

}   // namespace

CAllInOneRenderer::CAllInOneRenderer() : CAllInOneRenderer(Options{})
{}

CAllInOneRenderer::CAllInOneRenderer(const Options& options) : mOptions(options), mBitmap(new CBitmap())
{}

CAllInOneRenderer::~CAllInOneRenderer()
{
    // Pairs with the new in the constructor: the bitmap is given up through forget, not delete.
    mBitmap->forget();
}

void CAllInOneRenderer::setLineColor(const CColor& color, ETarget target)
{
    // The mask keeps any target value inside the two-element array.
    mTraces[target & 1].lineColor = color;
}

void CAllInOneRenderer::setFillColor(const CColor& color, ETarget target)
{
    mTraces[target & 1].fillColor = color;
}

void CAllInOneRenderer::setLineWidth(float width, ETarget target)
{
    if (width > 0.0f)
        mTraces[target & 1].lineWidth = width;
}

void CAllInOneRenderer::setVisible(bool visible, ETarget target)
{
    mTraces[target & 1].visible = visible;
    // renderScope redraws only a dirty picture, so without this the change would wait for the next
    // stored point.
    mDirty = true;
}

void CAllInOneRenderer::setUsePowScale(bool usePowScale, ETarget target)
{
    mTraces[target & 1].usePowScale = usePowScale;
}

void CAllInOneRenderer::setYZoom(float zoom)
{
    if (zoom > 0.0f)
        mYZoom = zoom;
    mDirty = true;
}

void CAllInOneRenderer::setRenderMode(ERenderMode mode)
{
    mRenderMode = mode;
}

void CAllInOneRenderer::setRenderTarget(CRenderTarget* target)
{
    if (target != nullptr)
        mRenderTarget = target;
}

void CAllInOneRenderer::setVisibleTime(float milliseconds)
{
    // Written as a negation so that NaN is refused too.
    if (!(milliseconds > 0.0f))
        return;
    mVisibleTimeMs = milliseconds;
    recomputeSamplesPerPoint();
}

// Spreads the visible time over the columns, rounded down: 15000 ms at 44100 Hz are 661500
// samples, so 500 points take 1323 samples each. With more points than samples the result is 0,
// and copyBuffer then finishes a point on every sample. Must run after each change of the point
// count or the visible time.
void CAllInOneRenderer::recomputeSamplesPerPoint()
{
    const int64_t points = mPointCount;
    if (points > 0 && mVisibleTimeMs > 0.0f)
        mSamplesPerPoint =
            int64_t(std::floor(double(mVisibleTimeMs) * double(kSampleRate) * 0.001 / double(points)));
}

void CAllInOneRenderer::setNumRenderPoints(long points)
{
    if (points <= 0)
        return;
    // Up to 2^24 the count fits mCapacity, and the float x coordinates of the drawing stay exact.
    points = std::min<long>(points, 1L << 24);
    if (points > mCapacity || !mBuffersAllocated) {
        // Allocated before taking the lock, so the audio side waits only for the swap.
        std::unique_ptr<float[]> fresh[kBufferCount * 2];
        // The first four arrays become the audio side's buffers, the last four the drawn copies.
        // All start at zero. If one allocation fails, the arrays already made are freed on return
        // and neither count nor capacity has changed.
        for (auto& buffer : fresh) {
            buffer.reset(new (std::nothrow) float[size_t(points) + 2]());
            if (!buffer)
                return;   // the old buffers (or none) stay; the old picture is shown
        }
        // storePoint writes through these pointers under the same lock. The move assignments free
        // the old arrays, so the stored history is lost when the buffers grow.
        Core::Threads::ScopedCriticalSection hold(mLock);
        for (int i = 0; i < kBufferCount; ++i) {
            mAudioPoints[i] = std::move(fresh[i]);
            mDrawnPoints[i] = std::move(fresh[kBufferCount + i]);
        }
        mCapacity = int32_t(points);
        mBuffersAllocated = true;
        mPointCount = points;
        recomputeSamplesPerPoint();
        return;
    }
    Core::Threads::ScopedCriticalSection hold(mLock);
    mPointCount = points;
    recomputeSamplesPerPoint();
}

// With the parameter at -2 the exponent is 3, which lifts small values: 0.5 becomes 1 - 0.125 =
// 0.875. Magnitudes above 1 still work, since a negative base is allowed with a whole exponent:
// 1.5 gives 1.125.
float CAllInOneRenderer::powerCurve(float value)
{
    const float magnitude = std::fabs(value);
    float shaped = magnitude;
    if (kCurveParameter > 0.0f)
        shaped = std::pow(magnitude, 1.0f + kCurveParameter);
    else if (kCurveParameter < 0.0f)
        shaped = 1.0f - std::pow(1.0f - magnitude, 1.0f - kCurveParameter);
    // Catches zero, denormals, infinity and NaN together.
    if (!std::isnormal(shaped))
        return 0.0f;
    return std::copysign(shaped, value);
}

void CAllInOneRenderer::copyBuffer(float** stereo, float* traceOne, long frames, long syncOffset)
{
    if (stereo == nullptr || stereo[0] == nullptr || stereo[1] == nullptr || traceOne == nullptr ||
        frames <= 0)
        return;
    OptionalLock wholeBlock(mLock, !mOptions.lockEachPoint);
    // A new offset is taken only once the previous countdown has run out. With 1000 samples to go
    // and blocks of 512 frames, 488 remain after the first block and the next block's offset is
    // ignored. An offset of -1 just counts further down and never meets the test for 0.
    if (mSyncCountdown < 0)
        mSyncCountdown = syncOffset;
    const float* left = stereo[0];
    const float* right = stereo[1];
    Trace& zero = mTraces[kTrace0];
    Trace& one = mTraces[kTrace1];
    for (long i = 0; i < frames; ++i) {
        float value0;
        if (mOptions.largerMagnitudeTraceZero)
            value0 = std::fabs(left[i]) > std::fabs(right[i]) ? left[i] : right[i];
        else
            value0 = (left[i] + right[i]) * 0.5f;
        const float value1 = traceOne[i];
        // Separate tests, not else branches, because the first sample of a point must set both
        // extremes. A NaN sample fails every comparison and leaves them as they are.
        if (value0 > zero.runningMax)
            zero.runningMax = value0;
        if (value0 < zero.runningMin)
            zero.runningMin = value0;
        if (value1 > one.runningMax)
            one.runningMax = value1;
        if (value1 < one.runningMin)
            one.runningMin = value1;

        // The counter carries over between blocks, so a point may span several of them.
        if (++mPointSampleCounter >= mSamplesPerPoint.load(std::memory_order_relaxed)) {
            mPointSampleCounter = 0;
            storePoint();
        }

        if (mSyncCountdown == 0) {
            // The phase flips at each sync point and only the change to true restarts the sweep,
            // so one pass covers two sync distances. The running extremes are kept: samples of the
            // column cut off here count towards column 0.
            mSyncPhase = !mSyncPhase;
            if (mSyncPhase) {
                mWritePosition = 0;
                mPointSampleCounter = 0;
            }
        }
        --mSyncCountdown;
    }
}

// Turns the running extremes into one column of all four buffers. The extremes are reset even when
// there is nowhere to store the point, so each point covers only its own samples.
void CAllInOneRenderer::storePoint()
{
    float values[kBufferCount];
    for (int t = 0; t < 2; ++t) {
        Trace& trace = mTraces[t];
        float low = std::max(trace.runningMin, -2.0f);
        float high = std::min(trace.runningMax, 2.0f);
        if (trace.usePowScale.load(std::memory_order_relaxed)) {
            // Halving brings the clamped range of -2 to 2 into the curve's -1 to 1: a peak of 1.0
            // is stored as powerCurve(0.5) = 0.875.
            low = powerCurve(low * 0.5f);
            high = powerCurve(high * 0.5f);
        }
        // The index must match the Buffer enum: minimum, then maximum, for trace 0 and then trace
        // 1.
        values[t * 2] = low;
        values[t * 2 + 1] = high;
        trace.runningMin = 2.0f;
        trace.runningMax = -2.0f;
    }

    // In the whole-block form copyBuffer already holds the lock, so none is taken here.
    OptionalLock pointOnly(mLock, mOptions.lockEachPoint);
    const int64_t count = mPointCount.load(std::memory_order_relaxed);
    if (count <= 0) {
        if (mOptions.lockEachPoint)
            mDirty = true;
        return;
    }
    if (mBuffersAllocated.load(std::memory_order_relaxed)) {
        int64_t column = count - 1;
        const bool sweeping = mRenderMode.load(std::memory_order_relaxed) == kSweep;
        // With 500 points, positions 0 to 499 each fill their own column, 500 to 550 overwrite the
        // last one, and from 551 on the picture scrolls until a sync restart sets the position
        // back to 0.
        if (!sweeping || mWritePosition > count + kSweepOverrun) {
            // Shifts everything one column left. The ranges overlap, which std::copy permits
            // because the destination begins before the source.
            for (auto& buffer : mAudioPoints)
                std::copy(buffer.get() + 1, buffer.get() + count, buffer.get());
        } else {
            column = std::min(mWritePosition, count - 1);
            ++mWritePosition;
        }
        for (int i = 0; i < kBufferCount; ++i)
            mAudioPoints[i][size_t(column)] = values[i];
    }
    mDirty = true;
}

// The pointer is valid until setNumRenderPoints next grows the buffers.
const float* CAllInOneRenderer::getDrawnMinima(ETarget target) const
{
    return mDrawnPoints[target == kTrace0 ? kMin0 : kMin1].get();
}

const float* CAllInOneRenderer::getDrawnMaxima(ETarget target) const
{
    return mDrawnPoints[target == kTrace0 ? kMax0 : kMax1].get();
}

void CAllInOneRenderer::renderScope(CDrawContext* context, const CRect& rect)
{
    if (context == nullptr)
        return;
    const double w = rect.width();
    const double h = rect.height();
    if (std::floor(w) != mBitmap->getWidth()) {
        if (w > mBitmap->getWidth() || h > mBitmap->getHeight())
            mBitmap->setSize(int(w), int(h));
        // Comes before the try-lock because setNumRenderPoints takes the lock itself, and may wait
        // for it.
        if (int(w) > 0)
            setNumRenderPoints(long(w));
    }

    // Try-lock: a busy audio side means the previous picture is shown again.
    const bool locked = mLock.tryEnter();
    if (locked && mDirty && mBuffersAllocated) {
        const int64_t count = mPointCount;
        // The drawing and the render target read these copies, which stay unchanged after the lock
        // is released.
        for (int i = 0; i < kBufferCount; ++i)
            std::copy(mAudioPoints[i].get(), mAudioPoints[i].get() + count, mDrawnPoints[i].get());
        mBitmap->getDrawContext()->getAGGRenderer()->clearAll(0, 0, 0, 0);
        const CRect local(0.0, 0.0, w, h);
        drawSingleScopeLeftToRight(mBitmap->getDrawContext(), local, kTrace0);
        // Runs with the lock held, so a slow target keeps copyBuffer waiting on the audio thread.
        if (mRenderTarget != nullptr)
            mRenderTarget->betweenRenderFunction(this);
        drawSingleScopeLeftToRight(mBitmap->getDrawContext(), local, kTrace1);
        // Cleared before the lock is released. Afterwards it could wipe out the mark of a point
        // stored in between.
        mDirty = false;
    }
    if (locked)
        mLock.leave();

    mBitmap->draw(context, rect, CPoint());
}

void CAllInOneRenderer::drawSingleScopeLeftToRight(CDrawContext* context, const CRect& rect, ETarget target)
{
    const Trace& trace = mTraces[target & 1];
    if (context == nullptr || !trace.visible || !mDrawnPoints[kMin0])
        return;
    context->setLineWidth(trace.lineWidth);
    context->setFrameColor(trace.lineColor);
    context->setFillColor(trace.fillColor);

    const double h = rect.height();
    // For a height of 100 at zoom 1, trace 0 gets scale 49 and baseline 49.5, so 1 lands on row
    // 0.5 and -1 on 98.5. Trace 1 gets scale 99 and baseline 99.5, so 0 lies on the bottom row and
    // 1 on the top one. Values are not clamped, so a larger zoom can leave the rectangle.
    const double scale = target == kTrace0 ? h * 0.5 - 1.0 : h - 1.0;
    const double baseline = std::floor(scale) + 0.5;
    const double zoomedScale = double(mYZoom) * scale;
    const float* minima = getDrawnMinima(target);
    const float* maxima = getDrawnMaxima(target);
    const int64_t count = mPointCount;
    auto row = [&](float value) { return float(std::floor(baseline - zoomedScale * double(value)) + 0.5); };

    CDrawPath path(context);
    path.moveTo(0.0f, float(baseline));
    if (mOptions.gradientFill) {
        CColor middle = trace.fillColor;
        middle.alpha = uint8_t(float(middle.alpha) * 0.2f);
        path.setFillColorLinearGradient(CPoint(0.0, 0.0), CPoint(0.0, h), trace.fillColor, middle,
                                        trace.fillColor);
    }
    // Two outlines, each closed along the baseline: the minima from left to right, then the maxima
    // back from right to left.
    for (int64_t i = 0; i < count; ++i)
        path.lineTo(float(i), row(minima[i]));
    path.lineTo(float(count), float(baseline));
    path.moveTo(float(count - 1), float(baseline));
    for (int64_t i = count - 1; i >= 0; --i)
        path.lineTo(float(i), row(maxima[i]));
    path.lineTo(0.0f, float(baseline));
    path.finish(kDrawFilledAndStroked, true);

    if (target == kTrace0) {
        context->setLineWidth(trace.lineWidth);
        context->setFrameColor(trace.lineColor);
        context->line(0.0, baseline, mBitmap->getWidth(), baseline);
    }
}

float CAllInOneRenderer::getNormalizedYPosition(float level, bool isDb) const
{
    // For example, -20 dB becomes 0.1, which the power curve turns into 1 - 0.9^3 = 0.271 before
    // the zoom.
    float value = isDb ? std::pow(10.0f, 0.05f * level) : level;
    if (mTraces[kTrace0].usePowScale)
        value = powerCurve(value);
    return value * mYZoom;
}

}   // namespace Meruv
