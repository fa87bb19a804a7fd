// The owned buffer: zeroed blocks, moves, and a replacement that keeps the old block when a new
// one cannot be had.
#include "libFXAutoBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>

namespace {

TEST(libFXAutoBufferTest, TryAllocateReplacesOrKeepsTheOldElements)
{
    libFX::libFXAutoBuffer<float> buffer(4);
    EXPECT_EQ(buffer.size(), 4);
    EXPECT_EQ(buffer[3], 0.0f);
    buffer[3] = 2.5f;

    // Too many elements to count in bytes: refused, with the old block as it was.
    EXPECT_THROW(libFX::libFXAutoBuffer<float>(LONG_MAX), std::bad_alloc);
    EXPECT_FALSE(buffer.tryAllocate(LONG_MAX));
    ASSERT_EQ(buffer.size(), 4);
    EXPECT_EQ(buffer[3], 2.5f);

    EXPECT_TRUE(buffer.tryAllocate(16));
    EXPECT_EQ(buffer.size(), 16);
    EXPECT_EQ(buffer[3], 0.0f);
    EXPECT_TRUE(buffer.tryAllocate(0));   // an empty buffer
    EXPECT_EQ(buffer.get(), nullptr);
}

}   // namespace
