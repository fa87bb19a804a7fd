// The engine's constant tables.
#include "libFXTessivarGlobals.h"

#include <algorithm>

namespace Velumbra {
namespace libFXTessivarGlobals {

const int g_fft_size_values[kFFTSizeCount] = {128, 256, 512, 1024, 2048, 4096};
const int g_oversample_values[kOversampleCount] = {4, 8, 16, 32};
// 10^(-6 k / 20): each doubling of the overlap doubles the overlap-add sum.
const float g_oversample_vol_correction[kOversampleCount] = {0.5011872f, 0.2511886f, 0.1258925f, 0.0630957f};
// A full stop groups the thousands, as the editor shows them.
const char* const g_fft_size_strings[kFFTSizeCount] = {"128", "256", "512", "1.024", "2.048", "4.096"};
const char* const g_oversample_strings[kOversampleCount] = {"4x", "8x", "16x", "32x"};

int listIndex(float value, int count)
{
    const float shifted = value + 0.02f;
    if (!(shifted >= 0.0f)) {
        return 0;
    }
    return std::min(static_cast<int>(std::min(shifted, 1e6f)), count - 1);
}

}   // namespace libFXTessivarGlobals
}   // namespace Velumbra
