// The spectral freeze of the Holdwane engine: an overlap-add phase vocoder with held magnitudes.
#pragma once

#include "CNChannelBuffer.h"
#include "libFXAutoBuffer.h"
#include "libFXSimpleFFT.h"

#include <cstdint>

namespace libFX {

// Every hop the engine hands it a stereo frame of N samples and takes the next hop samples of an
// overlap-add resynthesis. The magnitudes can be held (the hold coefficient: 1 no hold, 0 the
// peaks are held for ever, and the channel phases are randomised in the same proportion), and while
// the replay runs slower or faster than real time the synthesis phases advance by the measured
// instantaneous frequency of every bin, locked around spectral peaks, so a slowed or frozen sound
// keeps its pitch.
//
// The path has a gain of -1.5 (the forward transform is divided by N, the two real spectra are
// split from one complex transform without halving, both are scaled by 0.75, and the synthesis
// window is the negated analysis window); saved presets are balanced against it.
//
// Construction allocates every buffer and the transform (main thread or a worker; throws
// std::bad_alloc when that fails). process runs on the engine's audio thread and never allocates.
class libFXHoldwanePhaseVocoder
{
public:
    libFXHoldwanePhaseVocoder(int frameSize, int overlap);
    libFXHoldwanePhaseVocoder(const libFXHoldwanePhaseVocoder&) = delete;
    libFXHoldwanePhaseVocoder& operator=(const libFXHoldwanePhaseVocoder&) = delete;

    // in: two channels of frame-size samples (samples below 1e-11 in magnitude are set to 0 in
    // place); out: two channels of which the first hop samples are written.
    void process(float** in, float** out, bool lockPhases, bool narrowLocking, bool keepAnalysisPhases);

    // Engine's audio thread (no allocation): forgets the held magnitudes, the running phases and the
    // overlap-add tail, and restarts the phase generator, as in a new instance. The hold coefficient
    // stays.
    void reset();

    // Any thread: 1 leaves the magnitudes free, 0 holds them for ever.
    void setHoldCoefficient(float coefficient) { mHoldCoefficient = coefficient; }
    float getHoldCoefficient() const { return mHoldCoefficient; }
    int getFrameSize() const { return mFrameSize; }
    int getHop() const { return mHop; }

private:
    void __setup_fft();
    // One forward transform of (re, im) into the spectrum pair, scaled by 0.75 and split into the
    // spectra of the real and of the imaginary input (bins 0 .. K - 1).
    void analyse(const float* re, const float* im, float* aRe, float* aIm, float* bRe, float* bIm);
    // The held magnitudes follow rising ones at once and falling ones by the hold coefficient.
    void hold(const float* __restrict magnitudes, float* __restrict held);
    void lockPhasesNarrow();
    void lockPhasesInRegions();
    // count phases of the instance's random generator, in the order it gives them.
    void drawRandomPhases(float* phases, int count);

    int mFrameSize;
    int mHop;
    int mBins;

    libFXAutoBuffer<float> mMonoFrame;
    libFXAutoBuffer<float> mSavedAnalysisPhase;
    libFXAutoBuffer<float> mPhaseA;   // the mono analysis phase, then the left channel's
    libFXAutoBuffer<float> mPhaseB;   // the one-sample-later phase, then the right channel's
    libFXAutoBuffer<float> mAccumulatedPhase;
    libFXAutoBuffer<float> mPhaseAdvance;
    libFXAutoBuffer<int> mPeakList;   // the bins narrow locking found as peaks
    libFXAutoBuffer<float> mMagnitudes;
    libFXAutoBuffer<float> mLeftMagnitudes;
    libFXAutoBuffer<float> mRightMagnitudes;
    libFXAutoBuffer<float> mHeldMagnitudes;
    libFXAutoBuffer<float> mHeldLeftMagnitudes;
    libFXAutoBuffer<float> mHeldRightMagnitudes;
    libFXAutoBuffer<float> mAnalysisWindow;
    libFXAutoBuffer<float> mSynthesisWindow;
    libFXAutoBuffer<float> mSpectrumARe;
    libFXAutoBuffer<float> mSpectrumAIm;
    libFXAutoBuffer<float> mSpectrumBRe;
    libFXAutoBuffer<float> mSpectrumBIm;
    libFXAutoBuffer<float> mTransformRe;
    libFXAutoBuffer<float> mTransformIm;
    libFXAutoBuffer<float> mRandomPhases;   // 2 per bin
    Tarsis::CNChannelBuffer mOutputAccumulator;
    libFXSimpleFFT mTransform;
    float mHoldCoefficient = 1.0f;
    uint32_t mRandomState = 1;   // one generator per instance
};

}   // namespace libFX
