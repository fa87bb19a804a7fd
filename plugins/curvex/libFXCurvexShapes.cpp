// libFXCurvex's shape tables: rendering the curve envelopes into tables, and the shape commands.
#include "libFXCurvex.h"

#include "CurveRendering.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Curvex {

namespace {

constexpr int kRenderSteps = 128;
constexpr float kLastIndex = static_cast<float>(CShapeTableSet::kSize - 1);

// The display warp of both axes and its inverse.
inline float warp(float u)
{
    // The ends stay at 0 and 1 while small values are spread out: 0.1 becomes 1.1 / 2 = 0.55.
    return 11.0f * u / (10.0f * u + 1.0f);
}

// The inverse is warp mirrored, 1 - warp(1 - a): for 0.55 it gives 1 - 4.95 / 5.5 = 0.1.
inline float unwarp(float a)
{
    return 1.0f - 11.0f * (1.0f - a) / (10.0f * (1.0f - a) + 1.0f);
}

bool isSide(int side)
{
    // Guards the two-element arrays below, and the 1 - side in copyShape.
    return side == 0 || side == 1;
}

}   // namespace

const DSP::CNPointEnvelope::ENV_POINT libFXCurvex::kDefaultPoint = {0, 1000.0, 1.0f, 0.0f, 1};

void libFXCurvex::updateShapeData()
{
    mWorker.request();
}

void libFXCurvex::waitForShapeData()
{
    mWorker.waitUntilDone();
}

CFixedTimeNPoint* libFXCurvex::getEnvelope(int side)
{
    return isSide(side) ? &mEnvelopes[side] : nullptr;
}

void libFXCurvex::renderShapes()
{
    // Without a set to write, nothing is published and the last tables stay in use.
    CShapeTableSet* set = mTables.beginWrite();
    if (!set) {
        return;
    }
    // Read once, so the floor and the lookup pointer follow the same choice even if the link
    // changes during the rendering.
    const bool linked = mCurveLink;
    set->noiseFloor[0] = renderTable(0, set->positive);
    if (linked) {
        // Negative samples read the positive table, with its floor.
        set->noiseFloor[1] = set->noiseFloor[0];
        // Must point into this same set: shapeChannel compares it with the set's two tables to
        // pick its lookup offset.
        set->negativeLookup = set->positive;
    } else {
        set->noiseFloor[1] = renderTable(1, set->negative);
        set->negativeLookup = set->negative;
    }
    mTables.publish(set);
}

float libFXCurvex::renderTable(int side, float* table)
{
    const TableSettings& settings = mTableSettings[side];
    // The setting may change on another thread meanwhile, so this one copy serves the start index,
    // the level limits and the returned floor.
    const float noiseFloor = std::clamp(settings.noiseFloor.load(), 0.0f, 1.0f);
    // Truncated like the position in shapeSample, so a magnitude at or above the floor never reads
    // an entry before start. A floor of 0.5 gives 15999.
    const int start = std::clamp(static_cast<int>(kLastIndex * noiseFloor), 0, CShapeTableSet::kSize - 1);

    // The curve through the envelope's points: x is the accumulated time over 1000 ms, y the level,
    // both kept where a table can use them (levels between the floor and 1).
    auto level = [noiseFloor](float value) {
        return std::isfinite(value) ? std::clamp(value, noiseFloor, 1.0f) : noiseFloor;
    };
    mCurve.clear();
    mCurve.setFadePos(settings.smooth.load());
    {
        CFixedTimeNPoint& envelope = mEnvelopes[side];
        DSP::CNPointEnvelope::CLockedPoints locked(envelope);
        mCurve.addPoint(0.0f, level(envelope.getStartLevel()));
        double timeMs = 0.0;
        for (int i = 0; i < envelope.getNumPoints(); ++i) {
            const DSP::CNPointEnvelope::ENV_POINT* point = locked.getPoint(i);
            if (!point) {
                continue;
            }
            const double pointMs = std::isfinite(point->timeMs) ? std::max(point->timeMs, 0.0) : 0.0;
            // Each time counts from the previous point, and the sum stops at the fixed time: 400,
            // 400 and 400 ms land at x = 0.4, 0.8 and 1.0.
            timeMs = std::min(CFixedTimeNPoint::kFixedTimeMs, timeMs + pointMs);
            mCurve.addPoint(static_cast<float>(0.001 * timeMs), level(point->level));
        }
    }
    float* render = mRenderBuffer.data();
    Core::Math::renderCurveToBuffer(&mCurve, render + start, CShapeTableSet::kSize - start, kRenderSteps);
    // A curve that ends before the last input (its times add up to less than the fixed time) holds
    // its last level to the end; left unwritten, those entries would turn loud input into silence.
    if (render[start] < 0.0f) {
        render[start] = noiseFloor;
    }
    // Ascending order carries a level across a whole gap; it relies on render[start] being
    // non-negative by now.
    for (int j = start + 1; j < CShapeTableSet::kSize; ++j) {
        if (render[j] < 0.0f) {
            render[j] = render[j - 1];
        }
    }

    // Never heard, since samples below the floor bypass the table.
    std::fill(table, table + start, 0.0f);
    for (int k = start; k < CShapeTableSet::kSize; ++k) {
        const float u = std::min(1.0f, static_cast<float>(k * (1.0 / kLastIndex)));
        // The curve lives on warped axes, the table on plain ones. With a straight line, u = 0.1
        // reads the curve at 0.55, gets 0.55 and unwarps to 0.1, so the sample is unchanged. As
        // warp(u) is never below u, the entries before start, which this rendering did not fill,
        // are not read.
        const float v = warp(u) * kLastIndex;
        const int j = static_cast<int>(v);
        float a = render[j];
        // From j = 31998 on the entry is taken as it is, so j + 1 stays inside the buffer.
        if (j + 1 < CShapeTableSet::kSize - 1) {
            a += (render[j + 1] - render[j]) * (v - static_cast<float>(j));
        }
        table[k] = unwarp(a);
    }
    return noiseFloor;
}

void libFXCurvex::invertShape(int side)
{
    if (!isSide(side)) {
        return;
    }
    CFixedTimeNPoint& envelope = mEnvelopes[side];
    {
        DSP::CNPointEnvelope::CLockedPoints locked(envelope);
        for (int i = 0; i < envelope.getNumPoints(); ++i) {
            if (DSP::CNPointEnvelope::ENV_POINT* point = locked.getPoint(i)) {
                point->level = 1.0f - point->level;
            }
        }
        // Changed inside the same locked scope as the points, because renderTable reads both under
        // that lock.
        envelope.setStartLevel(1.0f - envelope.getStartLevel(), false);
    }
    envelope.updatePoints();
    updateShapeData();
}

void libFXCurvex::copyShape(int side)
{
    if (!isSide(side)) {
        return;
    }
    CFixedTimeNPoint& source = mEnvelopes[side];
    CFixedTimeNPoint& target = mEnvelopes[1 - side];
    // The points go through a local copy, so the source's lock is released before the target is
    // edited and the two are never held together.
    std::vector<DSP::CNPointEnvelope::ENV_POINT> points;
    float startLevel = 0.0f;
    {
        DSP::CNPointEnvelope::CLockedPoints locked(source);
        for (int i = 0; i < source.getNumPoints(); ++i) {
            if (const DSP::CNPointEnvelope::ENV_POINT* point = locked.getPoint(i)) {
                points.push_back(*point);
            }
        }
        startLevel = source.getStartLevel();
    }
    target.clearPoints();
    for (const DSP::CNPointEnvelope::ENV_POINT& point : points) {
        target.addPoint(target.getNumPoints(), point);
    }
    target.setStartLevel(startLevel, false);
    target.updatePoints();
    // Requested after the last edit, so the rendering it asks for finds the finished curve.
    updateShapeData();
}

void libFXCurvex::resetShape(int side)
{
    if (!isSide(side)) {
        return;
    }
    // Only the curve goes back to its default; the side's smooth amount and noise floor still
    // apply when it is rendered.
    CFixedTimeNPoint& envelope = mEnvelopes[side];
    envelope.clearPoints();
    envelope.addPoint(-1, kDefaultPoint);
    envelope.setStartLevel(0.0f, false);
    envelope.updatePoints();
    updateShapeData();
}

}   // namespace Curvex
