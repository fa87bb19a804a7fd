// Random square oscillator.
#include "CRandomSqrOsc.h"

#include <cmath>

namespace DSP {
namespace Generators {

namespace {
constexpr uint32_t kInitState = 0xffe6cc59u;
constexpr int32_t kInitMultiplier = static_cast<int32_t>(0x972702cdu);
}   // namespace

CRandomSqrOsc::CRandomSqrOsc() : CRandomSqrOsc(0xcac6701fu, 0x2e687b5b)
{}

CRandomSqrOsc::CRandomSqrOsc(uint32_t state, int32_t multiplier) : mState(state), mMultiplier(multiplier)
{
    // In a constructor this virtual call runs this class's version, not a subclass's; without it
    // mIncrement would stay 0 and the phase would stand still.
    recalculate();
}

void CRandomSqrOsc::recalculate()
{
    // The phase counts segments, four to a cycle: 441 Hz at 44100 gives 0.04, a new value about
    // every 25 samples.
    mIncrement = static_cast<float>(4.0 * mFrequencyHz / mSampleRate);
}

void CRandomSqrOsc::setFrequency(double hz)
{
    GeneratorBase::setFrequency(limitFrequency(hz));
}

float CRandomSqrOsc::getSample_float()
{
    if (advancePhase()) {
        mValue = drawNext();
    }
    return mValue;
}

void CRandomSqrOsc::reset()
{
    mValue = 1.0f;
    mPhase = 0.0f;
}

void CRandomSqrOsc::init()
{
    mState = kInitState;
    mMultiplier = kInitMultiplier;
    mPhase = 0.0f;
}

void CRandomSqrOsc::setCurrentPhase(double phase)
{
    mPhase = static_cast<float>(phase);
}

bool CRandomSqrOsc::advancePhase()
{
    mPhase += mIncrement;
    if (mPhase < 1.0f) {
        return false;
    }
    // Keeps the fraction, so 1.02 goes on from 0.02 and segment lengths don't drift; a step over
    // several segments still draws once.
    mPhase -= std::trunc(mPhase);
    return true;
}

}   // namespace Generators
}   // namespace DSP
