// The detection display: analysis on the audio side, smoothing, drawing and the band's handles.
#include "CDetectionDisplay.h"

#include "CDrawContext.h"
#include "CFXSibilo.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CoreVectorHelpers.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "ipps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Sibilo {
namespace {

// Turns a stereo signal into a decaying spectrum and lets the mouse move a frequency band over it.
// Audio blocks fill a collection of 1024 samples; each full one is windowed, transformed and
// stored as levels under the lock, and a redraw is posted. The timer smooths those levels into a
// second set that only the main thread touches, so drawing reads it without the lock. Drawing also
// lays out the handle rectangles that the mouse code tests. Drags write to the two parameters, and
// the band is drawn from their current values.
constexpr double kPi = 3.14159265358979323846;
// The axis counts in powers of 1.02, so equal distances are equal frequency ratios. Frequencies
// are divided by 10 before the logarithm, hence 375 for 3750 Hz. Both constants must change
// together with kLowestHz and kHighestHz.
constexpr double kAxisStart = 299.30026;   // log(375) / log(1.02)
constexpr double kAxisSpan = 59.778503;    // log(12250 / 3750) / log(1.02)
constexpr float kFloorDb = -192.0f;

}   // namespace

// The display area leaves a border of 1 pixel and, below it, a strip of 12 pixels for the
// frequency labels.
CDetectionDisplay::CDetectionDisplay(const CRect& size, CFXSibilo* effect)
    : CView(size), mEffect(effect),
      mDisplayRect(size.left + 1.0, size.top + 1.0, size.right - 1.0, size.bottom - 1.0 - 12.0),
      mCollection(kFFTSize * 2, 0.0f), mWindow(kFFTSize), mComplex(kFFTSize * 2, 0.0f),
      mSpectrumDb(kFFTSize * 2, kFloorDb), mShown(kFFTSize, kFloorDb)
{
    setMouseEnabled(true);
    for (int i = 0; i < kFFTSize; ++i) {
        // A Blackman window written in powers of the cosine: 0 at both ends (0.34 - 0.5 + 0.16)
        // and 1 in the middle (0.34 + 0.5 + 0.16), which limits the smearing that a block's cut
        // edges cause.
        const double c = std::cos(2.0 * kPi * i / (kFFTSize - 1));
        mWindow[size_t(i)] = float(0.34 - 0.5 * c + 0.16 * c * c);
    }
    // Order 10 means 2^10 = 1024 points and must match kFFTSize.
    if (Core::my_ippsFFTInitAlloc_C_32fc(&mFFTSpec, 10, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &mFFTWork) !=
        ippStsNoErr) {
        mFFTSpec = nullptr;   // no analysis then; drawing stays safe
        mFFTWork = nullptr;
    }
    if (mEffect != nullptr) {
        mLow = mEffect->getParameterProperty(kLowFrequency);
        mHigh = mEffect->getParameterProperty(kHighFrequency);
        for (Tarsis::ParameterProperty* property : {mLow, mHigh})
            if (property != nullptr)
                property->AddListener(this, false);
    }
}

CDetectionDisplay::~CDetectionDisplay()
{
    // The timer goes first, so that no tick reaches a view that is being torn down, even if it was
    // not removed from its parent before.
    RemoveTimerObject(this);
    for (Tarsis::ParameterProperty* property : {mLow, mHigh})
        if (property != nullptr)
            property->ForgetListener(this);
    ippsFree(mFFTSpec);
    ippsFree(mFFTWork);
}

double CDetectionDisplay::xOfFrequency(double hz) const
{
    // The limit keeps the result within the display's left and right edges. On a display 418
    // pixels wide, 7500 Hz is 35.0 of the 59.78 axis units from the start, about 245 pixels in.
    const double limited = std::clamp(hz, double(kLowestHz), double(kHighestHz));
    return mDisplayRect.left +
           (std::log(limited / 10.0) / std::log(1.02) - kAxisStart) * mDisplayRect.width() / kAxisSpan;
}

double CDetectionDisplay::frequencyOfX(double x) const
{
    // The inverse of xOfFrequency, but without its limit: an x left of the display gives less than
    // 3750 Hz, so dragTo has to bound the result itself.
    return kLowestHz * std::pow(1.02, (x - mDisplayRect.left) * kAxisSpan / mDisplayRect.width());
}

// Audio side

void CDetectionDisplay::copyBuffer(float** channels, long frames)
{
    if (channels == nullptr || channels[0] == nullptr || channels[1] == nullptr || frames <= 0)
        return;
    long done = 0;
    while (done < frames) {
        // Takes only what still fits, so one block can finish a collection and start the next:
        // with 700 samples held, a block of 512 gives 324, triggers the analysis and then leaves
        // 188 in the new collection.
        const long n = std::min<long>(kFFTSize - mCollected, frames - done);
        for (long i = 0; i < n; ++i)
            mCollection[size_t(mCollected + i)] = (channels[0][done + i] + channels[1][done + i]) * 0.5f;
        mCollected += int(n);
        done += n;
        if (mCollected >= kFFTSize) {
            analyse();
            mCollected = 0;
            postDirty();
        }
    }
}

void CDetectionDisplay::analyse()
{
    // Waits for the lock: the main thread holds it only to smooth 512 values.
    Core::Threads::ScopedCriticalSection hold(mLock);
    for (int i = 0; i < kFFTSize; ++i) {
        const float sample = mCollection[size_t(i)];
        // A sample that is not finite would spread over the whole spectrum: it counts as silence.
        mComplex[size_t(2 * i)] = std::isfinite(sample) ? sample * mWindow[size_t(i)] : 0.0f;
        mComplex[size_t(2 * i + 1)] = 0.0f;
    }
    if (mFFTSpec != nullptr)
        ippsFFTFwd_CToC_32fc_I(reinterpret_cast<Ipp32fc*>(mComplex.data()), mFFTSpec, mFFTWork);
    ippsPowerSpectr_32fc(reinterpret_cast<const Ipp32fc*>(mComplex.data()), mSpectrumDb.data(), kFFTSize);
    for (int i = 0; i < kFFTSize; ++i) {
        // The input here is power, the squared magnitude: a bin of magnitude 0.1 has power 0.01
        // and gives -40 + 40 = 0.
        const float level = 20.0f * std::log10(mSpectrumDb[size_t(i)]) + 40.0f;
        // Zero power gives minus infinity, which the clamp lifts to the floor. NaN needs its own
        // test, because it fails the clamp's comparisons and would pass through.
        mSpectrumDb[size_t(i)] = std::isnan(level) ? kFloorDb : std::clamp(level, kFloorDb, 100.0f);
    }
    ++mAnalysisCount;
}

// Main side

void CDetectionDisplay::onTimer(int32_t)
{
    // Try-lock: a busy analysis means this tick is skipped.
    if (!mLock.tryEnter())
        return;
    // Only the lower half of the bins is read: the analysed signal is real, so the upper half
    // mirrors it.
    for (int i = 0; i < kShownBins; ++i) {
        const float level = mSpectrumDb[size_t(i)];
        float& shown = mShown[size_t(i)];
        // A shown level of 0 with a new level of -100 falls to -6, then to -11.64. The tiny offset
        // has an effect only near zero, where it keeps the value out of the denormal range.
        shown = level > shown ? level : shown + (level - shown) * 0.06f + 1e-19f;
    }
    mLock.leave();
}

bool CDetectionDisplay::attached(CView* parent)
{
    const bool done = CView::attached(parent);
    RegisterTimerObject(this, 25);
    return done;
}

bool CDetectionDisplay::removed(CView* parent)
{
    RemoveTimerObject(this);
    return CView::removed(parent);
}

// Keeps no copy of the value: draw and dragTo read the parameters afresh each time.
void CDetectionDisplay::parameterChanged(Tarsis::ParameterProperty* property)
{
    if (property == mLow || property == mHigh)
        postDirty();
}

void CDetectionDisplay::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const CRect& d = mDisplayRect;
    char text[64];

    // Frequency grid.
    context->setLineWidth(1.0);
    context->setFont(kNormalFont, 10.0);
    context->setFontColor(kDisplayColor3);
    for (int hz = 4000; hz <= 12000; hz += 1000) {
        const double x = std::floor(xOfFrequency(hz)) + 0.5;
        context->setFrameColor(kDisplayColor2);
        context->line(x, std::floor(d.top) + 0.5, x, std::floor(d.bottom) + 2.5);
        std::snprintf(text, sizeof(text), "%ik", hz / 1000);
        context->drawString(text, CRect(x - 10.0, mSize.bottom - 12.0, x + 10.0, mSize.bottom), true,
                            kCenterText);
    }

    // Spectrum: one line per column, as opaque as its loudest bin.
    const double binHz = double(getSampleRate()) / kFFTSize;
    const double step = kAxisSpan / d.width();
    for (int k = 0; k < int(d.width()); ++k) {
        // A column covers the bins from first up to, but not including, second. At 44.1 kHz a bin
        // is 43.07 Hz wide, so column 0 of a display 418 pixels wide (3750 to about 3761 Hz)
        // starts and ends in bin 87; the loop would then read nothing, hence the separate case for
        // equal bins. The limit to bin 511 matters at low sample rates.
        const int first = std::min(int(kLowestHz * std::pow(1.02, k * step) / binHz), kShownBins - 1);
        const int second = std::min(int(kLowestHz * std::pow(1.02, (k + 1) * step) / binHz), kShownBins - 1);
        float level = kFloorDb;
        if (second == first)
            level = mShown[size_t(first)];
        else
            for (int bin = first; bin < second; ++bin)
                level = std::max(level, mShown[size_t(bin)]);
        // Levels from -48 up give t = 0 and full opacity; -96 gives t = 0.25 and alpha 19, and the
        // floor of -192 gives t = 0.75 and alpha 2.
        const double t = std::clamp((double(level) + 48.0) / -192.0, 0.0, 1.0);
        CColor color = kDisplayColor5;
        color.alpha = uint8_t((1.0 - 36.0 * t / (35.0 * t + 1.0)) * 255.0);
        context->setFrameColor(color);
        const double x = std::floor(d.left + k) + 0.5;
        context->line(x, std::floor(d.top) + 5.5, x, std::floor(d.bottom) - 4.5);
    }

    // The band and its three handles.
    if (mLow != nullptr && mHigh != nullptr) {
        const float low = mLow->getCurrentValue(), high = mHigh->getCurrentValue();
        const double xLow = xOfFrequency(low), xHigh = xOfFrequency(high);
        // The mean is taken in hertz, the quantity dragTo sets, and not in pixels: a band from
        // 4000 to 12000 Hz has its centre handle at 8000 Hz, 63 % of the way across.
        const double xCentre = xOfFrequency((low + high) * 0.5);
        const double centreY = (d.top + d.bottom) * 0.5;
        CColor band = kDisplayColorBand;
        band.alpha = 100;
        context->setFillColor(band);
        context->drawRect(CRect(xLow, d.top + 5.5, xHigh, d.bottom - 4.5), kDrawFilled);
        auto edge = [&](double x, Handle handle) {
            const bool hovered = mHovered == handle;
            context->setLineWidth(hovered ? 2.0 : 1.0);
            context->setFrameColor(hovered ? kDisplayColorBand_glow : kDisplayColorBand);
            context->line(x, std::floor(d.top) + 1.5, x, std::floor(d.bottom) - 1.5);
        };
        edge(xLow, kLowHandle);
        edge(xHigh, kHighHandle);
        const bool centreHovered = mHovered == kCentreHandle;
        context->setLineWidth(centreHovered ? 2.0 : 1.0);
        context->setFrameColor(centreHovered ? kDisplayColorBand_glow : kDisplayColorBand);
        context->setFillColor(centreHovered ? kDisplayColorBand_glow : kDisplayColorBand);
        context->drawEllipse(CRect(xCentre - 2.5, centreY - 2.0, xCentre + 2.5, centreY + 3.0),
                             kDrawFilledAndStroked);
        // The grab areas are wider than the drawn shapes. They are renewed with each draw, so
        // handleAt tests the band as it was last painted.
        mHandles[kLowHandle] = CRect(xLow - 5.0, d.top + 1.5, xLow + 5.0, d.bottom - 1.5);
        mHandles[kHighHandle] = CRect(xHigh - 5.0, d.top + 1.5, xHigh + 5.0, d.bottom - 1.5);
        mHandles[kCentreHandle] = CRect(xCentre - 7.5, centreY - 9.5, xCentre + 7.5, centreY + 5.5);
    }

    context->setLineWidth(1.0);
    context->setFrameColor(kDisplayColor5);
    context->drawRect(CRect(std::floor(mSize.left) + 0.5, std::floor(mSize.top) + 0.5,
                            std::floor(mSize.right) - 0.5, std::floor(mSize.bottom) - 0.5),
                      kDrawStroked);
    setDirty(false);
}

// Mouse

CDetectionDisplay::Handle CDetectionDisplay::handleAt(const CPoint& where) const
{
    // The edges are tested before the centre, whose area can overlap theirs. On a display 418
    // pixels wide, a band from 11600 to 12000 Hz spans about 12 pixels, which leaves the centre
    // handle about 2.
    for (Handle handle : {kLowHandle, kHighHandle, kCentreHandle})
        if (mHandles[handle].pointInside(where))
            return handle;
    return kNoHandle;
}

void CDetectionDisplay::updateHover(const CPoint& where)
{
    mHovered = handleAt(where);
    if (getFrame() != nullptr)
        getFrame()->setCursor(mHovered != kNoHandle ? kCursorHSize : kCursorDefault);
}

void CDetectionDisplay::showReadout()
{
    if (mLow == nullptr || mHigh == nullptr || getFrame() == nullptr)
        return;
    char text[Tarsis::ParameterProperty::kTextBufferSize] = "";
    // A dragged handle goes before a hovered one, so the readout stays with the drag wherever the
    // pointer is.
    const Handle shown = mDragged != kNoHandle ? mDragged : mHovered;
    if (shown == kLowHandle)
        mLow->getStringFromValue(mLow->getCurrentValue(), text, 3);
    else if (shown == kHighHandle)
        mHigh->getStringFromValue(mHigh->getCurrentValue(), text, 3);
    else if (shown == kCentreHandle)
        std::snprintf(text, sizeof(text), "Low: %.1fHz, High: %.1fHz", double(mLow->getCurrentValue()),
                      double(mHigh->getCurrentValue()));
    getFrame()->setDataReadOutText(text);
}

int64_t CDetectionDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    updateHover(where);
    if ((buttons & kLButton) != 0 && mHovered != kNoHandle && mLow != nullptr && mHigh != nullptr) {
        mDragged = mHovered;
        if (mDragged == kLowHandle)
            mDragStartValue = mLow->getCurrentValue();
        else if (mDragged == kHighHandle)
            mDragStartValue = mHigh->getCurrentValue();
        else
            mDragStartValue = mHigh->getCurrentValue() - mLow->getCurrentValue();
    }
    showReadout();
    setDirty(true);
    return mDragged != kNoHandle ? kMouseDownCaptured : kMouseDownTakenNoCapture;
}

// Needs both parameters, which onMouseMoved checks before the call. An edge stops 400 Hz short of
// the other one and at its outer limit: with High at 8000 Hz, Low goes no further than 7600.
void CDetectionDisplay::dragTo(const CPoint& where)
{
    const float f = float(frequencyOfX(where.x));
    const float low = mLow->getCurrentValue(), high = mHigh->getCurrentValue();
    if (mDragged == kLowHandle) {
        mLow->setValue(f > high - kMinimumWidthHz ? high - kMinimumWidthHz : std::max(kBandLowestHz, f));
    } else if (mDragged == kHighHandle) {
        mHigh->setValue(f > kBandHighestHz ? kBandHighestHz : std::max(low + kMinimumWidthHz, f));
    } else if (mDragged == kCentreHandle) {
        // The centre is held half a width inside the limits. A band from 6000 to 8000 Hz pulled to
        // 11500 has half = 1000, so its centre stops at 11000 and the band ends up at 10000 to
        // 12000.
        const float half = mDragStartValue * 0.5f;
        const float centre =
            f > kBandHighestHz - half ? kBandHighestHz - half : std::max(kBandLowestHz + half, f);
        // The leading edge moves first, so the effect's Low-below-High rule never pulls the other
        // edge along and the band keeps its width both ways.
        if (centre + half > high) {
            mHigh->setValue(centre + half);
            mLow->setValue(centre - half);
        } else {
            mLow->setValue(centre - half);
            mHigh->setValue(centre + half);
        }
    }
}

int64_t CDetectionDisplay::onMouseMoved(const CPoint& where, int64_t)
{
    // The hover is left alone during a drag, so the held handle stays highlighted when the pointer
    // runs off it.
    if (mDragged != kNoHandle && mLow != nullptr && mHigh != nullptr)
        dragTo(where);
    else
        updateHover(where);
    showReadout();
    setDirty(true);
    return 1;
}

int64_t CDetectionDisplay::onMouseUp(const CPoint& where, int64_t)
{
    // The drag ends before the readout is refreshed, which then follows the handle under the
    // pointer.
    mDragged = kNoHandle;
    updateHover(where);
    showReadout();
    setDirty(true);
    return 1;
}

int64_t CDetectionDisplay::onMouseExited(const CPoint&, int64_t)
{
    if (mDragged == kNoHandle)
        mHovered = kNoHandle;
    showReadout();
    setDirty(true);
    return 1;
}

}   // namespace Sibilo
