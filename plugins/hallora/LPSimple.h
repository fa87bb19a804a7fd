// One-pole low-pass state of the reverb: its owner runs the update inline.
#pragma once

namespace Hallora {

// The state moves toward each input by the coefficient 1 - cut: a larger cut smooths more, cut 0
// passes the input unchanged. Owners update it with onePole(mState, input, mComplement).
struct LPSimple
{
    void setCut(float cut)
    {
        mCut = cut;
        mComplement = 1.0f - cut;
    }
    void reset() { mState = 0.0f; }

    float mCut = 0.0f;
    float mComplement = 1.0f;
    float mState = 0.0f;
};

// The reverb's one-pole update: state + (input - state) x k, plus a tiny constant that keeps the
// state away from denormal numbers (in silence it settles near 1e-19 / k, far above them). Written
// as state x (1 - k) + (input x k + constant), so that a run of updates waits on one multiply and
// one add per sample.
inline float onePole(float state, float input, float k)
{
    return state * (1.0f - k) + (input * k + 1e-19f);
}

// A smoothed setting one step toward its target: state + (target - state) x k, plus the constant.
// The step never carries it past the target, so a coefficient that must not exceed 1 never does.
inline float glide(float state, float target, float k)
{
    return state + (target - state) * k + 1e-19f;
}

// n one-pole updates of state toward input[0 .. n-1] with the fixed coefficient k; output[i] is the
// state after input i (in place allowed). Four samples at a time: each state of a group is formed
// from the state before the group, so the run waits on one multiply and one add per four samples.
// Agrees with n calls of onePole up to the rounding of single precision.
inline void onePoleRun(float& state, const float* input, float* output, int n, float k)
{
    const float a = 1.0f - k;
    const float a2 = a * a;
    const float a3 = a2 * a;
    const float a4 = a2 * a2;
    float s = state;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const float u0 = input[i] * k + 1e-19f;
        const float u1 = input[i + 1] * k + 1e-19f;
        const float u2 = input[i + 2] * k + 1e-19f;
        const float u3 = input[i + 3] * k + 1e-19f;
        const float p1 = a * u0 + u1;
        const float p2 = a * p1 + u2;
        const float p3 = a * p2 + u3;
        output[i] = a * s + u0;
        output[i + 1] = a2 * s + p1;
        output[i + 2] = a3 * s + p2;
        s = a4 * s + p3;
        output[i + 3] = s;
    }
    for (; i < n; ++i) {
        s = onePole(s, input[i], k);
        output[i] = s;
    }
    state = s;
}

// n steps of state = a[i] x state + u[i]; output[i] is the state after step i (in place allowed).
// Four steps at a time, like onePoleRun, for coefficients that change from sample to sample.
inline void linearRun(float& state, const float* a, const float* u, float* output, int n)
{
    float s = state;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const float a01 = a[i + 1] * a[i];
        const float a012 = a[i + 2] * a01;
        const float a0123 = a[i + 3] * a012;
        const float p1 = a[i + 1] * u[i] + u[i + 1];
        const float p2 = a[i + 2] * p1 + u[i + 2];
        const float p3 = a[i + 3] * p2 + u[i + 3];
        output[i] = a[i] * s + u[i];
        output[i + 1] = a01 * s + p1;
        output[i + 2] = a012 * s + p2;
        s = a0123 * s + p3;
        output[i + 3] = s;
    }
    for (; i < n; ++i) {
        s = a[i] * s + u[i];
        output[i] = s;
    }
    state = s;
}

}   // namespace Hallora
