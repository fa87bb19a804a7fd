// The parabolic sine of the reverb's oscillator.
#include "Modulator.h"

#include <cmath>

namespace Hallora {

void Modulator::process(float steps)
{
    mPhase = mPhase + steps * mSpeed;
    if (mPhase >= 1.0f) {
        mPhase -= std::floor(mPhase);
    }
    // A phase that is no number (a speed or step count gone wrong) starts over rather than
    // carrying the NaN into the delays it drives.
    if (!(mPhase >= 0.0f && mPhase < 1.0f)) {
        mPhase = 0.0f;
    }
    constexpr float kPi = 3.14159265358979f;
    constexpr float kTwoPi = 6.2831855f;
    float a = kTwoPi * mPhase - kPi;
    if (a < -kPi || a > kPi) {
        a -= kTwoPi * std::floor((a + kPi) / kTwoPi);
    }
    const float y0 = 1.27323954f * a - 0.405284735f * a * std::fabs(a);
    const float y = 0.225f * (y0 * std::fabs(y0) - y0) + y0;
    mOutput = y * mHeight;
}

}   // namespace Hallora
