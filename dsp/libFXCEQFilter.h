// libFX::CEQFilter: a stereo cookbook equaliser biquad with its own sample loop.
#pragma once

#include "CookbookBiquadState.h"

namespace libFX {

// The owner writes mType, mQ, mGainDb and mQIsBandwidth directly and then calls CalcFilterCoeffs();
// setFreq and setSampleRate recompute by themselves. Histories survive every setter and are cleared
// only by reset(). No locking: settings and process() run on one thread (the filter pair sets its
// resonance bands at the start of each chunk on the audio thread). Nothing allocates.
class CEQFilter : public DSP::Filter::CookbookBiquadState
{
public:
    static constexpr double kMinDesignHz = 5.0;
    static constexpr double kMaxDesignHz = 20000.0;

    // Coefficients and histories start at 0 (silence) until the first setter or CalcFilterCoeffs.
    CEQFilter() = default;

    void setFreq(float hz);          // stored clamped to 1 .. rate / 2, then recomputes
    void setSampleRate(long rate);   // positive rates only, then recomputes
    void CalcFilterCoeffs();
    // Both channels, n samples each, through y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2; in place allowed.
    // Histories that are no longer finite afterwards are cleared.
    void process(float** in, float** out, long n);
    void reset();

    float getFreq() const { return mFrequencyHz; }

    float mSampleRate = 44100.0f;
    int mType = 0;     // DSP::Filter::CookbookType
    float mQ = 0.0f;   // Q, or the bandwidth in octaves in bandwidth mode
    float mGainDb = 0.0f;
    bool mQIsBandwidth = false;

private:
    float mFrequencyHz = 0.0f;
};

}   // namespace libFX
