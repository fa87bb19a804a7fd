// Coefficients and stereo histories shared by the two cookbook equaliser biquads.
#pragma once

#include "CookbookBiquadDesign.h"

#include <algorithm>
#include <cmath>

namespace DSP::Filter {

// The fields are public: engines may run these biquads in their own loops, reading and writing them
// directly through y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, or call filterStereo. Coefficients and
// histories start at 0 (silence). Nothing allocates; no locking (one owner thread).
//
// Non-finite values never stay: a design that is not finite leaves the previous coefficients in
// force, and an owner that runs its own loop calls clearHistoriesIfNotFinite once per block
// (filterStereo does it itself), so one NaN or infinity in the input never silences the filter.
struct CookbookBiquadState
{
    struct History
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

        bool isFinite() const
        {
            return std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2);
        }
    };

    float mB0 = 0.0f, mB1 = 0.0f, mB2 = 0.0f, mA1 = 0.0f, mA2 = 0.0f;
    History mLeft;
    History mRight;
    CookbookSettings mDesigned;   // what the coefficients were last designed from
    bool mHasDesign = false;

    // Histories survive this: only clearHistories() zeroes them. Coefficients that are not all
    // finite are ignored.
    void setCoefficients(const CookbookCoefficients& c)
    {
        if (!(std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a1) &&
              std::isfinite(c.a2))) {
            return;
        }
        mB0 = c.b0;
        mB1 = c.b1;
        mB2 = c.b2;
        mA1 = c.a1;
        mA2 = c.a2;
    }

    // The coefficients for settings; settings equal to the last ones designed cost nothing.
    void design(const CookbookSettings& settings)
    {
        if (mHasDesign && settings == mDesigned) {
            return;
        }
        setCoefficients(designCookbookBiquad(settings));
        mDesigned = settings;
        mHasDesign = true;
    }

    void clearHistories()
    {
        mLeft = History();
        mRight = History();
    }

    // Audio thread, once per block after its samples ran. Returns true when it cleared.
    bool clearHistoriesIfNotFinite()
    {
        if (mLeft.isFinite() && mRight.isFinite()) {
            return false;
        }
        clearHistories();
        return true;
    }

    // Both channels, n samples each, through the biquad, outputOffset added to every output (a
    // denormal guard some engines use); in place allowed. The two channels run side by side.
    // Ends with clearHistoriesIfNotFinite.
    void filterStereo(float* const* in, float* const* out, long n, float outputOffset = 0.0f)
    {
        const float b0 = mB0, b1 = mB1, b2 = mB2, a1 = mA1, a2 = mA2;
        float lx1 = mLeft.x1, lx2 = mLeft.x2, ly1 = mLeft.y1, ly2 = mLeft.y2;
        float rx1 = mRight.x1, rx2 = mRight.x2, ry1 = mRight.y1, ry2 = mRight.y2;
        const float* inLeft = in[0];
        const float* inRight = in[1];
        float* outLeft = out[0];
        float* outRight = out[1];
        for (long i = 0; i < n; ++i) {
            const float l = inLeft[i];
            const float r = inRight[i];
            float yl = b0 * l + b1 * lx1 + b2 * lx2 - a1 * ly1 - a2 * ly2;
            float yr = b0 * r + b1 * rx1 + b2 * rx2 - a1 * ry1 - a2 * ry2;
            if (outputOffset != 0.0f) {
                yl += outputOffset;
                yr += outputOffset;
            }
            lx2 = lx1;
            lx1 = l;
            ly2 = ly1;
            ly1 = yl;
            rx2 = rx1;
            rx1 = r;
            ry2 = ry1;
            ry1 = yr;
            outLeft[i] = yl;
            outRight[i] = yr;
        }
        mLeft = {lx1, lx2, ly1, ly2};
        mRight = {rx1, rx2, ry1, ry2};
        clearHistoriesIfNotFinite();
    }

    // first, then second, each as by filterStereo, over both channels in place, in one pass: the four
    // histories run side by side in one vector, the second biquad one sample behind on the first
    // one's output. The result is exactly that of the two filterStereo calls.
    static void filterStereoInSeries(CookbookBiquadState& first, CookbookBiquadState& second,
                                     float* const* io, long n, float outputOffset = 0.0f)
    {
        if (n <= 0) {
            return;
        }
        using Lanes = float __attribute__((vector_size(16)));   // first L, first R, second L, second R
        const Lanes b0 = {first.mB0, first.mB0, second.mB0, second.mB0};
        const Lanes b1 = {first.mB1, first.mB1, second.mB1, second.mB1};
        const Lanes b2 = {first.mB2, first.mB2, second.mB2, second.mB2};
        const Lanes a1 = {first.mA1, first.mA1, second.mA1, second.mA1};
        const Lanes a2 = {first.mA2, first.mA2, second.mA2, second.mA2};
        Lanes x1 = {first.mLeft.x1, first.mRight.x1, second.mLeft.x1, second.mRight.x1};
        Lanes x2 = {first.mLeft.x2, first.mRight.x2, second.mLeft.x2, second.mRight.x2};
        Lanes y1 = {first.mLeft.y1, first.mRight.y1, second.mLeft.y1, second.mRight.y1};
        Lanes y2 = {first.mLeft.y2, first.mRight.y2, second.mLeft.y2, second.mRight.y2};
        const Lanes offset = {outputOffset, outputOffset, outputOffset, outputOffset};
        float* left = io[0];
        float* right = io[1];
        // step moves every lane by one sample and returns the outputs; the first and the last step
        // move only one biquad, keeping the other lanes as they were.
        auto step = [&](Lanes x) {
            Lanes y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            if (outputOffset != 0.0f) {
                y += offset;
            }
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        };
        auto stepOnly = [&](Lanes x, bool moveFirst) {
            const Lanes keptX1 = x1, keptX2 = x2, keptY1 = y1, keptY2 = y2;
            const Lanes y = step(x);
            const int kept = moveFirst ? 2 : 0;
            for (int lane = kept; lane < kept + 2; ++lane) {
                x1[lane] = keptX1[lane];
                x2[lane] = keptX2[lane];
                y1[lane] = keptY1[lane];
                y2[lane] = keptY2[lane];
            }
            return y;
        };
        Lanes y = stepOnly(Lanes{left[0], right[0], 0.0f, 0.0f}, true);
        for (long i = 1; i < n; ++i) {
            y = step(Lanes{left[i], right[i], y[0], y[1]});
            left[i - 1] = y[2];
            right[i - 1] = y[3];
        }
        y = stepOnly(Lanes{0.0f, 0.0f, y[0], y[1]}, false);
        left[n - 1] = y[2];
        right[n - 1] = y[3];
        first.mLeft = {x1[0], x2[0], y1[0], y2[0]};
        first.mRight = {x1[1], x2[1], y1[1], y2[1]};
        second.mLeft = {x1[2], x2[2], y1[2], y2[2]};
        second.mRight = {x1[3], x2[3], y1[3], y2[3]};
        first.clearHistoriesIfNotFinite();
        second.clearHistoriesIfNotFinite();
    }

    // The stored filter frequency: 1 Hz .. half the rate, written so that a NaN also lands on 1 Hz.
    static float limitFrequency(float hz, float sampleRate)
    {
        return hz >= 1.0f ? std::min(hz, sampleRate / 2.0f) : 1.0f;
    }
};

}   // namespace DSP::Filter
