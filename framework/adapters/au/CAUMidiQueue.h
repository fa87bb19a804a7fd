// The MIDI events an Audio Unit host delivers between two renders.
#pragma once

#include "TarsisMidiEvent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tarsis {

// Single producer (the host's MIDI thread, HandleMidiEvent), single consumer (the render
// thread). Fixed capacity: events beyond it are dropped until the next render drains the queue.
// Neither side allocates or waits.
class CAUMidiQueue
{
public:
    static constexpr uint32_t kCapacity = 1024;

    CAUMidiQueue();

    // Producer: false when the queue is full and the event was dropped.
    bool push(const TarsisMidiEvent& event);
    // Consumer: moves every queued event, in arrival order, into out (cleared first; its capacity
    // is reserved at construction, so this does not allocate). Answers whether there were any.
    bool drainInto(std::vector<TarsisMidiEvent>& out);
    // The vector drainInto fills, with kCapacity reserved.
    std::vector<TarsisMidiEvent>& scratch() { return mScratch; }

private:
    std::unique_ptr<TarsisMidiEvent[]> mSlots;
    std::atomic<uint32_t> mHead{0};   // next slot to read
    std::atomic<uint32_t> mTail{0};   // next slot to write
    std::vector<TarsisMidiEvent> mScratch;
};

}   // namespace Tarsis
