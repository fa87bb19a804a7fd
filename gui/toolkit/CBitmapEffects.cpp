// CBitmapEffects: greying a rectangle of pixels.
#include "CBitmapEffects.h"

#include "CBitmap.h"

#include <algorithm>
#include <cstddef>

namespace Meruv {

void CBitmapEffects::makeRectBlackWhite(const CBitmapAccessor& accessor, const CRect& rect, float amount)
{
    if (accessor.firstRow == nullptr || accessor.width <= 0 || accessor.height <= 0) {
        return;
    }
    // Ordering the corners and limiting them to the image happen together, so a rectangle lying
    // wholly outside ends up with right <= left or bottom <= top and is dropped by the next test.
    const double left = std::max(0.0, std::min(rect.left, rect.right));
    const double right = std::min(double(accessor.width), std::max(rect.left, rect.right));
    const double top = std::max(0.0, std::min(rect.top, rect.bottom));
    const double bottom = std::min(double(accessor.height), std::max(rect.top, rect.bottom));
    if (right <= left || bottom <= top) {
        return;
    }
    const int firstColumn = int(left);
    // The span is truncated to whole columns: a left of 2.5 and a right of 5.5 start at column 2
    // and cover three columns, 2 to 4.
    const int columns = std::min(int(right - left), accessor.width - firstColumn);
    for (int y = int(top); y < bottom; ++y) {
        unsigned char* pixel =
            accessor.firstRow + ptrdiff_t(y) * accessor.bytesPerRow + ptrdiff_t(firstColumn) * 4;
        for (int x = 0; x < columns; ++x, pixel += 4) {
            // The mean is cut to a whole number before blending. Bytes 30, 60, 90 have mean 60; an
            // amount of 0.5 then gives 45, 60, 75, and an amount of 1 gives 60 three times.
            const float mean = float(int(float(pixel[0] + pixel[1] + pixel[2]) * 0.33333334f));
            for (int c = 0; c < 3; ++c) {
                pixel[c] =
                    static_cast<unsigned char>(int(float(pixel[c]) + (mean - float(pixel[c])) * amount));
            }
        }
    }
}

void CBitmap::makeRectBlackWhite(const CRect& rect, float amount)
{
    const wuRzAGG::Image& image = getImage();
    if (!image.isUsable()) {
        return;
    }
    CBitmapAccessor accessor;
    // The accessor borrows the image's row pointer and stride, so the greying writes in place and
    // needs no copy back.
    accessor.firstRow = image.firstRow;
    accessor.width = int32_t(image.width);
    accessor.height = int32_t(image.height);
    accessor.bytesPerRow = image.stride;
    CBitmapEffects::makeRectBlackWhite(accessor, rect, amount);
}

}   // namespace Meruv
