// Both channels of a stereo signal in one SSE2 register pair of doubles, and the cascade runner on it.
#pragma once

#include "tavic2/BiquadCascade.h"

#include <cmath>

namespace tavic2 {

// Lane 0 is the left channel, lane 1 the right. Every operation acts on each lane exactly as the
// scalar code would (same operations in the same order), so a stereo result equals two mono ones.
typedef double StereoLanes __attribute__((vector_size(16)));
typedef float StereoFloats __attribute__((vector_size(8)));

// The two values of each direct-form-II stage, per lane.
struct StereoCascadeState
{
    static constexpr int kMaxStages = 4;   // order 8

    StereoLanes s1[kMaxStages] = {};
    StereoLanes s2[kMaxStages] = {};

    void clear()
    {
        for (int i = 0; i < kMaxStages; ++i) {
            s1[i] = StereoLanes{0.0, 0.0};
            s2[i] = StereoLanes{0.0, 0.0};
        }
    }
    bool isFinite() const
    {
        for (int i = 0; i < kMaxStages; ++i) {
            for (int lane = 0; lane < 2; ++lane) {
                if (!std::isfinite(s1[i][lane]) || !std::isfinite(s2[i][lane])) {
                    return false;
                }
            }
        }
        return true;
    }
};

// Rounds each lane to single precision and widens it again.
inline StereoLanes roundToFloat(StereoLanes x)
{
    return __builtin_convertvector(__builtin_convertvector(x, StereoFloats), StereoLanes);
}

// One stereo sample through the active stages of a cascade's coefficients (at most kMaxStages),
// direct form II in double precision. Audio thread; never allocates.
inline StereoLanes runDirectForm2(BiquadCascade& coefficients, StereoCascadeState& state, StereoLanes x)
{
    const int stages = coefficients.getNumStages();
    const double* b0 = coefficients.b0();
    const double* b1 = coefficients.b1();
    const double* b2 = coefficients.b2();
    const double* a1 = coefficients.a1();
    const double* a2 = coefficients.a2();
    for (int i = 0; i < stages; ++i) {
        const StereoLanes s1 = state.s1[i];
        const StereoLanes s2 = state.s2[i];
        const StereoLanes w = x - a2[i] * s2 - a1[i] * s1;
        x = b0[i] * w + b1[i] * s1 + b2[i] * s2;
        state.s2[i] = s1;
        state.s1[i] = w;
    }
    return x;
}

}   // namespace tavic2
