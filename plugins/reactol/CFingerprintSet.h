// The fingerprints the Reactol matches with, the correction they give, and the lock that guards them.
#pragma once

#include "CriticalSection.h"
#include "ReactolFingerprint.h"

#include <atomic>
#include <cstdint>

namespace Reactol {

// Current fingerprint (the song's), target (loaded from a file) and delta, whose band curve is the
// correction target minus current; beside them the auto-gain level and the band count both
// fingerprints are smoothed with.
//
// Threads: the records are changed only by a holder of the writers' lock: the main thread (state,
// files, editor buttons) enters it; the audio thread only tries it (ending a recording, reading the
// correction) and tries again a frame later when it is busy, so it never waits for the main thread.
// A Num Bands change may come on any thread: it is stored at once and applied by whoever holds the
// lock next (at once when the lock is free). The auto-gain level and the correction's generation
// are atomics that any thread reads without the lock.
class CFingerprintSet
{
public:
    // Records zeroed, band count 8.
    CFingerprintSet();

    CFingerprintSet(const CFingerprintSet&) = delete;
    CFingerprintSet& operator=(const CFingerprintSet&) = delete;

    // The writers' lock. enter() waits (main thread); tryEnter() never does (audio thread). Both
    // apply a pending band change once the lock is held.
    void enter();
    bool tryEnter();
    void leave();

    // With the lock held.
    fingerprint_t& current() { return mCurrent; }
    fingerprint_t& target() { return mTarget; }
    fingerprint_t& delta() { return mDelta; }
    // The correction (delta band curve bins 0 .. 8192) is target minus current band curve when both
    // have data, else 0; the auto-gain level is minus the mean of its positive sum.
    void refreshCorrection();

    // Any thread: the effect's band count (4 .. 64). smooth: re-smooth current and target with it and
    // refresh the correction; without it only their band counts change (a recording is running).
    void requestBandCount(int bands, bool smooth);
    int getBandCount() const { return mBandCount.load(std::memory_order_relaxed); }
    // Any thread: a band change waits for the lock.
    bool hasPendingBands() const { return mCountsPending.load() || mSmoothPending.load(); }

    // Any thread.
    float getAutoGainDb() const { return mAutoGainDb.load(std::memory_order_relaxed); }
    // Changes with every refresh of the correction.
    uint32_t getCorrectionGeneration() const { return mGeneration.load(std::memory_order_acquire); }

private:
    void applyPendingBands();   // lock held

    Core::Threads::CriticalSection mLock;
    fingerprint_t mCurrent;
    fingerprint_t mTarget;
    fingerprint_t mDelta;
    std::atomic<int> mBandCount{8};
    std::atomic<bool> mCountsPending{false};
    std::atomic<bool> mSmoothPending{false};
    std::atomic<float> mAutoGainDb{0.0f};
    std::atomic<uint32_t> mGeneration{0};
};

}   // namespace Reactol
