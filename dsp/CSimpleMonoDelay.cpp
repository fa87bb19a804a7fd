// Block, in-place and bypass forms of the plain mono delay line.
#include "CSimpleMonoDelay.h"

namespace DSP {
namespace DELAY {

void CSimpleMonoDelay::processBuffer(float* in, float* out, long n)
{
    stepBlock(in, out, n);
}

void CSimpleMonoDelay::processReplace(float* io, long n)
{
    stepBlock(io, io, n);
}

void CSimpleMonoDelay::processBypass(float* io, long n)
{
    for (long i = 0; i < n; ++i)
        step(io[i]);
}

float CSimpleMonoDelay::processReplace(float x)
{
    return step(x);
}

}   // namespace DELAY
}   // namespace DSP
