// Pixel effects on bitmap images: greying a rectangle.
#pragma once

#include "CRect.h"

#include <cstdint>

namespace Meruv {

// A view of four-byte pixels (three colour bytes, then alpha), rows bytesPerRow apart from the
// first row's start. Not owned.
struct CBitmapAccessor
{
    unsigned char* firstRow = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
};

class CBitmapEffects
{
public:
    // Moves each colour byte of the pixels in rect (corners in any order, limited to the image)
    // towards the mean of the pixel's three colour bytes by amount (1 grey, 0 unchanged); alpha
    // stays. Greying twice with 1 gives the same as once.
    static void makeRectBlackWhite(const CBitmapAccessor& accessor, const CRect& rect, float amount);
};

}   // namespace Meruv
