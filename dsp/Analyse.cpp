// Peak measurement on the vector library.
#include "Analyse.h"

#include "ipps.h"

#include <climits>
#include <cmath>

namespace DSP {
namespace Analyse {

namespace {

// The vector library takes its length as an int, so a larger n is cut to INT_MAX and the samples
// beyond that are not measured.
int vectorCount(long n)
{
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

}   // namespace

float getMax(float* p, long n)
{
    if (n <= 0)
        return -99.0f;
    float maximum = -99.0f;
    ippsMax_32f(p, vectorCount(n), &maximum);
    return maximum;
}

float getAbsMax(float* p, long n)
{
    float maximum = -9999.0f;
    float minimum = 0.0f;
    if (n > 0)
        ippsMinMax_32f(p, vectorCount(n), &minimum, &maximum);
    // Peaks of either sign count: values between -0.8 and 0.5 give 0.8.
    const float high = std::fabs(maximum);
    const float low = std::fabs(minimum);
    return high > low ? high : low;
}

}   // namespace Analyse
}   // namespace DSP
