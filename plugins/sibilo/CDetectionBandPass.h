// The detection band of the sibilance engine: a stereo low-pass at High, then a high-pass at Low.
#pragma once

#include "CRSFilter.h"

namespace libFX {

// Two filter pairs of 48 dB per octave (the CRSFilter's squared Butterworth low-pass at the upper
// edge, its complementary high-pass at the lower edge) over both channels in place. The result is
// exactly that of CRSFilter::processStereo on the low-pass pair and then on the high-pass pair; the
// pass runs sample by sample through all the stages instead of stage by stage through the block, so
// the stages' recursions overlap.
//
// Threads: everything on the audio thread, or while it does not process (rate, reset). Nothing
// allocates after construction.
class CDetectionBandPass
{
public:
    CDetectionBandPass();

    void setSampleRate(double rate);
    // Both edges in Hz, as the filters take them (floored, limited to 10 .. 22000 Hz).
    void setEdges(double lowHz, double highHz);
    void reset();
    // n samples of both channels in place. A filter whose state stops being finite resets itself.
    void process(float* const* io, int n);

    CRSFilter& lowPass(int channel) { return channel == 0 ? mLowPassLeft : mLowPassRight; }
    CRSFilter& highPass(int channel) { return channel == 0 ? mHighPassLeft : mHighPassRight; }

private:
    bool hasTwoStagesEverywhere();

    CRSFilter mLowPassLeft{8};
    CRSFilter mLowPassRight{8};
    CRSFilter mHighPassLeft{8};
    CRSFilter mHighPassRight{8};
};

}   // namespace libFX
