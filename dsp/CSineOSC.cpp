// Sine oscillator.
#include "CSineOSC.h"

#include <cmath>

namespace DSP {
namespace Generators {

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
}

CSineOSC::CSineOSC()
{
    // Without this the rotation would keep its initial cosine 1 and sine 0, and the point would
    // stand still.
    recalculate();
}

void CSineOSC::recalculate()
{
    const float radiansPerSample = static_cast<float>(kTwoPi * mFrequencyHz / mSampleRate);
    mCos = std::cos(radiansPerSample);
    mSin = std::sin(radiansPerSample);
}

void CSineOSC::setFrequency(double hz)
{
    GeneratorBase::setFrequency(limitFrequency(hz));
}

float CSineOSC::getSample_float()
{
    // Turns (sin a, -cos a) by the angle w per sample, giving (sin(a + w), -cos(a + w)). Both new
    // coordinates need the old pair, so neither member is stored until both are computed.
    const float x = mX * mCos - mY * mSin;
    const float y = mY * mCos + mX * mSin;
    mX = x;
    mY = y;
    return x;
}

void CSineOSC::reset()
{
    mX = 0.0f;
    // The point must lie on the unit circle, as a rotation leaves (0, 0) where it is.
    mY = -1.0f;
    mAppliedOffset = 0.0;
}

void CSineOSC::setStartOffset(double offset)
{
    GeneratorBase::setStartOffset(offset);
    if (offset != mAppliedOffset) {
        rotateBy(offset - mAppliedOffset);
        mAppliedOffset = offset;
    }
}

void CSineOSC::setCurrentPhase(double phase)
{
    // With offset 0.25 applied, phase 0.5 lands on 0.25; setting offset 0.25 again then turns it
    // to 0.5.
    const double angle = kTwoPi * (phase - mAppliedOffset);
    mX = static_cast<float>(std::sin(angle));
    mY = static_cast<float>(-std::cos(angle));
    mAppliedOffset = 0.0;
}

void CSineOSC::rotateBy(double cycles)
{
    const double angle = kTwoPi * cycles;
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    const float x = mX * c - mY * s;
    const float y = mY * c + mX * s;
    mX = x;
    mY = y;
}

}   // namespace Generators
}   // namespace DSP
