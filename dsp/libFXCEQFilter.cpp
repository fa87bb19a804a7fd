// Coefficients and the stereo sample loop of libFX::CEQFilter.
#include "libFXCEQFilter.h"

#include "CookbookBiquadDesign.h"

#include <algorithm>

namespace libFX {

namespace {

void filterChannel(const CEQFilter& f, CEQFilter::History& h, const float* in, float* out, long n)
{
    const float b0 = f.mB0, b1 = f.mB1, b2 = f.mB2, a1 = f.mA1, a2 = f.mA2;
    float x1 = h.x1, x2 = h.x2, y1 = h.y1, y2 = h.y2;
    for (long i = 0; i < n; ++i) {
        const float x = in[i];
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[i] = y;
    }
    h.x1 = x1;
    h.x2 = x2;
    h.y1 = y1;
    h.y2 = y2;
}

}   // namespace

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
    setCoefficients(DSP::Filter::designCookbookBiquad(settings));
}

void CEQFilter::process(float** in, float** out, long n)
{
    filterChannel(*this, mLeft, in[0], out[0], n);
    filterChannel(*this, mRight, in[1], out[1], n);
}

void CEQFilter::reset()
{
    clearHistories();
}

}   // namespace libFX
