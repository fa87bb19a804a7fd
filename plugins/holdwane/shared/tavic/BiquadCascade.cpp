// Pass-through coefficients of the biquad cascade.
#include "BiquadCascade.h"

#include <algorithm>

namespace tavic {

void BiquadCascade::initBiquadCoeffs()
{
    std::fill_n(mB0.get(), mMaxStages, 1.0);
    std::fill_n(mB1.get(), mMaxStages, 0.0);
    std::fill_n(mB2.get(), mMaxStages, 0.0);
    std::fill_n(mA1.get(), mMaxStages, 0.0);
    std::fill_n(mA2.get(), mMaxStages, 0.0);
}

}   // namespace tavic
