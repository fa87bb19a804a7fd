// The sample-rate converter's interpolation: Catmull-Rom cubics at evenly stepped positions.
#pragma once

namespace libFX {

// Samples a history at count positions start + (first + j) x step, j = 0 .. count - 1 (never below
// 1), with the Catmull-Rom cubic through the four samples around each, for one channel or for two
// that share the positions (secondHistory and secondOut null for one). Reads the history from the
// first position's whole part - 1 to the last one's + 2, and at least to the first one's + 6.
// Audio thread; never allocates.
void interpolateCatmullRom(const float* firstHistory, const float* secondHistory, double start, double step,
                           int first, int count, float* firstOut, float* secondOut);

}   // namespace libFX
