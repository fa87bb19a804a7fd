// The passes that turn a complex transform of half the length into a real one and back.
#pragma once

namespace ippfft {

// A real signal x of N = 2M points read as M complex values z[m] = x[2m] + i x[2m + 1] has the
// spectrum Z of M points; the signal's own spectrum X follows from Z and its mirror image,
// X[k] = (Z[k] + conj Z[M - k]) / 2 - i W^k (Z[k] - conj Z[M - k]) / 2 with W = e^(-2 pi i / N),
// and the way back is the same relation solved for Z. twiddleRe / twiddleIm hold W^k for
// k = 0 .. M / 2. Both passes run on the audio thread and never allocate.

// data holds Z (M complex values) and room for one more; turns it in place into the CCS spectrum
// of x (M + 1 complex values: X[0] .. X[M], zero imaginary parts at both ends), times scale.
void unpackRealSpectrum(float* data, int half, const float* twiddleRe, const float* twiddleIm, float scale);

// From the CCS spectrum ccs (M + 1 complex values; the imaginary parts of X[0] and X[M] are
// ignored) writes to z (M complex values, not overlapping ccs) the Z whose unscaled inverse complex
// transform gives x times N times scale as complex pairs, as an unscaled real inverse would.
void packRealSpectrum(const float* ccs, float* z, int half, const float* twiddleRe, const float* twiddleIm,
                      float scale);

}   // namespace ippfft
