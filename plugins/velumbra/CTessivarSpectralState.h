// The phase vocoder's state and per-frame work: analysis, band mapping and resynthesis of two channels.
#pragma once

#include "ipptypes.h"
#include "libFXAutoBuffer.h"

namespace Velumbra {

// Each STFT frame measures the true frequency of every bin from its phase advance, moves the bins
// below twice the split frequency by the lower band's pitch factor and those above by the upper
// band's, and resynthesises the spectrum with running phases. Channel 0 decides the band of a bin
// for both channels. Magnitudes landing on one bin add up; its frequency is the loudest one's.
//
// Buffers are made once, for the largest FFT size, by the constructor (off the audio thread);
// restart() and processFrame() run on the audio thread and allocate nothing.
class CTessivarSpectralState
{
public:
    static constexpr int kLargestFFTSize = 4096;
    static constexpr int kChannels = 2;

    // What one frame needs; the engine fills it once per block.
    struct FrameSettings
    {
        float sampleRate = 44100.0f;   // of the signal the frames come from
        int overlap = 8;
        float splitHz = 22050.0f;              // bands part at twice this frequency
        bool splitBeforeShift = false;         // "Pre": bands chosen by the unshifted frequency
        float pitchFactor[2] = {1.0f, 1.0f};   // lower, upper
        float gain[2] = {1.0f, 1.0f};          // volume x solo gain, lower and upper
    };

    CTessivarSpectralState();   // throws std::bad_alloc

    // Zero magnitudes, frequencies and phase sums for an FFT size up to kLargestFFTSize, and the last
    // analysis phases seeded from a fixed pseudo-random sequence that restarts every time, so every
    // restart of a size leaves the same state.
    void restart(int fftSize);

    // Replaces both spectra (bins 0 .. N / 2 as packed by the real FFT) with the shifted ones. A
    // frame of another size than the last restart restarts first.
    void processFrame(Ipp32fc* const spectra[kChannels], int fftSize, const FrameSettings& settings);

    int getFFTSize() const { return mFFTSize; }
    const float* getLastPhases(int channel) const { return mLastPhase[channel].get(); }
    const float* getPhaseSums(int channel) const { return mPhaseSum[channel].get(); }
    const float* getAnalysisMagnitudes(int channel) const { return mAnalysisMagnitude[channel].get(); }
    const float* getAnalysisFrequencies(int channel) const { return mAnalysisFrequency[channel].get(); }

private:
    void mapBands(int bins, const FrameSettings& settings);
    void mapBand(int band, int bins, const FrameSettings& settings, bool isOn);

    int mFFTSize = 0;
    libFX::libFXAutoBuffer<float> mLastPhase[kChannels];
    libFX::libFXAutoBuffer<float> mPhaseSum[kChannels];
    libFX::libFXAutoBuffer<float> mAnalysisMagnitude[kChannels];
    libFX::libFXAutoBuffer<float> mAnalysisFrequency[kChannels];
    libFX::libFXAutoBuffer<float> mSynthesisMagnitude[kChannels];
    libFX::libFXAutoBuffer<float> mSynthesisFrequency[kChannels];
    libFX::libFXAutoBuffer<float> mLoudestSource[kChannels];   // per target bin, this frame
};

}   // namespace Velumbra
