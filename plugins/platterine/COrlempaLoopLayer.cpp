// Reading, cross-fading, low-cutting and placing a loop layer.
#include "COrlempaLoopLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace libFX {

namespace {

constexpr float kLowCutGlide = 0.185f;
constexpr float kInitialLowCutHz = 10.0f;

}   // namespace

// The players are borrowed, not copied, so the array must outlive the layer and hold at least the
// clamped number of types. The clamp keeps every index inside mTypeWeight.
COrlempaLoopLayer::COrlempaLoopLayer(libFXSamplePlayer* players, int typeCount, bool withLowCut)
    : mPlayers(players), mTypeCount(std::clamp(typeCount, 1, kMaxTypes))
{
    if (withLowCut) {
        for (auto& filter : mLowCut) {
            filter = std::make_unique<CRSFilter>(2);
            filter->setType(CRSFilter::kHighPass);
            filter->setButterworthOrder(2);
            filter->setCrossoverFrequency(kInitialLowCutHz);
        }
    }
    setBlockSize(1024);
}

void COrlempaLoopLayer::setSampleRate(float rate)
{
    for (auto& filter : mLowCut) {
        if (filter) {
            filter->setSampleRate(rate);
        }
    }
}

// prepare() writes its frames into these buffers without checking their size, so no later block
// may be longer than the size given here.
void COrlempaLoopLayer::setBlockSize(int frames)
{
    mBuffer.alloc(static_cast<unsigned long>(std::max(frames, 1)), 2);
    mTypeBuffer.alloc(static_cast<unsigned long>(std::max(frames, 1)), 2);
}

void COrlempaLoopLayer::clearFilters()
{
    for (auto& filter : mLowCut) {
        if (filter) {
            filter->resetBuffers();
        }
    }
}

void COrlempaLoopLayer::prepare(int frames, int type, float amount, bool isBefore, float gate, float lowCutHz)
{
    type = std::clamp(type, 0, mTypeCount - 1);
    // The weights move even in blocks that return early as silent. Going from type 0 to type 2
    // sends weight 0 from 1 to 0 and weight 2 from 0 to 1 in one block; the next block finds both
    // settled, so at most two types sound together.
    for (int t = 0; t < mTypeCount; ++t) {
        mTypeWeight[t].moveTo(t == type ? 1.0f : 0.0f);
    }
    const float level = amount >= 1e-19f ? amount * gate : 0.0f;
    // A change of place is a cross-fade too: at level 0.5, moving from before to after ramps one
    // from 0.5 to 0 and the other from 0 to 0.5.
    mBefore.moveTo(isBefore ? level : 0.0f);
    mAfter.moveTo(isBefore ? 0.0f : level);
    // The flag also keeps add() from playing a buffer left over from an earlier block.
    mIsFilled = !(mBefore.isSilent() && mAfter.isSilent());
    if (!mIsFilled) {
        return;
    }
    float** out = mBuffer.getChannels();
    bool isFirst = true;
    for (int t = 0; t < mTypeCount; ++t) {
        const Ramp& weight = mTypeWeight[t];
        if (weight.isSilent()) {
            continue;
        }
        float** target = isFirst ? out : mTypeBuffer.getChannels();
        // A player that delivers nothing must leave silence, or the previous contents of the
        // buffer would sound again.
        if (!mPlayers[t].copyBlock(target, frames)) {
            for (int c = 0; c < 2; ++c) {
                std::fill(target[c], target[c] + frames, 0.0f);
            }
        }
        // A settled type is taken as it is; the two types of a change fade across the block.
        const float step = (weight.end - weight.start) / float(frames);
        if (!isFirst) {
            for (int c = 0; c < 2; ++c) {
                for (int i = 0; i < frames; ++i) {
                    out[c][i] += target[c][i] * (weight.start + step * float(i));
                }
            }
        } else if (weight.start != 1.0f || weight.end != 1.0f) {
            for (int c = 0; c < 2; ++c) {
                for (int i = 0; i < frames; ++i) {
                    out[c][i] *= weight.start + step * float(i);
                }
            }
        }
        isFirst = false;
    }
    // The constructor makes both filters or neither, so testing one is enough.
    if (mLowCut[0]) {
        // The frequency moves only in blocks that sound and rests in silent ones. From 10 Hz
        // towards 110 Hz it goes to 28.5 Hz, then to about 43.6 Hz.
        if (std::fabs(lowCutHz - mLowCutHz) > 1.0f) {
            mLowCutHz += kLowCutGlide * (lowCutHz - mLowCutHz);
            mLowCut[0]->setCrossoverFrequency(mLowCutHz);
            mLowCut[1]->setCrossoverFrequencyLike(*mLowCut[0]);
        }
        CRSFilter::processStereo(*mLowCut[0], *mLowCut[1], out, out, frames);
    }
}

// The loop is only read here, so one prepare() can serve both places in the chain, even when both
// ramps are active.
void COrlempaLoopLayer::add(float** io, int frames, const Ramp& amount)
{
    if (!mIsFilled || amount.isSilent()) {
        return;
    }
    float** loop = mBuffer.getChannels();
    if (amount.start == amount.end) {
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < frames; ++i) {
                io[c][i] += loop[c][i] * amount.end;
            }
        }
        return;
    }
    const float step = (amount.end - amount.start) / float(frames);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < frames; ++i) {
            io[c][i] += loop[c][i] * (amount.start + step * float(i));
        }
    }
}

}   // namespace libFX
