// Sample loops that run the left-channel stages of a biquad cascade in direct form I.
#pragma once

#include "BiquadCascade.h"

namespace tavic2 {

// One sample through every active stage; with kRoundStages each stage's output is rounded to a
// 32-bit float before it is stored and passed on. Audio thread; never allocates.
template <bool kRoundStages> inline double runDirectForm1Stages(BiquadCascade& cascade, double x)
{
    const int stages = cascade.getNumStages();
    const double* b0 = cascade.b0();
    const double* b1 = cascade.b1();
    const double* b2 = cascade.b2();
    const double* a1 = cascade.a1();
    const double* a2 = cascade.a2();
    double* x1 = cascade.x1();
    double* x2 = cascade.x2();
    double* y1 = cascade.y1();
    double* y2 = cascade.y2();
    for (int i = 0; i < stages; ++i) {
        double y = b0[i] * x + b1[i] * x1[i] + b2[i] * x2[i] - a1[i] * y1[i] - a2[i] * y2[i];
        if constexpr (kRoundStages) {
            y = static_cast<float>(y);
        }
        x2[i] = x1[i];
        x1[i] = x;
        y2[i] = y1[i];
        y1[i] = y;
        x = y;
    }
    return x;
}

// One sample through every active stage in double precision; state and arithmetic stay double.
inline double runDirectForm1(BiquadCascade& cascade, double x)
{
    return runDirectForm1Stages<false>(cascade, x);
}

// As runDirectForm1, but each stage's output is rounded to a 32-bit float before it is stored and
// passed on; the all-pass paths of the filter pair run this way.
inline float runDirectForm1RoundingStages(BiquadCascade& cascade, double x)
{
    return static_cast<float>(runDirectForm1Stages<true>(cascade, x));
}

// A left and a right sample side by side in one vector register.
using SamplePair = double __attribute__((vector_size(16)));

// Both samples rounded to 32-bit floats and widened again. Written as vector conversions: GCC 12
// drops the rounding when the pair is built lane by lane from float casts.
inline SamplePair roundedToFloat(SamplePair pair)
{
    using FloatPair = float __attribute__((vector_size(8)));
    return __builtin_convertvector(__builtin_convertvector(pair, FloatPair), SamplePair);
}

// Stage i of a left and a right cascade, coefficients and state held side by side in registers
// while a block runs: load, run sample pairs, store. Each channel gets exactly the arithmetic of
// runDirectForm1Stages. Audio thread; never allocates.
struct StagePair
{
    SamplePair b0, b1, b2, a1, a2;
    SamplePair x1, x2, y1, y2;

    StagePair(BiquadCascade& left, BiquadCascade& right, int i)
        : b0{left.b0()[i], right.b0()[i]}, b1{left.b1()[i], right.b1()[i]}, b2{left.b2()[i], right.b2()[i]},
          a1{left.a1()[i], right.a1()[i]}, a2{left.a2()[i], right.a2()[i]}, x1{left.x1()[i], right.x1()[i]},
          x2{left.x2()[i], right.x2()[i]}, y1{left.y1()[i], right.y1()[i]}, y2{left.y2()[i], right.y2()[i]}
    {}

    void store(BiquadCascade& left, BiquadCascade& right, int i) const
    {
        left.x1()[i] = x1[0];
        left.x2()[i] = x2[0];
        left.y1()[i] = y1[0];
        left.y2()[i] = y2[0];
        right.x1()[i] = x1[1];
        right.x2()[i] = x2[1];
        right.y1()[i] = y1[1];
        right.y2()[i] = y2[1];
    }

    // Per channel, a sum of the state that is finite exactly when all of it is (or so large that the
    // filter has blown up anyway).
    SamplePair stateSum() const { return (x1 + x2) + (y1 + y2); }

    // True when the stage is of first order on both channels (b2 = a2 = 0).
    bool isFirstOrder() const { return b2[0] == 0.0 && b2[1] == 0.0 && a2[0] == 0.0 && a2[1] == 0.0; }

    // One sample pair; with kRoundStage the output is rounded to 32-bit floats, as the rounding
    // loops do. kFirstOrder leaves out the two terms that are zero in a first-order stage: the same
    // result but for the sign of an exact zero.
    template <bool kRoundStage = false, bool kFirstOrder = false> SamplePair run(SamplePair x)
    {
        SamplePair y;
        if constexpr (kFirstOrder) {
            y = b0 * x + b1 * x1 - a1 * y1;
        } else {
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        }
        if constexpr (kRoundStage) {
            y = roundedToFloat(y);
        }
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Two cascades, the left and the right channel, over a block of sample pairs in place, stage after
// stage: each stage runs through the whole block with its state held in registers, both channels
// in one vector. Each channel gets exactly what runDirectForm1Stages gives it sample by sample
// (every stage only ever sees its own input sequence). Both cascades must have the same number of
// active stages. Audio thread; never allocates.
template <bool kRoundStages>
inline void runDirectForm1PairStages(BiquadCascade& left, BiquadCascade& right, SamplePair* block, int n)
{
    const int stages = left.getNumStages();
    for (int i = 0; i < stages; ++i) {
        StagePair stage(left, right, i);
        for (int k = 0; k < n; ++k) {
            block[k] = stage.run<kRoundStages>(block[k]);
        }
        stage.store(left, right, i);
    }
}

}   // namespace tavic2
