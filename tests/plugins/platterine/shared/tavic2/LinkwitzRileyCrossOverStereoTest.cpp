// tavic2::LinkwitzRileyCrossOverStereo: both channels split alike, in place, whatever the flag.
#include "tavic2/LinkwitzRileyCrossOverStereo.h"

#include "../CrossoverTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using tavic2::LinkwitzRileyCrossOver;
using tavic2::LinkwitzRileyCrossOverStereo;

// Runs two different noises through a stereo crossover and through one mono crossover per channel
// with the same rate, slope and frequency, and demands exactly equal bands sample by sample. The
// whole run is repeated with the active flag off, which must change nothing. Differing seeds
// expose swapped channels or shared filter state.
TEST(LinkwitzRileyCrossOverStereoTest, EachChannelSplitsLikeItsOwnCrossoverInPlaceAndWhenInactive)
{
    const std::vector<float> left = DspTest::whiteNoise(512, 1u);
    const std::vector<float> right = DspTest::whiteNoise(512, 2u);
    for (bool isActive : {true, false}) {
        LinkwitzRileyCrossOverStereo stereo;
        stereo.setSampleRate(48000.0);
        stereo.setSlope(48);
        stereo.setCrossoverFrequency(800.0);
        stereo.setActive(isActive);
        LinkwitzRileyCrossOver monoLeft(8), monoRight(8);
        for (LinkwitzRileyCrossOver* mono : {&monoLeft, &monoRight}) {
            mono->setSampleRate(48000.0);
            mono->setSlope(48);
            mono->setCrossoverFrequency(800.0);
        }
        EXPECT_EQ(stereo.isActive(), isActive);
        for (size_t i = 0; i < left.size(); ++i) {
            // Low outputs written over the inputs, as owners do.
            float l = left[i], r = right[i], highL, highR;
            // l and r are both input and low output here, so the call must have taken in a
            // channel's input before it writes that channel's low band.
            stereo.getSampleFrame(&l, &r, &l, &r, &highL, &highR);
            float lowL, lowR, expectedHighL, expectedHighR;
            monoLeft.processSample(left[i], lowL, expectedHighL);
            monoRight.processSample(right[i], lowR, expectedHighR);
            ASSERT_EQ(l, lowL) << i;
            ASSERT_EQ(r, lowR) << i;
            ASSERT_EQ(highL, expectedHighL) << i;
            ASSERT_EQ(highR, expectedHighR) << i;
        }
    }
}
