// Stereo buffer copy.
#include "BufferMath.h"

#include <gtest/gtest.h>

#include <vector>

// Checks that the copy takes the destination as its first argument, keeps left and right apart and
// writes only the requested count.
TEST(BufferMathTest, CopiesBothChannelsDestinationFirst)
{
    std::vector<float> srcL = {1, 2, 3, 4}, srcR = {5, 6, 7, 8};
    std::vector<float> dstL(4, 0.0f), dstR(4, 0.0f);
    float* src[2] = {srcL.data(), srcR.data()};
    float* dst[2] = {dstL.data(), dstR.data()};
    // Copying 3 of 4 samples leaves the last zero in place.
    DSP::BufferMath::copyStereoBuffer(dst, src, 3);
    EXPECT_EQ(dstL, (std::vector<float>{1, 2, 3, 0}));
    EXPECT_EQ(dstR, (std::vector<float>{5, 6, 7, 0}));
    // A count of zero or less must write nothing.
    DSP::BufferMath::copyStereoBuffer(dst, src, 0);
    DSP::BufferMath::copyStereoBuffer(dst, src, -2);
    EXPECT_EQ(dstL, (std::vector<float>{1, 2, 3, 0}));
}
