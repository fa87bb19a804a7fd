// The Vocorra's envelope follower: the boosted stereo input, optionally through a narrow
// band-pass, smoothed into one level between 0 and 1.
#pragma once

#include "CEQFilter.h"
#include "CNChannelBuffer.h"

#include <atomic>

namespace Vocorra {

// The detector takes the louder channel's magnitude, limited to 1, and moves its level towards it
// by the attack coefficient when it rises and by the release coefficient when it falls: half the
// way in the attack or release time. With the area above 100 Hz the detector listens through a
// band-pass of 0.1 octave at the area frequency.
//
// The working buffer holds, per processed frame, the two detector inputs (after boost and
// band-pass) and the level: what the follower display shows.
//
// Threads: process on the audio thread. The times, area and boost on any thread (relaxed atomics,
// read once per block). setSampleRate and setMaxFrames must not overlap process (the shell calls
// them under its process lock); setMaxFrames allocates.
class CVocorraFollower
{
public:
    static constexpr long kDefaultFrames = 1024;
    static constexpr float kUnfilteredAreaHz = 100.0f;   // at or below: no band-pass
    static constexpr float kBandwidthOctaves = 0.1f;

    CVocorraFollower();

    // The share of the distance to its input that the level keeps per sample so that it covers
    // half of a step in ms milliseconds: exp(-ln 2 / (rate x ms / 1000)); 0 for ms <= 0.
    static float coefficientFor(float ms, float rate);

    // Positive finite rates only.
    void setSampleRate(float rate);
    void setAttackMs(float ms);
    void setReleaseMs(float ms);
    void setAreaHz(float hz);
    void setBoost(float gain);
    // Reallocates the working buffer (zeroed) for frames per call; frames <= 0 is ignored.
    void setMaxFrames(long frames);
    // The most frames process takes in one call (0 when the buffer could not be had).
    long getMaxFrames() const { return long(mBuffer.getChannelLength()); }

    // Audio thread: at most getMaxFrames() frames. Returns the level after the last frame (the
    // level as it stands for 0 frames).
    float process(const float* left, const float* right, int frames);

    float getLevel() const { return mLevel; }
    float getAttackCoefficient() const { return mAttackCoefficient.load(std::memory_order_relaxed); }
    float getReleaseCoefficient() const { return mReleaseCoefficient.load(std::memory_order_relaxed); }
    Tarsis::CNChannelBuffer& getBuffer() { return mBuffer; }
    const DSP::Filter::CEQFilter& getFilter() const { return mFilter; }

private:
    float mSampleRate = 44100.0f;
    std::atomic<float> mAttackMs{1.0f};
    std::atomic<float> mReleaseMs{1.0f};
    std::atomic<float> mAttackCoefficient{1.0f};
    std::atomic<float> mReleaseCoefficient{1.0f};
    std::atomic<float> mAreaHz{0.0f};
    std::atomic<float> mBoost{1.0f};
    float mLevel = 0.0f;
    Tarsis::CNChannelBuffer mBuffer;   // left and right detector input, level
    DSP::Filter::CEQFilter mFilter;
};

}   // namespace Vocorra
