// The envelope editor's mouse editing: hit tests, adding by double-click, deleting from a menu or
// by dragging away, point drags in time and level, curve bends, hover and the listener calls.
//
// Every write into the envelope's points happens under the envelope's own lock (CLockedPoints,
// or the envelope's operations, which take it themselves), so the audio thread never processes
// a half-edited point. The listener is told after the lock is left.
#include "Meruv_NPointEnvelopeDisplay.h"

#include "AutoLock.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "CurveFunctions.h"
#include "INPointChangeListener.h"
#include "MouseEvents.h"

#include <algorithm>
#include <cmath>

namespace Meruv {

namespace {

// A point dragged this far outside the drawing area is removed (where a subclass allows it).
constexpr double kDragOutDistance = 100.0;

// The left and top edges belong to the rectangle, the right and bottom edges do not, so two
// handles that share an edge never both claim the same position, and a rectangle without width or
// height contains nothing.
bool insideHalfOpen(const CRect& r, const CPoint& p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Gives -1, 0 or 1. The 0 matters to the curve code: a centred value stays exactly at 0.5, because
// the bent magnitude is multiplied by 0.
float signOf(float x)
{
    return float((x > 0.0f) - (x < 0.0f));
}

// The rational bend the envelope plays, used to give curve handles their response.
float bend(float x, float k)
{
    return get_Exp_ASC(x, k);
}

}   // namespace

// Walks the points in list order and stops at the first match; pointer and type must be read
// together. With kHitCurve the result is the point at the right end of the segment. With
// kHitNothing it may still be a point, namely the one that ends the segment under the mouse. The
// pointer leads into mPoints, so it must not be kept across a reload of the list.
Meruv_NPointEnvelopeDisplay::CEnvelopePoint*
Meruv_NPointEnvelopeDisplay::getEnvelopePointFromCPoint(const CPoint& pos, PointTypes& type)
{
    type = kHitNothing;
    for (CEnvelopePoint& point : mPoints) {
        if (insideHalfOpen(point.handleRect, pos)) {
            type = kHitPoint;
            // A fixed point reports kHitPoint but gives no pointer, so callers can neither drag
            // nor delete it.
            return point.kind == kPointFixed ? nullptr : &point;
        }
        const CPoint pointCentre = point.handleRect.center();
        if (point.prevIndex >= 0 && size_t(point.prevIndex) < mPoints.size() && point.envPoint) {
            const CPoint previousCentre = mPoints[size_t(point.prevIndex)].handleRect.center();
            // Horizontal position as a fraction of the segment: with centres at 100 and 200, a
            // mouse at 150 gives 0.5.
            const float f = float((pos.x - previousCentre.x) / (pointCentre.x - previousCentre.x));
            // Curve handles live in the middle 80 % of a segment only.
            if (f < 0.1f || f > 0.9f)
                continue;
            const CPoint c = mCurveCoordFunc(previousCentre, pointCentre, point.envPoint->curve, f);
            // The mouse must be less than 10 pixels from the drawn curve on both axes, measured at
            // its own fraction of the segment.
            if (std::fabs(c.x - pos.x) < 10.0 && std::fabs(c.y - pos.y) < 10.0) {
                type = kHitCurve;
                return &point;
            }
        }
        // Relies on the points being ordered from left to right: the first centre at or beyond the
        // mouse ends the segment it is in, and no later point can match better.
        if (pointCentre.x >= pos.x) {
            type = kHitNothing;
            return &point;
        }
    }
    return nullptr;
}

// Sorts a press by button: a left double-click adds a point, right opens the delete menu, middle
// straightens a curve, left starts a drag. The double-click is tested before the hit test, so it
// never starts a drag itself.
int64_t Meruv_NPointEnvelopeDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (!mEnvelopeEnabled)
        return kMouseDownNoTarget;
    // Set before the branches below; those that end the press at once clear it again, and captured
    // presses leave that to onMouseUp().
    mMouseDownHere = true;
    if ((buttons & kLButton) && (buttons & kDoubleClick)) {
        addNewEnvelopePoint(where);
        return kMouseDownCaptured;
    }
    PointTypes type = kHitNothing;
    CEnvelopePoint* point = getEnvelopePointFromCPoint(where, type);
    if (buttons & kRButton) {
        if (point && type == kHitPoint)
            openDeleteMenu(point);
        return kMouseDownCaptured;
    }
    if (!point || type == kHitNothing) {
        mDragPoint = nullptr;
        // No release follows a press that is not taken.
        mMouseDownHere = false;
        return kMouseDownNoTarget;
    }
    mDragPoint = point;
    // Forgets where the previous drag ended, so that the first move of this one is not compared
    // with an old position.
    mLastMousePos = CPoint();

    if (buttons & kMButton) {
        // A middle press straightens a curve; on a point it only reports.
        if (mPointListener)
            mPointListener->NPointBeginEdit(this);
        // The display's copy and the envelope's own point both get the zero, and updatePoints()
        // runs under the same lock, so the audio thread sees the finished curve only.
        if (type == kHitCurve && point->envPoint && mEnvelope) {
            DSP::CNPointEnvelope::CLockedPoints locked(*mEnvelope);
            point->curve = 0.0f;
            point->envPoint->curve = 0.0f;
            mEnvelope->updatePoints();
        }
        // The braces above have released the envelope's lock, so a listener may read the envelope
        // from here.
        if (mPointListener) {
            mPointListener->NPointPerformEdit(this);
            mPointListener->NPointEndEdit(this);
        }
        setDirty(true);
        // Without capture no release arrives to end the drag, so it is cleared here.
        mDragPoint = nullptr;
        mMouseDownHere = false;
        return kMouseDownTakenNoCapture;
    }
    if (!(buttons & kLButton))
        return kMouseDownCaptured;

    // Distance from the point to the mouse, kept for the whole drag so that the point does not
    // jump under the cursor. With the inner rect at 20, the point at 105 and the press at 130 the
    // offset is 5; a later mouse at 140 puts the point at 115.
    mGrabOffset = CPoint(where.x - point->x - mInnerRect.left, where.y - point->y - mInnerRect.top);
    if (type == kHitCurve)
        startCurveDrag(point, where, long(buttons));
    // The kind is fixed for the whole gesture; onMouseMoved() chooses the drag method by it and
    // does no new hit test.
    mDragKind = type;
    mHoverKind = type;
    if (mPointListener)
        mPointListener->NPointBeginEdit(this);
    // The press counts as the first move. NPointBeginEdit() has to come before it, because the
    // move may already report NPointPerformEdit().
    return onMouseMoved(where, buttons);
}

// Turns the stored curve into the linear value that the mouse moves. onMouseMove_CurvePoint()
// works from this start, so both must use the same mapping.
void Meruv_NPointEnvelopeDisplay::startCurveDrag(CEnvelopePoint* point, const CPoint& where, long buttons)
{
    mDragStartPos = where;
    const float normalized =
        mEnvelope && point->envPoint ? mEnvelope->normalizeCurve(point->envPoint->curve) : 0.5f;
    const float response = point->curveResponse;
    float value = normalized;
    if (response != 0.0f) {
        // Maps 0..1 to -1..1, bends the magnitude and puts the sign back: 0.75 becomes 0.5 before
        // the bend. The response is negated here and used with its own sign during the drag.
        const float s = std::clamp(2.0f * normalized - 1.0f, -1.0f, 1.0f);
        value = (1.0f + signOf(s) * bend(std::fabs(s), -response)) / 2.0f;
    }
    setValue(value);
    mCurveDragBase = value;
    // At this rate 200 pixels cover the whole range. It holds until the buttons or modifiers
    // differ from those of the press.
    mCurveDragStep = 0.005f;
    mDragButtons = buttons;
    if (getCurveSnapEnabled()) {
        // Start on the far side of the dead zone so that the value does not jump into it.
        const float snap = getCurveSnapPoint();
        // With a snap point of 0.5 and a size of 0.1, a value of 0.3 starts from 0.2 and a value
        // of 0.7 from 0.8; a value on the snap point keeps its place.
        if (std::fabs(value - snap) < 0.00001f)
            mCurveDragBase = value;
        else if (snap > value)
            mCurveDragBase = value - getCurveSnapSize();
        else
            mCurveDragBase = value + getCurveSnapSize();
    }
}

// Updates the hover state first, then passes a left-button drag on to the method for its kind. An
// unchanged position edits nothing.
int64_t Meruv_NPointEnvelopeDisplay::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (!mEnvelopeEnabled)
        return kMouseDownNoTarget;
    int64_t result;
    if (mDragPoint) {
        mHoverPoint = mDragPoint;
        setDirty(true);
        result = kMouseDownCaptured;
    } else {
        const bool anyButton = (buttons & (kLButton | kMButton | kRButton)) != 0;
        // A button held since a press elsewhere leaves the hover state alone; only free movement
        // or a press that began here is hit-tested.
        if (!anyButton || mMouseDownHere) {
            PointTypes type = kHitNothing;
            CEnvelopePoint* hit = getEnvelopePointFromCPoint(where, type);
            mHoverKind = type;
            // The hit test can return a point together with kHitNothing, so the type decides
            // whether anything is hovered.
            mHoverPoint = type == kHitCurve || type == kHitPoint ? hit : nullptr;
            setDirty(true);
        }
        result = mHoverPoint ? kMouseDownCaptured : kMouseDownNoTarget;
    }
    updateReadout();
    if (mDragPoint && (buttons & kLButton) && where != mLastMousePos) {
        if (mDragKind == kHitCurve)
            return onMouseMove_CurvePoint(mDragPoint, where, long(buttons));
        return onMouseMove_EnvelopePoint(mDragPoint, where, long(buttons));
    }
    return result;
}

// Moves a point to the mouse, or deletes it when it is dragged far enough out. Shift holds the
// time and Alt holds the level.
int64_t Meruv_NPointEnvelopeDisplay::onMouseMove_EnvelopePoint(CEnvelopePoint* point, const CPoint& where,
                                                               const long& buttons)
{
    if (where == mLastMousePos)
        return kMouseDownCaptured;
    const CPoint rel(where.x - mInnerRect.left - mGrabOffset.x, where.y - mInnerRect.top - mGrabOffset.y);
    // The inner max keeps the upper bound from going below 0, since std::clamp is undefined when
    // its bounds are reversed.
    const CPoint clamped(std::clamp(rel.x, 0.0, std::max(0.0, mInnerRect.width())),
                         std::clamp(rel.y, 0.0, std::max(0.0, mInnerRect.height())));
    // Right of the point and moving left: the point waits until the mouse is over it again.
    const bool movingBack = rel.x > point->x && where.x < mLastMousePos.x;

    // Measured from the nearest edge: in an area 400 wide, an x of 490 is 90 outside and stays
    // clamped at 400, while 510 is 110 outside and removes the point.
    if ((std::fabs(rel.x - clamped.x) > kDragOutDistance ||
         std::fabs(rel.y - clamped.y) > kDragOutDistance) &&
        isDeletePointAllowed(mDragPoint)) {
        // The drag ends with the point: its gesture is closed here, no release will.
        if (mPointListener)
            mPointListener->NPointEndEdit(this);
        // Both pointers lead into the list that is reloaded below, so they are dropped first. With
        // no drag point left, onMouseUp() sends no second NPointEndEdit().
        mHoverPoint = nullptr;
        mDragPoint = nullptr;
        {
            // While this lock is held, draw() fails its try-lock and skips the points being
            // removed.
            Core::Threads::AutoLock hold(&mDisplayLock);
            deletePoint(point);
        }
        loadEnvelopePointsFromDSPEnvelope();
        preCalculateDraw(3);
        setDirty(true);
        return kMouseDownCaptured;
    }
    if (!mEnvelope)
        return kMouseDownCaptured;

    float time = 0.0f;
    float level = 0.0f;
    getValueFromPoint(point, clamped, time, level);
    // The position is relative to the visible window, so the scroll time is added, and before the
    // tempo scaling, because it counts in the displayed time scale. At twice kSyncTempoBase the
    // stored time is half the displayed one.
    time += mScrollTime;
    if (mTempoSync)
        time = time * kSyncTempoBase / mTempo;
    const bool applyTime = point->kind != kPointLevelOnly && !(buttons & kShift) && !movingBack;
    {
        // One lock spans both handlers, the writes and updatePoints(), so time and level change
        // together for the audio thread. The two values are stored here only after both handlers
        // have run.
        DSP::CNPointEnvelope::CLockedPoints locked(*mEnvelope);
        if (applyTime)
            handlePointTimeChange(point, time);
        handlePointLevelChange(point, level);
        if (point->kind != kPointTimeOnly && !(buttons & kAlt)) {
            if (point->envPoint)
                point->envPoint->level = level;
            else if (point->isStartPoint & 1)
                mEnvelope->setStartLevel(level, false);
        }
        if (applyTime && point->envPoint)
            point->envPoint->timeMs = time;
        mEnvelope->updatePoints();
    }
    // Stored last, because the test for moving back needs the previous position.
    mLastMousePos = where;
    if (mPointListener)
        mPointListener->NPointPerformEdit(this);
    preCalculateDraw(3);
    updateReadout();
    setDirty(true);
    return kMouseDownCaptured;
}

// Computes the curve from the whole distance since the press, not from step to step, so rounding
// does not add up and returning the mouse returns the curve.
int64_t Meruv_NPointEnvelopeDisplay::onMouseMove_CurvePoint(CEnvelopePoint* point, const CPoint& where,
                                                            const long& buttons)
{
    {
        // The display's lock is taken outside the envelope's, as in the deletion paths. Code that
        // needs both must keep this order, or two threads could block each other.
        Core::Threads::AutoLock hold(&mDisplayLock);
        if (where != mLastMousePos) {
            mLastMousePos = where;
            const float dy = float(mDragStartPos.y - where.y);   // pixels upward
            if (buttons != mDragButtons) {
                // A new rate from here on, without a jump.
                const float step = (buttons & kShift) ? 0.0005f : 0.0025f;
                // Moves the base by what the new rate would lose. With base 0.5, 40 pixels and
                // direction 1, a step of 0.005 gives 0.7; at 0.0025 the base becomes 0.6, and 0.6
                // + 0.1 is 0.7 again.
                mCurveDragBase += (mCurveDragStep - step) * dy * point->direction;
                mCurveDragStep = step;
                mDragButtons = buttons;
            }
            float value = mCurveDragBase + mCurveDragStep * dy * point->direction;
            checkSnapCurve(point, value);
            const float response = point->curveResponse;
            if (response != 0.0f) {
                const float s = std::clamp(2.0f * value - 1.0f, -1.0f, 1.0f);
                value = (1.0f + signOf(s) * bend(std::fabs(s), response)) / 2.0f;
            }
            if (point->envPoint && mEnvelope) {
                DSP::CNPointEnvelope::CLockedPoints locked(*mEnvelope);
                // The drag value may run past either end, so it is limited here before it is
                // converted back to the envelope's range.
                point->envPoint->curve = mEnvelope->denormalizeCurve(std::clamp(value, 0.0f, 1.0f));
                mEnvelope->updatePoints();
            }
            CEnvelopePoint* previous = point->prevIndex >= 0 && size_t(point->prevIndex) < mPoints.size()
                                           ? &mPoints[size_t(point->prevIndex)]
                                           : nullptr;
            calculatePointPosition(*point, previous, nullptr);
            if (mPointListener)
                mPointListener->NPointPerformEdit(this);
        }
    }
    updateReadout();
    doIdleStuff();
    return kMouseDownCaptured;
}

// Closes the edit gesture only if a drag is still open; paths that ended it earlier have already
// cleared mDragPoint.
int64_t Meruv_NPointEnvelopeDisplay::onMouseUp(const CPoint&, int64_t)
{
    if (mPointListener && mDragPoint)
        mPointListener->NPointEndEdit(this);
    mMouseDownHere = false;
    mDragPoint = nullptr;
    return kMouseDownCaptured;
}

int64_t Meruv_NPointEnvelopeDisplay::onMouseExited(const CPoint&, int64_t buttons)
{
    // During a held press the hover point stays, so a drag that leaves the view keeps its
    // highlight.
    if (!(buttons & (kLButton | kMButton | kRButton)) && !mMouseDownHere) {
        mHoverPoint = nullptr;
        mHoverKind = kHitNothing;
    }
    updateReadout();
    setDirty(true);
    return kMouseDownCaptured;
}

// On a curve the new point goes in before the segment's end point; without a hit the last point
// serves as reference and the index stays -1.
bool Meruv_NPointEnvelopeDisplay::addNewEnvelopePoint(CPoint where)
{
    if (!mEnvelope || mPoints.empty())
        return false;
    PointTypes type = kHitNothing;
    CEnvelopePoint* hit = getEnvelopePointFromCPoint(where, type);
    int insertIndex = -1;
    CEnvelopePoint* reference = &mPoints.back();
    double baseTime = reference->segmentTime;
    if (hit && type == kHitCurve && hit->envPoint) {
        insertIndex = hit->envPoint->index;
        reference = hit;
        baseTime = 0.0;
    } else if (hit) {
        return false;   // on a handle or on a segment away from its line
    }
    float time = 0.0f;
    float level = 0.0f;
    getValueFromPoint(reference, CPoint(where.x - mInnerRect.left, where.y - mInnerRect.top), time, level);
    // Without a hit, the last point's segment time is taken off: 900 read at the mouse, 600 for
    // the segment and 100 scrolled give 400.
    time = time - float(baseTime) + mScrollTime;
    if (mTempoSync)
        time = time * kSyncTempoBase / mTempo;
    const DSP::CNPointEnvelope::ENV_POINT point{0, double(time), level, 0.0f, 0};
    if (!mEnvelope->addPoint(insertIndex, point))
        return false;
    // The reload replaces the display's points, so hit and reference must not be used after it.
    loadEnvelopePointsFromDSPEnvelope();
    if (mPointListener)
        mPointListener->NPointPointAdded(nullptr);
    preCalculateDraw(0);
    setDirty(true);
    return true;
}

// The callers hold mDisplayLock and reload the points afterwards, so the listener is told under
// that lock and before the reload. A start point has no envelope point of its own; it takes over
// the next point's level, and that next point is removed.
void Meruv_NPointEnvelopeDisplay::deletePoint(CEnvelopePoint* point)
{
    if (!mEnvelope || !point)
        return;
    if (point->envPoint) {
        mEnvelope->removePoint(point->envPoint->index);
    } else if ((point->isStartPoint & 1) && point->kind != kPointFixed && point->nextIndex > 0 &&
               size_t(point->nextIndex) < mPoints.size()) {
        // The first point's level becomes the start level, in one step for the audio thread.
        if (DSP::CNPointEnvelope::ENV_POINT* first = mPoints[size_t(point->nextIndex)].envPoint) {
            DSP::CNPointEnvelope::CLockedPoints locked(*mEnvelope);
            // The level has to be read before the removal, since first points into the envelope's
            // own list.
            mEnvelope->setStartLevel(first->level, true);
            mEnvelope->removePoint(first->index);
        }
    }
    if (mPointListener)
        mPointListener->NPointPointRemoved(this);
}

void Meruv_NPointEnvelopeDisplay::openDeleteMenu(CEnvelopePoint* point)
{
    if (!mFrame)
        return;
    CRect at;
    at.moveTo(mFrame->getLastMousePosition());
    COptionMenu* menu = new COptionMenu(at, nullptr, 0, nullptr, nullptr, 0);
    menu->setFrame(mFrame);
    CMenuItem* entry = menu->addEntry("Delete Point");
    // Only the menu's own entry deletes; closing the menu without a choice changes nothing.
    if (menu->popUp() && entry && menu->getCurrent() == entry) {
        // Cleared before the reload, which would leave both pointing at old entries.
        mHoverPoint = nullptr;
        mDragPoint = nullptr;
        {
            Core::Threads::AutoLock hold(&mDisplayLock);
            deletePoint(point);
        }
        loadEnvelopePointsFromDSPEnvelope();
    }
    mFrame->setFocusView(nullptr);
    // Gives up the reference that came with new; neither the menu nor its entry may be used
    // afterwards.
    menu->forget();
}

}   // namespace Meruv
