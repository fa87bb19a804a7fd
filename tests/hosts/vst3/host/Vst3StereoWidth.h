// For VST 3 host tests of stereo effects: how far apart the two output channels are.
#pragma once

#include "../../../support/StereoWidth.h"
#include "CVst3Plugin.h"

#include <gtest/gtest.h>

namespace TarsisTestHost {

// TestSignals::widestDifference through the plug-in; host automation, when given, arrives with the
// first block, and every block must be taken.
inline float renderWidth(CVst3Plugin& plugin, int frames, int settle, IParameterChanges* changes = nullptr)
{
    return TestSignals::widestDifference(
        [&plugin, &changes](const float* inL, const float* inR, float* outL, float* outR, int n) {
            float* in[2] = {const_cast<float*>(inL), const_cast<float*>(inR)};
            float* out[2] = {outL, outR};
            EXPECT_EQ(plugin.process(in, out, n, changes), kResultOk);
            changes = nullptr;
        },
        frames, settle);
}

}   // namespace TarsisTestHost
