// For effect tests: a stereo signal through an effect in blocks, as the shell hands blocks over.
#pragma once

#include "CHostTimeInfo.h"
#include "CInsertFX.h"

#include <algorithm>
#include <vector>

namespace EffectRender {

struct Stereo
{
    std::vector<float> left, right;
};

// Left and right through the effect in blocks of block frames (the last one shorter); each block gets
// the host time that timeAt(frame) gives for its first frame.
template <typename TimeAt>
Stereo render(CInsertFX& effect, const std::vector<float>& left, const std::vector<float>& right, int block,
              TimeAt timeAt)
{
    Stereo out{std::vector<float>(left.size()), std::vector<float>(left.size())};
    std::vector<float> inLeft = left;
    std::vector<float> inRight = right;
    for (size_t at = 0; at < left.size(); at += static_cast<size_t>(block)) {
        const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), left.size() - at));
        float* in[2] = {inLeft.data() + at, inRight.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        Tarsis::CHostTimeInfo time = timeAt(at);
        effect.process(in, outs, time, n);
    }
    return out;
}

// The host time of a stopped transport whose song position is the block's first frame.
inline Tarsis::CHostTimeInfo songPositionAt(size_t frame)
{
    Tarsis::CHostTimeInfo time;
    time.samplePosition = static_cast<double>(frame);
    return time;
}

// The same with the transport stopped at the song's start.
inline Stereo render(CInsertFX& effect, const std::vector<float>& left, const std::vector<float>& right,
                     int block = 512)
{
    return render(effect, left, right, block, [](size_t) { return Tarsis::CHostTimeInfo(); });
}

}   // namespace EffectRender
