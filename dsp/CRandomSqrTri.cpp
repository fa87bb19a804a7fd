// Random square-to-ramp oscillator.
#include "CRandomSqrTri.h"

namespace DSP {
namespace Generators {

CRandomSqrTri::CRandomSqrTri() : CRandomSqrOsc(0xffe6cc59u, static_cast<int32_t>(0x972702cdu))
{
    mValue = 0.0f;
}

float CRandomSqrTri::getSample_float()
{
    if (advancePhase()) {
        const float target = drawNext();
        // Taken before mValue is overwritten, since the step is measured from the value the last
        // segment ended on.
        mStep = target - mValue;
        mValue = target;
    }
    // Runs back from the new target: from 0.2 to 0.8 the step is 0.6, so phase 0.25 gives 0.8 -
    // 0.45 = 0.35.
    return mValue - mStep * (1.0f - mPhase);
}

void CRandomSqrTri::reset()
{
    mValue = 0.0f;
    mStep = 0.0f;
    mPhase = 0.0f;
}

void CRandomSqrTri::init()
{
    CRandomSqrOsc::init();
    mStep = 0.0f;
}

}   // namespace Generators
}   // namespace DSP
