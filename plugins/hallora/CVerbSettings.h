// Reverb settings handed from whichever thread changes a parameter to the audio thread.
#pragma once

#include "Verb.h"

#include <atomic>
#include <cstdint>

namespace Hallora {

// post() stores the value of one engine setter and marks it; applyTo() runs every marked setter on
// the engine, in a fixed order, once at the start of a block. Every post reaches the engine (a
// value posted twice before a block is applied once, with the later value), so setters with side
// effects beyond their value, like the oscillator restart of setModulationType, happen as often as
// the parameter was set between blocks, at most once per block. Nothing locks or allocates.
class CVerbSettings
{
public:
    enum Setting : int
    {
        kDecay,
        kSize,
        kDiffusion,
        kEarly,   // setEarly(value, false)
        kLate,
        kMod,
        kModulationType,
        kDamp,
        kLowcut,
        kHighcut,
        kGain,
        kPredelay,   // seconds
        kSettingCount
    };

    // Any thread.
    void post(Setting setting, float value);
    // Audio thread, block start (or while nothing processes).
    void applyTo(Verb& engine);

    bool isPending(Setting setting) const { return (mPending.load() & (1u << setting)) != 0; }
    // The value last posted, applied or not.
    float getPosted(Setting setting) const { return mValues[setting].load(std::memory_order_relaxed); }

private:
    std::atomic<float> mValues[kSettingCount] = {};
    std::atomic<uint32_t> mPending{0};
};

}   // namespace Hallora
