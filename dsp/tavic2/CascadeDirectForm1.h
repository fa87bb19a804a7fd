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

}   // namespace tavic2
