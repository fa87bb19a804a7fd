// Three stereo Linkwitz-Riley splits and two allpass compensation cascades for two to four bands.
#pragma once

#include "tavic2/BiquadCascadeStereo.h"
#include "tavic2/CascadeDirectForm2.h"
#include "tavic2/LinkwitzRileyCrossOverStereo.h"

namespace tavic2 {

// Stage 0 selects the middle split (index ignored); stage 1 the lower split (index 0) or the upper
// split (index 1). Anything else selects no split.
//
// Owners form their bands per stereo frame from the splits, so that every band passes the allpass
// of every split in use exactly once and the bands add up to the input through those allpasses:
//   two bands   (middle split at the split frequency): middle low | middle high
//   three bands (lower split at the lower, middle split at the upper frequency):
//               lower split of middle low -> bands 1, 2; middle high through B -> band 3
//   four bands  (lower, middle, upper split at the first, second, third frequency):
//               middle low through A, then the lower split -> bands 1, 2;
//               middle high through B, then the upper split -> bands 3, 4
// The split*Bands helpers do exactly that. After every setter, compensation cascade A holds the
// upper split's allpass sections and B the lower split's (before the first setter: four identity
// sections). Threads as LinkwitzRileyCrossOver: a setter never overlaps processing.
class CrossOver4Way
{
public:
    static constexpr int kCompensationStages = 4;

    CrossOver4Way();

    // All three splits, then the compensation cascades are rebuilt.
    void setSampleRate(double rate);
    // Stores the active flag of the selected split; processing does not consult it.
    void setBandActive(bool active, int stage, int index);
    // Both channels of the selected split; the compensation cascades are rebuilt in any case.
    void setCrossoverFrequency(double hz, int stage, int index);
    void setSlope(int dBPerOctave, int stage, int index);
    // Clears the states of every split and both compensation cascades.
    void resetBuffers();
    // Audio thread, once per block: clears whatever state stopped being finite.
    void resetNonFiniteState();

    LinkwitzRileyCrossOverStereo& middleSplit() { return mMiddle; }
    LinkwitzRileyCrossOverStereo& lowerSplit() { return mLower; }
    LinkwitzRileyCrossOverStereo& upperSplit() { return mUpper; }
    BiquadCascadeStereo& compensationA() { return mCompensationA; }
    BiquadCascadeStereo& compensationB() { return mCompensationB; }

    // One stereo frame through a compensation cascade in double precision, in place. Audio thread.
    static inline void runCompensation(BiquadCascadeStereo& cascade, float& left, float& right);
    // Frames of both channels through a compensation cascade in place: runCompensation on each
    // frame in turn, bit for bit, with both channels side by side. Audio thread.
    static void runCompensationBlock(BiquadCascadeStereo& cascade, float* left, float* right, int frames);

    // One stereo frame into bands (left[b], right[b], b = 0 .. count - 1). Audio thread.
    inline void splitTwoBands(float inL, float inR, float* left, float* right);
    inline void splitThreeBands(float inL, float inR, float* left, float* right);
    inline void splitFourBands(float inL, float inR, float* left, float* right);

private:
    LinkwitzRileyCrossOverStereo* select(int stage, int index);
    void rebuildCompensation();

    // Declared splits first: the compensation cascades are destroyed before them.
    LinkwitzRileyCrossOverStereo mMiddle;
    LinkwitzRileyCrossOverStereo mLower;
    LinkwitzRileyCrossOverStereo mUpper;
    BiquadCascadeStereo mCompensationA;
    BiquadCascadeStereo mCompensationB;
};

inline void CrossOver4Way::runCompensation(BiquadCascadeStereo& cascade, float& left, float& right)
{
    left = static_cast<float>(runDirectForm2(cascade, static_cast<double>(left) + 1e-19));
    right = static_cast<float>(runDirectForm2Right(cascade, static_cast<double>(right) + 1e-19));
}

inline void CrossOver4Way::splitTwoBands(float inL, float inR, float* left, float* right)
{
    mMiddle.getSampleFrame(&inL, &inR, &left[0], &right[0], &left[1], &right[1]);
}

inline void CrossOver4Way::splitThreeBands(float inL, float inR, float* left, float* right)
{
    float lowL, lowR;
    mMiddle.getSampleFrame(&inL, &inR, &lowL, &lowR, &left[2], &right[2]);
    mLower.getSampleFrame(&lowL, &lowR, &left[0], &right[0], &left[1], &right[1]);
    runCompensation(mCompensationB, left[2], right[2]);
}

inline void CrossOver4Way::splitFourBands(float inL, float inR, float* left, float* right)
{
    float lowL, lowR, highL, highR;
    mMiddle.getSampleFrame(&inL, &inR, &lowL, &lowR, &highL, &highR);
    runCompensation(mCompensationA, lowL, lowR);
    runCompensation(mCompensationB, highL, highR);
    mLower.getSampleFrame(&lowL, &lowR, &left[0], &right[0], &left[1], &right[1]);
    mUpper.getSampleFrame(&highL, &highR, &left[2], &right[2], &left[3], &right[3]);
}

}   // namespace tavic2
