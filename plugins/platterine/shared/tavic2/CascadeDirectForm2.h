// Sample loops that run a biquad cascade in direct form II.
#pragma once

#include "tavic2/BiquadCascade.h"
#include "tavic2/BiquadCascadeStereo.h"

namespace tavic2 {

// One sample through every active stage in double precision, direct form II: per stage
// w = in - a1 s1 - a2 s2, out = b0 w + b1 s1 + b2 s2, then s2 = s1, s1 = w. The two values of each
// stage are kept in the cascade's y1/y2 arrays (or a stereo cascade's right-channel arrays).
// Audio thread; never allocates.
inline double runDirectForm2(BiquadCascade& cascade, double* s1, double* s2, double x)
{
    const int stages = cascade.getNumStages();
    const double* b0 = cascade.b0();
    const double* b1 = cascade.b1();
    const double* b2 = cascade.b2();
    const double* a1 = cascade.a1();
    const double* a2 = cascade.a2();
    for (int i = 0; i < stages; ++i) {
        const double w = x - a2[i] * s2[i] - a1[i] * s1[i];
        x = b0[i] * w + b1[i] * s1[i] + b2[i] * s2[i];
        s2[i] = s1[i];
        s1[i] = w;
    }
    return x;
}

inline double runDirectForm2(BiquadCascade& cascade, double x)
{
    return runDirectForm2(cascade, cascade.y1(), cascade.y2(), x);
}

inline double runDirectForm2Right(BiquadCascadeStereo& cascade, double x)
{
    return runDirectForm2(cascade, cascade.y1Right(), cascade.y2Right(), x);
}

}   // namespace tavic2
