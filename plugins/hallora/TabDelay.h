// The reverb's multi-tap delay that feeds the early reflections.
#pragma once

namespace Hallora {

// Up to ten feed-forward taps on a ring of 35000 samples. The output is the undelayed input plus
// every active tap; the ring records the input, so nothing is fed back. One owner thread.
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

    void processSample(float& sample)
    {
        const float input = sample;
        float output = input;
        if (mAmount >= 1 && mAmount <= kMaxTaps) {
            for (int k = mAmount - 1; k >= 0; --k) {
                int read = mWrite - mTime[k];
                if (read < 0) {
                    read += kRingLength;
                }
                output += mGain[k] * mRing[read];
            }
        }
        mRing[mWrite] = input;
        if (++mWrite == kRingLength) {
            mWrite = 0;
        }
        sample = output;
    }

    // The same for n samples at once (n <= kMaxBlock); a block longer than the shortest active tap
    // runs sample by sample.
    void processBlock(float* samples, int n);

    int getAmount() const { return mAmount; }
    int getTime(int tap) const { return tap >= 0 && tap < kMaxTaps ? mTime[tap] : 0; }
    float getFeedback(int tap) const { return tap >= 0 && tap < kMaxTaps ? mGain[tap] : 0.0f; }

private:
    int mAmount = 0;
    int mWrite = 0;
    int mTime[kMaxTaps] = {};
    float mGain[kMaxTaps] = {};
    float mRing[kRingLength];
};

}   // namespace Hallora
