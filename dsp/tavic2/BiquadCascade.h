// A chain of second-order filter stages in double precision: coefficients and per-stage state.
#pragma once

#include <memory>

namespace tavic2 {

// Stage i has the transfer function (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); a first-order
// stage has a2 = b2 = 0. The cascade has no sample loop: its owner runs the stages (direct form I
// through x1, x2, y1, y2, or direct form II keeping its two values in y1 and y2).
// Arrays are allocated at construction only, so every method except the constructor is safe on the
// audio thread. No locking: the owner never changes settings while another thread runs the stages.
class BiquadCascade
{
public:
    static constexpr int kDefaultMaxStages = 12;

    explicit BiquadCascade(int maxStages);   // 0 or less gives kDefaultMaxStages
    virtual ~BiquadCascade();
    BiquadCascade(const BiquadCascade&) = delete;
    BiquadCascade& operator=(const BiquadCascade&) = delete;

    // Active stages for a filter order: order / 2, rounded up for odd orders. Out-of-range counts
    // leave the stage count unchanged; orders 0 and -1 give no stages.
    void setOrder(int order);
    // Stage count (when it fits this maximum) and coefficients of another cascade; state untouched.
    void copySettingsFrom(const BiquadCascade* other);
    // Replaces each active stage's numerator so the stage passes every frequency at unit magnitude
    // with its phase kept.
    void turnIntoAllpass();
    // Zeroes the state of every stage and sets the cleared flag.
    virtual void reset();
    // True while the state of every active stage is a finite number. Inactive stages keep what they
    // held when they were last active and checked.
    virtual bool hasFiniteState() const;
    // Audio thread, once per block after its samples ran: a cascade whose state is no longer finite
    // (a NaN or an infinity got in) resets itself (every stage), so one bad sample never silences it
    // for good. Returns true when it reset.
    bool resetIfNotFinite();

    int getNumStages() const { return mNumStages; }
    int getMaxStages() const { return mMaxStages; }
    bool isCleared() const { return mCleared; }
    void setCleared(bool cleared) { mCleared = cleared; }

    double* a1() { return mA1.get(); }
    double* a2() { return mA2.get(); }
    double* b0() { return mB0.get(); }
    double* b1() { return mB1.get(); }
    double* b2() { return mB2.get(); }
    double* x1() { return mX1.get(); }
    double* x2() { return mX2.get(); }
    double* y1() { return mY1.get(); }
    double* y2() { return mY2.get(); }

protected:
    static bool isStateFinite(const double* x1, const double* x2, const double* y1, const double* y2,
                              int count);

    int mNumStages;
    int mMaxStages;
    std::unique_ptr<double[]> mA1, mA2, mB0, mB1, mB2;
    std::unique_ptr<double[]> mX1, mX2, mY1, mY2;
    bool mCleared = true;
};

}   // namespace tavic2
