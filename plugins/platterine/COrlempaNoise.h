// The record simulator's noise source: white, pink or brown noise, then an 80 Hz high-pass.
#pragma once

#include "CRSFilter.h"

#include <cstdint>

namespace libFX {

// One colour control blends white (0), pink (0.5) and brown (1). White noise comes from a 32-bit
// linear congruential generator whose multiplier is one of 64 odd primes; the white part is
// high-passed by a one-pole at 1 kHz x its weight, the pink part is a seven-pole pink filter and
// the brown part a fixed one-pole at 50 Hz (at 44.1 kHz). The high-pass is designed once, for
// 44.1 kHz, and kept at every rate: saved sound relies on it.
//
// Audio thread only (the owner's block); nothing allocates after construction.
class COrlempaNoise
{
public:
    // Any seed gives a valid generator; different seeds give different noise.
    explicit COrlempaNoise(uint32_t seed);

    // Starts the generator again as a fresh one of this seed would (the filters keep their state).
    void reseed(uint32_t seed);

    // Adds the noise x gain to io (two channels of frames); the gain moves in a straight line from
    // gainStart to gainEnd across the block. scratch holds two channels of at least frames samples.
    // Nothing happens while both gains are below 1e-19.
    void addTo(float** io, float** scratch, int frames, float colour, float engineRate, float gainStart,
               float gainEnd);
    // Clears the high-passes; the generator and the colour filters run on.
    void clearHighPass();

    static const uint32_t* getMultipliers();   // the 64 primes

private:
    struct ColourState
    {
        float pink[7] = {};
        float brown = 0.0f;
        float whiteLowPass = 0.0f;
    };

    float nextWhite();

    uint32_t mState;
    uint32_t mMultiplier;
    ColourState mColour[2];
    float mBrownPole;
    float mBrownInput;
    CRSFilter mHighPass[2] = {CRSFilter(4), CRSFilter(4)};
};

}   // namespace libFX
