// CFixedTimeNPoint: cutting the point times back to the fixed total.
#include "CFixedTimeNPoint.h"

#include <algorithm>

namespace Curvex {

void CFixedTimeNPoint::updatePoints()
{
    DSP::CNPointEnvelope::CLockedPoints locked(*this);
    // The times as they stand now (clamped into their range), not as of the last recomputation:
    // an edit that lengthened a point is cut back in the same call.
    DSP::CNPointEnvelope::updatePoints();
    const int count = getNumPoints();
    double lengthMs = 0.0;
    for (int i = 0; i < count; ++i) {
        if (const ENV_POINT* point = getListItemAtIndex(i)) {
            lengthMs += point->timeMs;
        }
    }
    double excess = lengthMs - kFixedTimeMs;
    if (excess > 0.0) {
        if (count == 1) {
            getListItemAtIndex(0)->timeMs -= excess;
        } else {
            for (int i = count - 1; i >= 1 && excess > 0.0; --i) {
                ENV_POINT* point = getListItemAtIndex(i);
                if (!point || !getListItemAtIndex(i - 1)) {
                    break;
                }
                const double cut = std::min(excess, point->timeMs);
                point->timeMs -= cut;
                excess -= cut;
            }
        }
    }
    DSP::CNPointEnvelope::updatePoints();
}

}   // namespace Curvex
