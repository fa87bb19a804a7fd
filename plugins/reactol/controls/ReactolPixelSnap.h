// Rectangles of the Reactol displays snapped to pixel centres before thin lines and text are drawn.
#pragma once

#include <cmath>

#include "CRect.h"

namespace Reactol {

// Left and top to floor(v) + 0.5, right and bottom to floor(v) - 0.5. Any thread.
inline Meruv::CRect snappedRect(const Meruv::CRect& rect)
{
    return Meruv::CRect(std::floor(rect.left) + 0.5, std::floor(rect.top) + 0.5, std::floor(rect.right) - 0.5,
                        std::floor(rect.bottom) - 0.5);
}

}   // namespace Reactol
