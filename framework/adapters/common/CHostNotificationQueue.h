// What a plug-in instance told its host adapter, held until the adapter's main-thread tick.
#pragma once

#include <atomic>
#include <cstdint>

namespace Tarsis {

// An instance may report a changed parameter range, latency or bus layout from any thread, the
// audio thread included; a host expects to hear of it on its main thread and never from inside
// processing. The adapter raises the kind here (one atomic bit per kind, no lock, no allocation)
// and its main-thread tick takes what was raised and tells the host once per kind, however often
// it was raised in between.
//
// Threads: raise on any thread; take on the adapter's main thread.
class CHostNotificationQueue
{
public:
    enum Kind : uint32_t
    {
        kParameterInfo = 1u << 0,   // a parameter's range or texts changed
        kLatency = 1u << 1,         // the latency the host compensates changed
        kIo = 1u << 2,              // buses or latency changed
        kDisplay = 1u << 3,         // programs or names the host shows changed
    };

    void raise(Kind kind) noexcept { mPending.fetch_or(kind, std::memory_order_acq_rel); }
    bool isRaised(Kind kind) const noexcept { return (mPending.load(std::memory_order_acquire) & kind) != 0; }
    bool isEmpty() const noexcept { return mPending.load(std::memory_order_acquire) == 0; }
    // The kinds raised since the last take (a set of Kind bits), all cleared.
    uint32_t take() noexcept { return mPending.exchange(0, std::memory_order_acq_rel); }

private:
    std::atomic<uint32_t> mPending{0};
};

}   // namespace Tarsis
