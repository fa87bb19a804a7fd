// A left and a right cascade of second-order sections, run side by side, one frame at a time.
#pragma once

#include "tavic2/BiquadCascade.h"

namespace tavic {

// Stage i of both channels: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 (direct form I), with every
// coefficient and state value kept as a (left, right) pair, so a frame loads and stores one vector
// per value. The coefficients are copies of two designed cascades, taken again whenever their
// designs change. Each stage adds its own history first and its new input last, which keeps the
// path from the cascade's input to its output short; results match a plain run of the same
// cascades up to rounding.
//
// One owner runs and sets it (audio thread); nothing allocates or locks.
class StereoBiquadCascade
{
public:
    using SamplePair = double __attribute__((vector_size(16)));
    static constexpr int kMaxStages = 12;

    // The coefficients and the active stage count (the smaller of the two, at most kMaxStages);
    // the state stays.
    void copyCoefficients(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right);
    // Clears the state of every stage.
    void reset();

    SamplePair process(SamplePair x)
    {
        for (int i = 0; i < mNumStages; ++i) {
            Stage& stage = mStages[i];
            const SamplePair history =
                stage.b1 * stage.x1 + stage.b2 * stage.x2 - stage.a1 * stage.y1 - stage.a2 * stage.y2;
            const SamplePair y = history + stage.b0 * x;
            stage.x2 = stage.x1;
            stage.x1 = x;
            stage.y2 = stage.y1;
            stage.y1 = y;
            x = y;
        }
        return x;
    }

    int getNumStages() const { return mNumStages; }

private:
    struct Stage
    {
        SamplePair b0{1.0, 1.0}, b1{}, b2{}, a1{}, a2{};
        SamplePair x1{}, x2{}, y1{}, y2{};
    };

    Stage mStages[kMaxStages];
    int mNumStages = 0;
};

}   // namespace tavic
