// The curve editor's point rules and dB readout, and its container in the panel.
#include "CFXCurvexEnvelopeDisplay.h"

#include "AutoLock.h"

#include "CDrawContext.h"
#include "CFXCurvex.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "MouseEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Curvex {

namespace {

// Draws and edits a transfer curve whose points lie on a fixed 1000 ms axis standing for the input
// level, and turns point positions into dB texts. The container lays out the editor, hands it
// smoothing and range, and listens to it, so that each edit, addition or removal it hears of ends
// in the effect's updateShapeData. A click goes through hitTest first, which decides whether it is
// swallowed, passed to the base class or turned into a new point. Editor and container share one
// DSP envelope, and the editor's point list is reloaded from it after a change.
CRect snapped(const CRect& r)
{
    // Edges on half pixels centre a thin line on a pixel: (10, 10, 110, 60) becomes (10.5, 10.5,
    // 109.5, 59.5).
    return CRect(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                 std::floor(r.bottom) - 0.5);
}

CPoint centreOf(const CRect& r)
{
    return CPoint((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
}

}   // namespace

// Editor

CFXCurvexEnvelope::CFXCurvexEnvelope(const CRect& size, DSP::CNPointEnvelope* envelope)
    : Meruv_NPointEnvelopeDisplay(size, envelope, nullptr, false)
{}

void CFXCurvexEnvelope::setViewSize(const CRect& rect, bool invalid)
{
    Meruv_NPointEnvelopeDisplay::setViewSize(rect, invalid);
    setMouseableArea(rect);
    // Only a default: the container sets its own inner area right after calling this method.
    setInnerEnvelopeSize(CRect(rect.left + 11, rect.top + 1, rect.right - 1, rect.bottom - 11));
}

void CFXCurvexEnvelope::preCalculateDraw(int)
{
    // The display time stays at 1000 ms: the whole width is the input range.
    Core::Threads::AutoLock hold(&mDisplayLock);
    // The last used point in list order. Skipping an unused entry leaves it alone, so a gap does
    // not break the chain.
    CEnvelopePoint* previous = nullptr;
    for (CEnvelopePoint& point : mPoints) {
        if (point.kind == kPointUnused)
            continue;
        CEnvelopePoint* next = nullptr;
        if (point.nextIndex >= 0 && size_t(point.nextIndex) < mPoints.size())
            next = &mPoints[size_t(point.nextIndex)];
        calculatePointPosition(point, previous, next);
        previous = &point;
    }
}

// Trades time with the following segment, so that the points further right stay in place. With 200
// ms here and 100 ms after it, a request for 250 leaves the follower 50. A request for 290 would
// leave 10, so the follower gets 15 and the request drops to 285; the sum stays 300.
void CFXCurvexEnvelope::handlePointTimeChange(CEnvelopePoint* point, float& time)
{
    if (point == nullptr || point->envPoint == nullptr)
        return;
    // Limited first, because the follower's share is worked out from the limited time.
    time = std::max(time, kMinSegmentMs);
    if (point->nextIndex <= 0 || size_t(point->nextIndex) >= mPoints.size())
        return;
    DSP::CNPointEnvelope::ENV_POINT* following = mPoints[size_t(point->nextIndex)].envPoint;
    if (following == nullptr)
        return;
    // envPoint still holds the old time here; the new one travels in the reference parameter.
    const float rest = float(following->timeMs) - (time - float(point->envPoint->timeMs));
    if (rest < kMinSegmentMs) {
        following->timeMs = kMinSegmentMs;
        time -= kMinSegmentMs - rest;
    } else {
        following->timeMs = rest;
    }
}

void CFXCurvexEnvelope::formatPointReadout(const CEnvelopePoint& point, char* out, size_t size) const
{
    const float r = dbRange;
    if (point.envPoint != nullptr) {
        // Times are segment lengths, so a position is the sum of the earlier ones plus the point's
        // own. The loop stops by address: point must be an element of mPoints, not a copy.
        double sum = 0.0;
        for (const CEnvelopePoint& before : mPoints) {
            if (&before == &point)
                break;
            if (before.envPoint != nullptr)
                sum += before.envPoint->timeMs;
        }
        // With a range of -100 dB, 250 ms in total reads as -75 dB input, and level 0.5 as -50 dB
        // output.
        const double input = r - (sum + point.envPoint->timeMs) * r * 0.001;
        const double output = r - point.envPoint->level * r;
        std::snprintf(out, size, "%.2fdB -> %.2fdB", input, output);
    } else {
        // The start point has no DSP point and sits at the bottom of the range. Its level is read
        // as a gain between b and 1, and the clamp keeps the logarithm's argument there: level 0
        // gives the range, level 1 gives 0 dB.
        const double b = std::pow(10.0, 0.05 * r);
        const double level = std::clamp(double(point.level), 0.0, 1.0);
        std::snprintf(out, size, "%.2fdB -> %.2fdB", double(r), 20.0 * std::log10(b + (1.0 - b) * level));
    }
}

void CFXCurvexEnvelope::updateReadout()
{
    CFrame* frame = getFrame();
    if (frame == nullptr)
        return;
    frame->setCursor(kCursorDefault);
    // Emptied first, so that leaving a point also sends an empty text and removes the old readout.
    mPointReadoutText[0] = 0;
    if (mHoverKind == kHitPoint && mEnvelope != nullptr && mHoverPoint != nullptr) {
        formatPointReadout(*mHoverPoint, mPointReadoutText, sizeof(mPointReadoutText));
        frame->setCursor(kCursorCrosshair);
    }
    frame->setDataReadOutText(mPointReadoutText);
}

int CFXCurvexEnvelope::inputLabelStep(double width, float range)
{
    // One label per 25 pixels, held between 6 and 12. Width 250 and range -100 give a step of 10;
    // width 500 is held at 12 and gives ceil(8.33) = 9.
    const double n = std::clamp(width / 25.0, 6.0, 12.0);
    return int(std::ceil(std::fabs(double(range) / n)));
}

void CFXCurvexEnvelope::drawGrid(CDrawContext* context, CRect& r)
{
    const double W = r.getWidth();
    const double H = r.getHeight();
    context->setLineWidth(0.3);
    context->setFrameColor(kDisplayColor5);
    context->drawRect(r, kDrawStroked);
    context->setFrameColor(kDisplayColor2);
    // On this diagonal the output equals the input.
    context->line(r.left, r.bottom, r.right, r.top);
    for (int i = 1; i <= 9; ++i) {
        const double y = std::floor(r.top + i * H / 10.0) + 0.5;
        const double x = std::floor(r.left + i * W / 10.0) + 0.5;
        context->line(r.left, y, r.right, y);
        context->line(x, r.top, x, r.bottom);
    }
    const float range = dbRange;
    // Zero or NaN cannot be divided by below. The container starts the editor at 0, so labels
    // appear once a negative noise floor is set.
    if (!(range < 0.0f))
        return;
    context->setFont(kNormalFont, 8.0, 1);
    context->setFontColor(kDisplayTextColorDARK);
    char text[16];
    const int step = std::max(1, inputLabelStep(W, range));
    for (int t = 0; t >= range; t -= step) {
        // 0 dB sits at the right edge and the range at the left; 12.5 is half the text box, which
        // centres the label on its position.
        const double x = r.right - W * (t / range) - 12.5;
        std::snprintf(text, sizeof(text), "%.0f", double(t));
        context->drawString(text, CRect(x, r.bottom + 1, x + 25, r.bottom + 11), true, kCenterText);
    }
    // About six steps: -100 gives ceil(16.67) = 17, so the labels run 0, -17 and on to -85. The
    // minimum of 1 lets the loop end.
    const int step2 = std::max(1, int(std::ceil(std::fabs(double(range) / 6.0))));
    const double x = labelsRight != 0 ? r.right + 2 : r.left - 22;
    for (int w = 0; w >= range; w -= step2) {
        const double y = r.top + H * (w / range) - 5.0;
        std::snprintf(text, sizeof(text), "%.0f", double(w));
        context->drawString(text, CRect(x, y, x + 20, y + 10), true,
                            labelsRight != 0 ? kLeftText : kRightText);
    }
}

// Called by draw with the display lock held.
void CFXCurvexEnvelope::drawEnvelopeLines(CDrawContext* context, CRect& r)
{
    const double W = r.getWidth();
    const double H = r.getHeight();
    // Rebuilt from the DSP envelope at each draw, with both axes in 0..1.
    mCurve.clear();
    if (mEnvelope != nullptr) {
        const float start = mEnvelope->getStartLevel();
        mCurve.addPoint(0.0f, start);
        context->setFrameColor(kDisplayColor3);
        context->setLineWidth(0.5);
        context->moveTo(CPoint(r.left, r.top + H - start * H));
        double t = 0.0;
        for (int i = 0; i < mEnvelope->getNumPoints(); ++i) {
            const DSP::CNPointEnvelope::ENV_POINT* point = mEnvelope->getPoint(i);
            if (point == nullptr)
                break;
            // Segments of 200 and 300 ms put the second point at x = 0.5.
            t += point->timeMs;
            const float x = float(t / 1000.0);
            mCurve.addPoint(x, point->level);
            context->lineTo(CPoint(r.left + x * W, r.top + H - point->level * H));
        }
        mCurve.setFadePos(smooth);
        mCurve.setDirty();
        context->setFrameColor(kDisplayColor5);
        context->setLineWidth(2.0);
        CPoint previous;
        // Dividing by 199 puts the last of the 200 samples exactly on 1.0; the first one only sets
        // where the line starts.
        for (int i = 0; i < 200; ++i) {
            Core::Math::POINT p{};
            mCurve.getPointAt(float(i) / 199.0f, p);
            const CPoint at(r.left + p.x * W, r.top + H - p.y * H);
            if (i > 0)
                context->line(previous.x, previous.y, at.x, at.y);
            previous = at;
        }
    }
    drawEnvelopeHandles(context, r);
}

Meruv_NPointEnvelopeDisplay::CEnvelopePoint* CFXCurvexEnvelope::hitTest(const CPoint& where, PointTypes& type)
{
    type = kHitNothing;
    for (CEnvelopePoint& point : mPoints) {
        // A point's handle comes before the segment that ends in it, so the handle wins where both
        // lie under the mouse.
        if (point.handleRect.pointInside(where)) {
            // A fixed point ends the search, so nothing beneath its handle answers either.
            if (point.kind == kPointFixed)
                return nullptr;
            type = kHitPoint;
            return &point;
        }
        if (point.prevIndex >= 0 && size_t(point.prevIndex) < mPoints.size() && point.envPoint != nullptr) {
            const CEnvelopePoint& before = mPoints[size_t(point.prevIndex)];
            const CPoint a = centreOf(before.handleRect);
            const CPoint b = centreOf(point.handleRect);
            // Two points in one column would divide by zero below.
            if (b.x == a.x)
                continue;
            // The share of the segment's width: with a.x = 100, b.x = 200 and the mouse at 130 it
            // is 0.3, and the curve's position there is compared on both axes.
            const double f = (where.x - a.x) / (b.x - a.x);
            if (f < 0.0 || f > 1.0)
                continue;
            const CPoint on = mCurveCoordFunc(a, b, point.envPoint->curve, float(f));
            if (std::fabs(on.x - where.x) <= 10.0 && std::fabs(on.y - where.y) <= 10.0) {
                type = kHitCurve;
                return &point;
            }
            if (where.x <= b.x)
                return &point;   // on the segment, away from its line
        }
    }
    return nullptr;
}

int64_t CFXCurvexEnvelope::onMouseDown(const CPoint& where, int64_t buttons)
{
    PointTypes type = kHitNothing;
    CEnvelopePoint* hit = hitTest(where, type);
    // The curve between two points cannot be bent.
    if ((buttons & kLButton) != 0 && (buttons & kDoubleClick) == 0 && hit != nullptr && type == kHitCurve)
        return kMouseDownTakenNoCapture;
    if ((buttons & kRButton) != 0 && (mPoints.size() < 3 || (hit != nullptr && hit->kind == kPointLevelOnly)))
        return kMouseDownTakenNoCapture;
    // A left double click on the curve still gets here.
    return Meruv_NPointEnvelopeDisplay::onMouseDown(where, buttons);
}

bool CFXCurvexEnvelope::addNewEnvelopePoint(CPoint where)
{
    if (mEnvelope == nullptr)
        return false;
    PointTypes type = kHitNothing;
    CEnvelopePoint* hit = hitTest(where, type);
    if (hit != nullptr && type != kHitCurve)
        return false;   // on a handle, or on a segment away from its line
    int index = -1;
    const CEnvelopePoint* reference = nullptr;
    double subtracted = 0.0;
    if (hit != nullptr) {
        index = hit->envPoint != nullptr ? hit->envPoint->index : -1;
        reference = hit;
    } else if (!mPoints.empty()) {
        reference = &mPoints.back();
        // Appending takes the last point's own segment off the measured time: 350 ms with a last
        // segment of 200 leaves 150 for the new one.
        subtracted = reference->segmentTime;
    }
    if (reference == nullptr)
        return false;
    float time = 0.0f;
    float level = 0.0f;
    getValueFromPoint(reference, CPoint(where.x - mInnerRect.left, where.y - mInnerRect.top), time, level);
    // The negated comparison rejects NaN as well.
    if (!(time > 0.0f && time < 1000.0f))
        return false;
    const double d = double(time) - subtracted;
    if (!(d > 0.0 && d < 1000.0))
        return false;
    if (mEnvelope->addPoint(index, DSP::CNPointEnvelope::ENV_POINT{0, d, level, 0.0f, 0}) == nullptr)
        return false;
    // The order matters: the list is refilled from the envelope, its positions are computed, and
    // the listener is told last. hit and reference belong to the list before the reload and must
    // not be used after it.
    loadEnvelopePointsFromDSPEnvelope();
    preCalculateDraw(0);
    setDirty(true);
    if (mPointListener != nullptr)
        mPointListener->NPointPointAdded(this);
    return true;
}

// Container

CFXCurvexEnvelopeDisplay::CFXCurvexEnvelopeDisplay(const CRect& size, CFXCurvex* effect,
                                                   DSP::CNPointEnvelope* envelope, int side)
    : CViewContainer(size, nullptr), mEffect(effect), mEnvelope(envelope), mSide(side)
{
    setTransparency(true);
    mEditor = new CFXCurvexEnvelope(CRect(12, 12, size.getWidth() - 12, size.getHeight() - 12), envelope);
    mEditor->dbRange = 0.0f;
    mEditor->labelsRight = side;
    mEditor->smooth = 0.0f;
    mEditor->clearPoints();
    mEditor->mAutoFitDisplayTime = false;
    // Equal limits, with auto-fit off, pin the axis to the 1000 ms that the readout and the
    // drawing divide by.
    mEditor->setMinimumDisplayTime(1000.0f);
    mEditor->setMaximumDisplayTime(1000.0f);
    mEditor->setDisplayTime(1000.0f);
    mEditor->loadEnvelopePointsFromDSPEnvelope();
    mEditor->setPointListener(this);
    addView(mEditor);
    // Comes last because it lays out mEditor, which it skips while the pointer is null.
    setViewSize(size, true);
}

void CFXCurvexEnvelopeDisplay::setViewSize(const CRect& rect, bool invalid)
{
    const CRect old = getViewSize();
    CViewContainer::setViewSize(rect, invalid);
    // The label side gets 13 pixels, the other 5: 200 by 150 at the origin with side 0 gives (13,
    // 5, 195, 142) before snapping.
    CRect box(rect.left + (mSide == 0 ? 13 : 5), rect.top + 5, rect.right - (mSide == 1 ? 13 : 5),
              rect.bottom - 8);
    mBox = snapped(box);
    setDirty(true);
    setMouseableArea(rect);
    if (mEditor != nullptr) {
        const CRect local(0, 0, rect.getWidth(), rect.getHeight());
        mEditor->setViewSize(local, invalid);
        mEditor->setMouseableArea(local);
        // Must follow the editor's setViewSize, which sets an inner area of its own. mBox is in
        // the parent's coordinates, so the origin is subtracted.
        mEditor->setInnerEnvelopeSize(CRect(mBox.left - rect.left, mBox.top - rect.top,
                                            mBox.right - rect.left, mBox.bottom - rect.top));
    }
    // The area left behind needs repainting too, or a move would leave the old picture there.
    if (getFrame() != nullptr)
        getFrame()->invalidRect(old);
}

void CFXCurvexEnvelopeDisplay::setSmooth(float smooth)
{
    mSmooth = smooth;
    if (mEditor != nullptr) {
        mEditor->smooth = smooth;
        mEditor->setDirty(true);
    }
}

void CFXCurvexEnvelopeDisplay::setNoiseFloor(float dB)
{
    // Rounds to whole dB, halves upward: -72.6 gives -73 and -72.5 gives -72. Infinity and NaN
    // become -100.
    mNoiseFloor = std::isfinite(dB) ? std::floor(dB + 0.5f) : -100.0f;
    if (mEditor != nullptr) {
        mEditor->dbRange = mNoiseFloor;
        mEditor->setDirty(true);
    }
    setDirty(true);
}

void CFXCurvexEnvelopeDisplay::loadEnvelopePointsFromDSPEnvelope()
{
    if (mEditor != nullptr)
        mEditor->loadEnvelopePointsFromDSPEnvelope();
}

void CFXCurvexEnvelopeDisplay::ani_setPosition(CPoint& topLeft)
{
    const CRect r = getViewSize();
    setViewSize(CRect(topLeft.x, topLeft.y, topLeft.x + r.getWidth(), topLeft.y + r.getHeight()), false);
}

void CFXCurvexEnvelopeDisplay::ani_setWidth(float width)
{
    const CRect r = getViewSize();
    setViewSize(CRect(r.left, r.top, r.left + width, r.bottom), false);
}

void CFXCurvexEnvelopeDisplay::NPointPerformEdit(Meruv_NPointEnvelopeDisplay*)
{
    if (mEffect != nullptr)
        mEffect->updateShapeData();
}

void CFXCurvexEnvelopeDisplay::NPointPointRemoved(Meruv_NPointEnvelopeDisplay*)
{
    if (mEffect != nullptr)
        mEffect->updateShapeData();
}

void CFXCurvexEnvelopeDisplay::NPointPointAdded(Meruv_NPointEnvelopeDisplay*)
{
    if (mEffect != nullptr)
        mEffect->updateShapeData();
}

}   // namespace Curvex
