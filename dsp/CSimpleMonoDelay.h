// Plain mono delay line.
#pragma once

#include "CMonoDelayBase.h"

namespace DSP {
namespace DELAY {

// The ring-buffer line as a plain delay: each sample in gives the sample of delay samples ago.
// Callers use the float-pointer block forms and the by-value sample form; the base's stereo and
// by-reference sample forms do nothing on a mono line. Audio thread.
//
// The by-value processReplace deliberately hides the base's by-reference ones: with both visible, a
// call with a float variable would be ambiguous.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CSimpleMonoDelay : public CMonoDelayBase
{
public:
    CSimpleMonoDelay() = default;

    using CMonoDelayBase::processBuffer;
    // out[i] = the delayed in[i]; in place allowed.
    void processBuffer(float* in, float* out, long n) override;

    // n samples through the line, in place.
    virtual void processReplace(float* io, long n);
    // Feeds n samples into the line and leaves io unchanged, so the line plays on with them inside.
    virtual void processBypass(float* io, long n);
    // One sample through the line; returns the delayed sample.
    virtual float processReplace(float x);
};
#pragma GCC diagnostic pop

}   // namespace DELAY
}   // namespace DSP
