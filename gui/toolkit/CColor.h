// The toolkit's colour: four bytes in the renderer's order.
#pragma once

#include <cstdint>

namespace Meruv {

// Red, green, blue and alpha (255 = opaque), straight (not premultiplied). The byte order is
// the renderer's 8-bit colour's, so the two convert by copying the bytes.
struct CColor
{
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};

}   // namespace Meruv
