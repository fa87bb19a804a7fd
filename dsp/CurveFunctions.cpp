// Curve-shaping functions.
#include "CurveFunctions.h"

#include <cfloat>
#include <cmath>

// Stateless bends of x by a curvature c. Each function picks its formula by the sign of c, and
// both branches meet at plain x when c is 0.
float get_Exp_ASC(float x, float c)
{
    if (c < 0.0f)
        return (1.0f - c) * x / (1.0f - c * x);
    // With c = 1 and x = 0.5 this is 1 - 2 * 0.5 / 1.5, about 0.333.
    return 1.0f - (1.0f + c) * (1.0f - x) / (c * (1.0f - x) + 1.0f);
}

float get_Exp_ASC_pow(float x, float c)
{
    if (c == 0.0f)
        return x;
    float result;
    if (c > 0.0f)
        result = std::pow(x, c + 1.0f);
    else
        result =
            static_cast<float>(1.0 - std::pow(1.0 - static_cast<double>(x), 1.0 - static_cast<double>(c)));
    if (std::fabs(result) < FLT_MIN)
        return 0.0f;
    return result;
}

float get_Exp_ASC_Static_pow3(float x, float c)
{
    if (c >= 0.0f)
        return x + (x * x * x - x) * c;
    const float rest = 1.0f - x;
    return x + ((1.0f - rest * rest * rest) - x) * -c;
}
