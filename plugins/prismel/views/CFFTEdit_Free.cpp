// The free-drawn filter editor: curves from the effect, column writes from the mouse, readouts.
#include "CFFTEdit_Free.h"

#include "AutoLock.h"
#include "CDrawContext.h"
#include "CDrawPath.h"
#include "CFXFEQ1.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "PrismelCurves.h"
#include "PrismelDisplayAxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

using namespace Meruv;

namespace Prismel {

namespace {

// The sweep's work space, shared by every filter view of the bundle: drawing runs on the main
// thread only, one view at a time.
CSweepAccumulators* sweepWorkSpace()
{
    // Built on the first call and kept for the program's life. The nothrow new leaves a null
    // pointer when memory is short, and that result is kept as well, so callers must test it.
    static const std::unique_ptr<CSweepAccumulators> work(new (std::nothrow) CSweepAccumulators);
    return work.get();
}

}   // namespace

// An out-of-range filter is clamped, so it can index the per-filter tables. The virtual calls
// below run this class's own versions even while a CFFTEditView is being built, because the
// derived part does not exist yet.
CFFTEdit_Free::CFFTEdit_Free(const CRect& size, CFXFEQ1* effect, int filter)
    : CView(size), mEffect(effect), mFilter(std::clamp(filter, 0, kNumFilters - 1))
{
    setFFTSize(effect != nullptr ? effect->getFFTSize() : 256);
    // The CView constructor cannot reach this class's override, so the size is set again here.
    // Without this call mPlotRect would stay unset.
    setViewSize(size, true);
    if (effect == nullptr) {
        return;
    }
    // Each filter owns a block of kRowsPerFilter parameter rows, so filter 2 starts at twice that
    // number and the four offsets select rows inside its block.
    const int first = kRowsPerFilter * mFilter;
    const int rows[4] = {first + kFilterLowPass, first + kFilterHighPass, first + kFilterSweep,
                         first + kFilterSlope};
    for (int i = 0; i < 4; ++i) {
        mParameters[i] = effect->getParameterProperty(rows[i]);
        if (mParameters[i] != nullptr) {
            mParameters[i]->AddListener(this, true);
        }
    }
}

CFFTEdit_Free::~CFFTEdit_Free()
{
    // Entries stay null without an effect or when a row has no property. The parameters must
    // outlive the view, because they are used here to drop the listener.
    for (Tarsis::ParameterProperty* parameter : mParameters) {
        if (parameter != nullptr) {
            parameter->ForgetListener(this);
        }
    }
}

void CFFTEdit_Free::parameterChanged(Tarsis::ParameterProperty*)
{
    // Drawing reloads the curves from the effect: a redraw is all this needs, and postDirty is safe
    // on any thread.
    postDirty();
}

// The new size is stored only after the curve buffer has been obtained, so mFFTSize never promises
// more bins than mCurve can hold. It starts at -1, which makes the first positive size allocate.
// Passing the current size again allocates nothing but still reloads and redraws.
void CFFTEdit_Free::setFFTSize(int n)
{
    {
        Core::Threads::AutoLock lock(&mLock);
        if (n != mFFTSize && n > 0) {
            if (mDisplay.size() == 0 &&
                !(mDisplay.tryAllocate(kDisplayPoints) && mResampled.tryAllocate(kDisplayPoints))) {
                return;
            }
            // A curve uses bins 0 .. n / 2, so n + 20 entries leave ample room: 4096 points need
            // 2049 values and get 4116.
            if (mCurve.tryAllocate(long(n) + 20)) {
                mDisplay.clear();
                mFFTSize = n;
            }
        }
        // refreshFromEffect takes mLock again while it is held here, so the lock has to be
        // re-entrant for its owner.
        refreshFromEffect();
    }
    setDirty(true);
}

void CFFTEdit_Free::refreshFromEffect()
{
    Core::Threads::AutoLock lock(&mLock);
    const CFXFEQ1::SPECTRAL_FILTER* block = mEffect != nullptr ? mEffect->getSpectralFilter() : nullptr;
    if (block == nullptr || mCurve.size() == 0) {
        return;
    }
    // The filter's own edit style selects the curve set, so both editors of a filter load the same
    // curve whichever of them is showing.
    const bool eqStyle = mEffect->getEditState()->editStyle[mFilter].load() == CFXFEQ1::kEditStyleEQ;
    const Ipp32fc* response =
        block->curves[eqStyle ? CFXFEQ1::kEQCurves + mFilter : CFXFEQ1::kFreeCurves + mFilter];

    // The swept curve for drawing: the pre-sweep curve at 16384 points (so value i lies at
    // i x 44100 / 16384 Hz), moved by the filter's current sweep.
    CSweepAccumulators* work = sweepWorkSpace();
    // Resampling at N / 16384 reads the pre-sweep curve up to entry N: at most the largest size.
    const int size = std::clamp(mFFTSize, 1, kMaxCurveBins - 2);
    // With N = 4096 the step is 0.25, so four display points cover one bin of the pre-sweep curve.
    // Resampling must come first because the sweep reads mResampled. Without a work space mDisplay
    // keeps its former content, and the edited curve below is still reloaded.
    if (work != nullptr) {
        scale_buffer(mEffect->getFilterSettings(mFilter).preSweepCurve, mResampled.get(),
                     float(size) / float(kDisplayPoints), kDisplayPoints);
        sweep_process(mEffect->getModulatedSweepCoeff(mFilter), mResampled.get(), mDisplay.get(),
                      kDisplayValues, *work);
    }

    // The edited curve: every bin the block holds (0 .. bin count), as far as the buffer reaches.
    const long bins = std::min<long>(long(block->binCount) + 1, mCurve.size());
    if (block->binCount > 0) {
        for (long i = 0; i < bins; ++i) {
            // Only the real part is taken as the linear gain; the imaginary part plays no role in
            // the display.
            mCurve[i] = response[i].re;
        }
    }
}

void CFFTEdit_Free::draw(CDrawContext* context)
{
    drawCurves(context);
    setDirty(false);
}

// Reloads before plotting, so a single redraw picks up changes made outside the view. The offset
// is moved by the view's origin, which lets all plotting use local coordinates, and is put back at
// the end for whoever draws next.
void CFFTEdit_Free::drawCurves(CDrawContext* context)
{
    if (context == nullptr) {
        return;
    }
    const CPoint origin = context->getOffset();
    context->setOffset(CPoint(origin.x + mSize.left, origin.y + mSize.top));
    refreshFromEffect();
    {
        Core::Threads::AutoLock lock(&mLock);
        __plot_filter_data(context, mDisplay.get(), true);
        __plot_filter_data(context, mCurve.get(), false);
    }
    // Mouse points are in the parent's coordinates while the offset already stands at the view,
    // hence the subtraction of mSize.left and mSize.top.
    if (mMouseDown && mLineMode) {
        context->setLineWidth(2.0);
        context->setFrameColor(kDisplayTextColor);
        context->line(mLineStart.x - mSize.left, mLineStart.y - mSize.top, mCurrentPoint.x - mSize.left,
                      mCurrentPoint.y - mSize.top);
    }
    context->setOffset(origin);
}

// Walks pixel columns rather than bins: each column's frequency is turned into a fractional bin
// position and looked up in the data. The swept curve has bins of 22050 / 8192 = 2.69 Hz; an
// edited curve with N = 4096 has bins of 22050 / 2048 = 10.77 Hz.
void CFFTEdit_Free::__plot_filter_data(CDrawContext* context, const float* data, bool sweep)
{
    // A size below 2, such as the initial -1, would make n / 2 zero and the bin width a division
    // by zero.
    if (data == nullptr || (!sweep && mFFTSize < 2)) {
        return;
    }
    const CRect& plot = mPlotRect;
    const float width = float(plot.width());
    const float halfHeight = float(plot.height()) / 2.0f;
    const float centreX = float(plot.left + plot.width() / 2.0);
    const float centreY = float(plot.top) + halfHeight;
    const int n = sweep ? kDisplayPoints : mFFTSize;
    const int bins = n / 2 + 1;
    const float binWidth = 22050.0f / float(n / 2);

    int first = 0, last = 0;
    visibleColumns(context, plot, first, last);

    CDrawPath path(context);
    // Starts on the 0 dB line one pixel outside the plot. The path ends on the same line beyond
    // the right edge.
    path.moveTo(float(plot.left) - 1.0f, centreY);
    for (int x = first; x < last; ++x) {
        const float value = binValueAt(data, bins, frequencyAt(float(x), width) / binWidth, 0.0f);
        // The logarithm has no finite value at zero, so silence is drawn as -90 dB. A gain of 0.5
        // gives -6.02 dB.
        float level = value > 0.0f ? 20.0f * std::log10(value) : -90.0f;
        if (!sweep) {
            level = std::max(level, -90.0f);
        }
        const float px = x == 0 ? float(plot.left) - 1.0f : float(plot.left) + float(x);
        const float py = centreY - gainPosition(level) * halfHeight;
        // Flooring and adding 0.5 puts every vertex on a pixel centre, which keeps level stretches
        // of the curve sharp.
        path.lineTo(std::floor(px) + 0.5f, std::floor(py) + 0.5f);
    }
    path.lineTo(float(plot.right) + 20.0f, centreY);
    if (sweep) {
        path.setLineWidth(1.25f);
        path.setLineColor(kDisplayColor3);
        path.finish(kDrawStroked, false);
        return;
    }
    path.setLineWidth(2.0f);
    path.setLineColor(kDisplayColorBand);
    path.finish(kDrawStroked, false);
    // The outline is stroked before these corners are added, so the line is drawn along the curve
    // only. The same path then runs 20 pixels below the plot and closes, giving the area for the
    // gradient fill.
    path.lineTo(float(plot.right) + 20.0f, float(plot.bottom) + 20.0f);
    path.lineTo(float(plot.left) - 1.0f, float(plot.bottom) + 20.0f);
    path.closePath();
    CColor top = kDisplayColorBand;
    top.alpha = 70;
    CColor bottom = kDisplayColor3;
    bottom.alpha = 20;
    path.setFillColorLinearGradient(CPoint(centreX, centreY), CPoint(centreX, plot.bottom), top, bottom,
                                    1.0f);
    path.finish(kDrawFilled, false);
}

// Changes mCurve only; sending it to the effect is the caller's job, as is holding mLock.
void CFFTEdit_Free::writeColumn(int x, float gainDb)
{
    if (mEffect == nullptr || mCurve.size() == 0) {
        return;
    }
    const float width = float(mPlotRect.width());
    const float amplitude = amplitudeOfGain(gainDb);
    const int first = mEffect->getBinIndex(frequencyAt(float(x), width));
    const int next = mEffect->getBinIndex(frequencyAt(float(x + 1), width));
    // At high frequencies a column spans several bins: first 100 and next 104 write bins 100 to
    // 103. At low frequencies neighbouring columns share a bin: first and next both 3 still write
    // bin 3. Nothing goes past N / 2.
    const int end = std::min(std::max(next - 1, first), mFFTSize / 2);
    for (int j = first; j <= end && j < mCurve.size(); ++j) {
        mCurve[j] = amplitude;
    }
}

void CFFTEdit_Free::onMouseMoved_modeFree(const CPoint& where, const int64_t& buttons)
{
    const int newX = int(where.x - mSize.left);
    const int oldX = int(mLastPoint.x - mSize.left);
    const int newY = int(where.y);
    const int oldY = int(mLastPoint.y);
    // The ends are sorted by column so that the span below is never negative, whichever way the
    // mouse moves.
    const bool newIsRight = newX >= oldX;
    const int leftX = newIsRight ? oldX : newX;
    const int leftY = newIsRight ? oldY : newY;
    const int rightX = newIsRight ? newX : oldX;
    const int rightY = newIsRight ? newY : oldY;

    Core::Threads::AutoLock lock(&mLock);
    const bool snaps = (buttons & kShift) == 0 && !mLineMode;
    // A gain of 0.7 dB becomes 0 while 1.2 dB stays. Line mode does not snap, so a sloping line
    // crosses 0 dB without a flat step.
    const auto snapped = [snaps](float db) { return snaps && std::fabs(db) < 1.0f ? 0.0f : db; };
    // A press has equal old and new points, so the span is 0; this branch writes one column and
    // avoids dividing by it.
    if (rightX - leftX < 2) {
        writeColumn(rightX, snapped(gainAt(float(rightY), mPlotRect)));
    } else {
        const int span = rightX - leftX;
        for (int i = 0; i <= span; ++i) {
            // Going from column 10 at y 40 to column 14 at y 60 writes five columns, the second at
            // y 45. A fast mouse therefore leaves no gaps.
            const float y = float(leftY) + float(i) / float(span) * float(rightY - leftY);
            writeColumn(leftX + i, snapped(gainAt(y, mPlotRect)));
        }
    }
    if (mFrame != nullptr) {
        const float width = float(mSize.width());
        const float hz = frequencyAt(std::clamp(float(where.x - mSize.left), 0.0f, width), width);
        const float db = gainAt(float(where.y), mPlotRect);
        showSetting(hz, !mLineMode && std::fabs(db) < 1.0f ? 0.0f : db);
    }
    if (mEffect != nullptr && mCurve.size() > 0) {
        mEffect->setFilterData(mFilter, mCurve.get(), mFFTSize / 2);
    }
    // The next step starts where this one ended, which joins the strokes.
    mLastPoint = where;
    setDirty(true);
}

// The state must be set before the move handler runs, since that handler chooses between painting
// and the rubber-band line by it. A plain press thereby paints its own column at once.
int64_t CFFTEdit_Free::onMouseDown(const CPoint& where, int64_t buttons)
{
    mLastPoint = where;
    mLineStart = where;
    mMouseDown = true;
    mLineMode = (buttons & kAlt) != 0;
    onMouseMoved(where, buttons);
    return kMouseDownCaptured;
}

int64_t CFFTEdit_Free::onMouseMoved(const CPoint& where, int64_t buttons)
{
    mCurrentPoint = where;
    if (mLineMode) {
        // The rubber-band line follows the mouse.
        if (mMouseDown) {
            setDirty(true);
        }
        return 1;
    }
    if (mMouseDown) {
        onMouseMoved_modeFree(where, buttons);
        return 1;
    }
    if (mFrame != nullptr && mDisplay.size() > 0) {
        const float width = float(mSize.width());
        const float hz = frequencyAt(std::clamp(float(where.x - mSize.left), 0.0f, width), width);
        // Display points lie 44100 / 16384 = 2.69 Hz apart, so 1000 Hz reads point 371. While
        // hovering, the readout shows the swept curve's level, not the height of the mouse.
        const int index = std::clamp(int(hz / (44100.0f / float(kDisplayPoints))), 0, kDisplayPoints - 1);
        float level = 20.0f * std::log10(mDisplay[index]);
        if (std::fabs(level) < 1.0f) {
            level = 0.0f;
        }
        showSetting(hz, level);
    }
    return 1;
}

int64_t CFFTEdit_Free::onMouseUp(const CPoint& where, int64_t)
{
    if (mLineMode && mMouseDown) {
        CPoint start = mLineStart;
        CPoint end = where;
        if (start.x > end.x) {
            std::swap(start, end);
        }
        const int steps = int(end.x - start.x);
        const int64_t left = kLButton;
        if (steps < 1) {
            onMouseMoved_modeFree(where, left);
        } else {
            for (int i = 0; i <= steps; ++i) {
                const double y = start.y + double(float(i) / float(steps)) * (end.y - start.y);
                onMouseMoved_modeFree(CPoint(start.x + i, y), left);
            }
        }
    }
    // Cleared only after the line is written, because the drag steps look at mLineMode to leave
    // out the snapping.
    mLineMode = false;
    showReadout("");
    mMouseDown = false;
    setDirty(true);
    return 1;
}

int64_t CFFTEdit_Free::onMouseExited(const CPoint&, int64_t)
{
    // A captured drag may leave the view and go on, so its readout stays until the release.
    if (!mMouseDown) {
        showReadout("");
    }
    return 1;
}

void CFFTEdit_Free::setViewSize(const CRect& rect, bool invalid)
{
    CView::setViewSize(rect, invalid);
    // The plot is in local coordinates: a view 300 pixels high gets a plot from 12 to 288, with 0
    // dB at 150.
    mPlotRect = CRect(0.0, kPlotMargin, rect.width(), rect.height() - kPlotMargin);
}

void CFFTEdit_Free::parentSizeChanged()
{
    if (mParent == nullptr) {
        return;
    }
    const CRect& parent = mParent->getViewSize();
    const CRect filled(0.0, 0.0, parent.width(), parent.height());
    setViewSize(filled, true);
    // The mouse area is separate from the view's size and has to follow it, or clicks would still
    // be matched against the former area.
    setMouseableArea(filled);
}

void CFFTEdit_Free::showSetting(float hz, float db)
{
    char text[96];
    std::snprintf(text, sizeof(text), "EQ Setting: %.fHz / %.2fdB", double(hz), double(db));
    showReadout(text);
}

void CFFTEdit_Free::showReadout(const char* text)
{
    if (mFrame != nullptr) {
        mFrame->setDataReadOutText(text);
    }
}

}   // namespace Prismel
