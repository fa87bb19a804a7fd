// The envelope editor's point list, time axis and geometry.
#include "Meruv_NPointEnvelopeDisplay.h"

#include "AutoLock.h"
#include "CBitmap.h"
#include "CurveFunctions.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Meruv {

namespace {}   // namespace

// Mirrors a DSP envelope as a list of drawable points and keeps their pixel geometry current.
// Loading puts the start point at index 0 and links the envelope's points behind it by index; each
// of those entries keeps a pointer to its DSP point. preCalculateDraw then walks the list in
// order, passing every segment's end on as the next start time and deriving positions, curve boxes
// and handle boxes. Changes of size, scroll, tempo or zoom run that walk again. The play position
// and flash counts are atomics kept apart from the list.
Meruv_NPointEnvelopeDisplay::Meruv_NPointEnvelopeDisplay(const CRect& size, DSP::CNPointEnvelope* envelope,
                                                         CBitmap* handleBitmap, bool threeFrames)
    : CControl(size, nullptr, 0, nullptr), mHandleBitmap(handleBitmap), mEnvelope(envelope)
{
    mCrosshairColor = kDisplayColor5;
    mLineColor = kDisplayColorBand;
    mPointColor = kDisplayTextColor;
    mCurveShapeFunc = &get_Exp_ASC;
    if (mHandleBitmap) {
        mHandleWidth = mHandleBitmap->getWidth();
        // The bitmap holds its frames one above the other, and a handle is one frame high: 48
        // pixels give 16 with three frames, 24 with two.
        mHandleHeight = threeFrames ? mHandleBitmap->getHeight() / 3.0 : mHandleBitmap->getHeight() * 0.5;
    }
    // Needs the handle width from above and has to precede the load, which converts times and
    // levels with this rectangle.
    mInnerRect = computeInnerRect();
    loadEnvelopePointsFromDSPEnvelope();
}

// The copied points refer to the same DSP envelope points as the original's, so both displays show
// one envelope. Hover and drag points are not taken over.
Meruv_NPointEnvelopeDisplay::Meruv_NPointEnvelopeDisplay(const Meruv_NPointEnvelopeDisplay& other)
    : CControl(other), mTempoSync(other.mTempoSync), mAbsoluteTimeReadout(other.mAbsoluteTimeReadout),
      mShadowColor(other.mShadowColor), mShadowWidth(other.mShadowWidth),
      mCrosshairColor(other.mCrosshairColor), mLineWidth(other.mLineWidth), mLineColor(other.mLineColor),
      mPointColor(other.mPointColor), mAutoFitDisplayTime(other.mAutoFitDisplayTime),
      mFillUnderCurve(other.mFillUnderCurve), mCentreBaseline(other.mCentreBaseline), mTempo(other.mTempo),
      mScrollTime(other.mScrollTime), mHandleBitmap(other.mHandleBitmap), mHandleWidth(other.mHandleWidth),
      mHandleHeight(other.mHandleHeight), mInnerRect(other.mInnerRect),
      mMinimumDisplayTime(other.mMinimumDisplayTime), mMaximumDisplayTime(other.mMaximumDisplayTime),
      mDisplayTime(other.mDisplayTime), mPoints(other.mPoints), mEnvelopeEnabled(other.mEnvelopeEnabled),
      mPositionIndex(other.getPositionIndex()), mPositionFraction(other.getPositionFraction()),
      mPlayDot(other.mPlayDot), mCurveType(other.mCurveType), mZoom(other.mZoom), mEnvelope(other.mEnvelope),
      mPointListener(other.mPointListener), mCurveCoordFunc(other.mCurveCoordFunc),
      mCurveShapeFunc(other.mCurveShapeFunc)
{
    // Atomics cannot be copied as an array, so each count is loaded and stored singly.
    for (int i = 0; i < kFlashCountSize; ++i)
        mFlashCount[i].store(other.getFlashCount(i), std::memory_order_relaxed);
}

Meruv_NPointEnvelopeDisplay::~Meruv_NPointEnvelopeDisplay() = default;

bool Meruv_NPointEnvelopeDisplay::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "Meruv_NPointEnvelopeDisplay") == 0 || CControl::isTypeOf(name));
}

CView* Meruv_NPointEnvelopeDisplay::newCopy() const
{
    return new Meruv_NPointEnvelopeDisplay(*this);
}

CRect Meruv_NPointEnvelopeDisplay::computeInnerRect() const
{
    const CRect& view = getViewSize();
    // Leaves room for half a handle at the edges: a width of 15 gives 7 + 1 = 8. The min and max
    // below put the edges in order when the view is narrower than two insets: a view 10 wide gives
    // 2.5 to 7.5 instead of crossed edges.
    const double inset = std::trunc(mHandleWidth / 2.0) + 1.0;
    // The bottom keeps 10 pixels for the time labels; the edges lie on pixel centres.
    return CRect(std::floor(std::min(view.left + inset, view.right - inset)) + 0.5,
                 std::floor(std::min(view.top + inset, view.bottom - 10.0)) + 0.5,
                 std::floor(std::max(view.right - inset, view.left + inset)) - 0.5,
                 std::floor(std::max(view.bottom - 10.0, view.top + inset)) - 0.5);
}

void Meruv_NPointEnvelopeDisplay::setViewSize(const CRect& rect, bool invalid)
{
    CControl::setViewSize(rect, invalid);
    // Comes after the base call because computeInnerRect reads the view size. The 0 below
    // recomputes positions without refitting the time axis.
    mInnerRect = computeInnerRect();
    preCalculateDraw(0);
}

void Meruv_NPointEnvelopeDisplay::setInnerEnvelopeSize(const CRect& r)
{
    // Holds until the next setViewSize, which computes the rectangle afresh.
    mInnerRect = r;
    preCalculateDraw(0);
}

void Meruv_NPointEnvelopeDisplay::clearPoints()
{
    Core::Threads::AutoLock hold(&mDisplayLock);
    // Hover and drag points are dropped together with the list, since they would otherwise refer
    // to erased entries.
    mHoverPoint = nullptr;
    mDragPoint = nullptr;
    mPoints.clear();
}

void Meruv_NPointEnvelopeDisplay::loadEnvelopePointsFromDSPEnvelope()
{
    // Without an envelope the present list stays as it is.
    if (!mEnvelope)
        return;
    Core::Threads::AutoLock hold(&mDisplayLock);
    mHoverPoint = nullptr;
    mDragPoint = nullptr;
    mPoints.clear();

    CEnvelopePoint start;
    start.kind = (mEnvelope->getOptionFlags() & DSP::CNPointEnvelope::kOptionFixedStartLevel)
                     ? kPointFixed
                     : kPointLevelOnly;
    start.isStartPoint = 1;
    // The raw level is provisional: calculatePointPosition replaces it with the normalised one
    // during the preCalculateDraw call below.
    start.level = mEnvelope->getStartLevel();
    start.prevIndex = -1;
    start.nextIndex = -1;
    mPoints.push_back(start);

    const int count = mEnvelope->getNumPoints();
    mPoints.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        DSP::CNPointEnvelope::ENV_POINT* envPoint = mEnvelope->getPoint(i);
        // A missing point ends the load; the entries before it stay correctly linked.
        if (!envPoint)
            break;
        CEnvelopePoint entry;
        // A fixed time leaves the level to edit, and a fixed level the time. The time flag is
        // tested first, so it decides when both are set.
        if (envPoint->flags & DSP::CNPointEnvelope::kPointTimeFixed)
            entry.kind = kPointLevelOnly;
        else if (envPoint->flags & DSP::CNPointEnvelope::kPointLevelFixed)
            entry.kind = kPointTimeOnly;
        else
            entry.kind = kPointFree;
        entry.envPoint = envPoint;
        entry.curveResponse = 1.0f;
        // The size before push_back is the index the new entry will get. For the first envelope
        // point the list holds one entry, so its previous index is 0 and the start point's next
        // index becomes 1.
        entry.prevIndex = int(mPoints.size()) - 1;
        entry.nextIndex = -1;
        mPoints.back().nextIndex = int(mPoints.size());
        mPoints.push_back(entry);
    }
    // Runs with the lock still held; preCalculateDraw takes none itself.
    preCalculateDraw(3);
}

void Meruv_NPointEnvelopeDisplay::preCalculateDraw(int flags)
{
    // The refit must come before the walk, because every x position below depends on the display
    // time.
    if (flags & 2)
        refitDisplayTime();

    // Each call writes the next point's start time, so the entries must be visited in the order of
    // their links. Unused entries are skipped and never serve as the previous point.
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

void Meruv_NPointEnvelopeDisplay::refitDisplayTime()
{
    float sum = 0.0f;
    for (const CEnvelopePoint& point : mPoints)
        if (point.kind != kPointUnused && point.envPoint)
            sum += float(point.envPoint->timeMs);

    if (!mAutoFitDisplayTime) {
        // Without auto fit the axis ends 50 ms after the last point and never gets shorter than 50
        // ms.
        setDisplayTime(std::max(50.0f, sum + 50.0f));
        return;
    }
    const float shown = getDisplayTime();
    if (mTempoSync)
        sum = sum * kSyncTempoBase / mTempo;
    // Both margins are pixel distances turned into time on the present axis, so they are taken
    // before the display time changes.
    const float endMargin = convertXToTime(nullptr, 20.0f);
    const float deadZone = convertXToTime(nullptr, getDeadZonePixelWidth());
    float fitted;
    // Grows or shrinks the axis by just the excess and leaves it alone in between, so small moves
    // of the last point do not rescale it. Without sync, with 1000 shown, an end margin of 50 and
    // a dead zone of 200, a sum of 980 gives 1030, 700 gives 900, and 900 changes nothing.
    if (sum > shown - endMargin)
        fitted = shown + sum - (shown - endMargin);
    else if (sum < shown - deadZone)
        fitted = shown + sum - (shown - deadZone);
    else
        return;
    if (mTempoSync)
        fitted = fitted * mTempo / kSyncTempoBase;
    setDisplayTime(fitted);
}

void Meruv_NPointEnvelopeDisplay::calculatePointPosition(CEnvelopePoint& point, CEnvelopePoint* previous,
                                                         CEnvelopePoint* next)
{
    // Time, level and curve are read from the DSP point on every pass, so an edit made there
    // appears after the next preCalculateDraw.
    if (point.envPoint) {
        float segment = float(point.envPoint->timeMs);
        if (mTempoSync)
            segment = segment * (mTempo / kSyncTempoBase);
        point.segmentTime = segment;
        point.level = point.envPoint->level;
        point.curve = point.envPoint->curve;
    } else {
        // An entry without a DSP point has no length, so the point after it starts at the same
        // time.
        point.segmentTime = 0.0;
        if ((point.isStartPoint & 1) && mEnvelope)
            point.level = mEnvelope->normalizeLevel(mEnvelope->getStartLevel());
    }
    if (next)
        next->startTime = point.startTime + point.segmentTime;

    // A point sits at the end of its segment: start 200, length 100 and scroll 50 put it at 250 on
    // the axis.
    point.x = convertTimeToX(&point, float(point.startTime - mScrollTime + point.segmentTime));
    point.y = convertLevelToY(&point, point.level);

    const CPoint from = previous ? CPoint(previous->x, previous->y) : CPoint();
    const CPoint to(point.x, point.y);
    const CPoint origin = mInnerRect.getTopLeft();
    const CPoint c = mCurveCoordFunc(from, to, point.curve, 0.4f);
    // x and y count from the inner rectangle's corner, while the curve and handle boxes are moved
    // into the view's coordinates.
    point.curveRect = CRect(c.x, c.y, c.x + 16.0, c.y + 16.0).offset(origin);
    // y grows downwards, so 1 means the level falls towards this point; a rise or an equal level
    // gives -1.
    point.direction = point.y > from.y ? 1.0f : -1.0f;

    const double halfWidth = mHandleWidth / 2.0;
    const double halfHeight = mHandleHeight / 2.0;
    point.handleRect =
        CRect(point.x - halfWidth, point.y - halfHeight, point.x + halfWidth, point.y + halfHeight)
            .offset(origin);
}

void Meruv_NPointEnvelopeDisplay::setEnvelopeEnabled(bool enabled)
{
    mEnvelopeEnabled = enabled;
    setDirty(true);
}

void Meruv_NPointEnvelopeDisplay::setDisplayTime(float t)
{
    // NaN keeps the present time; the max below would turn it into 1.
    if (std::isnan(t))
        return;
    float shown = std::max(1.0f, t);
    if (mTempoSync)
        shown = shown * (mTempo / kSyncTempoBase);
    // Only stores the time. Positions follow at the next preCalculateDraw, which is why the refit
    // runs at its start.
    mDisplayTime = shown;
}

void Meruv_NPointEnvelopeDisplay::setScrollTimeOffset(float t)
{
    // The start of the envelope cannot be scrolled to the right of the left edge; a NaN becomes 0
    // too.
    mScrollTime = std::max(0.0f, t);
    preCalculateDraw(0);
    setDirty(true);
}

void Meruv_NPointEnvelopeDisplay::setTempo(float bpm)
{
    // The lower limit keeps the divisions by the tempo, in the refit and in the snapping, away
    // from zero.
    mTempo = std::clamp(bpm, 10.0f, 1000.0f);
    preCalculateDraw(3);
    setDirty(true);
}

void Meruv_NPointEnvelopeDisplay::setZoom(float z)
{
    mZoom = z;
    preCalculateDraw(3);
}

float Meruv_NPointEnvelopeDisplay::convertTimeToX(const CEnvelopePoint*, float t)
{
    const float width = float(mInnerRect.width());
    // Cut to a whole pixel, counted from the inner rectangle's left edge. Time 500 of 1000 at
    // width 300 and zoom 2 gives 75, and convertXToTime turns 75 back into 500.
    return std::trunc((t / mDisplayTime) * width / mZoom);
}

float Meruv_NPointEnvelopeDisplay::convertXToTime(const CEnvelopePoint*, float x)
{
    // A drawing area without width shows no time at all.
    const float width = float(mInnerRect.width());
    if (!(width > 0.0f))
        return 0.0f;
    return std::floor((x / width) * mDisplayTime * mZoom);
}

float Meruv_NPointEnvelopeDisplay::convertYToLevel(const CEnvelopePoint*, float y)
{
    const float height = float(mInnerRect.height());
    if (!(height > 0.0f))
        return 0.0f;
    // Level 1 lies at the top, y = 0. At height 200, y = 50 gives 0.75, and convertLevelToY leads
    // back to 50.
    return 1.0f - y / height;
}

float Meruv_NPointEnvelopeDisplay::convertLevelToY(const CEnvelopePoint*, float level)
{
    const float height = float(mInnerRect.height());
    return height - level * height;
}

void Meruv_NPointEnvelopeDisplay::getValueFromPoint(const CEnvelopePoint* ref, const CPoint& pos, float& time,
                                                    float& level)
{
    Core::Threads::AutoLock hold(&mDisplayLock);
    const float normalized = convertYToLevel(ref, float(pos.y));
    level = mEnvelope ? mEnvelope->denormalizeLevel(normalized) : normalized;
    // With a reference point the time counts from its start, which makes it a segment length;
    // without one it counts from the left edge.
    time = convertXToTime(ref, float(pos.x)) - (ref ? float(ref->startTime) : 0.0f);
}

void Meruv_NPointEnvelopeDisplay::updateEnvelopeState()
{
    if (!mEnvelope)
        return;
    // If the envelope leaves both untouched, the index stays -1 and setEnvelopePosition turns the
    // fraction into 0.
    int index = -1;
    float fraction = -1.0f;
    mEnvelope->getCurrentPosition(index, fraction);
    setEnvelopePosition(index, fraction);
}

void Meruv_NPointEnvelopeDisplay::setEnvelopePosition(int index, float fraction)
{
    // Only a forward step lights a point, and only the one being left: a jump from 2 to 5 lights
    // 2, a restart lights none.
    const int current = mPositionIndex.load(std::memory_order_relaxed);
    // The point just passed lights for three drawings.
    if (index > current && current >= 0 && current < kFlashCountSize)
        mFlashCount[current].store(3, std::memory_order_relaxed);
    // Written as a negated range test so that NaN fails it as well and becomes 0.
    if (!(fraction >= 0.0f && fraction <= 1.0f))
        fraction = 0.0f;
    mPositionIndex.store(index, std::memory_order_relaxed);
    mPositionFraction.store(fraction, std::memory_order_relaxed);
}

int Meruv_NPointEnvelopeDisplay::getFlashCount(int i) const
{
    if (i < 0 || i >= kFlashCountSize)
        return 0;
    return mFlashCount[i].load(std::memory_order_relaxed);
}

void Meruv_NPointEnvelopeDisplay::setCurveType(int n)
{
    mCurveType = n;
    // The two functions are switched as a pair, so the curve box and the curve shape come from the
    // same family. An unknown type is stored but keeps the present pair. The boxes move at the
    // next preCalculateDraw.
    switch (n) {
    case 0:
        mCurveCoordFunc = &getCurveCoord;
        mCurveShapeFunc = &get_Exp_ASC;
        break;
    case 1:
        mCurveCoordFunc = &getCurveCoord_POW;
        mCurveShapeFunc = &get_Exp_ASC_pow;
        break;
    case 2:
        mCurveCoordFunc = &getCurveCoord_static_POW;
        mCurveShapeFunc = &get_Exp_ASC_Static_pow3;
        break;
    default:
        break;
    }
}

void Meruv_NPointEnvelopeDisplay::handlePointTimeChange(CEnvelopePoint* point, float& time)
{
    // A next index of 0 would mean the start point, which follows nothing. The last point has no
    // follower, so its time passes through unchanged.
    if (!point || !point->envPoint || point->nextIndex <= 0 || size_t(point->nextIndex) >= mPoints.size())
        return;
    DSP::CNPointEnvelope::ENV_POINT* following = mPoints[size_t(point->nextIndex)].envPoint;
    if (!following)
        return;
    time = std::max(0.0f, time);
    // The follower gives up what this point gains: with lengths 100 and 80, a new time of 150
    // leaves 30. A time of 200 gives -20, so the follower gets 0 and time is cut to 180. The
    // point's own length is not written here; the caller gets it back in time.
    const float rest = float(following->timeMs) - (time - float(point->envPoint->timeMs));
    if (rest < 0.0f) {
        following->timeMs = 0.0;
        time = time + rest;   // the point stops at the following point
    } else {
        following->timeMs = rest;   // the following point keeps its absolute time
    }
}

void Meruv_NPointEnvelopeDisplay::snapSegmentEnd(const CEnvelopePoint* point, float& time, float stepTime,
                                                 float snapPixels)
{
    const float tempo = mTempo;
    // The grid lies on the tempo-scaled axis, so the length is converted first and converted back
    // on the last line.
    float segment = time * tempo / kSyncTempoBase;
    const float start = point != nullptr ? float(point->startTime) : 0.0f;
    const float end = start + segment;
    const float steps = end / stepTime;
    int nearest = int(steps);
    if (steps - float(nearest) > 0.5f)
        ++nearest;
    const float grid = stepTime * float(nearest);
    if (nearest > 0 && std::fabs(grid - end) < convertXToTime(nullptr, snapPixels))
        segment = grid - start;
    time = segment * kSyncTempoBase / tempo;
}

void Meruv_NPointEnvelopeDisplay::beatGridLabel(int line, float quarters, char (&text)[32])
{
    // In thirty-second notes of a 4/4 bar.
    const int n = int(float(line) * 4.0f * quarters);
    // Whole multiples need no fraction: 32 gives "1". Zero or negative quarters also end here,
    // ahead of the divisions below.
    if (n % 32 == 0 || !(quarters > 0.0f)) {
        std::snprintf(text, sizeof(text), "%i", n / 32);
        return;
    }
    int numerator = int(float(n % 32) / quarters);
    int denominator = int(128.0f / quarters);
    // Halves both numbers while the numerator is even, so 12/128 ends as 3/32.
    while (numerator > 1 && numerator % 2 == 0 && denominator > 1) {
        numerator /= 2;
        denominator /= 2;
    }
    std::snprintf(text, sizeof(text), "%i/%i", numerator, denominator);
}

void Meruv_NPointEnvelopeDisplay::checkSnapCurve(CEnvelopePoint*, float& value)
{
    const float snap = getCurveSnapPoint();
    const float size = getCurveSnapSize();
    // Values outside the zone move towards the snap point by its half-width, so there is no jump
    // at the edge. With snap 0.5 and size 0.1, 0.45 gives 0.5, 0.65 gives 0.55 and 0.3 gives 0.4.
    // The input therefore has to travel one size further to reach either end.
    if (value >= snap - size && value <= snap + size)
        value = snap;
    else if (value < snap - size)
        value = value + size;
    else
        value = value - size;
}

}   // namespace Meruv
