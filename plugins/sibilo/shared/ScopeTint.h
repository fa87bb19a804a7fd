// The green tint that scope displays lay over the parts of a waveform where their effect works.
#pragma once

#include <algorithm>

namespace ScopeTint {

// One premultiplied BGRA pixel: red and blue times (1 - amount), green times (1 + amount), each
// truncated. Green stays at most the pixel's alpha, the brightest a premultiplied pixel can hold
// (the same as full green for an opaque one); transparent pixels stay transparent.
inline void tintPixel(unsigned char* pixel, float amount)
{
    const float keep = std::clamp(1.0f - amount, 0.0f, 1.0f);
    const float boost = std::max(1.0f + amount, 0.0f);
    pixel[0] = static_cast<unsigned char>(float(pixel[0]) * keep);
    pixel[2] = static_cast<unsigned char>(float(pixel[2]) * keep);
    pixel[1] = static_cast<unsigned char>(std::min(float(pixel[1]) * boost, float(pixel[3])));
}

// A row of width pixels, all by the same amount.
inline void tintRow(unsigned char* row, int width, float amount)
{
    for (int x = 0; x < width; ++x)
        tintPixel(row + x * 4, amount);
}

}   // namespace ScopeTint
