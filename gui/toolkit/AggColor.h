// Conversion of the toolkit's colour to the renderer's.
#pragma once

#include "CColor.h"

#include "agg_color_rgba.h"

namespace Meruv {

// The same four bytes (red, green, blue, alpha) as the renderer's 8-bit colour.
inline agg::rgba8 aggColorFromCColor(const CColor& color)
{
    return agg::rgba8(color.red, color.green, color.blue, color.alpha);
}

}   // namespace Meruv
