// Sample loop of the plain stereo delay.
#include "CSimpleStereoDelay.h"

namespace DSP {
namespace DELAY {

void CSimpleStereoDelay::process(float** in, float** out, long n)
{
    for (long i = 0; i < n; ++i) {
        out[0][i] = mLeft.processReplace(in[0][i]);
        out[1][i] = mRight.processReplace(in[1][i]);
    }
}

void CSimpleStereoDelay::processReplace(float& l, float& r)
{
    l = mLeft.processReplace(l);
    r = mRight.processReplace(r);
}

}   // namespace DELAY
}   // namespace DSP
