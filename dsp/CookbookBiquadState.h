// Coefficients and stereo histories shared by the two cookbook equaliser biquads.
#pragma once

#include "CookbookBiquadDesign.h"

#include <algorithm>

namespace DSP::Filter {

// The fields are public: engines run these biquads in their own loops, reading and writing them
// directly through y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2. Coefficients and histories start at 0
// (silence). Nothing allocates; no locking (one owner thread).
struct CookbookBiquadState
{
    struct History
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    float mB0 = 0.0f, mB1 = 0.0f, mB2 = 0.0f, mA1 = 0.0f, mA2 = 0.0f;
    History mLeft;
    History mRight;

    // Histories survive this: only clearHistories() zeroes them.
    void setCoefficients(const CookbookCoefficients& c)
    {
        mB0 = c.b0;
        mB1 = c.b1;
        mB2 = c.b2;
        mA1 = c.a1;
        mA2 = c.a2;
    }

    void clearHistories()
    {
        mLeft = History();
        mRight = History();
    }

    // The stored filter frequency: 1 Hz .. half the rate, written so that a NaN also lands on 1 Hz.
    static float limitFrequency(float hz, float sampleRate)
    {
        return hz >= 1.0f ? std::min(hz, sampleRate / 2.0f) : 1.0f;
    }
};

}   // namespace DSP::Filter
