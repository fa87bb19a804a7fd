// The short-time Fourier engine: construction, the hop loop and the per-frame transform round trip.
#include "libFXFFTEffect.h"

#include "AutoLock.h"
#include "ippcore.h"
#include "ipps.h"

#include <algorithm>
#include <new>

namespace libFX {

namespace {

// The transforms run without allocating up to 2^18 points.
constexpr int kLargestFFTSize = 1 << 18;
constexpr int kSmallestFFTSize = 4;   // the library windows need three points or more

// Calls piece(position, offset, count) for the part of the circular span [start, start + count) of
// a buffer of size floats that lies before its end, and for the rest from the buffer's start on;
// offset counts from the span's start.
template <typename Piece> void inPieces(int start, int count, int size, Piece piece)
{
    const int first = std::min(count, size - start);
    piece(start, 0, first);
    if (first < count) {
        piece(0, first, count - first);
    }
}

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

int smallestPowerOfTwoAtLeast(long n)
{
    long size = 1;
    while (size < n) {
        size <<= 1;
    }
    if (size > (1L << 30)) {
        throw std::bad_alloc();
    }
    return static_cast<int>(size);
}

int bitsOf(int n)
{
    int bits = 0;
    while (n > 0) {
        ++bits;
        n >>= 1;
    }
    return bits;
}

}   // namespace

void libFXFFTEffect::IppBlockDeleter::operator()(void* block) const
{
    ippFree(block);
}

libFXFFTEffect::CFFTChannel::CFFTChannel(int fftSize, int ringSize)
    : mInputRing(ringSize), mFrame(fftSize + 2L), mInverse(fftSize + 2L), mAccumulator(fftSize),
      mSpectrum(fftSize + 2L), mSpectrumBefore(fftSize + 2L), mSpectrumAfter(fftSize + 2L)
{}

void libFXFFTEffect::CFFTChannel::clear()
{
    mInputRing.clear();
    mFrame.clear();
    mInverse.clear();
    mAccumulator.clear();
}

libFXFFTEffect::libFXFFTEffect(int fftSize, int overlap, int blockSize)
    : mFFTSize(fftSize), mRingSize(0), mFFTOrder(0), mHop(0), mFrameStart(0), mWritePosition(0),
      mRingPosition(0), mAccumulatorStart(0), mOverlap(overlap)
{
    // A size the transforms cannot take, or an overlap that leaves no whole hop, would give an
    // engine that never completes a frame; such an engine is refused like a failed allocation.
    if (!isPowerOfTwo(fftSize) || fftSize < kSmallestFFTSize || fftSize > kLargestFFTSize || overlap < 1 ||
        overlap > fftSize) {
        throw std::bad_alloc();
    }
    mBlockSize = blockSize;
    mRingSize = smallestPowerOfTwoAtLeast(static_cast<long>(fftSize) + std::max(blockSize, 0));
    mFFTOrder = bitsOf(fftSize - 1);

    mWindow.allocate(fftSize);
    mWindowStaging.allocate(fftSize);
    mBufferList.channelCount = 2;
    mBufferList.fftSize = fftSize;
    for (int channel = 0; channel < 2; ++channel) {
        mChannels[channel] = std::make_unique<CFFTChannel>(fftSize, mRingSize);
        mBufferList.spectra[channel] = mChannels[channel]->mSpectrum.get();
    }

    Core::FFTSpec_R_32f* spec = nullptr;
    unsigned char* work = nullptr;
    if (Core::my_ippsFFTInitAlloc_R_32f(&spec, mFFTOrder, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &work) !=
            ippStsNoErr ||
        !spec || !work) {
        throw std::bad_alloc();
    }
    mFFTSpec.reset(spec);
    mFFTWork.reset(work);

    mHop = fftSize / overlap;
    mFrameStart = fftSize - mHop;
    mWritePosition = mFrameStart;
    mAccumulatorStart = mFrameStart;
    setWindowFunction(kWindowBlackmanHarris);
}

libFXFFTEffect::~libFXFFTEffect() = default;

void libFXFFTEffect::setFFTProcessFunction(ProcessFunction function, void* user)
{
    mCallback = function;
    mCallbackUser = user;
}

void libFXFFTEffect::reset()
{
    mFrameStart = mFFTSize - mHop;
    mWritePosition = mFrameStart;
    mRingPosition = 0;
    // The sums of the first hop are read before any frame is added: silence.
    mAccumulatorStart = mFrameStart;
    mSilentRun = 0;
    for (auto& channel : mChannels) {
        channel->clear();
    }
}

void libFXFFTEffect::process(float** in, float** out, int frames, double /*position*/)
{
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    const float* input[2] = {in[0], in[1]};
    float* output[2] = {out[0], out[1]};
    while (frames > 0) {
        const int m = std::min(mFFTSize - mWritePosition, frames);
        const float gain = mWindowGain.load(std::memory_order_relaxed);
        const int sums = (mAccumulatorStart + (mWritePosition - mFrameStart)) % mFFTSize;
        for (int channel = 0; channel < 2; ++channel) {
            CFFTChannel& buffers = *mChannels[channel];
            const float* source = input[channel];
            float* destination = output[channel];
            // The input is taken before the output is written, so in place works.
            inPieces(mRingPosition, m, mRingSize, [&](int position, int offset, int count) {
                ippsCopy_32f(source + offset, buffers.mInputRing.get() + position, count);
            });
            inPieces(sums, m, mFFTSize, [&](int position, int offset, int count) {
                ippsMulC_32f(buffers.mAccumulator.get() + position, gain, destination + offset, count);
            });
            input[channel] += m;
            output[channel] += m;
        }
        frames -= m;
        mWritePosition += m;
        mRingPosition = (mRingPosition + m) & (mRingSize - 1);
        if (mWritePosition >= mFFTSize) {
            processFrame();
        }
    }
}

void libFXFFTEffect::processFrame()
{
    const int n = mFFTSize;
    const int bins = n / 2 + 1;
    mWritePosition = mFrameStart;
    // The frame is the last N input samples of the ring.
    const int oldest = (mRingPosition - n) & (mRingSize - 1);
    {
        // The lock keeps a window being published on the main thread from being read half-written.
        Core::Threads::AutoLock lock(&mLock);
        for (auto& channel : mChannels) {
            inPieces(oldest, n, mRingSize, [&](int position, int offset, int count) {
                ippsMul_32f(channel->mInputRing.get() + position, mWindow.get() + offset,
                            channel->mFrame.get() + offset, count);
            });
        }
    }
    for (auto& channel : mChannels) {
        ippsFFTFwd_RToCCS_32f(channel->mFrame.get(), reinterpret_cast<Ipp32f*>(channel->mSpectrum.get()),
                              mFFTSpec.get(), mFFTWork.get());
    }
    {
        Core::Threads::AutoLock lock(&mLock);
        for (auto& channel : mChannels) {
            ippsCopy_32fc(channel->mSpectrum.get(), channel->mSpectrumBefore.get(), bins);
        }
    }
    if (mCallback) {
        mCallback(&mBufferList, mCallbackUser);
    }
    for (auto& channel : mChannels) {
        ippsFFTInv_CCSToR_32f(reinterpret_cast<const Ipp32f*>(channel->mSpectrum.get()),
                              channel->mInverse.get(), mFFTSpec.get(), mFFTWork.get());
    }
    // The sums read during the last hop are spent: they become the silent tail of this frame.
    for (auto& channel : mChannels) {
        inPieces(mAccumulatorStart, mHop, n, [&](int position, int, int count) {
            ippsZero_32f(channel->mAccumulator.get() + position, count);
        });
    }
    mAccumulatorStart = (mAccumulatorStart + mHop) % n;
    {
        Core::Threads::AutoLock lock(&mLock);
        for (auto& channel : mChannels) {
            ippsCopy_32fc(channel->mSpectrum.get(), channel->mSpectrumAfter.get(), bins);
            // The windowed frame goes into the sums from the new start on.
            inPieces(mAccumulatorStart, n, n, [&](int position, int offset, int count) {
                ippsAddProduct_32f(channel->mInverse.get() + offset, mWindow.get() + offset,
                                   channel->mAccumulator.get() + position, count);
            });
        }
    }
}

bool libFXFFTEffect::copyFFTData(int kind, Ipp32fc** dst, int count, int firstChannel, bool wait)
{
    if (wait) {
        mLock.enter();
    } else if (!mLock.tryEnter()) {
        return false;
    }
    const bool copies = (kind == 0 || kind == 1) && dst;
    if (copies) {
        for (int i = 0; i < count; ++i) {
            const int channel = std::clamp(firstChannel + i, 0, 1);
            const CFFTChannel& buffers = *mChannels[channel];
            const Ipp32fc* source = kind == 0 ? buffers.mSpectrumBefore.get() : buffers.mSpectrumAfter.get();
            if (dst[i]) {
                ippsCopy_32fc(source, dst[i], mFFTSize);
            }
        }
    }
    mLock.leave();
    return copies;
}

}   // namespace libFX
