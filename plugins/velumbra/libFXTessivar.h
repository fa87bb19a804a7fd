// The Velumbra's engine: a phase vocoder that transposes the spectrum below and above a split
// frequency separately, with vibrato, two peaking EQs and a dry/wet mix, at an inner rate of 44.1 kHz.
#pragma once

#include "CEQFilter.h"
#include "CFFTEngineSlot.h"
#include "CFXBase.h"
#include "CNChannelBuffer.h"
#include "CRequestWorker.h"
#include "CSimpleStereoDelay.h"
#include "CTessivarSpectralState.h"
#include "CVibrato.h"
#include "CriticalSection.h"
#include "libFXFFTEffect.h"
#include "libFXToolSampleRateConverter.h"

#include <atomic>
#include <memory>

namespace Velumbra {

// Signal path per host block: the converter takes the input to 44.1 kHz; a dry copy waits 4096
// samples; the wet copy runs through the STFT engine (N samples of latency) and waits 4096 - N more,
// then through the vibrato (whose read lies one sample behind) and the two EQs; the mix goes back
// to the host rate. Everything after the converter runs at 44.1 kHz whatever the host rate: bin
// widths, EQ frequencies, vibrato and smoothing times stay where they are at 44.1 kHz.
//
// Threads:
// - process() on the audio thread. It holds the engine lock (try-enter) for the block; when the lock
//   is busy the block is copied unchanged. Longer blocks than setBlockSize announced run in pieces.
// - setParameter() on any thread, the audio thread included: single values are stored as atomics;
//   EQ settings and the vibrato's rate and depth are taken whole at the next block; a new FFT size
//   or overlap is built by the engine's worker thread and swapped in at a block boundary. The last
//   engine keeps playing until the new one's output has come through the alignment, then the two
//   cross-fade, so the wet signal never drops out.
// - setSampleRate() and setBlockSize() on the main thread while the host does not process; they
//   reallocate under the engine lock, and setBlockSize waits for the STFT engine to be rebuilt.
// - reset() on any thread: the clearing happens at the start of the next block.
class libFXTessivar : public libFX::CFXBase
{
public:
    static constexpr float kInnerSampleRate = 44100.0f;
    static constexpr int kAlignmentSamples = 4096;   // inner-rate latency of both paths

    libFXTessivar();
    ~libFXTessivar() override;

    libFXTessivar(const libFXTessivar&) = delete;
    libFXTessivar& operator=(const libFXTessivar&) = delete;

    void process(float** in, float** out, int frames, double position) override;
    void setSampleRate(float rate) override;   // the host's rate
    void setParameter(int index, float value) override;
    void reset() override;
    void setBlockSize(int frames) override;

    // The STFT engine's frame callback; user is the engine's chain.
    static void static_fft_pitch_algorithm(libFX::libFXFFTEffect::FFT_BufferList* list, void* user);

    // Main thread: returns once the STFT engine for the latest FFT size and overlap is in place.
    void waitForRebuild();
    // Host samples the output lags the input: the inner alignment at the host rate plus the
    // converter's round trip.
    int getLatencySamples() const { return mLatencySamples.load(std::memory_order_relaxed); }
    // The FFT size and overlap asked for (0 until set).
    int getFFTSize() const { return mFFTSize.load(std::memory_order_relaxed); }
    int getOverlap() const { return mOverlap.load(std::memory_order_relaxed); }
    // The engine the audio thread runs; main thread, for tests and displays.
    const libFX::libFXFFTEffect* getSTFTEngine() const
    {
        return mChains[mLatestChain.load(std::memory_order_acquire)].slot.get();
    }

private:
    struct Band
    {
        std::atomic<float> transposeTarget{0.0f};
        std::atomic<float> fine{0.0f};
        std::atomic<float> pitchModTarget{0.0f};
        std::atomic<float> volume{0.0f};   // the effect pushes every row right after construction
        std::atomic<bool> solo{false};
        float transpose = 0.0f;   // smoothed, audio thread
        float pitchMod = 0.0f;
    };

    struct EQSettings
    {
        std::atomic<float> frequencyHz;
        std::atomic<float> gainDb{0.0f};
        std::atomic<float> bandwidthOctaves{2.1f};
    };

    // One STFT engine with its own spectral state and wet alignment line. There are two, so a new
    // engine can fill its pipeline while the last one still plays.
    struct Chain
    {
        Chain(Core::Threads::CriticalSection& lock) : slot(lock) {}

        libFX::CFFTEngineSlot slot;
        CTessivarSpectralState spectral;
        CTessivarSpectralState::FrameSettings frame;   // audio thread
        DSP::DELAY::CSimpleStereoDelay wetDelay;
        std::atomic<unsigned> built{0};   // engines the worker put in; bumped after each
        unsigned heard = 0;               // audio thread: the count the state was restarted for
        const libFX::libFXFFTEffect* engine = nullptr;   // audio thread: the engine it was restarted for
        float overlapGain = 1.0f;                        // of the engine's overlap
    };

    void processBlock(float** in, float** out, int frames);
    // Audio thread, lock held: starts the chain the worker built last, keeping the one heard so far
    // for the cross-fade when it can.
    void takeEngine();
    void restartChain(Chain& chain, const libFX::libFXFFTEffect& engine);
    // The retiring chain's output fades out over the new one's fade-in, once that has come through.
    void crossFade(float** wet, float** retiring, int n);
    // Audio thread, lock held, start of block: everything that is taken whole at a block boundary.
    void takeSettings();
    void clearSignal();   // the pending reset
    // A new engine's input fades in; its output gets the overlap's level correction, plus what is
    // left of the last engine's output fading out.
    void fadeInAfterRestart(float** wet, int n);
    void levelWet(float** wet, int n);
    void mixInto(float** dry, float** wet, float** out, int n);
    void rebuild();   // worker thread
    void requestRebuild();
    void resizeBlockBuffers();

    Core::Threads::CriticalSection mLock;
    libFX::libFXToolSampleRateConverter mConverter{2};
    Chain mChains[2]{Chain(mLock), Chain(mLock)};
    std::atomic<int> mLatestChain{0};   // the chain the worker built last
    int mCurrentChain = -1;             // audio thread: the chain heard
    std::atomic<int> mHeardChain{-1};   // the chain heard, for the worker
    int mRetiringChain = -1;            // audio thread: the chain fading out, or -1
    int mSinceSwitch = 0;               // audio thread: inner samples since the new chain started
    CTessivarSpectralState::FrameSettings mFrameSettings;   // audio thread, shared by both chains
    int mBuiltFFTSize = 0;                                  // worker: what the latest chain holds
    int mBuiltOverlap = 0;
    int mBuiltBlockSize = 0;

    Tarsis::CNChannelBuffer mDry;
    Tarsis::CNChannelBuffer mWet;
    Tarsis::CNChannelBuffer mRetiringWet;
    DSP::DELAY::CSimpleStereoDelay mDryDelay;
    DSP::FX::CVibrato mVibrato;
    DSP::Filter::CEQFilter mEQ[2];

    std::atomic<float> mMixTarget{0.0f};
    float mMix = 0.0f;                       // smoothed per inner sample
    float mLastWet[2] = {0.0f, 0.0f};        // the spectral path's last output, per channel
    float mLastRetiring[2] = {0.0f, 0.0f};   // the retiring chain's share of it
    float mWetFadeOut[2] = {0.0f, 0.0f};     // what is left of it fading out when no cross-fade can run
    int mFadeInPosition = 1 << 30;           // samples since the engine change, while fading in
    Band mBands[2];
    std::atomic<float> mSplitHz{0.0f};
    std::atomic<bool> mSplitBeforeShift{false};
    EQSettings mEQSettings[2];
    std::atomic<bool> mEQChanged{true};
    std::atomic<float> mVibratoRateHz{6.0f};
    std::atomic<float> mVibratoAmount{0.0f};   // half the row's value
    std::atomic<bool> mVibratoChanged{true};
    std::atomic<int> mFFTSize{0};
    std::atomic<int> mOverlap{0};
    std::atomic<bool> mResetPending{false};
    std::atomic<int> mLatencySamples{kAlignmentSamples};
    std::atomic<int> mInnerBlockCapacity{0};

    // Last: its thread runs rebuild(), which uses the members above.
    Core::Threads::CRequestWorker mWorker;
};

}   // namespace Velumbra
