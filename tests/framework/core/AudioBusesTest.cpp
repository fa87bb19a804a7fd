// Stereo buses, bus information, host time, channel buffers and atomic counters.
#include "AtomicCounters.h"
#include "AudioBusInformation.h"
#include "CNChannelBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using namespace Tarsis;

// Checks the buffer types that carry audio through a block, the host time kept with them, and the
// atomic counters. A stereo bus either points into foreign memory, and then moves forward by
// sub-blocks, or owns its buffers, which stay where they are. The bus information builds such
// external buses from flat channel arrays, while the channel buffer owns its memory, limits copies
// and clears to its own size and can be locked between threads. The expected numbers are worked
// out by hand, and untouched samples hold marker values so that a write out of bounds shows.
TEST(AudioStereoBusTest, ExternalBusesMoveAndOwnBuffersStay)
{
    std::vector<float> left(64), right(64);
    float* channels[2] = {left.data(), right.data()};
    AudioStereoBus external;
    external.createBusWithExternalBuffer(channels, 64);
    EXPECT_EQ(external.kind, AudioStereoBus::kExternalBuffer);
    // The length is in bytes for one channel: 64 samples of 4 bytes are 256. advanceBuffer below
    // counts in samples.
    EXPECT_EQ(external.lengthInBytes, 256);
    external.advanceBuffer(16);
    EXPECT_EQ(external.left, left.data() + 16);
    EXPECT_EQ(external.right, right.data() + 16);

    AudioStereoBus own;
    own.createBusWithOwnBuffer(64);
    ASSERT_NE(own.left, nullptr);
    ASSERT_NE(own.right, nullptr);
    EXPECT_EQ(own.kind, AudioStereoBus::kOwnBuffer);
    // Own buffers start on a 16-byte boundary, as aligned SIMD loads need.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(own.left) % 16, 0u);
    float* first = own.left;
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(own.left[i], 0.0f);
        EXPECT_EQ(own.right[i], 0.0f);
    }
    own.advanceBuffer(16);
    EXPECT_EQ(own.left, first);

    AudioStereoBus empty;
    // A bus without a buffer must stay at null; adding 16 would make a pointer that looks valid.
    empty.advanceBuffer(16);
    EXPECT_EQ(empty.left, nullptr);
    EXPECT_EQ(empty.kind, AudioStereoBus::kNoBuffer);
}

TEST(AudioStereoBusTest, SwitchingKindsReleasesOwnBuffers)
{
    // Under AddressSanitizer a leaked or doubly freed own buffer fails this test.
    std::vector<float> left(8), right(8);
    float* channels[2] = {left.data(), right.data()};
    AudioStereoBus bus;
    // Each call replaces the kind or size before it, so the own buffers of 32 and 16 samples must
    // be freed, while the vectors' memory must not be.
    bus.createBusWithOwnBuffer(32);
    bus.createBusWithOwnBuffer(16);
    bus.createBusWithExternalBuffer(channels, 8);
    EXPECT_EQ(bus.left, left.data());
    bus.createBusWithOwnBuffer(0);
    EXPECT_EQ(bus.left, nullptr);
    // A length of 0 still counts as an own buffer although there is no memory, so kind alone does
    // not tell that left can be used.
    EXPECT_EQ(bus.kind, AudioStereoBus::kOwnBuffer);
}

TEST(AudioBusInformationTest, BuildsExternalBusesFromFlatPointerArrays)
{
    // 60 channels make 30 stereo pairs, more than the 24 buses that are kept.
    std::vector<std::vector<float>> memory(60, std::vector<float>(32));
    std::vector<float*> pointers;
    for (auto& channel : memory) {
        pointers.push_back(channel.data());
    }
    // Inputs and outputs get the same pointers, so both sides look at the same memory.
    AudioBusInformation buses(pointers.data(), 30, pointers.data(), 2, 32);
    EXPECT_EQ(buses.inputCount, 24);   // more than 24 are taken as 24
    EXPECT_EQ(buses.outputCount, 2);
    EXPECT_EQ(buses.frames, 32);
    // Bus n takes the pointers 2n and 2n + 1, so the last input bus, 23, holds 46 and 47.
    EXPECT_EQ(buses.inputs[23].left, pointers[46]);
    EXPECT_EQ(buses.inputs[23].right, pointers[47]);
    EXPECT_EQ(buses.outputs[1].left, pointers[2]);
    EXPECT_EQ(buses.outputs[2].kind, AudioStereoBus::kNoBuffer);
    EXPECT_EQ(buses.hostTime.tempo, 0.0f);

    // Inputs and outputs advance independently, here by 8 and 4 samples, and both channels of a
    // bus move together.
    buses.advanceInput(8);
    buses.advanceOutput(4);
    EXPECT_EQ(buses.inputs[0].left, pointers[0] + 8);
    EXPECT_EQ(buses.outputs[0].right, pointers[1] + 4);
}

TEST(CHostTimeInfoTest, AdvancesBySubBlock)
{
    CHostTimeInfo time;
    time.tempo = 120.0f;
    time.samplesToNextBeat = 1000;
    time.advance(480, 48000.0);
    EXPECT_DOUBLE_EQ(time.samplePosition, 480.0);
    // 480 samples at 48000 Hz last 0.01 s; 120 beats per minute are 2 per second, which gives 0.02
    // quarter notes. The distance to the beat shrinks by the same 480, from 1000 to 520.
    EXPECT_DOUBLE_EQ(time.quarterNotePosition, 0.02);
    EXPECT_EQ(time.samplesToNextBeat, 520);
}

TEST(CNChannelBufferTest, AllocClearAndBoundedCopies)
{
    CNChannelBuffer buffer;
    // The length comes first and the channel count second; alloc(8, 0) further down relies on the
    // same order.
    buffer.alloc(16, 2);
    ASSERT_EQ(buffer.getChannelCount(), 2u);
    ASSERT_EQ(buffer.getChannelLength(), 16u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.getChannel(1)) % 16, 0u);

    std::vector<std::vector<float>> source(4, std::vector<float>(32));
    for (size_t c = 0; c < source.size(); ++c) {
        for (size_t i = 0; i < 32; ++i) {
            // Within the ranges used, each sample has its own value above 0: channel 0 ends its
            // first 16 samples with 16, and channel 1 starts with 101. A swapped channel or
            // shifted index is therefore seen.
            source[c][i] = static_cast<float>(c * 100 + i + 1);
        }
    }
    float* sourcePointers[4] = {source[0].data(), source[1].data(), source[2].data(), source[3].data()};
    buffer.copy_from(sourcePointers, 4, 32);   // 2 channels, 16 samples
    EXPECT_EQ(buffer.getChannel(0)[15], 16.0f);
    EXPECT_EQ(buffer.getChannel(1)[0], 101.0f);

    buffer.clear();
    buffer.copy_from(sourcePointers, 1, 8);   // one channel, 8 samples; the other untouched
    EXPECT_EQ(buffer.getChannel(0)[7], 8.0f);
    EXPECT_EQ(buffer.getChannel(0)[8], 0.0f);
    EXPECT_EQ(buffer.getChannel(1)[0], 0.0f);

    // -1 marks samples that were never written, and the target is longer than the buffer's 16
    // samples so that the limit can be seen.
    std::vector<float> target(40, -1.0f);
    float* targetPointers[1] = {target.data()};
    buffer.copy_to(targetPointers, 1, 40);
    EXPECT_EQ(target[7], 8.0f);
    EXPECT_EQ(target[15], 0.0f);
    EXPECT_EQ(target[16], -1.0f);   // never beyond the channel length

    buffer.alloc(8, 0);
    EXPECT_EQ(buffer.getChannelCount(), 0u);
    // Without channels the length is still remembered; only free sets it back to 0.
    EXPECT_EQ(buffer.getChannelLength(), 8u);
    // A second free on the emptied buffer must do nothing.
    buffer.free();
    buffer.free();
    EXPECT_EQ(buffer.getChannelLength(), 0u);
}

TEST(CNChannelBufferTest, RangedClearStaysInsideEveryChannel)
{
    struct Case
    {
        unsigned long offset, count;
        unsigned long firstZero, endZero;   // the samples that must be zero afterwards
    };
    const Case cases[] = {
        {0, 16, 0, 16},      // everything
        {3, 4, 3, 7},        // inside
        {10, 100, 10, 16},   // count limited to what remains
        {16, 5, 16, 16},     // offset at the end: nothing
        {400, 2, 16, 16},    // offset beyond the end: nothing
        {5, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        CNChannelBuffer buffer;
        buffer.alloc(16, 3);
        for (unsigned long channel = 0; channel < 3; ++channel) {
            // Ones everywhere, so both a missed sample and one cleared too much differ from the
            // expected value.
            std::fill_n(buffer.getChannel(channel), 16, 1.0f);
        }
        buffer.clear(c.offset, c.count);
        for (unsigned long channel = 0; channel < 3; ++channel) {
            for (unsigned long i = 0; i < 16; ++i) {
                // The range is half open: offset 3 with count 4 clears samples 3 to 6 and leaves 7
                // alone.
                const bool zeroed = i >= c.firstZero && i < c.endZero;
                EXPECT_EQ(buffer.getChannel(channel)[i], zeroed ? 0.0f : 1.0f) << channel << " " << i;
            }
        }
    }
    CNChannelBuffer empty;
    empty.clear(0, 8);   // no channels: nothing to do, nothing touched
    EXPECT_EQ(empty.getChannelCount(), 0u);
}

TEST(CNChannelBufferTest, TryLockFailsWhileAnotherThreadHoldsIt)
{
    CNChannelBuffer buffer;
    buffer.alloc(4, 1);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread audio([&] {
        buffer.lockBuffer();
        // Set only after the lock is taken, so the main thread cannot try the lock too early and
        // find it free.
        held = true;
        while (!release) {
            std::this_thread::yield();
        }
        buffer.unlockBuffer();
    });
    while (!held) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(buffer.tryLock());
    release = true;
    // Joining makes sure the other thread has unlocked before the lock is tried again.
    audio.join();
    ASSERT_TRUE(buffer.tryLock());
    buffer.unlockBuffer();
}

TEST(AtomicCountersTest, AnswerTheValueBeforeTheChange)
{
    // Starting from 5, the call returns 5 and leaves 6, so code that counts references has to
    // compare with the old value: a decrement that returns 1 has reached 0.
    volatile int counter = 5;
    EXPECT_EQ(AtomicIncrement(counter), 5);
    EXPECT_EQ(counter, 6);
    counter = 1;
    EXPECT_EQ(AtomicDecrement(counter), 1);
    EXPECT_EQ(counter, 0);

    volatile int shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                AtomicIncrement(shared);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 4 threads with 10000 steps each; a plain read and write could lose steps and end below
    // 40000.
    EXPECT_EQ(shared, 40000);
}
