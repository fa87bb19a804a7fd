// Aligned buffers and byte blocks of the DSP library.
#include "DspMemory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// Checks allocation, zeroing, replacement and release of 64-byte aligned memory. Float buffers
// come from getEmptyBufferFloat, whose one-argument form returns a new buffer while the
// two-argument form also updates the caller's pointer; byte blocks come from resizeDSPMemory,
// which takes the old block and returns the new one. In both replacing forms a count of zero gives
// null and ends the life of the block passed in.
bool isAligned(const void* p, std::uintptr_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

}   // namespace

TEST(DspMemoryTest, NewBuffersAreAlignedAndZeroed)
{
    // 64 bytes hold 16 floats, so 1, 3 and 17 do not fill whole alignment units, while 4096 does.
    for (long n : {1L, 3L, 17L, 4096L}) {
        SCOPED_TRACE(n);
        float* buffer = DSP::MEMORY::getEmptyBufferFloat(n);
        ASSERT_NE(buffer, nullptr);
        EXPECT_TRUE(isAligned(buffer, 64));
        for (long i = 0; i < n; ++i)
            ASSERT_EQ(buffer[i], 0.0f) << i;
        DSP::MEMORY::freeBuffer(buffer);
    }
}

TEST(DspMemoryTest, NonPositiveOrOversizedCountsGiveNull)
{
    for (long n : {0L, -1L, static_cast<long>(INT_MAX) + 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(DSP::MEMORY::getEmptyBufferFloat(n), nullptr);
        EXPECT_EQ(DSP::MEMORY::resizeDSPMemory(nullptr, n), nullptr);
    }
    // These calls have to accept null, even with a count of 10; getting past them without a crash
    // is the check.
    DSP::MEMORY::freeBuffer(nullptr);
    DSP::MEMORY::freeDSPMemory(nullptr);
    DSP::MEMORY::clearBuffer(nullptr, 10);
}

// Other parts of the framework free these blocks through the word in front of them.
TEST(DspMemoryTest, WordBeforeBlockHoldsTheUnderlyingAllocation)
{
    float* buffer = DSP::MEMORY::getEmptyBufferFloat(100);
    ASSERT_NE(buffer, nullptr);
    void* raw = reinterpret_cast<void**>(buffer)[-1];
    // The stored word must itself lie inside the allocation, so the raw block starts at least one
    // pointer size below the buffer.
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(raw),
              reinterpret_cast<std::uintptr_t>(buffer) - sizeof(void*));
    // With 8-byte pointers the gap is at most 63 bytes of padding plus the word, 71 in all.
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(buffer) - reinterpret_cast<std::uintptr_t>(raw),
              64 + sizeof(void*));
    std::free(raw);   // what an aligned free elsewhere does; the sanitiser build checks it is the real block
}

TEST(DspMemoryTest, ReplacingABufferFreesTheOldOne)
{
    float* p = DSP::MEMORY::getEmptyBufferFloat(8);
    // A marker in the old buffer: index 3 has to read 0 after the replacement.
    p[3] = 1.0f;
    float* replaced = DSP::MEMORY::getEmptyBufferFloat(p, 32);
    ASSERT_EQ(replaced, p);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(p[i], 0.0f);
    EXPECT_EQ(DSP::MEMORY::getEmptyBufferFloat(p, 0), nullptr);
    EXPECT_EQ(p, nullptr);
}

TEST(DspMemoryTest, ClearBufferZeroesExactlyNFloats)
{
    float* p = DSP::MEMORY::getEmptyBufferFloat(10);
    for (int i = 0; i < 10; ++i)
        p[i] = 1.0f;
    // Starts at an address that is not 64-byte aligned and covers indices 1 to 8, so p[0] and p[9]
    // act as guards on both sides.
    DSP::MEMORY::clearBuffer(p + 1, 8);
    EXPECT_EQ(p[0], 1.0f);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(p[i], 0.0f);
    EXPECT_EQ(p[9], 1.0f);
    DSP::MEMORY::freeBuffer(p);
}

TEST(DspMemoryTest, ResizeGivesAFreshAlignedBlock)
{
    void* block = DSP::MEMORY::resizeDSPMemory(nullptr, 10);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(isAligned(block, 64));
    // Touching the last byte lets a memory checker catch a block shorter than requested.
    static_cast<unsigned char*>(block)[9] = 7;
    block = DSP::MEMORY::resizeDSPMemory(block, 1000);
    ASSERT_NE(block, nullptr);
    static_cast<unsigned char*>(block)[999] = 7;
    EXPECT_EQ(DSP::MEMORY::resizeDSPMemory(block, 0), nullptr);
}
