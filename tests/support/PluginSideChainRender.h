// A stereo signal, and a side chain when given, through a whole plug-in instance in host blocks, as
// the format adapters hand them over: the side chain is the second input bus.
#pragma once

#include "AudioBusInformation.h"
#include "CBrimoral_TarsisPlugin.h"
#include "TestTones.h"

#include <algorithm>

namespace PluginSideChainRender {

inline TestTones::Stereo render(CBrimoral_TarsisPlugin& plugin, const TestTones::Stereo& main,
                                const TestTones::Stereo* sideChain, int block = 512)
{
    return TestTones::renderBlocks(
        [&plugin](float** in, float** side, float** out, int n, float*) {
            float* inputs[4] = {in[0], in[1], side != nullptr ? side[0] : nullptr,
                                side != nullptr ? side[1] : nullptr};
            Tarsis::AudioBusInformation buses(inputs, side != nullptr ? 2 : 1, out, 1, n);
            plugin.processAudio(buses);
        },
        main, sideChain, block);
}

}   // namespace PluginSideChainRender
