// 12th-order elliptic low-pass at 0.9 x 22050 / f Hz of a 44100 Hz signal, for a sub-division f > 1.
#pragma once

#include "BiquadCascade.h"
#include "Complex.h"

namespace tavic {

// The anti-aliasing filter of an upward transposer: pass band ripple 0.1 dB up to 0.9 x 22050 / f Hz,
// about 96 dB of rejection from 1/k of that on. Pass-through from construction until the first
// __update_coefs with a factor above 1. The normalised prototype is designed once at construction;
// a redesign only scales it, maps it and pairs it into stages, cheap enough to run per sample while
// the factor glides. Audio thread; no allocation after construction, no locking.
class EllipticSubBandFilter : public BiquadCascade
{
public:
    static constexpr int kStages = 6;
    static constexpr int kOrder = 2 * kStages;
    static constexpr double kPassbandRippleDb = 0.1;
    static constexpr double kStopbandRejectionDb = 96.0;
    static constexpr double kSampleRate = 44100.0;

    EllipticSubBandFilter();
    ~EllipticSubBandFilter() override;

    // Stores the factor the glide moves towards; nothing else.
    void setSubDivision(double factor) { mPendingFactor = factor; }
    // Current factor = pending factor; clears the states; the coefficients stay until the next
    // processGliding designs them for the new factor.
    void reset() override;
    // Coefficients for factor f; f <= 1 makes every stage pass-through and keeps the current factor.
    void __update_coefs(double factor);

    // Audio thread, per sample: moves the current factor 10 % towards the pending one (redesigning)
    // while they differ by more than 0.00001, then filters the sample plus a denormal guard. A filter
    // whose coefficients were never computed for its current factor (after construction or reset)
    // designs them here first, so a factor that never changes still filters.
    double processGliding(double x)
    {
        glideOneStep();
        return process(x + kDenormalGuard);
    }

    // The design step of processGliding alone, for owners that run the stages themselves: true when
    // the coefficients were computed anew.
    bool glideOneStep()
    {
        if (mCurrentFactor - mPendingFactor > kGlideThreshold ||
            mPendingFactor - mCurrentFactor > kGlideThreshold) {
            mCurrentFactor += (mPendingFactor - mCurrentFactor) * 0.1;
            __update_coefs(mCurrentFactor);
            return true;
        }
        if (!mHasDesign) {
            __update_coefs(mCurrentFactor);
            return true;
        }
        return false;
    }

    double getCurrentFactor() const { return mCurrentFactor; }
    double getPendingFactor() const { return mPendingFactor; }

    static constexpr double kDenormalGuard = 1.1754943508222875e-38;   // 2^-126

private:
    static constexpr double kGlideThreshold = 0.00001;

    double mCurrentFactor = 2.0;
    double mPendingFactor = 2.0;
    bool mHasDesign = false;   // coefficients computed for the current factor since construction or reset
    Complex mPrototypePoles[kStages];
    Complex mPrototypeZeros[kStages];
};

}   // namespace tavic
