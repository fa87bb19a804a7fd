// The Hallora's reverb engine: a stereo algorithmic reverb that always runs at 44100 Hz.
#pragma once

#include "Allpass.h"
#include "AllpassMatrix.h"
#include "LPSimple.h"
#include "Modulator.h"
#include "RingCopy.h"
#include "TabDelay.h"

namespace Hallora {

// Per channel: a pre-delay of up to one second, a one-pole input low-pass, then an early path (a
// six-tap delay and a damped all-pass) beside a late path (two nested all-passes, a short
// modulated delay and an eight-line feedback delay network). Early and late parts are weighted,
// pass a one-pole high-cut and low-cut and are mixed with the dry input. Left and right share the
// structure with different delay lengths and exchange nothing.
//
// Setters take values in 0 .. 1 unless said otherwise, act at once and are smoothed per sample
// where the result would otherwise step. New delay lengths and gains (size, diffusion, width) and
// a new modulation type's network reads are heard through a 23 ms cross-fade from the old ones,
// one cross-fade at a time; what changes meanwhile follows when the running one ends (mute()
// applies it at once). A value that is no number is ignored (the last one stays). The rings
// (about 2.9 MB) live in the object: create it on the heap.
//
// Threads: none of its own and no lock. Setters and process must not overlap: the owner calls both
// from the audio thread (the Hallora effect hands parameter changes over at block start). The
// delay-length search of setSize, setDiffusion and setWidth takes microseconds.
class Verb
{
public:
    static constexpr float kSampleRate = 44100.0f;
    static constexpr int kPreDelayLength = 44100;
    static constexpr int kShortDelayLength = 400;
    static constexpr int kTimeEntries = 38;   // current delay lengths, left/right pairs
    static constexpr int kWidthEntry = 38;    // stereo spread of the lengths
    static constexpr int kScaleEntry = 39;    // length scale of the size
    static constexpr int kEarlyTaps = 6;

    Verb();

    // Wet factor sin(mix x pi/2) x 0.45 and dry factor cos(mix x pi/2).
    void setMix(float mix);
    // Linear gain of the wet signal.
    void setGain(float gain);
    // Early level 1.3 x level; immediate skips the smoothing.
    void setEarly(float level, bool immediate);
    void setLate(float level);
    void setDecay(float decay);
    void setSize(float size);
    void setDiffusion(float diffusion);
    void setDamp(float damping);
    void setMod(float amount);
    // 0: short delays glide to a new irregular target each block and the network lines are
    // modulated ("Mode A"); 1: slow sine on the short delays, fixed network reads ("Mode B").
    // Restarts both oscillators.
    void setModulationType(int type);
    void setLowcut(float amount);    // coefficient 1 - amount^3: 0 is open
    void setHighcut(float amount);   // coefficient amount^2: 1 is open
    // A duration in ms as pre-delay seconds: ms x 44.1 / 44100, limited to 0 .. 1.
    static float normalize_pre_delay(float ms);
    void setPredelay(float seconds);
    void setWidth(float width);

    // Audio: frames samples of both channels in place.
    void process(float* left, float* right, int frames);
    // Clears the signal memory; positions, smoothed values, output filters, phases and settings
    // stay. Delay lengths and the read style that wait for a cross-fade take effect at once.
    void mute();

    // The current delay lengths, the width and the scale (see the entries above).
    float getDelayTime(int entry) const { return entry >= 0 && entry < 40 ? mTimes[entry] : 0.0f; }
    // The loop gain that both networks receive.
    float getNetworkDecay() const { return mNetworkDecay; }
    int getModulationType() const { return mModulationType; }
    float getWetFactor() const { return mWetFactor; }
    float getDryFactor() const { return mDryFactor; }
    float getEarlyTarget() const { return mEarlyTarget; }
    float getLateTarget() const { return mLateTarget; }
    float getLowcutTarget() const { return mLowcutTarget; }
    float getHighcutTarget() const { return mHighcutTarget; }
    float getPredelayTarget() const { return mPredelayTarget; }
    float getSmoothedPredelay() const { return mPredelaySmoothed; }
    const Modulator& getModulator(int channel) const { return mChannels[channel & 1].modulator; }
    const AllpassMatrix& getNetwork(int channel) const { return mChannels[channel & 1].network; }
    const TabDelay& getTaps(int channel) const { return mChannels[channel & 1].taps; }

    // The smallest prime not below n (even n of 4 or more first become odd); 1 gives 3, below 1
    // stays. The delay lengths of the reverb.
    static int nextPrime(int n);

private:
    struct ShortDelay
    {
        float storage[1 + kShortDelayLength] = {};   // the guard, then the ring
        int write = 0;
        float target = 0.0f;
        float smoothed = 0.0f;
    };

    struct Channel
    {
        float preDelay[kPreDelayLength] = {};
        LPSimple inputLowPass;
        TabDelay taps;
        Allpass<AllpassHelper::kPlain> early;
        Allpass<AllpassHelper::kNested> late[2];
        ShortDelay shortDelay;
        AllpassMatrix network;
        Modulator modulator;
        float lowPass = 0.0f;
        float highPass = 0.0f;
        float previousLowPass = 0.0f;
    };

    // The smoothed values every frame of a stretch shares between the channels.
    struct SharedRun;

    void updateDecay();
    // The smoothed values of the next n frames (audio thread, start of a stretch).
    void updateShared(SharedRun& shared, int n, float wetTarget);
    // The delay lengths of the present size, diffusion and width, to be applied.
    void __set_delay_times();
    // Gives every delay its new length and gain, at once or by a cross-fade.
    void applyLayout(bool fade);
    // The network's read style of the modulation type, at once or by a cross-fade.
    void applyReadStyle(bool fade);
    // Audio thread, start of a stretch: starts the cross-fade of waiting changes once the last one
    // has ended.
    void takeLayoutChanges();
    void processChannel(Channel& channel, float* samples, int frames, const SharedRun& shared,
                        int preDelayWrite);
    float modulationHeight() const { return mModulationHeight[mModulationType]; }

    Channel mChannels[2];
    float mTimes[40] = {};
    // Lengths and gains asked for and those the delays have; they differ while a change waits.
    enum AllpassGain : int
    {
        kEarlyGain,
        kFirstLateGain,
        kFirstNestedGain,
        kSecondLateGain,
        kSecondNestedGain,
        kAllpassGains
    };
    int mLengths[kTimeEntries] = {};
    int mAppliedLengths[kTimeEntries] = {};
    float mTapGains[kEarlyTaps] = {};
    float mAllpassGains[kAllpassGains] = {};
    bool mLayoutPending = false;
    bool mReadStylePending = false;
    int mFadeRemaining = 0;   // samples left of the running cross-fade
    float mWetFactor = 0.0f;
    float mDryFactor = 0.0f;
    float mWetGainFactor = 1.0f;
    float mWetSmoothed = 0.0f;
    float mDrySmoothed = 0.0f;
    float mDecay = 0.7f;
    float mSizeFactor = 0.97f;
    float mDiffusionComplement = 0.0f;
    float mNetworkDecay = 0.0f;
    float mEarlyTarget = 1.3f;
    float mEarlySmoothed = 0.0f;
    float mLateTarget = 1.0f;
    float mLateSmoothed = 0.0f;
    float mHighcutTarget = 1.0f;
    float mHighcutSmoothed = 1.0f;
    float mLowcutTarget = 1.0f;
    // Starts open: a glide up from 0 while sound arrives right after loading would leave the
    // low-cut's output with an offset that takes minutes to fade.
    float mLowcutSmoothed = 1.0f;
    float mModulationHeight[2] = {25.0f, 125.0f};
    int mModulationType = 0;
    float mPredelayTarget = 1.0f;
    float mPredelaySmoothed = 1.0f;
    int mPreDelayWrite = 0;
    // Frames processed stage by stage at once: at most kMaxBlock and at most the shortest delay
    // length (old or new while a cross-fade runs), so that no stage reads what the same stretch
    // writes.
    int mStretch = 1;
};

}   // namespace Hallora
