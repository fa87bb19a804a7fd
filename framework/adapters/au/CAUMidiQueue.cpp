// Lock-free MIDI hand-over from the host's MIDI thread to the render thread.
#include "CAUMidiQueue.h"

namespace Tarsis {

// Passes MIDI events between two threads through a ring of slots: push writes a slot before
// releasing mTail, and drainInto copies slots out before releasing mHead.
CAUMidiQueue::CAUMidiQueue() : mSlots(new TarsisMidiEvent[kCapacity])
{
    mScratch.reserve(kCapacity);
}

bool CAUMidiQueue::push(const TarsisMidiEvent& event)
{
    const uint32_t tail = mTail.load(std::memory_order_relaxed);
    // The counters are never wrapped to the capacity, and unsigned subtraction gives the fill
    // level even after they overflow.
    if (tail - mHead.load(std::memory_order_acquire) >= kCapacity) {
        return false;
    }
    mSlots[tail % kCapacity] = event;
    mTail.store(tail + 1, std::memory_order_release);
    return true;
}

bool CAUMidiQueue::drainInto(std::vector<TarsisMidiEvent>& out)
{
    out.clear();
    uint32_t head = mHead.load(std::memory_order_relaxed);
    const uint32_t tail = mTail.load(std::memory_order_acquire);
    // Stopping at the capacity avoids an allocation, and events left over stay queued.
    while (head != tail && out.size() < out.capacity()) {
        out.push_back(mSlots[head % kCapacity]);
        ++head;
    }
    mHead.store(head, std::memory_order_release);
    return !out.empty();
}

}   // namespace Tarsis
