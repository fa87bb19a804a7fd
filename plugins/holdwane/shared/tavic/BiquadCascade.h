// A plain cascade of second-order sections in double precision with per-stage state.
#pragma once

#include <memory>

namespace tavic {

// Stage i computes y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, i.e. (b0 + b1 z^-1 + b2 z^-2) /
// (1 + a1 z^-1 + a2 z^-2); a stage with b0 = 1 and all else 0 passes its input. The arrays are
// allocated at construction only, so everything else is safe on the audio thread. numStages must
// not exceed maxStages. No locking: one owner runs and changes it.
class BiquadCascade
{
public:
    static constexpr int kDefaultMaxStages = 12;

    explicit BiquadCascade(int maxStages);   // 0 or less gives kDefaultMaxStages
    virtual ~BiquadCascade();
    BiquadCascade(const BiquadCascade&) = delete;
    BiquadCascade& operator=(const BiquadCascade&) = delete;

    // Zeroes the state of all maxStages stages; coefficients stay.
    virtual void reset();
    // Every stage becomes pass-through; states stay.
    void initBiquadCoeffs();

    // Audio thread: one sample through stages 0 .. numStages - 1 (direct form I).
    double process(double x)
    {
        for (int i = 0; i < mNumStages; ++i) {
            const double y =
                mB0[i] * x + mB1[i] * mX1[i] + mB2[i] * mX2[i] - mA1[i] * mY1[i] - mA2[i] * mY2[i];
            mX2[i] = mX1[i];
            mX1[i] = x;
            mY2[i] = mY1[i];
            mY1[i] = y;
            x = y;
        }
        return x;
    }

    int getNumStages() const { return mNumStages; }
    int getMaxStages() const { return mMaxStages; }
    double* a1() { return mA1.get(); }
    double* a2() { return mA2.get(); }
    double* b0() { return mB0.get(); }
    double* b1() { return mB1.get(); }
    double* b2() { return mB2.get(); }

protected:
    std::unique_ptr<double[]> mA1, mA2, mB0, mB1, mB2;
    std::unique_ptr<double[]> mX1, mX2, mY1, mY2;
    int mNumStages;
    int mMaxStages;
};

}   // namespace tavic
