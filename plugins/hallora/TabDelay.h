// The reverb's multi-tap delay that feeds the early reflections.
#pragma once

#include "DelayFade.h"

namespace Hallora {

// Up to ten feed-forward taps on a ring of 35000 samples. The output is the undelayed input plus
// every active tap; the ring records the input, so nothing is fed back. One owner thread.
//
// setTime and setFeedback act at once. An owner that changes taps while sound plays calls
// beginFade() first: the taps as they were fade out while the new ones fade in.
class TabDelay
{
public:
    static constexpr int kRingLength = 35000;
    static constexpr int kMaxTaps = 10;

    TabDelay();

    // Active taps; outside 1 .. 10 no tap is read (the output is the input).
    void setAmount(int amount) { mAmount = amount; }
    // Tap time in samples, 0 .. 34999 (0 reads the sample about to be overwritten, 35000 samples
    // old); other times or taps are ignored.
    void setTime(int tap, int samples);
    // The tap's gain (a feed-forward gain, whatever the name says).
    void setFeedback(int tap, float gain);
    void clearBuffer();
    // Keeps the present times and gains to fade out from; the next changes fade in.
    void beginFade();

    // One sample in place.
    void processSample(float& sample) { processBlock(&sample, 1); }
    // n samples in place (n <= kMaxBlock). All taps are read before the block is recorded, which
    // equals the sample-by-sample order while every tap reaches n samples back (or is 0); other
    // blocks run sample by sample.
    void processBlock(float* samples, int n);

    int getAmount() const { return mAmount; }
    int getTime(int tap) const { return tap >= 0 && tap < kMaxTaps ? mTime[tap] : 0; }
    float getFeedback(int tap) const { return tap >= 0 && tap < kMaxTaps ? mGain[tap] : 0.0f; }
    bool isFading() const { return mFade.isRunning(); }

private:
    bool readsBeforeBlock(const int* times, int n) const;
    // Adds gain x the tap at time, weighted by weights when given, to output.
    void addTap(float* output, int time, float gain, const float* weights, int n) const;

    int mAmount = 0;
    int mWrite = 0;
    int mTime[kMaxTaps] = {};
    float mGain[kMaxTaps] = {};
    int mPreviousTime[kMaxTaps] = {};
    float mPreviousGain[kMaxTaps] = {};
    DelayFade mFade;
    float mRing[kRingLength];
};

}   // namespace Hallora
