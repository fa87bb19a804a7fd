// A cookbook equaliser biquad whose owner runs the sample loop on its coefficients and histories.
#pragma once

#include "CookbookBiquadState.h"

namespace DSP::Filter {

// Every setter stores its value and recomputes all five coefficients at once; the histories survive
// setters and are cleared only by Clear(). The owner filters each channel with
// y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 and then shifts the history (filterStereo does this), and
// calls clearHistoriesIfNotFinite once per block when it runs its own loop.
// No locking: the owner calls setters and runs the loop on one thread (or guards them itself).
// Nothing allocates, so setters are safe on the audio thread (they do transcendental work, though:
// call them at most once per processing chunk).
class CEQFilter : public CookbookBiquadState
{
public:
    static constexpr float kMinDesignHz = 5.0f;
    static constexpr float kMaxDesignHz = 22000.0f;

    // Coefficients and histories start at 0 (silence) until the first setter.
    CEQFilter() = default;

    void setFreq(float hz);          // stored clamped to 1 .. rate / 2
    void setSampleRate(long rate);   // positive rates only
    void SetQ(float q);              // Q, or the bandwidth in octaves in bandwidth mode
    void setFilterType(int type);    // CookbookType; others give silence
    void setQIsBandWidth(bool isBandwidth);
    void setGain(float gainDb);   // a gain that is not finite is ignored
    // The three at once, one design (as setFreq, setGain and SetQ in turn); audio thread per block.
    void setFreqGainAndQ(float hz, float gainDb, float q);
    // Every setting at once, one design. The frequency is stored as given (getFreq answers it);
    // only the design limits it. A frequency or gain that is not finite keeps the last one.
    void update_coeffs(int type, float frequency, float q, float gainDb, bool qIsBandwidth);
    void Clear();

    float getFreq() const { return mFrequencyHz; }
    float getSampleRate() const { return mSampleRate; }

private:
    void computeCoefficients();

    float mSampleRate = 44100.0f;
    int mType = 0;
    float mFrequencyHz = 0.0f;
    float mQ = 0.0f;
    float mGainDb = 0.0f;
    bool mQIsBandwidth = false;
};

}   // namespace DSP::Filter
