// Circular hit test.
#include "Meruv_HitCircular.h"

#include <cmath>

namespace Meruv {

// Measures the straight-line distance from the truncated centre and compares it inclusively, so a
// point exactly on the rim hits.
bool hitCircular(CPoint point, CRect rect)
{
    const CPoint centre = rect.center();
    const float dx = float(point.x) - float(int(centre.x));
    const float dy = float(point.y) - float(int(centre.y));
    return std::sqrt(dx * dx + dy * dy) <= float(rect.width() / 2.0);
}

}   // namespace Meruv
