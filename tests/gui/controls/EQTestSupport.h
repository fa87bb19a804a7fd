// What the EQ tests measure their curves against: one band of the DSP library's equaliser, run at
// the plots' design rate, its level read off the impulse response.
#pragma once

#include "../../dsp/FilterResponse.h"
#include "CEQFilter.h"
#include "Meruv_EQPlot.h"

#include <vector>

namespace EQTest {

// The level in dB at atHz of a band of the plot's type (peak q as a bandwidth in octaves).
inline double measuredBandLevel(int type, float hz, float q, float gainDb, double atHz)
{
    constexpr double kRate = Meruv::Meruv_EQPlot::kDesignRate;
    static const int kCookbookType[] = {DSP::Filter::kPeaking, DSP::Filter::kLowShelf,
                                        DSP::Filter::kHighShelf, DSP::Filter::kLowPass,
                                        DSP::Filter::kHighPass};
    DSP::Filter::CEQFilter filter;
    filter.setSampleRate(static_cast<long>(kRate));
    filter.setFilterType(kCookbookType[type]);
    filter.setQIsBandWidth(type == Meruv::Meruv_EQPlot::kPeak);
    filter.SetQ(q);
    filter.setGain(gainDb);
    filter.setFreq(hz);
    // The filter's own coefficients, run with a history in double precision so that deep stop bands
    // are not buried under the rounding of a 32-bit loop.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    const std::vector<double> response =
        DspTest::impulseResponse(DspTest::SampleFilter([&](double x) {
                                     const double y = filter.mB0 * x + filter.mB1 * x1 + filter.mB2 * x2 -
                                                      filter.mA1 * y1 - filter.mA2 * y2;
                                     x2 = x1;
                                     x1 = x;
                                     y2 = y1;
                                     y1 = y;
                                     return y;
                                 }),
                                 1 << 15);
    return DspTest::magnitudeDbAt(response, atHz, kRate);
}

}   // namespace EQTest
