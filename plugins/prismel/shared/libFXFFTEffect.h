// Two-channel short-time Fourier engine with a per-frame spectrum callback and overlap-add resynthesis.
#pragma once

#include "CFXBase.h"
#include "CoreFFTSetup.h"
#include "CriticalSection.h"
#include "ipptypes.h"
#include "libFXAutoBuffer.h"

#include <atomic>
#include <memory>

namespace libFX {

// Collects the input into frames of the FFT size N, every hop (N / overlap) windows the last N input
// samples of each channel, transforms them to the packed real spectrum, hands both spectra to the
// callback (which may change them in place), transforms back, windows again and overlap-adds into the
// output. Every output sample is the input delayed by exactly N samples (getLatencySamples), scaled
// by the window's gain correction and filtered by what the callback did.
//
// Both the input and the overlap-add sums live in circular buffers, so a hop moves no samples: a
// frame is windowed straight out of the input ring, and the output is read from the sums.
//
// The FFT size, the overlap and the block size are fixed for the life of an engine: all buffers are
// allocated by the constructor, off the audio thread, and processing allocates nothing. An owner that
// needs another size builds a new engine and swaps it in at a block boundary (CFFTEngineSlot).
//
// Threads: process, reset and the callback run on the owner's audio thread. setWindowFunction runs
// on the main thread, one call at a time; the new window is computed aside and published under the
// engine lock, which the audio thread also holds while it windows a frame and copies the spectra.
// copyFFTData may run on any thread (a display's idle tick) and, asked not to wait, never blocks.
class libFXFFTEffect : public CFXBase
{
public:
    enum WindowTypes : int
    {
        kWindowSine = 0,
        kWindowHamming = 1,
        kWindowHann = 2,
        kWindowBartlett = 3,
        kWindowBlackman = 4,
        kWindowBlackmanHarris = 5,
        kWindowRectangular = 6
    };

    // What the callback receives: both channels' spectra, each N / 2 + 1 complex values in the packed
    // real-to-complex order (bin 0, DC, to bin N / 2, Nyquist, with zero imaginary parts at both
    // ends) in a buffer of N + 2 complex values. What the callback leaves there is transformed back.
    struct FFT_BufferList
    {
        int channelCount;
        int fftSize;
        Ipp32fc* spectra[2];
    };

    using ProcessFunction = void (*)(FFT_BufferList* buffers, void* user);

    // The buffers of one channel, zero-filled when made.
    struct CFFTChannel
    {
        CFFTChannel(int fftSize, int ringSize);
        void clear();   // ring, frame, inverse and accumulator; the spectra stay

        libFXAutoBuffer<float> mInputRing;     // circular, ring size
        libFXAutoBuffer<float> mFrame;         // the windowed frame
        libFXAutoBuffer<float> mInverse;       // the frame transformed back
        libFXAutoBuffer<float> mAccumulator;   // circular overlap-add sums, N
        libFXAutoBuffer<Ipp32fc> mSpectrum;
        // Copies of bins 0 .. N / 2 made before and after the callback; the rest stays zero.
        libFXAutoBuffer<Ipp32fc> mSpectrumBefore;
        libFXAutoBuffer<Ipp32fc> mSpectrumAfter;
    };

    // Main thread or a worker. fftSize: a power of two from 4 to 2^18; overlap: 1 .. fftSize;
    // blockSize: the largest block the owner passes (it sizes the rings). Window Blackman-Harris.
    // Throws std::bad_alloc for a size or overlap it cannot run and for a failed allocation; what was
    // built so far is freed.
    libFXFFTEffect(int fftSize, int overlap, int blockSize);
    ~libFXFFTEffect() override;

    libFXFFTEffect(const libFXFFTEffect&) = delete;
    libFXFFTEffect& operator=(const libFXFFTEffect&) = delete;

    // Audio thread: two input and two output channels of frames samples; in place is allowed. The
    // position is not used.
    void process(float** in, float** out, int frames, double position) override;

    // Audio thread or before the engine runs: clears the rings, frames and overlap-add sums (the
    // spectrum copies stay) and restarts the hop, so the output starts again from silence.
    void reset() override;

    // Set before the engine is handed to the audio thread, or under a lock the owner also holds
    // around process: the pair must not change while a frame is being processed. Null = none.
    void setFFTProcessFunction(ProcessFunction function, void* user);

    // Main thread: a value outside 0 .. 6 counts as Hann.
    void setWindowFunction(WindowTypes type);

    // Any thread: copies N complex values of channel clamp(firstChannel + i, 0, 1) into dst[i] for
    // i = 0 .. count - 1; kind 0 the spectrum before the callback, kind 1 after it, any other kind
    // nothing. Bins 0 .. N / 2 hold the spectrum, the rest zeros. With wait false it returns at once,
    // copying nothing, when the engine lock is busy. True when it copied (a null dst[i] is skipped).
    bool copyFFTData(int kind, Ipp32fc** dst, int count, int firstChannel, bool wait);

    int getFFTSize() const { return mFFTSize; }
    int getOverlap() const { return mOverlap; }
    int getHopSize() const { return mHop; }
    // Samples by which the output follows the input: the FFT size.
    int getLatencySamples() const { return mFFTSize; }
    WindowTypes getWindowType() const { return mWindowType.load(std::memory_order_relaxed); }
    // The factor that scales the output for the current window.
    float getWindowGain() const { return mWindowGain.load(std::memory_order_relaxed); }

protected:
    // Guards the window and the spectrum copies (recursive, see the class comment).
    Core::Threads::CriticalSection mLock;

private:
    // Frees a block of the vector library (the FFT set-up and its work buffer).
    struct IppBlockDeleter
    {
        void operator()(void* block) const;
    };

    void processFrame();   // audio thread, once per hop
    // Fills window (N floats) for the type and answers its gain; type 6 gives 1 / overlap.
    float computeWindow(WindowTypes type, float* window) const;

    ProcessFunction mCallback = nullptr;
    void* mCallbackUser = nullptr;
    int mFFTSize;
    std::atomic<WindowTypes> mWindowType{kWindowBlackmanHarris};
    int mRingSize;
    int mFFTOrder;
    int mHop;
    int mFrameStart;
    int mWritePosition;      // hop counter: N - hop .. N, a frame is due at N
    int mRingPosition;       // where the next input sample goes in the input rings
    int mAccumulatorStart;   // the sums the output reads during this hop start here
    int mOverlap;
    std::atomic<float> mWindowGain{1.0f};
    libFXAutoBuffer<float> mWindow;
    libFXAutoBuffer<float> mWindowStaging;   // a new window is computed here, then published
    std::unique_ptr<CFFTChannel> mChannels[2];
    FFT_BufferList mBufferList{};
    std::unique_ptr<Core::FFTSpec_R_32f, IppBlockDeleter> mFFTSpec;
    std::unique_ptr<unsigned char, IppBlockDeleter> mFFTWork;
};

}   // namespace libFX
