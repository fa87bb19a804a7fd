// Peak measurement and a small in-place real FFT.
#pragma once

namespace DSP {
namespace Analyse {

// The largest of the n values; -99.0 when n is not positive. Any thread.
float getMax(float* p, long n);

// The larger of |maximum| and |minimum| of the n values. An empty buffer measures as 9999.0 (the
// maximum starts at -9999 and the minimum at 0), which callers treat as "no measurement". Any thread.
float getAbsMax(float* p, long n);

namespace FFT {

// In-place forward FFT of n real values, n a power of two of at least 2 (other n leave data alone).
// The result is divided by n and packed as data[0] = Re X[0], data[1] = Re X[n/2] and, for
// k = 1 .. n/2 - 1, data[2k] = Re X[k], data[2k + 1] = Im X[k], with X[k] = sum x[m] e^(-2 pi i m k / n).
// Allocates a temporary of n floats on each call: not for the audio thread.
void realfft_radix2_unshuffled(float* data, long n);

}   // namespace FFT
}   // namespace Analyse
}   // namespace DSP
