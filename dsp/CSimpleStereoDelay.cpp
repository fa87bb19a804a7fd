// Sample loop of the plain stereo delay.
#include "CSimpleStereoDelay.h"

namespace DSP {
namespace DELAY {

void CSimpleStereoDelay::process(float** in, float** out, long n)
{
    // Each line over the whole block: the same samples as running both sample by sample.
    mLeft.processBuffer(in[0], out[0], n);
    mRight.processBuffer(in[1], out[1], n);
}

void CSimpleStereoDelay::processReplace(float& l, float& r)
{
    l = mLeft.processReplace(l);
    r = mRight.processReplace(r);
}

}   // namespace DELAY
}   // namespace DSP
