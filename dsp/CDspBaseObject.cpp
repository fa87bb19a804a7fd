// Block and in-place forms of the sample-by-sample processor base.
#include "CDspBaseObject.h"

namespace DSP {

void CDspBaseObject::setSampleRate(float rate)
{
    mSampleRate = rate;
}

float CDspBaseObject::getSampleRate()
{
    return mSampleRate;
}

void CDspBaseObject::reset()
{}

// Does nothing rather than being pure virtual, so a subclass overrides just the channel form it
// needs; the outputs keep their old values.
void CDspBaseObject::process(float&, float&, float&, float&)
{}

void CDspBaseObject::process(float&, float&)
{}

void CDspBaseObject::processBuffer(float** in, float** out, long n)
{
    for (long i = 0; i < n; ++i)
        process(in[0][i], in[1][i], out[0][i], out[1][i]);
}

void CDspBaseObject::processBuffer(float* in, float* out, long n)
{
    for (long i = 0; i < n; ++i)
        process(in[i], out[i]);
}

void CDspBaseObject::processReplace(float& x)
{
    process(x, x);
}

void CDspBaseObject::processReplace(float& l, float& r)
{
    // Each output is the same variable as its input, so an override has to finish with inL before
    // it writes outL, and likewise for the right channel.
    process(l, r, l, r);
}

void CDspBaseObject::processBufferReplace(float** io, long n)
{
    // Goes through the virtual block form, so a subclass that overrides processBuffer changes this
    // one too.
    processBuffer(io, io, n);
}

void CDspBaseObject::processBufferReplace(float* io, long n)
{
    processBuffer(io, io, n);
}

long CDspBaseObject::getLatencySamples()
{
    return 0;
}

}   // namespace DSP
