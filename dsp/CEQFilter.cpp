// Settings and coefficient computation of the owner-run cookbook biquad.
#include "CEQFilter.h"

#include "CookbookBiquadDesign.h"

#include <algorithm>
#include <cmath>

namespace DSP::Filter {

void CEQFilter::setFreq(float hz)
{
    mFrequencyHz = limitFrequency(hz, mSampleRate);
    computeCoefficients();
}

void CEQFilter::setSampleRate(long rate)
{
    if (rate <= 0) {
        return;
    }
    mSampleRate = static_cast<float>(rate);
    computeCoefficients();
}

void CEQFilter::setFreqGainAndQ(float hz, float gainDb, float q)
{
    mFrequencyHz = limitFrequency(hz, mSampleRate);
    if (std::isfinite(gainDb)) {
        mGainDb = gainDb;
    }
    mQ = q;
    computeCoefficients();
}

void CEQFilter::update_coeffs(int type, float frequency, float q, float gainDb, bool qIsBandwidth)
{
    mType = type;
    if (std::isfinite(frequency)) {
        mFrequencyHz = frequency;
    }
    mQ = q;
    if (std::isfinite(gainDb)) {
        mGainDb = gainDb;
    }
    mQIsBandwidth = qIsBandwidth;
    computeCoefficients();
}

void CEQFilter::SetQ(float q)
{
    mQ = q;
    computeCoefficients();
}

void CEQFilter::setFilterType(int type)
{
    mType = type;
    computeCoefficients();
}

void CEQFilter::setQIsBandWidth(bool isBandwidth)
{
    mQIsBandwidth = isBandwidth;
    computeCoefficients();
}

void CEQFilter::setGain(float gainDb)
{
    if (!std::isfinite(gainDb)) {
        return;   // the last valid gain stays
    }
    mGainDb = gainDb;
    computeCoefficients();
}

void CEQFilter::Clear()
{
    clearHistories();
}

void CEQFilter::computeCoefficients()
{
    // The stored frequency keeps its own limits; the design frequency never leaves 5 .. 22000 Hz nor
    // reaches the Nyquist frequency of the current rate, also after a rate change.
    float designHz = std::clamp(mFrequencyHz, kMinDesignHz, kMaxDesignHz);
    designHz = std::min(designHz, static_cast<float>(kMaxDesignRatio * mSampleRate));

    CookbookSettings settings;
    settings.type = mType;
    settings.designHz = designHz;
    settings.sampleRate = mSampleRate;
    settings.q = mQ;
    settings.gainDb = mGainDb;
    settings.qIsBandwidth = mQIsBandwidth;
    settings.roundsShelfTermsToFloat = false;
    design(settings);
}

}   // namespace DSP::Filter
