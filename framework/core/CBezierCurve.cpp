// The Bezier curve of all control points.
#include "CBezierCurve.h"

namespace Core::Math {

void CBezierCurve::getPointAt(const float& t, POINT& out)
{
    evaluateBezier(getPoints().data(), getNumPoints(), t, mWork, out);
    if (getNumPoints() > 0) {
        mDirty = false;
    }
}

}   // namespace Core::Math
