// Bit reducer: quantises a stereo signal, holds each value to imitate a lower rate, mixes with the dry.
#pragma once

#include "CFXBase.h"

namespace libFX {

// Parameters: 0 resolution (0..1, below 1 the signal is quantised), 1 rate in Hz (the hold rate
// at 44100 Hz), 2 mix (0 dry .. 1 reduced). setParameter may run on any thread between blocks;
// process runs on the owner's audio thread, never allocates and takes no lock.
class libFXBitcrusher : public CFXBase
{
public:
    enum Parameter : int
    {
        kResolution = 0,
        kRate = 1,
        kMix = 2
    };

    libFXBitcrusher() = default;
    ~libFXBitcrusher() override = default;

    // Audio thread: n >= 1 frames of two channels; in place is allowed.
    void process(float** in, float** out, int n, double position) override;
    void setSampleRate(float rate) override;
    void setParameter(int index, float value) override;
    // Clears the held samples and the hold phase.
    void reset() override;

    float getLevels() const { return mLevels; }
    float getHoldStep() const { return mHoldStep; }

private:
    void updateLevels();
    void updateHoldStep();

    float mResolution = 1.0f;
    float mRateHz = 1.0f;
    float mMix = 1.0f;
    float mDryShare = 0.0f;
    float mHeldLeft = 0.0f;
    float mHeldRight = 0.0f;
    float mLevels = 16002.0f;
    float mLevelStep = 1.0f / 16002.0f;
    float mHoldStep = 0.01f;   // hold-phase advance per sample at 44100 Hz
    float mHoldPhase = 0.0f;
    float mRateRatio = 1.0f;   // 44100 / sample rate
};

}   // namespace libFX
