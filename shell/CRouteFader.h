// A click-free switch between two signal routes of the same latency.
#pragma once

#include <atomic>

// The plug-in class switches bypass (processed or dry route) and the limiter (plain look-ahead delay
// or limiter) with one each. A switch is heard as a linear cross-fade: both routes carry the same
// signal with the same delay, so their sum keeps its level, and neither silence nor a step reaches
// the output. The route switched to is held back for a hold time first, so that a route that
// restarts from rest is heard only once its own delay lines carry what it made of the input since
// the switch: with the hold equal to the route's latency the switch lands on the output exactly
// where the input was switched.
//
// Call order per block on the audio thread: takeRequest, then either one route alone (when
// isFading() is false, the one isSecondAudible() names) or both routes and mix(). request() may run
// on any thread; setLengths and settle on the audio thread between blocks, or while it is stopped.
class CRouteFader
{
public:
    // Hold and fade in samples; the fade takes at least one sample.
    void setLengths(int holdSamples, int fadeSamples);
    // Any thread: the route wanted from the next block on (true: the second).
    void request(bool second) { mRequested.store(second, std::memory_order_relaxed); }
    bool isSecondRequested() const { return mRequested.load(std::memory_order_relaxed); }

    // Audio thread, block start: takes the latest request. True when the route switched to was at
    // rest (silent and not wanted) and starts again: its owner clears it first.
    bool takeRequest();
    // Jumps to the requested route without a fade (a reset).
    void settle();

    // Both routes are needed: a switch is held back or fading.
    bool isFading() const { return mHoldRemaining > 0 || mWeight != (mTarget ? 1.0f : 0.0f); }
    // The route heard while not fading.
    bool isSecondAudible() const { return mTarget; }

    // out = first x (1 - w) + second x w for both channels, w moving through the hold and the fade;
    // out may be either input. Audio thread; never allocates.
    void mix(float* const* first, float* const* second, float* const* out, int frames);

private:
    std::atomic<bool> mRequested{false};
    bool mTarget = false;
    float mWeight = 0.0f;   // of the second route
    float mStep = 1.0f;
    int mHoldSamples = 0;
    int mHoldRemaining = 0;
};
