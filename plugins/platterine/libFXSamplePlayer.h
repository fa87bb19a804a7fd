// Plays one embedded loop at the engine's rate, mixed into a signal or copied out raw.
#pragma once

#include "CNChannelBuffer.h"
#include "ISample.h"
#include "libFXToolSampleRateConverter.h"

namespace libFX {

// A player is bound to a sample once and converts its loop whenever the engine's rate changes, so
// playing is a plain indexed read. It plays from its position, jumps from the loop end back to the
// loop start, and without a usable loop stops at the end (silent until bound again).
//
// Threads: bind and setEngineRate allocate (the converted loop) and run on the thread that creates
// the effect or sets its rate, never during a block; the block calls run on the audio thread and
// allocate nothing.
class libFXSamplePlayer
{
public:
    static constexpr int kConversionPiece = 2048;
    static constexpr int kSpareFrames = 32;

    libFXSamplePlayer();

    libFXSamplePlayer(const libFXSamplePlayer&) = delete;
    libFXSamplePlayer& operator=(const libFXSamplePlayer&) = delete;

    // Keeps the sample (not owned; null changes nothing), converts it when the engine rate is known
    // and starts from frame 0, or from the loop start with startAtLoop.
    void bind(ISample* sample, bool play, bool startAtLoop);
    // A new positive rate converts the bound loop again; the position moves to the same place.
    void setEngineRate(float rate);

    // out = in + loop x amount per channel (in and out may be the same). The amount moves in a
    // straight line from startAmount at the first frame to endAmount at the last, so a changed
    // amount never steps. Not playing, or both amounts below 1e-19: in is copied.
    void processBlock(float** in, float** out, int frames, float startAmount, float endAmount);
    void processBlock(float** in, float** out, int frames, float amount)
    {
        processBlock(in, out, frames, amount, amount);
    }
    // out = the raw loop, silence after a non-looping end; answers false (out untouched) when the
    // player is not playing.
    bool copyBlock(float** out, int frames);

    bool isPlaying() const { return mPlaying; }
    int getPosition() const { return mPosition; }
    int getLength() const { return mLength; }
    int getLoopStart() const { return mLoopStart; }
    int getLoopEnd() const { return mLoopEnd; }
    float getEngineRate() const { return mEngineRate; }
    const float* getConverted(int channel) const
    {
        return mLoop.getChannel(static_cast<unsigned long>(channel));
    }
    bool isLooping() const { return mLooping && mLoopStart >= 0 && mLoopEnd >= 0; }

private:
    void convert();
    // The converter's output of count frames from the sample's frames at from, or of silence when
    // from is null, appended at written (never past the converted length). Answers the new count.
    int convertPiece(const float* left, const float* right, int count, int written);
    // Frames that can be read from the position before a jump or the end.
    int framesUntilTurn() const;
    // The position after count frames were read from it.
    void advance(int count);

    libFXToolSampleRateConverter mConverter{2};
    float mEngineRate = 0.0f;
    Tarsis::CNChannelBuffer mLoop;
    int mLength = 0;
    ISample* mSample = nullptr;
    bool mPlaying = false;
    int mPosition = 0;
    bool mLooping = true;
    int mLoopStart = -1;
    int mLoopEnd = -1;
};

}   // namespace libFX
