// The EQ-point filter editor: handles from the converter's points, and their mouse editing.
#include "CFFTEditView.h"

#include "AutoLock.h"
#include "CDrawContext.h"
#include "CFXFEQ1.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "Meruv_HitCircular.h"
#include "MouseEvents.h"
#include "PrismelDisplayAxes.h"
#include "PrismelPopupMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Prismel {

namespace {

// Shows a filter's EQ points as round handles and lets the mouse add, move, retype and delete
// them. The points live in the effect's converter, behind its own lock; the view keeps only the
// handle rectangles measured from them. A press finds the handle and stores what a drag needs,
// moves then write to the selected point, and the release ends the drag. After an edit, recompute
// has the effect rebuild the filter from the points. Handles are measured again at each draw, and
// hit tests use the last measurement.
constexpr int64_t kPlainDoubleClick = kLButton | kDoubleClick;
// Compared for equality, so a right click with a modifier held does not open the menu.
constexpr int64_t kPlainRightClick = kRButton;
constexpr int64_t kAnyButtonOrModifier = kLButton | kMButton | kRButton | kModifierBits;

// The ring: a track of 290 degrees with its gap at the bottom, and the Q's share of it.
constexpr float kRingStartDegrees = 125.0f;
// 125 + 290 = 415, the same as 55 degrees, so the gap runs from 55 to 125.
constexpr float kRingSweepDegrees = 290.0f;

constexpr float kLowestPointHz = 25.0f;
constexpr float kHighestPointHz = 20000.0f;
// The full Q range of 0 to 1 takes a drag of 200 pixels.
constexpr float kQPerPixel = 0.005f;

CRect inset(const CRect& rect, double by)
{
    return CRect(rect.left + by, rect.top + by, rect.right - by, rect.bottom - by);
}

}   // namespace

CFFTEditView::CFFTEditView(const CRect& size, CFXFEQ1* effect, int filter)
    : CFFTEdit_Free(size, effect, filter)
{
    if (effect != nullptr) {
        // Only the address is kept, so the effect must outlive the view. With no effect given, the
        // methods test for a null converter before they touch points.
        mConverter = &effect->getConverter(mFilter);
    }
}

void CFFTEditView::setFFTSize(int n)
{
    CFFTEdit_Free::setFFTSize(n);
}

CRect CFFTEditView::getHandleRect(int point) const
{
    // An index without a measured handle gives an empty rectangle.
    return point >= 0 && point < mPointCount ? mHandles[point] : CRect();
}

// Brings the handle rectangles and mPointCount in line with the converter. Hit tests and drawing
// rely on both, so it has to run after the points change and before the handles are used again.
void CFFTEditView::measureHandles()
{
    if (mConverter == nullptr) {
        mPointCount = 0;
        return;
    }
    Core::Threads::AutoLock points(&mConverter->getLock());
    mPointCount = std::min(mConverter->getPointCount(), int(CSpectralConverter::kMaxPoints));
    const CRect& plot = mPlotRect;
    const float halfHeight = float(plot.height()) / 2.0f;
    const float half = float(kHandleSize) / 2.0f;
    for (int i = 0; i < mPointCount; ++i) {
        const CSpectralConverter::eq_point_t* point = mConverter->getPoint(i);
        const float x = positionOfFrequency(std::clamp(point->frequency, minEQFreq, maxEQFreq),
                                            float(plot.right - 1.0 - plot.left));
        // Position 1 is the plot's top and 0 its middle: with top 12 and height 176, position 0.5
        // gives 12 + 88 - 44 = 56.
        const float y = float(plot.top) + halfHeight - gainPosition(point->gain) * halfHeight;
        mHandles[i] = CRect(x - half, y - half, x + half, y + half);
    }
}

void CFFTEditView::draw(CDrawContext* context)
{
    if (context == nullptr) {
        return;
    }
    // Without the effect's curve block the points themselves give the curve; with it, the refresh
    // below takes the filter's EQ-like curve from the block.
    if (mConverter != nullptr && mEffect->getSpectralFilter() == nullptr && mCurve.size() > 0) {
        Core::Threads::AutoLock lock(&mLock);
        // The converter is set only when there is an effect, so mEffect needs no test of its own
        // here.
        mConverter->getEQPlotData(mCurve.get(), mFFTSize / 2, mEffect->getFreqPerBin());
    }
    measureHandles();
    drawCurves(context);
    const CPoint origin = context->getOffset();
    // Handle rectangles are relative to the view, so the offset is moved for them alone and put
    // back afterwards. They come after the curves in order to lie on top.
    context->setOffset(CPoint(origin.x + mSize.left, origin.y + mSize.top));
    drawHandles(context);
    context->setOffset(origin);
    setDirty(false);
}

void CFFTEditView::drawHandles(CDrawContext* context)
{
    if (mConverter == nullptr) {
        return;
    }
    Core::Threads::AutoLock points(&mConverter->getLock());
    // The lock was released after measuring, so the list may have become shorter since; the
    // smaller count keeps getPoint within it.
    const int count = std::min(mPointCount, mConverter->getPointCount());
    for (int i = 0; i < count; ++i) {
        const CRect& handle = mHandles[i];
        const bool hovered = i == mHovered;
        context->setFrameColor(hovered && mHitMode == kHitRing ? kDisplayTextColor : kDisplayColor4);
        context->setLineWidth(0.5);
        context->drawArc(handle, kRingStartDegrees, kRingSweepDegrees, kDrawStroked);
        // Q 0.5 sweeps 145 degrees, half of the track.
        float sweep = mConverter->getPoint(i)->q * kRingSweepDegrees;
        if (sweep < 0.0f) {
            sweep += 360.0f;
        }
        context->setLineWidth(3.0);
        context->drawArc(handle, kRingStartDegrees, sweep, kDrawStroked);
        context->setFillColor(hovered && mHitMode == kHitCentre ? kDisplayTextColor : kDisplayColor4);
        context->drawEllipse(inset(handle, kCentreInset), kDrawFilled);
    }
}

// Tests the handles in point order, so where two overlap the lower index wins. The whole square
// counts: what lies outside the centre circle is taken as the ring, the corners included. Answers
// -1 and kHitNone when nothing is hit.
int CFFTEditView::handleAt(const CPoint& local, int& hitMode) const
{
    for (int i = 0; i < mPointCount; ++i) {
        const CRect& handle = mHandles[i];
        if (local.x >= handle.left && local.x <= handle.right && local.y >= handle.top &&
            local.y <= handle.bottom) {
            hitMode = hitCircular(local, inset(handle, kCentreInset)) ? kHitCentre : kHitRing;
            return i;
        }
    }
    hitMode = kHitNone;
    return -1;
}

// The edits here call this once the point is written and their own scoped lock on the points has
// ended.
void CFFTEditView::recompute()
{
    if (mEffect != nullptr) {
        mEffect->updateSpectrumMultiplierFromEQ(mFilter);
    }
}

// Settles what the press means: a plain double click deletes the handle under it or adds a point
// on free ground, a plain right click opens the menu, and other presses on a handle prepare a drag
// of its centre or ring.
int64_t CFFTEditView::onMouseDown(const CPoint& where, int64_t buttons)
{
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    mLastPoint = where;
    mLineStart = where;
    mMouseDown = true;
    mHitMode = kHitNone;
    if (mConverter == nullptr) {
        return 1;
    }

    int hitMode = kHitNone;
    mSelected = handleAt(local, hitMode);
    if (mSelected >= 0) {
        mHitMode = hitMode;
        if (buttons == kPlainDoubleClick) {
            mConverter->remove(mSelected);
            recompute();
            mSelected = -1;
            mHitMode = kHitNone;
            setDirty(true);
            return 1;
        }
    } else {
        if (buttons != kPlainDoubleClick) {
            return 1;
        }
        const float hz = frequencyAt(float(where.x - mSize.left), float(mPlotRect.width()));
        // The hit mode stays kHitNone, so moves before the release match neither drag branch and
        // leave the new point where it is.
        mSelected = mConverter->add(CSpectralConverter::kPeak, hz, gainAt(float(where.y), mPlotRect), 0.5f);
        recompute();
        setDirty(true);
    }

    // Catches an index the converter does not hold, whether it came from add or from handles
    // measured before the list became shorter.
    if (mSelected < 0 || mSelected >= mConverter->getPointCount()) {
        return 1;
    }
    if (buttons == kPlainRightClick) {
        runPointMenu(mSelected);
        // The menu leaves the view idle: the press that opened it drags nothing.
        mSelected = -1;
        mHitMode = kHitNone;
        mSelectedRecord = nullptr;
        setDirty(true);
        return 1;
    }
    Core::Threads::AutoLock points(&mConverter->getLock());
    mSelectedRecord = mConverter->getPoint(mSelected);
    mFrequencyAtPress = mSelectedRecord->frequency;
    mGainAtPress = mSelectedRecord->gain;
    // A ring drag counts from this value and from mPressPoint, not from the previous move, so
    // going back to the press position restores the Q.
    mQAtPress = mSelectedRecord->q;
    mPressPoint = where;
    // A point just added by this double click has no handle yet (and is not dragged).
    mGrabOffset = CPoint();
    if (mSelected < mPointCount) {
        const CPoint centre = mHandles[mSelected].center();
        // The distance from the handle's centre to the pointer. Moves subtract it, so a handle
        // grabbed 3 pixels right of its centre does not jump by 3.
        mGrabOffset = CPoint(where.x - centre.x, where.y - centre.y);
    }
    return 1;
}

// Waits for the user's choice and applies it. Answers true only when the point was deleted; a new
// type, a dismissed menu and a missing frame all answer false.
bool CFFTEditView::runPointMenu(int point)
{
    if (mFrame == nullptr) {
        return false;
    }
    CPoint at;
    mFrame->getCurrentMouseLocation(at);
    // Entries 0 .. 2 are the point types in their order, then a separator and "Delete".
    constexpr int kDelete = 4;
    const int chosen =
        popUpMenu(mFrame, CRect(at.x, at.y, at.x, at.y), {"Peak", "Low Shelf", "High Shelf", "-", "Delete"});
    if (chosen < 0) {
        return false;
    }
    if (chosen == kDelete) {
        mConverter->remove(point);
    } else {
        Core::Threads::AutoLock points(&mConverter->getLock());
        // Looked up only after the menu has closed, and under the lock, so no record is held while
        // the menu is open.
        if (CSpectralConverter::eq_point_t* record = mConverter->getPoint(point)) {
            record->type = chosen;
        }
    }
    // A deletion shifts the later points, so the handles must match the new list before the next
    // hit test.
    measureHandles();
    recompute();
    return chosen == kDelete;
}

// Without the left button or a selected point this only tracks the hover; otherwise it drags the
// point by the part that was hit at the press. Both uses share mHitMode, which is why hovering
// must not change it during a drag.
int64_t CFFTEditView::onMouseMoved(const CPoint& where, int64_t buttons)
{
    mCurrentPoint = where;
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    if ((buttons & kLButton) == 0 || mSelected < 0 || mSelectedRecord == nullptr || mConverter == nullptr) {
        // With a button or modifier held, the highlight stays as it is.
        if ((buttons & kAnyButtonOrModifier) != 0) {
            return 1;
        }
        int hitMode = kHitNone;
        const int hovered = handleAt(local, hitMode);
        // Redraws only when the highlighted handle or its part changes, not on each move.
        if (hovered != mHovered || hitMode != mHitMode) {
            mHovered = hovered;
            mHitMode = hitMode;
            setDirty(true);
        }
        return 1;
    }

    const CRect& plot = mPlotRect;
    const float plotHeight = float(plot.height());
    if (mHitMode == kHitCentre) {
        const float py = float(where.y - plot.top);
        // Pulls the position half a pixel towards the middle: in a plot 176 high, 100 becomes 99.5
        // and 50 becomes 50.5. The grab offset is taken off after that.
        const float y = (py > plotHeight * 0.5f ? py - 0.5f : py + 0.5f) - float(mGrabOffset.y);
        const float x = float(where.x - plot.left - mGrabOffset.x);
        // Dragging on past either end holds the point at 25 Hz or 20 kHz.
        const float hz = std::clamp(frequencyAt(x, float(plot.width())), kLowestPointHz, kHighestPointHz);
        const float db = gainAtOffset(y, plotHeight);
        {
            Core::Threads::AutoLock points(&mConverter->getLock());
            mSelectedRecord->frequency = hz;
            mSelectedRecord->gain = db;
        }
        if (mFrame != nullptr) {
            const float width = float(mSize.width());
            // Only the readout rounds a gain under 1 dB to 0; the point keeps the exact value.
            showSetting(frequencyAt(std::clamp(x, 0.0f, width), width), std::fabs(db) < 1.0f ? 0.0f : db);
        }
        mLastPoint = CPoint(x + mSize.left, y + mSize.top);
        recompute();
    } else if (mHitMode == kHitRing) {
        // Upwards raises the Q: 40 pixels above the press, 0.5 becomes 0.7. Fractions of a pixel
        // are dropped.
        const float q = std::clamp(float(int(mPressPoint.y - where.y)) * kQPerPixel + mQAtPress, 0.0f, 1.0f);
        if (where != mLastPoint) {
            Core::Threads::AutoLock points(&mConverter->getLock());
            mSelectedRecord->q = q;
        }
        char text[48];
        std::snprintf(text, sizeof(text), "Q: %.2f%%", double(q) * 100.0);
        showReadout(text);
        mLastPoint = where;
        recompute();
    }
    setDirty(true);
    return 1;
}

int64_t CFFTEditView::onMouseUp(const CPoint&, int64_t)
{
    mSelected = -1;
    // The record pointer is meant for one drag only; once it is cleared, the next move takes the
    // hover branch.
    mSelectedRecord = nullptr;
    mLineMode = false;
    showReadout("");
    mMouseDown = false;
    setDirty(true);
    return 1;
}

}   // namespace Prismel
