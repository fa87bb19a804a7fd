// Curve points of envelope segments, on top of the envelope's own shape functions.
#include "EnvelopeCurveCoords.h"

#include "CurveFunctions.h"

namespace Meruv {

namespace {

CPoint placeOnSegment(const CPoint& a, const CPoint& b, float t, float shape)
{
    const float dy = float(b.y - a.y);
    return CPoint(a.x + (b.x - a.x) * t, float(a.y) + dy * shape);
}

}   // namespace

CPoint getCurveCoord(const CPoint& a, const CPoint& b, float c, float t)
{
    return placeOnSegment(a, b, t, get_Exp_ASC(t, c));
}

CPoint getCurveCoord_POW(const CPoint& a, const CPoint& b, float c, float t)
{
    return placeOnSegment(a, b, t, get_Exp_ASC_pow(t, c));
}

CPoint getCurveCoord_static_POW(const CPoint& a, const CPoint& b, float c, float t)
{
    return placeOnSegment(a, b, t, get_Exp_ASC_Static_pow3(t, c));
}

}   // namespace Meruv
