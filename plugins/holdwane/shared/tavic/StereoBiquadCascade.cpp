// Stereo cascade of second-order sections: coefficient copies and reset.
#include "StereoBiquadCascade.h"

#include <algorithm>

namespace tavic {

// Pairs the coefficients of two separately designed cascades into left/right vectors and clears
// the running history as a separate step, so a gliding design can be copied in while the signal
// runs on.
void StereoBiquadCascade::copyCoefficients(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right)
{
    mNumStages = std::clamp(std::min(left.getNumStages(), right.getNumStages()), 0, kMaxStages);
    for (int i = 0; i < mNumStages; ++i) {
        Stage& stage = mStages[i];
        stage.b0 = SamplePair{left.b0()[i], right.b0()[i]};
        stage.b1 = SamplePair{left.b1()[i], right.b1()[i]};
        stage.b2 = SamplePair{left.b2()[i], right.b2()[i]};
        stage.a1 = SamplePair{left.a1()[i], right.a1()[i]};
        stage.a2 = SamplePair{left.a2()[i], right.a2()[i]};
    }
}

void StereoBiquadCascade::reset()
{
    // Covers stages past mNumStages too, so one activated later starts silent.
    for (Stage& stage : mStages) {
        stage.x1 = stage.x2 = stage.y1 = stage.y2 = SamplePair{};
    }
}

}   // namespace tavic
