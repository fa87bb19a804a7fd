// The EQ display's mouse editing: hover, disc and ring drags, gain reset and the wheel on a ring.
#include "CEQDisplay.h"

#include "CFrame.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Meruv {

namespace {

constexpr float kQStepPerPixel = 0.005f;

float distance(double x, double y, double toX, double toY)
{
    const float dx = float(x - toX);
    const float dy = float(y - toY);
    return std::sqrt(dx * dx + dy * dy);
}

// Left and top edges count as inside, right and bottom do not, so a rectangle of zero width or
// height contains no point.
bool inside(const CRect& r, const CPoint& p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}   // namespace

// Tests against mHandleRects, so placeHandles must have run for the current values. For a 10 pixel
// wide handle the radius is 6: the square's corners, about 7 pixels from the centre, miss, while
// the square itself cuts the circle at the sides.
bool CEQDisplay::hitDisc(int band, const CPoint& point) const
{
    const CRect& r = mHandleRects[band];
    const double w = r.right - r.left;
    if (!inside(r, point))
        return false;
    return distance(point.x, point.y, std::trunc(r.left + w / 2.0), std::trunc(r.top + r.height() / 2.0)) <=
           float(0.6 * w);
}

// Grows the handle by 9 pixels per side, so a 10 pixel handle gives a circle of radius 14 around
// the same centre. The disc's area is included, which is why callers that tell the two apart must
// also ask hitDisc.
bool CEQDisplay::hitRing(int band, const CPoint& point) const
{
    const CRect& h = mHandleRects[band];
    const CRect r(h.left - 9.0, h.top - 9.0, h.right + 9.0, h.bottom + 9.0);
    const double radius = (r.right - r.left) / 2.0;
    if (!inside(r, point))
        return false;
    return distance(point.x, point.y, std::trunc(r.left + radius), std::trunc(r.top + r.height() / 2.0)) <=
           float(radius);
}

void CEQDisplay::handleMouseOver(const CPoint& point, long buttons)
{
    placeHandles();
    // While a button is held, the edit pair and the hover stay as they were; an open gesture
    // depends on this, because endEditPair closes whatever the pair holds then.
    if (buttons == 0) {
        mEditPair[0] = mEditPair[1] = nullptr;
        mReadoutBand = -1;
        mReadoutProperties[0] = mReadoutProperties[1] = mReadoutProperties[2] = nullptr;
        mHoverKind = kHoverNone;
        mHoverBand = -1;
        // A later band overrides an earlier one.
        for (int i = 0; i < mBandCount; ++i) {
            const CBand& band = mBands[i];
            if (hitRing(i, point)) {
                mEditPair[0] = band.q;
                mEditPair[1] = nullptr;
                mReadoutBand = i;
                mReadoutProperties[0] = band.frequency;
                mReadoutProperties[1] = band.gain;
                mReadoutProperties[2] = band.q;
                mHoverKind = kHoverRing;
                mHoverBand = i;
            }
            // Tested after the ring so that the disc wins where both match. A disc hit is also a
            // ring hit, so mReadoutBand and the third readout property are already set for this
            // band.
            if (hitDisc(i, point)) {
                mEditPair[0] = band.frequency;
                mEditPair[1] = band.gain;
                mReadoutProperties[0] = band.frequency;
                mReadoutProperties[1] = band.gain;
                mHoverKind = kHoverDisc;
                mHoverBand = i;
            }
        }
    }
    mEQReadoutText[0] = 0;
    if (mFrame) {
        if (mEditPair[0]) {
            char text[512] = {};
            Tarsis::renderDualPropertyText(mEditPair[0], mEditPair[1], text);
            // The rendered text may be longer than the member buffer; at most 103 characters are
            // taken, leaving room for the terminating zero.
            const size_t length = strnlen(text, sizeof(mEQReadoutText) - 1);
            std::memcpy(mEQReadoutText, text, length);
            mEQReadoutText[length] = 0;
        }
        mFrame->setDataReadOutText(mEQReadoutText);
    }
    setDirty(true);
}

// Sends the text handleMouseOver last built; nothing is rendered again here.
void CEQDisplay::updateReadout()
{
    if (mFrame)
        mFrame->setDataReadOutText(mEQReadoutText);
}

void CEQDisplay::beginEditPair()
{
    for (Tarsis::ParameterProperty* p : mEditPair)
        beginEdit(p);
    mGestureOpen = true;
}

// The flag makes a release without an open gesture, or a second call, do nothing.
void CEQDisplay::endEditPair()
{
    if (!mGestureOpen)
        return;
    mGestureOpen = false;
    for (Tarsis::ParameterProperty* p : mEditPair)
        endEdit(p);
}

int64_t CEQDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    // Also refreshes the handle rectangles that the hit tests below read.
    handleMouseOver(where, long(buttons));
    mPressPoint = where;
    mPressYPixels = int(std::trunc(where.y));
    // The first band that qualifies takes the press (the hover names the last one).
    for (int i = 0; i < mBandCount; ++i) {
        const CBand& band = mBands[i];
        if (hitDisc(i, where)) {
            if ((buttons & kLButton) && !(buttons & kCommand)) {
                mDragBand = i;
                mDragMode = kDragDisc;
                // Distance from the handle's centre to the press. dragStep subtracts it, so a
                // handle grabbed 3 pixels right of its centre does not jump under the pointer.
                mGrabOffset =
                    CPoint(where.x - mHandleRects[i].center().x, where.y - mHandleRects[i].center().y);
                mLastPoint = mPressPoint;
                mQDrag = false;
                // The gesture is opened for the parameters this press edits.
                mEditPair[0] = band.frequency;
                mEditPair[1] = band.gain;
                beginEditPair();
                return onMouseMoved(where, buttons);
            }
            // Reached by the left button with kCommand, the middle button, or kCommand without the
            // left button. Other buttons fall through to the next test.
            if (buttons & (kLButton | kMButton | kCommand)) {
                mDragBand = i;
                mDragMode = kDragReset;
                mEditPair[0] = band.frequency;
                mEditPair[1] = band.gain;
                beginEditPair();
                if (band.gain) {
                    band.gain->setValueToDefault();
                    CControl::performEdit(band.gain);
                }
                handleMouseOver(where, long(buttons));
                return kMouseDownCaptured;   // the release ends the gesture
            }
        }
        if (hitRing(i, where) && band.q && (buttons & kLButton)) {
            mDragBand = i;
            mDragMode = kDragRing;
            mQDrag = true;
            mLastPoint = mPressPoint;
            // dragStep adds the whole distance from the press to this value, so rounding does not
            // build up over many moves.
            mStartQ = band.q->getCurrentValue_normalized();
            mEditPair[0] = band.q;
            mEditPair[1] = nullptr;
            beginEditPair();
            return onMouseMoved(where, buttons);
        }
    }
    handleMouseOver(where, long(buttons));
    return kMouseDownNoTarget;
}

int64_t CEQDisplay::onMouseMoved(const CPoint& where, int64_t buttons)
{
    handleMouseOver(where, long(buttons));
    // The band check also covers a band count lowered during a drag. A reset press holds the mouse
    // but ignores its moves.
    if (!(buttons & kLButton) || mDragBand < 0 || mDragBand >= mBandCount || mDragMode == kDragReset ||
        mDragMode == kDragNone)
        return kMouseDownCaptured;
    return dragStep(where, long(buttons));
}

int64_t CEQDisplay::dragStep(const CPoint& point, long buttons)
{
    const CBand& band = mBands[mDragBand];
    const double width = mPlotRect.width();
    const float half = float(mPlotRect.height() / 2.0);
    if (mDragMode == kDragRing) {
        // Upward raises the Q; 200 pixels span the whole range.
        const float q =
            std::clamp(mStartQ + float(std::trunc(mPressPoint.y - point.y)) * kQStepPerPixel, 0.0f, 1.0f);
        // The press sets mLastPoint to its own position, so a click on the ring without movement
        // writes no value.
        if (band.q && point != mLastPoint) {
            band.q->setValue_Normalized(q);
            CControl::performEdit(band.q);
        }
        mLastPoint = point;
        setDirty(true);
        return kMouseDownCaptured;
    }

    float y = float(point.y - mPlotRect.top);
    y = y > half ? y - 0.5f : y + 0.5f;
    // The handle centre asked for, relative to the plot.
    const float handleX = float(point.x - mPlotRect.left - mGrabOffset.x);
    const float handleY = float(y - mGrabOffset.y);
    // The left edge gives exponent 0 and 16 Hz, the right edge 365.02662 steps and about 22050 Hz,
    // the middle about 594 Hz. A plot without width yields 16 Hz instead of a division by zero.
    const float exponent = width > 0.0 ? float(handleX * (kTopStep - kLowStep) / width) : 0.0f;
    const double frequency = 16.0 * std::pow(1.02, double(exponent));
    // Whole pixels, with a dead zone of two pixels around the middle line.
    const int pixel = int(std::trunc(handleY - mPressPoint.y)) + mPressYPixels;
    const float fromMiddle = half - float(pixel);
    // With half = 100, row 50 gives 50 * 20 / 100 = 10 dB, row 98 gives 0.4 dB, and rows 99 to 101
    // give exactly 0. Rows below the middle come out negative; a plot without height gives 0.
    const float gain = std::fabs(fromMiddle) < 2.0f || !(half > 0.0f) ? 0.0f : fromMiddle * 20.0f / half;
    const CPoint asked(handleX, handleY);
    // Both parameters must be bound; with one missing, a disc drag edits neither.
    if (band.frequency && band.gain && asked != mLastPoint) {
        band.frequency->setValue(float(frequency));
        band.gain->setValue(gain);
        CControl::performEdit(band.frequency);
        CControl::performEdit(band.gain);
    }
    mLastPoint = asked;
    setDirty(true);
    // Places the handles and builds the readout again after the edit; the call in onMouseMoved ran
    // before the new values were set.
    handleMouseOver(point, buttons);
    return kMouseDownCaptured;
}

int64_t CEQDisplay::onMouseUp(const CPoint& where, int64_t)
{
    // Must come before handleMouseOver below, which clears the edit pair when passed no buttons;
    // the gesture could then no longer be closed for its parameters.
    endEditPair();
    mDragBand = -1;
    mDragMode = kDragNone;
    if (!getViewSize().pointInside(where))
        handleMouseOver(where, 0);
    return kMouseDownNoTarget;
}

// Changes the Q of the first band under the pointer that has one, and returns false when there is
// none. hitRing includes the disc, so the wheel works there too.
bool CEQDisplay::onWheel(const CPoint& where, float distanceSteps, int64_t buttons)
{
    if (!getMouseEnabled() || !hitTest(where, buttons) || !getEnabled() || mBandCount <= 0)
        return false;
    placeHandles();
    for (int i = 0; i < mBandCount; ++i) {
        Tarsis::ParameterProperty* q = mBands[i].q;
        if (!q || !hitRing(i, where))
            continue;
        const float step = (buttons & kShift) ? 0.005f : 0.05f;
        // A step moves the normalised value by 0.05, or 0.005 with kShift, and stops at the ends:
        // 0.97 plus one step gives 1.
        const float value = std::clamp(q->getCurrentValue_normalized() + step * distanceSteps, 0.0f, 1.0f);
        // The wheel has no release to close a gesture, so each call opens and closes its own,
        // apart from mEditPair and mGestureOpen.
        beginEdit(q);
        q->setValue_Normalized(value);
        CControl::performEdit(q);
        endEdit(q);
        setDirty(true);
        handleMouseOver(where, long(buttons));
        return true;
    }
    return false;
}

}   // namespace Meruv
