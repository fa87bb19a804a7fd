// For AAX host tests of stereo effects: how far apart the two output channels are.
#pragma once

#include "../../../support/StereoWidth.h"
#include "CAaxInstance.h"

#include <algorithm>

namespace TarsisAaxHost {

// TestSignals::widestDifference through the instance's stereo component.
inline float renderWidth(CAaxInstance& instance, int frames, int settle)
{
    return TestSignals::widestDifference(
        [&instance](const float* inL, const float* inR, float* outL, float* outR, int n) {
            instance.input(0).assign(inL, inL + n);
            instance.input(1).assign(inR, inR + n);
            instance.process(n);
            std::copy_n(instance.output(0).begin(), n, outL);
            std::copy_n(instance.output(1).begin(), n, outR);
        },
        frames, settle);
}

}   // namespace TarsisAaxHost
