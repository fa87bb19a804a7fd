// Plain stereo delay: two mono lines with one delay.
#pragma once

#include "CStereoDelayBase.h"

namespace DSP {
namespace DELAY {

// Audio thread. Delays both channels by the pair's delay, sample by sample.
class CSimpleStereoDelay : public CStereoDelayBase
{
public:
    CSimpleStereoDelay() = default;

    // out[c][i] = the delayed in[c][i] for channels 0 and 1; in place allowed.
    void process(float** in, float** out, long n);
    // One stereo sample in place.
    void processReplace(float& l, float& r);
};

}   // namespace DELAY
}   // namespace DSP
