// The Reactol's engine: records the long-term spectrum of its input into a fingerprint and bends the
// spectrum toward the target fingerprint, on a 16384-point short-time Fourier transform.
#pragma once

#include "CFFTEngineSlot.h"
#include "CFXBase.h"
#include "CFingerprintSet.h"
#include "CriticalSection.h"
#include "ReactolFingerprint.h"
#include "libFXFFTEffect.h"

#include <atomic>
#include <cstdint>

namespace Reactol {

// Takes the display spectra of every matched frame on the audio thread: levels in dB (kFFTSize
// floats, bins 0 .. 8191 meaningful, the rest 0), slot 0 the input, 1 the output. It copies and
// returns; it must neither wait nor allocate.
class ISpectrumReceiver
{
public:
    virtual void copyMagnitudes(const float* levels, int slot) = 0;

protected:
    ~ISpectrumReceiver() = default;
};

// Signal path per block: the input at half its level goes through the STFT engine (Blackman
// window, overlap 8, 16384 samples of latency at any rate); every hop of 2048 samples the frame
// callback either records (the spectrum passes unchanged) or multiplies each bin below Nyquist by
// the gain of the correction (target minus current band curve, times Fingerprint Mix, limited to
// plus or minus Boost Range). With auto gain on and no recording, the output is lowered by the mix
// times the auto-gain level, limited the same way; the gain glides to a new value over 1024 samples.
//
// Recording: startRecording() clears the accumulator at the next frame, which then follows every
// bin's level in dB (fast rise, very slow fall). After requestRecordingEnd() (or reset(), or a band
// change) the next frame normalises the accumulator to its loudest bin below Nyquist, smooths it with
// the band count and makes it the current fingerprint; that frame is already matched. When the
// fingerprints' lock is busy the recording goes on and ends a frame later.
//
// Threads:
// - process() and the frame callback on the audio thread; they never allocate and never wait: the
//   engine lock is only tried (a busy lock gives a silent block), the fingerprints' lock likewise.
// - setParameter(), setAutoGain(), the recording calls and reset() on any thread (atomics).
// - setBlockSize() on the main thread: the new STFT engine is built aside and swapped in under the
//   engine lock at a block boundary.
class libFXReactol : public libFX::CFXBase
{
public:
    enum Parameter : int
    {
        kMixParameter = 0,     // 0 .. 1
        kBoostRangeParameter   // dB, 0 .. 96
    };

    static constexpr float kInputGain = 0.5f;
    static constexpr int kGainGlideSamples = 1024;

    explicit libFXReactol(CFingerprintSet& fingerprints);
    ~libFXReactol() override;

    libFXReactol(const libFXReactol&) = delete;
    libFXReactol& operator=(const libFXReactol&) = delete;

    // Any number of frames; in place allowed. Non-finite input samples enter as silence.
    void process(float** in, float** out, int frames, double position) override;
    void setBlockSize(int frames) override;
    // The STFT engine is cleared at the start of the next block; a running recording ends.
    void reset() override;
    // Non-finite values are ignored.
    void setParameter(int index, float value) override;

    void setAutoGain(bool on) { mAutoGain.store(on); }
    bool getAutoGain() const { return mAutoGain.load(); }
    void startRecording();
    void requestRecordingEnd() { mStopRequest.store(true); }
    bool isRecording() const { return mRecording.load(); }

    // Who gets the display spectra (null: nobody, and none are computed); the effect sets it before
    // each block. The receiver must outlive the engine or be replaced before it goes.
    void setSpectrumReceiver(ISpectrumReceiver* receiver)
    {
        mReceiver.store(receiver, std::memory_order_release);
    }

    // The STFT engine's frame callback; user is the libFXReactol.
    static void __static_call_process_fft(libFX::libFXFFTEffect::FFT_BufferList* list, void* user);

    // Samples the output lags the input, at any rate.
    static constexpr int getLatencySamples() { return kFFTSize; }
    // Main thread, for tests: the STFT engine in use.
    const libFX::libFXFFTEffect* getSTFTEngine() const { return mSlot.get(); }

private:
    static constexpr int kChunkFrames = 1024;            // longer blocks run in pieces of this size
    static constexpr int kMatchedBins = kBinCount - 1;   // Nyquist is never scaled

    void processFrame(libFX::libFXFFTEffect::FFT_BufferList* list);
    void accumulate(const libFX::libFXFFTEffect::FFT_BufferList* list);
    bool finishRecording();   // false when the fingerprints' lock was busy
    // Brings the per-bin gains up to date with mix, range and correction when they changed (and the
    // fingerprints' lock is free), and applies a pending band change.
    void updateBinGains();
    void match(libFX::libFXFFTEffect::FFT_BufferList* list);
    // The left channel's levels in dB into levels (bins 0 .. 8191; -192 where silent).
    static void displayLevels(const Ipp32fc* spectrum, float* levels);
    float autoGainTarget() const;
    void applyOutputGain(float** out, int frames);

    CFingerprintSet& mFingerprints;
    Core::Threads::CriticalSection mLock;
    libFX::CFFTEngineSlot mSlot{mLock};

    // Audio thread only.
    fingerprint_t mAccumulator;
    float mBinGains[kMatchedBins];
    float mBinGainsMix = -1.0f;   // what mBinGains were made from; -1: not yet made
    float mBinGainsRangeDb = -1.0f;
    uint32_t mBinGainsGeneration = 0;
    float mInput[2][kChunkFrames];
    float mDisplayInput[kFFTSize] = {};
    float mDisplayOutput[kFFTSize] = {};
    float mOutputGain = 1.0f;
    float mOutputGainTarget = 1.0f;
    float mOutputGainStep = 0.0f;

    std::atomic<float> mMix{1.0f};
    std::atomic<float> mBoostRangeDb{24.0f};
    std::atomic<ISpectrumReceiver*> mReceiver{nullptr};
    std::atomic<bool> mAutoGain{true};
    std::atomic<bool> mRecording{false};
    std::atomic<bool> mStartRequest{false};
    std::atomic<bool> mStopRequest{false};
    std::atomic<bool> mResetPending{false};
};

}   // namespace Reactol
