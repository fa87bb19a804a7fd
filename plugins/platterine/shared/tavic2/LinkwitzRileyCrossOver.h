// One channel of a Linkwitz-Riley crossover: a low band and a high band that add up to an allpass.
#pragma once

#include "tavic2/BiquadCascade.h"
#include "tavic2/CascadeDirectForm2.h"

namespace tavic2 {

// The low band is a Butterworth low-pass of order N run twice (12 N dB per octave, -6 dB at the
// crossover frequency). The high band is the Butterworth allpass (the same poles) minus the low
// band, so low + high is that allpass for any input. For odd N the high band is the squared
// high-pass with inverted polarity; saved sound relies on it, so there is no special case.
//
// Each setter redesigns at once with a designer on the stack: nothing allocates after construction,
// so owners may glide the frequency on the audio thread. A redesign keeps the cascade states.
// No locking: the owner never runs a setter while another thread processes.
class LinkwitzRileyCrossOver
{
public:
    // Every user passes 8 (slopes up to 96 dB per octave). The order starts at min(maxOrder, 2):
    // 1000 Hz, 24 dB per octave at 44100 Hz.
    explicit LinkwitzRileyCrossOver(int maxOrder);
    LinkwitzRileyCrossOver(const LinkwitzRileyCrossOver&) = delete;
    LinkwitzRileyCrossOver& operator=(const LinkwitzRileyCrossOver&) = delete;

    // Ignored unless above 0, finite and different from the current rate.
    void setSampleRate(double rate);
    // Always redesigns; the design is limited to 1 Hz .. 0.4995 x the sample rate.
    void setCrossoverFrequency(double hz);
    // Order = slope / 12 when that lies in 1 .. maxOrder, else kept; redesigns either way.
    void setSlope(int dBPerOctave);
    // Takes rate, frequency, order and coefficients of another crossover of the same maximum order
    // (a stereo split designs one channel and copies it); the states stay.
    void copyDesignFrom(LinkwitzRileyCrossOver& other);
    // Clears the states of the three cascades; the coefficients stay.
    void resetBuffers();
    // Audio thread, once per block: clears the states when any of them stopped being finite, so a
    // NaN or infinity in the input silences the channel for one block at most.
    void resetNonFiniteState();

    // One sample; low may alias the input. Audio thread.
    inline void processSample(float in, float& low, float& high);

    double getSampleRate() const { return mSampleRate; }
    double getCrossoverFrequency() const { return mFrequencyHz; }
    int getOrder() const { return mOrder; }
    int getMaxOrder() const { return mMaxOrder; }
    BiquadCascade& getFirstLowPass() { return mFirstLowPass; }
    BiquadCascade& getSecondLowPass() { return mSecondLowPass; }
    BiquadCascade& getAllpass() { return mAllpass; }

private:
    void redesign();

    int mMaxOrder;
    BiquadCascade mFirstLowPass;
    BiquadCascade mSecondLowPass;
    BiquadCascade mAllpass;
    double mSampleRate = 44100.0;
    double mFrequencyHz = 1000.0;
    int mOrder;
};

inline void LinkwitzRileyCrossOver::processSample(float in, float& low, float& high)
{
    // The 1e-19 offsets keep silence from decaying into denormals in the double states.
    const double x = static_cast<double>(in) + 1e-19;
    const float once = static_cast<float>(runDirectForm2(mFirstLowPass, x));
    const float lowBand =
        static_cast<float>(runDirectForm2(mSecondLowPass, static_cast<double>(once) + 1e-19));
    const float allpass = static_cast<float>(runDirectForm2(mAllpass, x));
    low = lowBand;
    high = allpass - lowBand;
}

}   // namespace tavic2
