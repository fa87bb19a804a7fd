// The Holdwane record ring and its two-tap grain reader.
#pragma once

#include "CriticalSection.h"

#include <atomic>
#include <vector>

namespace libFX {

// Records a stereo input without pause into a ring and replays it with two grain taps half a grain
// apart whose squared-cosine windows sum to a steady level. The read head trails the write head;
// while replay is active it advances at the replay speed, otherwise at 1. The same ring feeds the
// spectral path with frames of frame length samples that end 2048 frames before the read head.
//
// Positions written since the last reset are counted; the others read as 0, so a reset (a transport
// start on the audio thread) clears the ring without touching its memory.
//
// Threads: replay and gatherSpectralFrame run on the audio thread inside the owner's lock.
// setSize runs on the main thread: it builds the new ring outside the lock, swaps it in under the
// lock and frees the old one after, so a block in progress waits only for the swap. requestJump may
// come from any thread. The settings (speed, overlap, pitch factor, target grain length) are set
// by the engine on the audio thread once per sub-block.
class libFXFreezingBuffer
{
public:
    static constexpr int kFrameLength = 4096;
    // The taps reach back a frame and a grain; smaller rings would read outside.
    static constexpr int kMinimumSize = 3 * kFrameLength;
    // Positions are ints: two interleaved channels of size + 8 frames must stay addressable.
    static constexpr unsigned kMaximumSize = 0x3ffffff0u;
    // Samples over which outgoing taps fade out where the grains change at once: when the phase is
    // held (speed 1 without transposition) and when a grain gets shorter.
    static constexpr int kFadeLength = 512;

    explicit libFXFreezingBuffer(Core::Threads::CriticalSection& lock);
    virtual ~libFXFreezingBuffer() = default;
    libFXFreezingBuffer(const libFXFreezingBuffer&) = delete;
    libFXFreezingBuffer& operator=(const libFXFreezingBuffer&) = delete;

    // Main thread. frames == 0 keeps the ring and only resets; the same size keeps the ring (reset
    // logically); otherwise a new zeroed ring of frames + 8 frames. False, with the old ring and
    // positions kept, when frames is outside kMinimumSize .. kMaximumSize or the ring cannot be had.
    bool setSize(unsigned frames);
    // Positions back to their start, the ring read as silent, the grain length at its target. Audio
    // thread at a transport start, or under the lock.
    void reset();

    // Audio thread: records w frames and writes the grain taps' sum (not accumulated) to the outputs.
    void replay(const float* inL, const float* inR, float* outL, float* outR, int w);
    // Audio thread: fills two channels of kFrameLength samples with the next spectral frame.
    void gatherSpectralFrame(float* left, float* right);

    void requestJump() { mJumpRequest.store(true, std::memory_order_relaxed); }
    void setReplayActive(bool active) { mReplayActive = active; }
    void setReplaySpeed(double speed) { mReplaySpeed = speed; }
    void setOverlap(float overlap) { mOverlap = overlap; }
    void setPitchFactor(float factor)
    {
        mPitchFactor = factor;
        mGrainRate = factor;
    }
    void setTargetGrainLength(float samples)
    {
        mTargetGrainLength = samples;
        mGrainChangePending = true;
    }

    // Any thread (relaxed): the ring size in frames.
    int getSize() const { return mSize.load(std::memory_order_relaxed); }
    int getWritePosition() const { return mWritePosition; }
    double getReadPosition() const { return mReadPosition; }
    double getReplaySpeed() const { return mReplaySpeed; }
    float getOverlap() const { return mOverlap; }
    float getPitchFactor() const { return mPitchFactor; }
    float getTargetGrainLength() const { return mTargetGrainLength; }
    double getGrainLength() const { return mGrainLength; }
    double getGrainPhase() const { return mGrainPhase; }

private:
    // One channel's sample at a ring position, 0 where nothing was written since the reset.
    float sampleAt(int frame, int channel) const
    {
        return frame < mValidFrames ? mRing[2 * static_cast<size_t>(frame) + channel] : 0.0f;
    }
    void updateGrainLength();
    // Adds both taps of a grain of the given phase and length with their windows, behind read.
    void readTaps(double read, double phase, double length, float window1, float window2, float& left,
                  float& right) const;
    // The taps of this phase and length fade out from now on (unless a fade is running).
    void startFade(double phase, double length);

    int mSpectralReadStart = -kFrameLength;
    std::vector<float> mRing;   // interleaved left and right, size + 8 frames
    std::atomic<int> mSize{0};
    int mWritePosition = 0;
    int mValidFrames = 0;   // positions 0 .. mValidFrames - 1 were written since the reset
    double mReplaySpeed = 1.0;
    float mOverlap = 1.0f;
    float mPitchFactor = 1.0f;
    Core::Threads::CriticalSection* mLock;
    double mReadPosition = 0.0;
    bool mGrainChangePending = false;
    float mCurrentGrainLength = 512.0f;
    float mTargetGrainLength = 512.0f;
    double mGrainPhase = 0.0;
    double mGrainRate = 1.0;
    double mGrainLength = 512.0;
    double mHalfGrainLength = 256.0;
    double mGrainReciprocal = 1.0 / 512.0;
    double mFadePhase = 0.0;   // the outgoing taps
    double mFadeLength = 512.0;
    int mFadeRemaining = 0;
    std::atomic<bool> mJumpRequest{false};
    bool mReplayActive = false;
};

}   // namespace libFX
