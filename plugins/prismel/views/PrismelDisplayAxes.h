// The axes that the Prismel's filter views share: a logarithmic frequency axis from 20 Hz to
// 22050 Hz, a gain axis from +24 dB down to silence, and the smooth interpolation between bins.
#pragma once

#include "CColor.h"
#include "CRect.h"

namespace Meruv {
class CDrawContext;
}

namespace Prismel {

// The frequency range every filter view shows, and the gain at the top of a plot.
inline constexpr float minEQFreq = 20.0f;
inline constexpr float maxEQFreq = 22050.0f;
inline constexpr float dbBoost = 24.0f;

// The outline of the filter display.
inline constexpr Meruv::CColor kDisplayOutlineColor = {71, 74, 99, 255};

// L(f) = ln(0.1 f) / ln(1.02): the axis position of a frequency, in steps of 2 %. The ratio 1.02 is
// the single-precision one, which the saved screen positions of EQ points were made with.
float logFrequency(float hz);
// L(maxEQFreq) - L(minEQFreq).
float logFrequencySpan();
// The frequency at x of a width of `width` pixels: minEQFreq x 1.02^(x S / width).
float frequencyAt(float x, float width);
// The pixel of a frequency on a plot `width` pixels wide (the inverse of frequencyAt).
float positionOfFrequency(float hz, float width);

// Gain in dB at v pixels below the top of a plot h pixels tall: +24 dB at the top, 0 dB in the
// middle, and below it twice the slope, down to silence (-48 dB) at the bottom. Above the top stays
// +24 dB. A plot without height gives 0 dB.
float gainAtOffset(float v, float h);
inline float gainAt(float y, const Meruv::CRect& plot)
{
    return gainAtOffset(float(y - plot.top), float(plot.height()));
}
// The plot's vertical position of a gain as a share of half its height: dB / 24 above 0 dB, dB / 48
// below, within -1 .. 1.
float gainPosition(float db);
// 10^(dB / 20), or 0 (silence) beyond 47 dB either way.
float amplitudeOfGain(float db);

// The value at a fractional bin position: the two neighbouring bins joined by a raised cosine.
// Bins outside 0 .. count - 1 read as `outside`; the upper neighbour past the end repeats the lower.
float binValueAt(const float* data, int count, float position, float outside);

// The columns [first, last) of a plot that the context's clip shows, with a few to spare on either
// side. Plots walk only these: at the strongest zoom a view is a hundred times wider than what shows.
void visibleColumns(Meruv::CDrawContext* context, const Meruv::CRect& plot, int& first, int& last);

}   // namespace Prismel
