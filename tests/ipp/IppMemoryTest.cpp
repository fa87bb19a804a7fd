// Allocation, fills and copies of the vector-library stand-in.
#include "ipp.h"

#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

// Checks the alignment and also the layout of a block: the pointer-sized slot just before the data
// holds the address that std::malloc returned.
TEST(IppMemoryTest, BlocksAre64ByteAlignedAndKeepTheRawAddressInFront)
{
    for (int len : {1, 3, 64, 1000, 100000}) {
        SCOPED_TRACE(len);
        Ipp8u* bytes = ippsMalloc_8u(len);
        Ipp32f* floats = ippsMalloc_32f(len);
        ASSERT_NE(bytes, nullptr);
        ASSERT_NE(floats, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % 64, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(floats) % 64, 0u);
        // Writing the last element lets a memory checker notice a block that is too short.
        bytes[len - 1] = 1;
        floats[len - 1] = 1.0f;
        ippsFree(bytes);
        // Releases the block without ippsFree, through the stored address. This ties the allocator
        // to the std::malloc family and to this slot; changing either breaks the line.
        std::free(reinterpret_cast<void**>(floats)[-1]);
    }
    // A length of zero or less gives null rather than an empty block, and both free functions
    // accept null.
    EXPECT_EQ(ippsMalloc_8u(0), nullptr);
    EXPECT_EQ(ippsMalloc_32f(-5), nullptr);
    ippsFree(nullptr);
    ippFree(nullptr);
    ippFree(ippsMalloc_8u(16));
}

// Runs the four fills over the shared lengths. A length that is not positive must return
// ippStsSizeErr and leave the guards alone.
TEST(IppMemoryTest, FillsMatchReferenceLoops)
{
    for (int len : ipptest::kLengths) {
        SCOPED_TRACE(len);
        // The starting values differ from what the fills write, so an element that was skipped is
        // noticed.
        ipptest::Guarded<Ipp32f> zero(len, 5.0f), set(len, 5.0f);
        ipptest::Guarded<Ipp8u> zero8(len, 9);
        ipptest::Guarded<Ipp32fc> setc(len, Ipp32fc{5.0f, 6.0f});
        const IppStatus expected = len > 0 ? ippStsNoErr : ippStsSizeErr;
        EXPECT_EQ(ippsZero_32f(zero.data(), len), expected);
        EXPECT_EQ(ippsSet_32f(-2.5f, set.data(), len), expected);
        EXPECT_EQ(ippsZero_8u(zero8.data(), len), expected);
        // The two parts differ in sign, so swapping them or writing one twice would fail.
        EXPECT_EQ(ippsSet_32fc(Ipp32fc{1.0f, -1.0f}, setc.data(), len), expected);
        for (int i = 0; i < len; ++i) {
            ASSERT_EQ(zero.data()[i], 0.0f);
            ASSERT_EQ(set.data()[i], -2.5f);
            ASSERT_EQ(zero8.data()[i], 0);
            ASSERT_EQ(setc.data()[i].re, 1.0f);
            ASSERT_EQ(setc.data()[i].im, -1.0f);
        }
        EXPECT_TRUE(zero.guardsIntact());
        EXPECT_TRUE(set.guardsIntact());
        EXPECT_TRUE(zero8.guardsIntact());
        EXPECT_TRUE(setc.guardsIntact());
    }
    // The length is valid, which leaves the null pointer as the only reason for the error.
    EXPECT_EQ(ippsZero_32f(nullptr, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsZero_8u(nullptr, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsSet_32f(1.0f, nullptr, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsSet_32fc(Ipp32fc{}, nullptr, 4), ippStsNullPtrErr);
}

TEST(IppMemoryTest, CopiesMatchReferenceLoops)
{
    for (int len : ipptest::kLengths) {
        SCOPED_TRACE(len);
        const auto source = ipptest::ramp(len);
        ipptest::Guarded<Ipp32f> copy(len, 5.0f);
        ipptest::Guarded<Ipp32fc> copyc(len, Ipp32fc{5.0f, 5.0f});
        // The spare element keeps data() from being null at length zero, where the size error is
        // expected.
        std::vector<Ipp32fc> sourcec(static_cast<std::size_t>(len) + 1);
        // Pairing each sample with its negative shows whether both parts arrive in their own
        // places.
        for (int i = 0; i < len; ++i)
            sourcec[i] = Ipp32fc{source[i], -source[i]};
        const IppStatus expected = len > 0 ? ippStsNoErr : ippStsSizeErr;
        EXPECT_EQ(ippsCopy_32f(source.data(), copy.data(), len), expected);
        EXPECT_EQ(ippsCopy_32fc(sourcec.data(), copyc.data(), len), expected);
        for (int i = 0; i < len; ++i) {
            ASSERT_EQ(copy.data()[i], source[i]);
            ASSERT_EQ(copyc.data()[i].re, source[i]);
            ASSERT_EQ(copyc.data()[i].im, -source[i]);
        }
        EXPECT_TRUE(copy.guardsIntact());
        EXPECT_TRUE(copyc.guardsIntact());
    }
    Ipp32f x[4] = {};
    EXPECT_EQ(ippsCopy_32f(nullptr, x, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsCopy_32f(x, nullptr, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsMove_32f(nullptr, x, 4), ippStsNullPtrErr);
}

// A move within one buffer, forwards and backwards, must read every source value before it is overwritten.
TEST(IppMemoryTest, MoveHandlesOverlapBothWays)
{
    for (int len : ipptest::kLengths) {
        if (len < 2)
            continue;
        SCOPED_TRACE(len);
        // For a length of 2 or more the shift is smaller than the length, so source and
        // destination overlap: length 10 shifts by 4 and shares 6 elements.
        const int shift = len / 3 + 1;
        for (int direction : {-1, 1}) {
            std::vector<Ipp32f> buffer = ipptest::ramp(len + shift);
            std::vector<Ipp32f> expected = buffer;
            // A positive direction moves the data up. Copying from the front would then overwrite
            // elements that are still to be read; moving down, copying from the back would.
            const int from = direction > 0 ? 0 : shift;
            const int to = direction > 0 ? shift : 0;
            // Reads from the buffer before the move changes it and writes to a separate vector, so
            // the order of this loop does not matter.
            for (int i = 0; i < len; ++i)
                expected[to + i] = buffer[from + i];
            ASSERT_EQ(ippsMove_32f(buffer.data() + from, buffer.data() + to, len), ippStsNoErr);
            // Comparing the whole buffer also covers the elements outside the destination. For
            // length 10 moved up by 4, indices 0 to 3 must keep their values.
            EXPECT_EQ(buffer, expected);
        }
    }
}
