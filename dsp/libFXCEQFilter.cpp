// Coefficients and the stereo sample loop of libFX::CEQFilter.
#include "libFXCEQFilter.h"

#include "CookbookBiquadDesign.h"

#include <algorithm>

namespace libFX {

void CEQFilter::setFreq(float hz)
{
    mFrequencyHz = limitFrequency(hz, mSampleRate);
    CalcFilterCoeffs();
}

void CEQFilter::setSampleRate(long rate)
{
    if (rate <= 0) {
        return;
    }
    mSampleRate = static_cast<float>(rate);
    CalcFilterCoeffs();
}

void CEQFilter::CalcFilterCoeffs()
{
    // The design frequency stays within 5 .. 20000 Hz and below the Nyquist frequency of the rate.
    double designHz = std::clamp(static_cast<double>(mFrequencyHz), kMinDesignHz, kMaxDesignHz);
    designHz = std::min(designHz, DSP::Filter::kMaxDesignRatio * mSampleRate);

    DSP::Filter::CookbookSettings settings;
    settings.type = mType;
    settings.designHz = designHz;
    settings.sampleRate = mSampleRate;
    settings.q = mQ;
    settings.gainDb = mGainDb;
    settings.qIsBandwidth = mQIsBandwidth;
    settings.roundsShelfTermsToFloat = true;
    design(settings);
}

void CEQFilter::process(float** in, float** out, long n)
{
    filterStereo(in, out, n);
}

void CEQFilter::reset()
{
    clearHistories();
}

}   // namespace libFX
