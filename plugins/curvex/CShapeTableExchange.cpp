// CShapeTableExchange: the announce-and-check handover between render worker and audio thread.
#include "CShapeTableExchange.h"

#include <algorithm>
#include <limits>

namespace Curvex {

CShapeTableExchange::CShapeTableExchange() : mSets(new CShapeTableSet[kSetCount])
{
    for (int i = 0; i < kSetCount; ++i) {
        CShapeTableSet& set = mSets[i];
        std::fill(set.positive, set.positive + CShapeTableSet::kSize, 0.0f);
        std::fill(set.negative, set.negative + CShapeTableSet::kSize, 0.0f);
        set.negativeLookup = set.negative;
        set.noiseFloor[0] = set.noiseFloor[1] = std::numeric_limits<float>::infinity();
    }
    mPublished = &mSets[0];
}

const CShapeTableSet* CShapeTableExchange::acquire()
{
    CShapeTableSet* set = mPublished.load();
    for (;;) {
        mInUse.store(set);
        // Published again in between: the announcement may have come too late; take the newer one.
        CShapeTableSet* now = mPublished.load();
        if (now == set) {
            return set;
        }
        set = now;
    }
}

CShapeTableSet* CShapeTableExchange::beginWrite()
{
    // Only the writer publishes, so the published set cannot change here; the set in use may move
    // on to the published one, never to the one returned.
    const CShapeTableSet* published = mPublished.load();
    const CShapeTableSet* inUse = mInUse.load();
    for (int i = 0; i < kSetCount; ++i) {
        if (&mSets[i] != published && &mSets[i] != inUse) {
            return &mSets[i];
        }
    }
    return nullptr;   // not reached: three sets, two excluded at most
}

void CShapeTableExchange::publish(CShapeTableSet* set)
{
    if (set) {
        mPublished.store(set);
    }
}

}   // namespace Curvex
