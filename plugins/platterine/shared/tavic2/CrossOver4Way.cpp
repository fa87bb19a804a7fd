// Split selection and compensation bookkeeping of the four-way crossover.
#include "tavic2/CrossOver4Way.h"

namespace tavic2 {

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
    return nullptr;
}

void CrossOver4Way::rebuildCompensation()
{
    mCompensationA.copySettingsFrom(&mUpper.left().getAllpass());
    mCompensationB.copySettingsFrom(&mLower.left().getAllpass());
}

void CrossOver4Way::setSampleRate(double rate)
{
    mMiddle.setSampleRate(rate);
    mLower.setSampleRate(rate);
    mUpper.setSampleRate(rate);
    rebuildCompensation();
}

void CrossOver4Way::setBandActive(bool active, int stage, int index)
{
    if (LinkwitzRileyCrossOverStereo* split = select(stage, index)) {
        split->setActive(active);
    }
}

void CrossOver4Way::setCrossoverFrequency(double hz, int stage, int index)
{
    if (LinkwitzRileyCrossOverStereo* split = select(stage, index)) {
        split->setCrossoverFrequency(hz);
    }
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
