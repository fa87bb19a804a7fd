// For VST 2 host tests of stereo effects: how far apart the two output channels are.
#pragma once

#include "../../../support/StereoWidth.h"
#include "CVst2Host.h"

#include <algorithm>
#include <vector>

namespace Vst2TestHost {

// TestSignals::widestDifference through the plug-in's processReplacing.
inline float renderWidth(CVst2Host& host, int frames, int settle)
{
    return TestSignals::widestDifference(
        [&host](const float* inL, const float* inR, float* outL, float* outR, int n) {
            std::vector<std::vector<float>> in = {std::vector<float>(inL, inL + n),
                                                  std::vector<float>(inR, inR + n)};
            std::vector<std::vector<float>> out(2, std::vector<float>(size_t(n)));
            host.process(in, out, n);
            std::copy(out[0].begin(), out[0].end(), outL);
            std::copy(out[1].begin(), out[1].end(), outR);
        },
        frames, settle);
}

}   // namespace Vst2TestHost
