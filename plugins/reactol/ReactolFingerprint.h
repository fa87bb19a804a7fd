// One spectral fingerprint of the Reactol, the constants of its analysis and the band smoothing.
#pragma once

namespace Reactol {

// The analysis every fingerprint comes from: a 16384-point transform, eight frames per window.
constexpr int kFFTSize = 16384;
constexpr int kOverlap = 8;
constexpr int kBinCount = kFFTSize / 2 + 1;     // DC to Nyquist: 8193
constexpr int kMagnitudeCount = kFFTSize + 1;   // the stored array: 16385 floats
constexpr int kMaxBands = 64;
// Bin k lies at k x 44100 / 16384 Hz whatever the host's rate: stored fingerprints and the bands
// are laid out that way.
constexpr float kBinWidthHz = 44100.0f / 16384.0f;
constexpr float kFloorDb = -192.0f;   // no signal
// Levels read from outside are kept within this bound (and finite), so that differences of two
// and sums of 8193 of them stay finite.
constexpr float kLevelLimitDb = 1.0e6f;

// A plain record (131344 bytes): its stored magnitudes are what chunks and fingerprint files keep;
// the band curve and values are derived from them by processResolutionFilter.
struct fingerprint_t
{
    float storedMagnitudes[kMagnitudeCount];   // dB per bin; bins 0 .. 8192 meaningful
    float bandCurve[kMagnitudeCount];          // dB per bin, smoothed over the bands; -192 above 8191
    float bandValues[kMaxBands];               // the curve at each band centre, bandCount used
    int bandCount;                             // used when stored magnitudes are smoothed on loading
    bool hasData;
};

// Smooths fp's stored magnitudes over bands logarithmic bands between 25 Hz and 22050 Hz (plus the
// band below 25 Hz) into its band curve and band values. bands is 1 .. 64; other counts do nothing.
// Sets stored magnitude 0 (DC) to the floor. Any thread; never allocates after the first call
// (which builds the shared join table).
void processResolutionFilter(fingerprint_t* fp, int bands);

// Sets count values of levels to level.
void fillLevels(float* levels, int count, float level);

// Levels from outside: a value that is not finite becomes the floor, one beyond the limit the limit.
void sanitizeLevels(float* levels, int count);

}   // namespace Reactol
