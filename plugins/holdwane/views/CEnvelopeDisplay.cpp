// The Holdwane envelope display: construction, the length parameter, snapping, the menu's actions
// and the delayed play position. The grids are drawn in CEnvelopeDisplayGrid.cpp.
#include "CEnvelopeDisplay.h"

#include "CFXHoldwane.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "HoldwaneSyncTimes.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "libFXPingPongEnvelope.h"

#include <algorithm>
#include <cmath>

using namespace Meruv;

namespace Holdwane {

namespace {

// Shows and edits one of the engine's envelopes on a time axis fixed at 1000 ms, while the musical
// length comes from a sync-time parameter. The menu's actions change the engine's points first and
// then reload the display's copy from them, so the engine's list is the one that counts. Length
// changes arriving off the owner thread are posted and taken up later in applyPostedChanges. The
// play position passes through a ring of past positions before it is shown, and visibility reaches
// that code through atomics alone.
constexpr float kDisplayTempo = 120.0f;
constexpr float kDisplayTimeMs = 1000.0f;
constexpr float kPitchSnapDistance = 0.05f;
constexpr float kSnapPixels = 5.0f;

libFX::libFXPingPongEnvelope* engineEnvelope(CFXHoldwane* effect, int index)
{
    if (effect == nullptr || index < 0 || index >= kEnvelopeCount)
        return nullptr;
    return effect->getEngine()->getEnvelope(index);
}

// The points of an envelope, copied under its lock.
std::vector<DSP::CNPointEnvelope::ENV_POINT> pointsOf(DSP::CNPointEnvelope& envelope)
{
    std::vector<DSP::CNPointEnvelope::ENV_POINT> points;
    // Reserved before the lock is taken, and the loop stops at the capacity, so push_back never
    // allocates while the lock is held. The 8 spare places allow for points added in between.
    points.reserve(size_t(std::max(0, envelope.getNumPoints())) + 8);
    DSP::CNPointEnvelope::CLockedPoints locked(envelope);
    for (int i = 0; i < envelope.getNumPoints() && points.size() < points.capacity(); ++i)
        if (const DSP::CNPointEnvelope::ENV_POINT* point = locked.getPoint(i))
            points.push_back(*point);
    return points;
}

}   // namespace

CEnvelopeDisplay::CEnvelopeDisplay(const CRect& size, CFXHoldwane* effect, int envelopeIndex)
    : Meruv_NPointEnvelopeDisplay(size, engineEnvelope(effect, envelopeIndex), nullptr, false),
      mEffect(effect), mPingPong(engineEnvelope(effect, envelopeIndex)), mEnvelopeIndex(envelopeIndex),
      mHistory(new position_t[kDelaySamples]())
{
    // A non-null envelope implies a non-null effect and an index in range, so both are used
    // unchecked below.
    if (mPingPong != nullptr) {
        mLengthProperty = effect->getParameterProperty(kEnvelopeFirstRow[envelopeIndex] + kEnvLength);
        if (mLengthProperty != nullptr)
            mLengthProperty->AddListener(this, true);
    }
    mTempoSync = true;
    setTempo(kDisplayTempo);
    mFillUnderCurve = true;
    mCentreBaseline = envelopeIndex == 1;
    mPointColor = kDisplayColor3;
    loadEnvelopePointsFromDSPEnvelope();
    setDisplayTime(kDisplayTimeMs);
}

CEnvelopeDisplay::~CEnvelopeDisplay()
{
    if (mLengthProperty != nullptr)
        mLengthProperty->ForgetListener(this);
}

void CEnvelopeDisplay::setVisible(bool flag)
{
    Meruv_NPointEnvelopeDisplay::setVisible(flag);
    mShown.store(flag, std::memory_order_relaxed);
    // Only a request: the ring is cleared by updatePositionHistory, which is the code that walks
    // it.
    mClearHistory.store(true, std::memory_order_release);
}

void CEnvelopeDisplay::takeLength()
{
    if (mLengthProperty == nullptr)
        return;
    // The small offset keeps a value just below a whole number from dropping an entry: 2.99
    // becomes 3.01 and gives index 3, not 2.
    const int index = int(std::trunc(mLengthProperty->getCurrentValue() + 0.02f));
    const libFX::SyncTimeHelper::beat_info_t* entry = gSyncTimes.getEntry(index);
    // A bar counts as four quarters, so an entry of 0.25 bars gives 1. An index without an entry
    // falls back to one bar.
    mLengthInQuarters = entry != nullptr ? float(4.0 * entry->bars) : 4.0f;
    loadEnvelopePointsFromDSPEnvelope();
    setDisplayTime(kDisplayTimeMs);
}

void CEnvelopeDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mLengthProperty) {
        Meruv_NPointEnvelopeDisplay::parameterChanged(parameter);
        return;
    }
    // takeLength reloads the point list, which must not happen on another thread while the owner
    // is using it.
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    takeLength();
    setDirty(true);
}

void CEnvelopeDisplay::applyPostedChanges()
{
    Meruv_NPointEnvelopeDisplay::applyPostedChanges();
    // Runs whichever change was posted; rereading an unchanged length gives the same result.
    takeLength();
}

void CEnvelopeDisplay::setDisplayTime(float)
{
    // The argument is ignored: a different length changes mLengthInQuarters, never the range of
    // the time axis.
    Meruv_NPointEnvelopeDisplay::setDisplayTime(kDisplayTimeMs);
    preCalculateDraw(1);
}

void CEnvelopeDisplay::handlePointLevelChange(CEnvelopePoint*, float& level)
{
    // Only envelope 1, the one drawn with a centre baseline, snaps to the middle: 0.47 becomes
    // 0.5, while 0.44 stays.
    if (mEnvelopeIndex == 1 && std::fabs(level - 0.5f) < kPitchSnapDistance)
        level = 0.5f;
}

void CEnvelopeDisplay::handlePointTimeChange(CEnvelopePoint* point, float& time)
{
    // Snapping comes first, so the base class works with the snapped time.
    snapSegmentEnd(point, time, kTimeSnap, kSnapPixels);
    Meruv_NPointEnvelopeDisplay::handlePointTimeChange(point, time);
}

void CEnvelopeDisplay::updatePositionHistory(int samples)
{
    if (!mShown.load(std::memory_order_relaxed))
        return;
    // The exchange consumes the request once. While the view is hidden the early return leaves it
    // pending, so positions from before hiding are not replayed.
    if (mClearHistory.exchange(false, std::memory_order_acquire)) {
        std::fill(mHistory.get(), mHistory.get() + kDelaySamples, position_t{});
        mHistoryWriteIndex = 0;
        mHistoryPosition = 0;
    }
    position_t current{-1, -1.0f};
    if (mEnvelope != nullptr)
        mEnvelope->getCurrentPosition(current.point, current.fraction);
    position_t shown = current;
    for (int n = 0; n < samples; ++n) {
        // Each slot is read before it is overwritten, so shown ends up kDelaySamples samples old.
        // If the ring held 1000 entries and blocks had 250 samples, what block 1 writes would come
        // out in block 5. With samples at 0 the current position is shown undelayed.
        shown = mHistory[mHistoryPosition];
        mHistory[mHistoryPosition] = current;
        if (++mHistoryPosition == kDelaySamples)
            mHistoryPosition = 0;
        ++mHistoryWriteIndex;
    }
    setEnvelopePosition(shown.point, shown.fraction);
    postDirty();
}

int64_t CEnvelopeDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    PointTypes type = kHitNothing;
    CEnvelopePoint* point = getEnvelopePointFromCPoint(where, type);
    const bool right = (buttons & kRButton) != 0;
    if (point != nullptr && (type == kHitPoint || type == kHitCurve)) {
        // Two points (the start and one more) or a point that cannot go are never deleted.
        if (right && (mPoints.size() < 3 || point->kind == kPointLevelOnly))
            return kMouseDownCaptured;
        // Presses on a point or on the curve go to the base class; a right press elsewhere opens
        // the menu instead.
        return Meruv_NPointEnvelopeDisplay::onMouseDown(where, buttons);
    }
    if (!right) {
        // A double click on the line or beside it adds a point, as on every envelope display.
        if ((buttons & kLButton) && (buttons & kDoubleClick))
            return Meruv_NPointEnvelopeDisplay::onMouseDown(where, buttons);
        return kMouseDownCaptured;
    }
    if (mEffect != nullptr && mPingPong != nullptr)
        CEnvelopeHelper::runEnvelopeMenu(mFrame, CEnvelopeHelper::kClipboardPoints, *this);
    return kMouseDownCaptured;
}

void CEnvelopeDisplay::copyEnvelope()
{
    if (mPingPong == nullptr)
        return;
    CEnvelopeHelper::envelope_clipboard_t& clipboard = CEnvelopeHelper::m_clipboard;
    // The start level is not part of the point list, so it is carried separately here and in every
    // other action.
    clipboard.startLevel = mPingPong->getStartLevel();
    clipboard.points = pointsOf(*mPingPong);
    CEnvelopeHelper::setSource(mEnvelopeIndex, CEnvelopeHelper::kClipboardPoints);
}

void CEnvelopeDisplay::pasteEnvelope()
{
    const CEnvelopeHelper::envelope_clipboard_t& clipboard = CEnvelopeHelper::m_clipboard;
    // A clipboard of another kind leaves the envelope untouched.
    if (mPingPong == nullptr || clipboard.kind != CEnvelopeHelper::kClipboardPoints)
        return;
    // The engine keeps playing its last table until the new points are all in.
    mPingPong->setUpdateState(false);
    mPingPong->setStartLevel(clipboard.startLevel, true);
    mPingPong->clearPoints();
    for (const DSP::CNPointEnvelope::ENV_POINT& point : clipboard.points)
        mPingPong->addPoint(-1, point);
    mPingPong->setUpdateState(true);
    loadEnvelopePointsFromDSPEnvelope();
    setDirty(true);
}

void CEnvelopeDisplay::flipEnvelope()
{
    if (mPingPong == nullptr)
        return;
    {
        DSP::CNPointEnvelope::CLockedPoints locked(*mPingPong);
        // Levels are mirrored about 0.5, so 0.2 becomes 0.8. They are changed in place under the
        // lock, hence the explicit updatePoints() once all are done.
        mPingPong->setStartLevel(1.0f - mPingPong->getStartLevel(), true);
        for (int i = 0; i < mPingPong->getNumPoints(); ++i)
            if (DSP::CNPointEnvelope::ENV_POINT* point = locked.getPoint(i))
                point->level = 1.0f - point->level;
        mPingPong->updatePoints();
    }
    loadEnvelopePointsFromDSPEnvelope();
    setDirty(true);
}

void CEnvelopeDisplay::reverseEnvelope()
{
    if (mPingPong == nullptr)
        return;
    // The old start counts as point 0 at time 0; point j of the new list takes its level, index and
    // flags from old point n - j and its time and negated curve from old point n - j + 1.
    using ENV_POINT = DSP::CNPointEnvelope::ENV_POINT;
    // Works on a copy, because clearPoints() below empties the source list.
    std::vector<ENV_POINT> old = pointsOf(*mPingPong);
    old.insert(old.begin(), ENV_POINT{0, 0.0, mPingPong->getStartLevel(), 0.0f, 0});
    // The inserted start makes the size at least 1, so this cannot wrap. With no points n is 0,
    // the loop is skipped and the start level is written back unchanged.
    const size_t n = old.size() - 1;
    std::vector<ENV_POINT> reversed;
    reversed.reserve(n);
    for (size_t j = 1; j <= n; ++j) {
        const ENV_POINT& from = old[n - j];
        const ENV_POINT& segment = old[n - j + 1];
        // Start 1.0 with points (300 ms, 0.2) and (700 ms, 0.6) turns into start 0.6 with points
        // (700 ms, 0.2) and (300 ms, 1.0).
        reversed.push_back(ENV_POINT{from.index, segment.timeMs, from.level, -segment.curve, from.flags});
    }
    mPingPong->setUpdateState(false);
    mPingPong->setStartLevel(old[n].level, true);
    mPingPong->clearPoints();
    for (const ENV_POINT& point : reversed)
        mPingPong->addPoint(-1, point);
    mPingPong->setUpdateState(true);
    mPingPong->updatePoints();
    loadEnvelopePointsFromDSPEnvelope();
    setDirty(true);
}

void CEnvelopeDisplay::resetEnvelope()
{
    if (mPingPong == nullptr)
        return;
    // A fall from 1 to 0 over the whole length.
    mPingPong->setUpdateState(false);
    mPingPong->setStartLevel(1.0f, true);
    mPingPong->clearPoints();
    // The time equals kDisplayTimeMs, so this single point ends at the right edge of the axis.
    mPingPong->addPoint(0, DSP::CNPointEnvelope::ENV_POINT{0, 1000.0, 0.0f, 0.0f, 0});
    mPingPong->setUpdateState(true);
    loadEnvelopePointsFromDSPEnvelope();
    setDirty(true);
}

}   // namespace Holdwane
