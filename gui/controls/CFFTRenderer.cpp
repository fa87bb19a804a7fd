// The spectrum renderer: gathering on the audio side, analysis and drawing on the display's side.
#include "CFFTRenderer.h"

#include "AggColor.h"
#include "CDrawContext.h"
#include "CView.h"
#include "DisplayColors.h"
#include "ipps.h"

#include <algorithm>
#include <cmath>

namespace Meruv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn1_02 = 0.01980260859668314;         // ln(1.02): one step of the frequency axis
constexpr double kTwentyOverLn10 = 8.685889638065037;   // 20 / ln(10)
constexpr int64_t kLargestFFTSize = int64_t(1) << 18;   // transforms stay real-time safe up to here

bool isPowerOfTwo(int64_t n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

}   // namespace

const float* CFFTRenderer::raisedCosineTable()
{
    // Built once per process on first use (a constructor, never the audio thread).
    static const std::vector<float> table = [] {
        std::vector<float> t(kRaisedCosineSize);
        for (int i = 0; i < kRaisedCosineSize; ++i)
            t[i] = static_cast<float>((1.0 - std::cos(kPi * i / kRaisedCosineSize)) * 0.5);
        return t;
    }();
    return table.data();
}

CFFTRenderer::CFFTRenderer(int lowestHz, int highestHz)
    : mLineColor(kDisplayColor5), mFillColor(kDisplayColor2), mLowestHz(static_cast<float>(lowestHz)),
      mHighestHz(static_cast<float>(highestHz))
{
    raisedCosineTable();
    mAxisSteps = static_cast<int>(std::log(mHighestHz / 10.0) / kLn1_02);
    setFFTSize(2048);
    mHop = static_cast<int>(std::min<int64_t>(mFFTSize, 2048));
}

CFFTRenderer::~CFFTRenderer()
{
    freeFFTSetup();
}

void CFFTRenderer::freeFFTSetup()
{
    ippsFree(mFFTSpec);
    ippsFree(mFFTWork);
    mFFTSpec = nullptr;
    mFFTWork = nullptr;
}

void CFFTRenderer::setFFTSize(int n)
{
    // A frame of another length than the transform's would be analysed wrongly or overrun the
    // buffers: such sizes keep the renderer as it is.
    if (n < 4 || !isPowerOfTwo(n) || n > kLargestFFTSize)
        return;
    mDisplayCurve.assign(n, -200.0f);
    mLevels.assign(n, -mFloor);
    mFFTSize = n;
    freeFFTSetup();
    const int order = static_cast<int>(std::log2(static_cast<double>(n)));
    if (Core::my_ippsFFTInitAlloc_C_32fc(&mFFTSpec, order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &mFFTWork) !=
        ippStsNoErr) {
        freeFFTSetup();   // no analysis then, but gathering and drawing stay safe
    }
    for (Tarsis::CNChannelBuffer* buffer :
         {&mComplexBuffer, &mPowerBuffer, &mAccumulationBuffer, &mAnalysisBuffer})
        buffer->alloc(2 * static_cast<unsigned long>(n), 1);
    // The fill position stays, unless it no longer lies inside a frame: the next block would
    // then be written past the buffer's end.
    if (mFillPosition >= n)
        mFillPosition = 0;
    mNewFrame.store(false, std::memory_order_release);
}

void CFFTRenderer::copyData(float* left, float* right, long count, bool /*flag*/, CView* view)
{
    float* gathered = mAccumulationBuffer.getChannel(0);
    if (left == nullptr || count <= 0 || gathered == nullptr)
        return;
    const int64_t n = mFFTSize;
    long done = 0;
    while (done < count) {
        if (mFillPosition < 0) {
            // The hop is longer than a frame: the samples between two frames are not analysed.
            const long skip = std::min<long>(count - done, -mFillPosition);
            done += skip;
            mFillPosition += static_cast<int>(skip);
            continue;
        }
        const int take = static_cast<int>(std::min<int64_t>(count - done, n - mFillPosition));
        float* target = gathered + mFillPosition;
        ippsCopy_32f(left + done, target, take);
        if (right != nullptr) {
            ippsAdd_32f_I(right + done, target, take);
            ippsMulC_32f_I(0.5f, target, take);
        }
        done += take;
        mFillPosition += take;
        if (mFillPosition < n)
            continue;

        // Never waits: while the display analyses, this frame is dropped and the next one goes.
        if (mAnalysisBuffer.tryLock()) {
            ippsCopy_32f(gathered, mAnalysisBuffer.getChannel(0), static_cast<int>(n));
            mNewFrame.store(true, std::memory_order_release);
            mAnalysisBuffer.unlockBuffer();
        }
        mFillPosition = static_cast<int>(n - mHop);
        if (mFillPosition > 0)
            ippsMove_32f(gathered + mHop, gathered, mFillPosition);
        mUpdate.store(true, std::memory_order_release);
        if (view != nullptr)
            view->postDirty();
    }
}

bool CFFTRenderer::updateFFT()
{
    // 20 (not 10) times log10 of the power: one step of the level is half a decibel of the signal.
    // A zero bin gives -inf and lands on the floor; a frame of NaNs does too.
    return analyseWaitingFrame([](double level, float floor) {
        return std::isnan(level) ? -floor
                                 : static_cast<float>(std::max<double>(-floor, std::min(100.0, level)));
    });
}

bool CFFTRenderer::analyseWaitingFrame(BinLevel binLevel)
{
    if (!mNewFrame.load(std::memory_order_acquire) || !mAnalysisBuffer.tryLock())
        return false;
    const int n = static_cast<int>(mFFTSize);
    const float* frame = mAnalysisBuffer.getChannel(0);
    float* complex = mComplexBuffer.getChannel(0);
    float* power = mPowerBuffer.getChannel(0);
    if (mFFTSpec == nullptr || frame == nullptr || complex == nullptr || power == nullptr) {
        mAnalysisBuffer.unlockBuffer();
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const double c = std::cos(2.0 * kPi * i / (n - 1));
        const double w = (0.16 * c - 0.5) * c + 0.34;   // Blackman: 0.42 - 0.5 cos + 0.08 cos(2x)
        complex[2 * i] = static_cast<float>(w * frame[i]);
        complex[2 * i + 1] = 0.0f;
    }
    mNewFrame.store(false, std::memory_order_release);
    ippsZero_32f(power, n);
    ippsFFTFwd_CToC_32fc_I(reinterpret_cast<Ipp32fc*>(complex), mFFTSpec, mFFTWork);
    ippsPowerSpectr_32fc(reinterpret_cast<const Ipp32fc*>(complex), power, n);
    for (int i = 0; i < n; ++i)
        mLevels[i] = binLevel(std::log(static_cast<double>(power[i])) * kTwentyOverLn10 + 40.0, mFloor);
    mAnalysisBuffer.unlockBuffer();
    return true;
}

void CFFTRenderer::draw(CDrawContext* context, CRect* rect)
{
    if (context == nullptr || rect == nullptr || mFFTSize <= 0)
        return;
    updateFFT();
    mUpdate.store(false, std::memory_order_release);
    // Rises at once, falls a tenth of the remaining distance per redraw.
    const float floor = activeFloor();
    for (int64_t i = 0; i < mFFTSize; ++i) {
        const float v = std::max(mLevels[i], -floor);
        float& shown = mDisplayCurve[i];
        if (v > shown || mSecondFloorSelected)
            shown = v;
        else
            shown = static_cast<float>(double(shown) + (double(v) - double(shown)) * 0.1 + 1e-24);
    }
    context->setLineWidth(1.0);
    drawDataAsLine(context, mDisplayCurve.data(), static_cast<long>(mFFTSize / 2),
                   static_cast<long>(mFFTSize), *rect, true, mLineColor, mFillColor);
}

void CFFTRenderer::drawDataAsLine(CDrawContext* context, float* levels, long count, long size, CRect& rect,
                                  bool fill, CColor& lineColor, CColor& fillColor)
{
    wuRzAGG* canvas = context != nullptr ? context->getAGGRenderer() : nullptr;
    const long width = static_cast<long>(rect.right - rect.left);
    if (canvas == nullptr || levels == nullptr || width <= 0 || size <= 0)
        return;
    const double height = rect.bottom - rect.top;
    const double ox = context->getOffset().x;
    const double oy = context->getOffset().y;
    const double binWidth = mSampleRate / static_cast<double>(size);
    const double step =
        (std::log(0.1 * mHighestHz) - std::log(0.1 * mLowestHz)) / kLn1_02 / static_cast<double>(width);
    if (!std::isfinite(step))
        return;   // no usable frequency range (a bound of 0 Hz or less)
    const float* curve = raisedCosineTable();

    canvas->resetPath();
    canvas->moveTo(rect.left + ox, rect.bottom + oy);
    for (long x = 0; x < width; ++x) {
        const double f = mLowestHz * std::pow(1.02, x * step);
        const double bin = binWidth > 0.0 ? f / binWidth : -1.0;
        double a = -mFloor;
        double b = a;
        // Columns beyond the bins given (or without a sample rate) lie on the floor.
        if (bin >= 0.0 && bin < static_cast<double>(count)) {
            const long g = static_cast<long>(bin);
            a = levels[g];
            b = g + 1 < count ? levels[g + 1] : a;
            const long t = static_cast<long>((bin - g) * kRaisedCosineSize) % kRaisedCosineSize;
            a += (b - a) * curve[t];
        }
        canvas->lineTo(std::floor(x + rect.left + ox) + 0.5,
                       std::floor(rect.bottom + oy - (a + mFloor) / mFloor * height) + 0.5);
    }
    if (fill) {
        canvas->lineTo(rect.right + ox, rect.bottom + oy);
        canvas->lineTo(rect.left + ox, rect.bottom + oy);
        canvas->closePolygon();
    }
    context->setFrameColor(lineColor);
    CColor faded = fillColor;
    faded.alpha = static_cast<uint8_t>(fillColor.alpha * 0.2);
    canvas->fillLinearGradient(rect.left + ox, rect.top + oy, rect.left + ox, rect.bottom + oy,
                               aggColorFromCColor(fillColor), aggColorFromCColor(faded), 0.7);
    canvas->drawPath(fill ? wuRzAGG::FillAndStroke : wuRzAGG::StrokeOnly);
    canvas->resetPath();
}

float CFFTRenderer::getYFromDB(float level, float height) const
{
    const float floor = activeFloor();
    return (level + floor) / floor * height;
}

float CFFTRenderer::getPointFromFreq(float hz, float width) const
{
    // Single-precision products as the axis has always been computed, so columns stay put.
    auto steps = [](float f) { return static_cast<float>(std::log(f * 0.1f) / kLn1_02); };
    const float low = steps(mLowestHz);
    const float high = steps(mHighestHz);
    return (steps(std::min(hz, mHighestHz)) - low) * width / (high - low);
}

void CFFTRenderer::dataStreamThresholdReached(CDataStream* /*stream*/, float* samples, long count)
{
    copyData(samples, nullptr, count, false, nullptr);
}

}   // namespace Meruv
