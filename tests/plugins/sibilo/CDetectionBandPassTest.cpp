// libFX::CDetectionBandPass: exactly the two filter pairs it stands for, in blocks of every length,
// with the edges moving between blocks; and a self-reset after a NaN.
#include "CDetectionBandPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using libFX::CDetectionBandPass;
using libFX::CRSFilter;

namespace {

// The reference: the low-pass pair at the upper edge, then the high-pass pair at the lower edge.
struct ReferencePairs
{
    CRSFilter lowLeft{8}, lowRight{8}, highLeft{8}, highRight{8};

    explicit ReferencePairs(double rate)
    {
        // The address comparison picks the type: the two high filters become high-pass and the
        // other two low-pass, while slope and rate are the same for all four.
        for (CRSFilter* filter : {&lowLeft, &lowRight, &highLeft, &highRight}) {
            filter->setType(filter == &highLeft || filter == &highRight ? CRSFilter::kHighPass
                                                                        : CRSFilter::kLowPass);
            filter->setSlope(48);
            filter->setSampleRate(rate);
        }
    }
    // The names cross over here: lowHz goes to the high-pass pair, which cuts below the band, and
    // highHz to the low-pass pair, which cuts above it.
    void setEdges(double lowHz, double highHz)
    {
        for (CRSFilter* filter : {&highLeft, &highRight}) {
            filter->setCrossoverFrequency(lowHz);
        }
        for (CRSFilter* filter : {&lowLeft, &lowRight}) {
            filter->setCrossoverFrequency(highHz);
        }
    }
    void process(float* const* io, int n)
    {
        // Both calls work in place, so the high-pass pair filters what the low-pass pair left in
        // io. Swapping the calls could round differently and break a bit-for-bit comparison.
        CRSFilter::processStereo(lowLeft, lowRight, io, io, n);
        CRSFilter::processStereo(highLeft, highRight, io, io, n);
    }
};

}   // namespace

TEST(CDetectionBandPassTest, EqualsTheTwoFilterPairsBitForBit)
{
    for (double rate : {44100.0, 96000.0}) {
        SCOPED_TRACE(rate);
        CDetectionBandPass band;
        band.setSampleRate(rate);
        ReferencePairs reference(rate);
        // The fixed seed, set anew for each rate, makes every run filter the same noise, so a
        // failure can be repeated.
        std::mt19937 generator(7);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        // One band and one reference run through all these blocks without a reset, so filter state
        // carried from one length to the next is compared too.
        const int lengths[] = {1, 3, 7, 8, 9, 64, 513, 2, 1024, 5};
        double lowHz = 4000.0, highHz = 12000.0;
        for (int round = 0; round < 4; ++round) {
            for (int n : lengths) {
                band.setEdges(lowHz, highHz);
                reference.setEdges(lowHz, highHz);
                // The edges close in and then cross: in the 24th block the lower edge is 4000 + 23
                // x 137.3 = 7157.9 Hz and the upper 12000 - 23 x 211.9 = 7126.3 Hz. The remaining
                // blocks compare the crossed order as well.
                lowHz += 137.3;
                highHz -= 211.9;
                std::vector<float> left(size_t(n) + 2, 9.0f), right(size_t(n) + 2, 9.0f);   // guards
                for (int i = 1; i <= n; ++i) {
                    left[size_t(i)] = noise(generator);
                    right[size_t(i)] = noise(generator);
                }
                std::vector<float> expectedLeft = left, expectedRight = right;
                float* io[2] = {left.data() + 1, right.data() + 1};
                float* expected[2] = {expectedLeft.data() + 1, expectedRight.data() + 1};
                band.process(io, n);
                reference.process(expected, n);
                // The vectors include the guard value at each end, so a write one sample before or
                // after the block fails here as well as a wrong sample.
                ASSERT_EQ(left, expectedLeft) << "length " << n;
                ASSERT_EQ(right, expectedRight) << "length " << n;
            }
        }
    }
}

TEST(CDetectionBandPassTest, FiltersAgainAfterANaN)
{
    CDetectionBandPass band;
    band.setSampleRate(48000.0);
    band.setEdges(6000.0, 8000.0);
    std::vector<float> left(256, 0.25f), right(256, -0.25f);
    // A recursive filter that took this one sample into its state would answer NaN from then on.
    // The output of this first block is not checked, only that of the next.
    left[10] = std::numeric_limits<float>::quiet_NaN();
    float* io[2] = {left.data(), right.data()};
    band.process(io, 256);
    std::vector<float> tone(256);
    for (size_t i = 0; i < tone.size(); ++i) {
        // 0.9 radians per sample at 48000 Hz is about 6875 Hz, inside the band of 6000 to 8000 Hz.
        tone[i] = std::sin(0.9f * float(i));
    }
    left = tone;
    right = tone;
    band.process(io, 256);
    for (size_t i = 0; i < 256; ++i) {
        ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << i;
    }
}
