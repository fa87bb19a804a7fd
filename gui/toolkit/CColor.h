// The toolkit's colour, its ten named colours and the conversion to an opaque colour.
#pragma once

#include <cstdint>

namespace Meruv {

// Red, green, blue and alpha (255 = opaque), straight (not premultiplied). The byte order is
// the renderer's 8-bit colour's, so the two convert by copying the bytes. A plain aggregate, so
// colour tables are constant-initialised and hold their values before any static initialiser runs.
struct CColor
{
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;

    bool operator==(const CColor&) const = default;

    // The colour as it looks over black, opaque (see convertCColorNoAlpha below).
    constexpr CColor getColorNoAlpha() const;
};

// Grey is 127, not 128; the transparent colour is white with alpha 0.
inline constexpr CColor kTransparentCColor = {255, 255, 255, 0};
inline constexpr CColor kBlackCColor = {0, 0, 0, 255};
inline constexpr CColor kWhiteCColor = {255, 255, 255, 255};
inline constexpr CColor kGreyCColor = {127, 127, 127, 255};
inline constexpr CColor kRedCColor = {255, 0, 0, 255};
inline constexpr CColor kGreenCColor = {0, 255, 0, 255};
inline constexpr CColor kBlueCColor = {0, 0, 255, 255};
inline constexpr CColor kYellowCColor = {255, 255, 0, 255};
inline constexpr CColor kMagentaCColor = {255, 0, 255, 255};
inline constexpr CColor kCyanCColor = {0, 255, 255, 255};

// The colour as it looks over black, opaque: each channel times alpha / 255 (single precision),
// truncated. (255, 128, 0, 128) gives (128, 64, 0, 255).
constexpr CColor convertCColorNoAlpha(const CColor& color)
{
    const float factor = float(color.alpha) / 255.0f;
    return CColor{uint8_t(float(color.red) * factor), uint8_t(float(color.green) * factor),
                  uint8_t(float(color.blue) * factor), 255};
}

constexpr CColor CColor::getColorNoAlpha() const
{
    return convertCColorNoAlpha(*this);
}

}   // namespace Meruv
