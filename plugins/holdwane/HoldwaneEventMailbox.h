// A bounded mailbox that any thread posts Holdwane engine events into and the audio thread drains.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace libFX {

// Lock-free for many senders and one receiver (the audio thread): a ring of slots, each with a
// sequence number that says whether it is free for the sender of a given turn or filled for the
// receiver. A full mailbox drops the message and counts it. Nothing allocates.
template <typename Message, int Capacity> class HoldwaneEventMailbox
{
    static_assert((Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    HoldwaneEventMailbox()
    {
        for (int i = 0; i < Capacity; ++i) {
            mSlots[i].sequence.store(static_cast<uint32_t>(i), std::memory_order_relaxed);
        }
    }

    // Any thread. False (and counted) when the mailbox is full.
    bool post(const Message& message)
    {
        uint32_t turn = mSendTurn.load(std::memory_order_relaxed);
        for (;;) {
            Slot& slot = mSlots[turn & (Capacity - 1)];
            const uint32_t sequence = slot.sequence.load(std::memory_order_acquire);
            const int32_t lag = static_cast<int32_t>(sequence - turn);
            if (lag == 0) {
                if (mSendTurn.compare_exchange_weak(turn, turn + 1, std::memory_order_relaxed)) {
                    slot.message = message;
                    slot.sequence.store(turn + 1, std::memory_order_release);
                    return true;
                }
            } else if (lag < 0) {
                mDropped.fetch_add(1, std::memory_order_relaxed);
                return false;
            } else {
                turn = mSendTurn.load(std::memory_order_relaxed);
            }
        }
    }

    // Audio thread: the oldest message, false when there is none.
    bool take(Message& message)
    {
        Slot& slot = mSlots[mReceiveTurn & (Capacity - 1)];
        if (slot.sequence.load(std::memory_order_acquire) != mReceiveTurn + 1) {
            return false;
        }
        message = slot.message;
        slot.sequence.store(mReceiveTurn + Capacity, std::memory_order_release);
        ++mReceiveTurn;
        return true;
    }

    int getDroppedCount() const { return mDropped.load(std::memory_order_relaxed); }

private:
    struct Slot
    {
        std::atomic<uint32_t> sequence{0};
        Message message{};
    };

    std::array<Slot, Capacity> mSlots;
    std::atomic<uint32_t> mSendTurn{0};
    uint32_t mReceiveTurn = 0;
    std::atomic<int> mDropped{0};
};

}   // namespace libFX
