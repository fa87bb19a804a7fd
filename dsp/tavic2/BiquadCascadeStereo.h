// A biquad cascade whose stages serve two channels: the base state is the left channel's.
#pragma once

#include "BiquadCascade.h"

namespace tavic2 {

// Coefficients, stage count, setOrder and copySettingsFrom are shared by both channels.
class BiquadCascadeStereo : public BiquadCascade
{
public:
    explicit BiquadCascadeStereo(int maxStages);   // 0 or less gives kDefaultMaxStages
    ~BiquadCascadeStereo() override;

    // Zeroes the state of both channels.
    void reset() override;
    // Both channels' state.
    bool hasFiniteState() const override;

    double* x1Right() { return mX1Right.get(); }
    double* x2Right() { return mX2Right.get(); }
    double* y1Right() { return mY1Right.get(); }
    double* y2Right() { return mY2Right.get(); }

private:
    std::unique_ptr<double[]> mX1Right, mX2Right, mY1Right, mY2Right;
};

}   // namespace tavic2
