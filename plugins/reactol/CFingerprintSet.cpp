// The shared fingerprints: the correction refresh and the band count applied under the writers' lock.
#include "CFingerprintSet.h"

#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Reactol {

// Holds the current and target fingerprints and derives from them the correction curve and the
// auto-gain level. Band count requests are parked in atomics, and applyPendingBands() turns them
// into record changes under the lock, either as enter() or tryEnter() gains it or from
// requestBandCount() itself. Every refresh ends by raising the generation, which readers can poll
// without the lock.
CFingerprintSet::CFingerprintSet()
{
    std::memset(&mCurrent, 0, sizeof(mCurrent));
    std::memset(&mTarget, 0, sizeof(mTarget));
    std::memset(&mDelta, 0, sizeof(mDelta));
}

void CFingerprintSet::enter()
{
    mLock.enter();
    applyPendingBands();
}

bool CFingerprintSet::tryEnter()
{
    if (!mLock.tryEnter()) {
        return false;
    }
    applyPendingBands();
    return true;
}

void CFingerprintSet::leave()
{
    mLock.leave();
}

void CFingerprintSet::refreshCorrection()
{
    float* correction = mDelta.bandCurve;
    float level = 0.0f;
    if (mCurrent.hasData && mTarget.hasData) {
        Core::BufferSub_32f(mTarget.bandCurve, mCurrent.bandCurve, correction, kBinCount);
        float sum = 0.0f;
        Core::BufferSum_32f(correction, kBinCount, &sum);
        // A correction of +6 dB in all 8193 bins gives -6 dB; a sum of zero or below gives no gain
        // change.
        level = -std::max(sum, 0.0f) / static_cast<float>(kBinCount);
    } else {
        Core::BufferZero_32f(correction, kBinCount);
    }
    mAutoGainDb.store(level, std::memory_order_relaxed);
    mGeneration.fetch_add(1, std::memory_order_release);
}

void CFingerprintSet::requestBandCount(int bands, bool smooth)
{
    mBandCount.store(bands, std::memory_order_relaxed);
    // Set after the count is stored, so whoever takes the flag also sees the new count.
    mCountsPending.store(true);
    if (smooth) {
        mSmoothPending.store(true);
    }
    // When the lock is busy the flags stay set, and the next enter() or tryEnter() that succeeds
    // applies them.
    if (mLock.tryEnter()) {
        applyPendingBands();
        mLock.leave();
    }
}

void CFingerprintSet::applyPendingBands()
{
    if (mCountsPending.exchange(false)) {
        mCurrent.bandCount = mTarget.bandCount = mBandCount.load(std::memory_order_relaxed);
    }
    if (mSmoothPending.exchange(false)) {
        // Both curves are rebuilt before refreshCorrection(), which subtracts one from the other.
        processResolutionFilter(&mCurrent, mCurrent.bandCount);
        processResolutionFilter(&mTarget, mTarget.bandCount);
        refreshCorrection();
    }
}

}   // namespace Reactol
