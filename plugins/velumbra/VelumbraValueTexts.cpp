// Value texts of the Velumbra's list and split rows.
#include "VelumbraValueTexts.h"

#include "libFXTessivarGlobals.h"

#include <cstdio>

namespace Velumbra {

namespace {
// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 32;
}   // namespace

using namespace libFXTessivarGlobals;

void renderFFTSize(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%s", g_fft_size_strings[listIndex(value, kFFTSizeCount)]);
    }
}

void renderOversampling(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%s", g_oversample_strings[listIndex(value, kOversampleCount)]);
    }
}

void renderSplitFreq(float value, char* text, bool)
{
    if (!text) {
        return;
    }
    if (value >= 22050.0f) {
        std::snprintf(text, kTextRoom, "Upper Off");
    } else if (value <= 0.0f) {
        std::snprintf(text, kTextRoom, "Lower Off");
    } else {
        std::snprintf(text, kTextRoom, "%.1fHz", static_cast<double>(value));
    }
}

void renderSplitMode(float value, char* text, bool)
{
    if (text) {
        std::snprintf(text, kTextRoom, "%s", value > 0.5f ? "Pre" : "Post");
    }
}

}   // namespace Velumbra
