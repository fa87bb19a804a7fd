// The phase vocoder's per-bin loops, four bins at a time: polar analysis, true frequencies and the
// running-phase resynthesis.
#pragma once

#include "ipptypes.h"

namespace Velumbra {

// Each kernel runs four bins at a time where the processor has SSE2 and the rest one by one with the
// same arithmetic, so both paths give the same results. Outputs must not overlap inputs unless said.
// Audio thread: nothing allocates.

// magnitudes[j] = 2 |bins[j]| and phases[j] = atan2(im, re) in -pi .. pi for j < count; 0 for a zero
// bin. The phase lies within 3e-7 rad of the library's atan2 (the sign of a zero imaginary part
// aside).
void computeBinPolar(const Ipp32fc* bins, int count, float* magnitudes, float* phases);
void computeBinPolar(float re, float im, float& magnitude, float& phase);

// What the bins of one frame share: the FFT size (a power of two), its hop and the bin width.
struct BinFrame
{
    int fftSize;
    int hop;
    float binHz;
};

// In place: phases[j] (from computeBinPolar) becomes bin j's true frequency in Hz, from its advance
// since lastPhases[j], which takes the new phase. The advance less the expected j x 2 pi hop / N is
// brought into -pi .. pi by an even number of half turns (rounded away from zero), and
// frequency = (advance x overlap / 2 pi + j) x bin width.
void computeBinFrequencies(float* phases, float* lastPhases, int count, const BinFrame& frame);

// Resynthesis: each running phase advances by (frequency / bin width - j) x 2 pi hop / N plus the
// expected j x 2 pi hop / N, is kept in -pi .. pi, and bins[j] = magnitude x (cos, sin)(phase).
// The sine and cosine lie within 2e-7 of the library's.
void synthesiseBins(float* runningPhases, const float* magnitudes, const float* frequencies, int count,
                    const BinFrame& frame, Ipp32fc* bins);

}   // namespace Velumbra
