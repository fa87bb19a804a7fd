// Test helpers for the crossovers: independent reference allpasses and responses of each band.
#pragma once

#include "../../../dsp/FilterResponse.h"

#include "tavic2/BiquadCascade.h"
#include "tavic2/InfiniteImpulseResponseDesigner.h"

#include <memory>
#include <vector>

namespace CrossoverTest {

// A Butterworth allpass of the given order, designed here rather than taken from a crossover, and
// run in double precision direct form II by the test's own loop.
class ReferenceAllpass
{
public:
    ReferenceAllpass(double rate, double hz, int order) : mCascade(8)
    {
        tavic2::InfiniteImpulseResponseDesigner designer;
        designer.setSampleRate(rate);
        designer.setPrototypeOrder(order);
        designer.setFrequency(hz);
        designer.setMode(tavic2::InfiniteImpulseResponseDesigner::kLowPass);
        mCascade.setOrder(order);
        designer.getBiquadCascadeCoefficients(mCascade.b0(), mCascade.b1(), mCascade.b2(), mCascade.a1(),
                                              mCascade.a2());
        mCascade.turnIntoAllpass();
        mCascade.reset();
    }

    double operator()(double x)
    {
        for (int i = 0; i < mCascade.getNumStages(); ++i) {
            double& s1 = mCascade.y1()[i];
            double& s2 = mCascade.y2()[i];
            const double w = x - mCascade.a1()[i] * s1 - mCascade.a2()[i] * s2;
            x = mCascade.b0()[i] * w + mCascade.b1()[i] * s1 + mCascade.b2()[i] * s2;
            s2 = s1;
            s1 = w;
        }
        return x;
    }

private:
    tavic2::BiquadCascade mCascade;
};

// Several reference allpasses in series.
class ReferenceChain
{
public:
    void add(double rate, double hz, int order)
    {
        mStages.push_back(std::make_unique<ReferenceAllpass>(rate, hz, order));
    }
    double operator()(double x)
    {
        for (auto& stage : mStages) {
            x = (*stage)(x);
        }
        return x;
    }

private:
    std::vector<std::unique_ptr<ReferenceAllpass>> mStages;
};

// An impulse followed by white noise: both kinds of input the sum checks run on.
inline std::vector<float> impulseThenNoise(int impulseLength, int noiseLength)
{
    std::vector<float> input(static_cast<size_t>(impulseLength), 0.0f);
    input[0] = 1.0f;
    const std::vector<float> noise = DspTest::whiteNoise(noiseLength);
    input.insert(input.end(), noise.begin(), noise.end());
    return input;
}

// The analog-warped frequency ratio times hz, as the bilinear transform maps it: the digital
// response at the result equals the analog prototype's at ratio x hz.
inline double warpedHz(double hz, double ratio, double rate)
{
    return rate / M_PI * std::atan(ratio * std::tan(M_PI * hz / rate));
}

}   // namespace CrossoverTest
