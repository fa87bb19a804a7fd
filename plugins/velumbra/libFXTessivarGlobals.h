// The engine's constant tables: FFT sizes, overlaps, the overlaps' level corrections and their texts.
#pragma once

namespace Velumbra {
namespace libFXTessivarGlobals {

constexpr int kFFTSizeCount = 6;
constexpr int kOversampleCount = 4;

// Indexed by the "FFTSize" and "FFTOversample" rows' values.
extern const int g_fft_size_values[kFFTSizeCount];                  // 128 .. 4096
extern const int g_oversample_values[kOversampleCount];             // 4, 8, 16, 32
extern const float g_oversample_vol_correction[kOversampleCount];   // -6, -12, -18, -24 dB
extern const char* const g_fft_size_strings[kFFTSizeCount];         // "128" .. "4.096"
extern const char* const g_oversample_strings[kOversampleCount];    // "4x" .. "32x"

// The table position of a list row's value: (int)(value + 0.02) within 0 .. count - 1, so a value
// a hair below the next step counts as that step. NaN gives 0.
int listIndex(float value, int count);

}   // namespace libFXTessivarGlobals
}   // namespace Velumbra
