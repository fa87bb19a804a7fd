// Split selection and compensation bookkeeping of the four-way crossover.
#include "tavic2/CrossOver4Way.h"

#include "tavic2/StereoLanes.h"

namespace tavic2 {

namespace {

// The stages of a compensation cascade with both channels' states in lanes for one block.
template <int kStages>
void runCompensationBlockOf(BiquadCascadeStereo& cascade, float* left, float* right, int frames)
{
    const double* b0 = cascade.b0();
    const double* b1 = cascade.b1();
    const double* b2 = cascade.b2();
    const double* a1 = cascade.a1();
    const double* a2 = cascade.a2();
    // kStages must equal the cascade's stage count, which the switch in runCompensationBlock
    // ensures. Lane 0 is left and lane 1 right. The states live in locals during the block and
    // must be written back afterwards, or the next block would start from old values.
    StereoLanes s1[kStages], s2[kStages];
    for (int k = 0; k < kStages; ++k) {
        s1[k] = StereoLanes{cascade.y1()[k], cascade.y1Right()[k]};
        s2[k] = StereoLanes{cascade.y2()[k], cascade.y2Right()[k]};
    }
    for (int i = 0; i < frames; ++i) {
        // The same operations as runDirectForm2 on each lane.
        StereoLanes x = StereoLanes{left[i], right[i]} + 1e-19;
        for (int k = 0; k < kStages; ++k) {
            // Keep the order of the terms: floating-point sums depend on it, and runDirectForm2
            // subtracts the a2 term first.
            const StereoLanes w = x - a2[k] * s2[k] - a1[k] * s1[k];
            x = b0[k] * w + b1[k] * s1[k] + b2[k] * s2[k];
            // s2 has to take the old s1 before w replaces it.
            s2[k] = s1[k];
            s1[k] = w;
        }
        const StereoFloats y = __builtin_convertvector(x, StereoFloats);
        left[i] = y[0];
        right[i] = y[1];
    }
    for (int k = 0; k < kStages; ++k) {
        cascade.y1()[k] = s1[k][0];
        cascade.y1Right()[k] = s1[k][1];
        cascade.y2()[k] = s2[k][0];
        cascade.y2Right()[k] = s2[k][1];
    }
}

}   // namespace

void CrossOver4Way::runCompensationBlock(BiquadCascadeStereo& cascade, float* left, float* right, int frames)
{
    // The common sizes get a stage count fixed at compile time. Any other count, including zero,
    // goes frame by frame through runCompensation.
    switch (cascade.getNumStages()) {
    case 1:
        runCompensationBlockOf<1>(cascade, left, right, frames);
        break;
    case 2:
        runCompensationBlockOf<2>(cascade, left, right, frames);
        break;
    case 3:
        runCompensationBlockOf<3>(cascade, left, right, frames);
        break;
    case 4:
        runCompensationBlockOf<4>(cascade, left, right, frames);
        break;
    default:
        for (int i = 0; i < frames; ++i) {
            runCompensation(cascade, left[i], right[i]);
        }
        break;
    }
}

CrossOver4Way::CrossOver4Way()
    : mMiddle(LinkwitzRileyCrossOverStereo::kMaxOrder), mLower(LinkwitzRileyCrossOverStereo::kMaxOrder),
      mUpper(LinkwitzRileyCrossOverStereo::kMaxOrder), mCompensationA(kCompensationStages),
      mCompensationB(kCompensationStages)
{}

LinkwitzRileyCrossOverStereo* CrossOver4Way::select(int stage, int index)
{
    if (stage == 0) {
        return &mMiddle;
    }
    if (stage == 1 && index == 0) {
        return &mLower;
    }
    if (stage == 1 && index == 1) {
        return &mUpper;
    }
    // Callers test for null, so an unknown stage or index changes no split.
    return nullptr;
}

void CrossOver4Way::rebuildCompensation()
{
    // The low side of the middle split never runs through the upper split, so A supplies that
    // split's allpass; B does the same for the high side and the lower split. The left channel's
    // sections serve both channels because the setters address a stereo split as a whole.
    mCompensationA.copySettingsFrom(&mUpper.left().getAllpass());
    mCompensationB.copySettingsFrom(&mLower.left().getAllpass());
}

void CrossOver4Way::setSampleRate(double rate)
{
    mMiddle.setSampleRate(rate);
    mLower.setSampleRate(rate);
    mUpper.setSampleRate(rate);
    // Must follow the splits' own updates, since it copies their finished allpass coefficients;
    // earlier it would pick up those of the old rate.
    rebuildCompensation();
}

void CrossOver4Way::setBandActive(bool active, int stage, int index)
{
    if (LinkwitzRileyCrossOverStereo* split = select(stage, index)) {
        // The flag does not enter any coefficients, so unlike the other setters this one needs no
        // rebuild.
        split->setActive(active);
    }
}

void CrossOver4Way::setCrossoverFrequency(double hz, int stage, int index)
{
    if (LinkwitzRileyCrossOverStereo* split = select(stage, index)) {
        split->setCrossoverFrequency(hz);
    }
    // Also runs after a change to the middle split, whose allpass is in neither cascade; the
    // copies then get the same coefficients again.
    rebuildCompensation();
}

void CrossOver4Way::setSlope(int dBPerOctave, int stage, int index)
{
    if (LinkwitzRileyCrossOverStereo* split = select(stage, index)) {
        split->setSlope(dBPerOctave);
    }
    rebuildCompensation();
}

void CrossOver4Way::resetBuffers()
{
    mMiddle.resetBuffers();
    mLower.resetBuffers();
    mUpper.resetBuffers();
    mCompensationA.reset();
    mCompensationB.reset();
}

void CrossOver4Way::resetNonFiniteState()
{
    mMiddle.resetNonFiniteState();
    mLower.resetNonFiniteState();
    mUpper.resetNonFiniteState();
    mCompensationA.resetIfNotFinite();
    mCompensationB.resetIfNotFinite();
}

}   // namespace tavic2
