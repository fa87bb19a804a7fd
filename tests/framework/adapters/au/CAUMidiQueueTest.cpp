// The MIDI hand-over between the host's MIDI thread and the render thread.
#include "CAUMidiQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The index goes whole into deltaFrames, which the tests use as the event's identity; data1 keeps
// only the low seven bits, so 200 becomes 72 and repeats every 128 events.
Tarsis::TarsisMidiEvent event(int32_t index)
{
    Tarsis::TarsisMidiEvent e;
    e.deltaFrames = index;
    e.status = 0x90;
    e.data1 = uint8_t(index & 0x7F);
    return e;
}

}   // namespace

TEST(CAUMidiQueueTest, DrainsInArrivalOrderAndDropsBeyondCapacity)
{
    Tarsis::CAUMidiQueue queue;
    std::vector<Tarsis::TarsisMidiEvent>& out = queue.scratch();
    EXPECT_FALSE(queue.drainInto(out));
    for (int32_t i = 0; i < int32_t(Tarsis::CAUMidiQueue::kCapacity); ++i) {
        ASSERT_TRUE(queue.push(event(i)));
    }
    // Had this event got in, the size and order checks below would show it.
    EXPECT_FALSE(queue.push(event(-1)));
    const auto* before = out.data();
    ASSERT_TRUE(queue.drainInto(out));
    EXPECT_EQ(out.data(), before);   // the reserved capacity was enough
    ASSERT_EQ(out.size(), size_t(Tarsis::CAUMidiQueue::kCapacity));
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i].deltaFrames, int32_t(i));
    }
    // Room again after the drain, and the ring wraps.
    EXPECT_TRUE(queue.push(event(5000)));
    ASSERT_TRUE(queue.drainInto(out));
    // A size of one also shows that the drain replaces what the vector held rather than appending
    // to it.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].deltaFrames, 5000);
}

TEST(CAUMidiQueueTest, ProducerAndConsumerThreadsLoseNothingWhileThereIsRoom)
{
    Tarsis::CAUMidiQueue queue;
    constexpr int32_t kEvents = 200000;
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        for (int32_t i = 0; i < kEvents && !stop; ++i) {
            while (!queue.push(event(i)) && !stop) {
                std::this_thread::yield();   // full: a host's event would be dropped; the test waits
            }
        }
    });
    int32_t expected = 0;
    bool inOrder = true;
    std::vector<Tarsis::TarsisMidiEvent>& out = queue.scratch();
    while (expected < kEvents && inOrder) {
        // The result can be ignored because the loop relies on an empty drain leaving no old
        // events in the vector; they would fail the order check.
        queue.drainInto(out);
        for (const Tarsis::TarsisMidiEvent& e : out) {
            // A lost event 3 would show here as 4 against an expected 3, a repeated one as 2.
            if (e.deltaFrames != expected) {
                inOrder = false;
                break;
            }
            ++expected;
        }
    }
    // Must come before the join: after a mismatch nobody drains, and a producer facing a full
    // queue would spin forever.
    stop = true;
    producer.join();
    EXPECT_TRUE(inOrder) << "at event " << expected;
    EXPECT_EQ(expected, kEvents);
}
