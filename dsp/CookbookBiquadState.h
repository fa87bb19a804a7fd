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
    CookbookDesignMemory mDesignMemory;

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
        setCoefficients(designCookbookBiquad(settings, &mDesignMemory));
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

    // first, then second, each as by filterStereo, over both channels in place, in one pass: each
    // biquad's two channels side by side in one vector, the second biquad right behind the first,
    // so the two recursions overlap. The result is exactly that of the two filterStereo calls.
    static void filterStereoInSeries(CookbookBiquadState& first, CookbookBiquadState& second,
                                     float* const* io, long n, float outputOffset = 0.0f)
    {
        runInSeries(io, n, outputOffset, first, second);
    }

    // The same for four biquads in series (first to fourth), all four recursions overlapping.
    static void filterStereoInSeries(CookbookBiquadState& first, CookbookBiquadState& second,
                                     CookbookBiquadState& third, CookbookBiquadState& fourth,
                                     float* const* io, long n, float outputOffset = 0.0f)
    {
        runInSeries(io, n, outputOffset, first, second, third, fourth);
    }

    // The stored filter frequency: 1 Hz .. half the rate, written so that a NaN also lands on 1 Hz.
    static float limitFrequency(float hz, float sampleRate)
    {
        return hz >= 1.0f ? std::min(hz, sampleRate / 2.0f) : 1.0f;
    }

private:
    // Left and right in the first two lanes of one vector (the other two stay unused).
    using Lanes = float __attribute__((vector_size(16)));

    // One biquad's coefficients and both channels' histories, held in registers while a block runs.
    struct LaneBiquad
    {
        Lanes b0, b1, b2, a1, a2, x1, x2, y1, y2;

        explicit LaneBiquad(const CookbookBiquadState& f)
            : b0{f.mB0, f.mB0}, b1{f.mB1, f.mB1}, b2{f.mB2, f.mB2}, a1{f.mA1, f.mA1}, a2{f.mA2, f.mA2},
              x1{f.mLeft.x1, f.mRight.x1}, x2{f.mLeft.x2, f.mRight.x2}, y1{f.mLeft.y1, f.mRight.y1},
              y2{f.mLeft.y2, f.mRight.y2}
        {}

        void store(CookbookBiquadState& f) const
        {
            f.mLeft = {x1[0], x2[0], y1[0], y2[0]};
            f.mRight = {x1[1], x2[1], y1[1], y2[1]};
        }

        template <bool kOffset> Lanes step(Lanes x, Lanes offset)
        {
            Lanes y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            if constexpr (kOffset) {
                y += offset;
            }
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    // The biquads in the order given, each sample through all of them in turn.
    template <bool kOffset, typename... States>
    static void runInSeries(float* const* io, long n, float outputOffset, States&... filters)
    {
        LaneBiquad biquads[] = {LaneBiquad(filters)...};
        const Lanes offset = {outputOffset, outputOffset};
        float* left = io[0];
        float* right = io[1];
        for (long i = 0; i < n; ++i) {
            Lanes y = {left[i], right[i]};
            for (LaneBiquad& biquad : biquads) {
                y = biquad.step<kOffset>(y, offset);
            }
            left[i] = y[0];
            right[i] = y[1];
        }
        int k = 0;
        (biquads[k++].store(filters), ...);
        (filters.clearHistoriesIfNotFinite(), ...);
    }

    template <typename... States>
    static void runInSeries(float* const* io, long n, float outputOffset, States&... filters)
    {
        if (outputOffset != 0.0f) {
            runInSeries<true>(io, n, outputOffset, filters...);
        } else {
            runInSeries<false>(io, n, outputOffset, filters...);
        }
    }
};

}   // namespace DSP::Filter
