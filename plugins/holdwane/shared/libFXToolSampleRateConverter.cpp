// Host rate <-> inner rate conversion of whole blocks for every channel of an effect.
#include "libFXToolSampleRateConverter.h"

#include <algorithm>
#include <cstring>

namespace libFX {

namespace {

// Copies n samples, at most available of them from the source; the rest is silence.
void copyOrSilence(const float* source, int available, float* destination, int n)
{
    if (!destination || n <= 0) {
        return;
    }
    const int copied = source ? std::clamp(available, 0, n) : 0;
    if (copied > 0) {
        std::memmove(destination, source, static_cast<size_t>(copied) * sizeof(float));
    }
    std::fill(destination + copied, destination + n, 0.0f);
}

}   // namespace

libFXToolSampleRateConverter::libFXToolSampleRateConverter(int channels)
    : mChannelCount(channels > 0 ? channels : 2)
{
    mChannelBuffers.alloc(static_cast<unsigned long>(mInnerBlockSize),
                          static_cast<unsigned long>(2 * mChannelCount));
    mForward = std::make_unique<CSampleRateConvert_32[]>(static_cast<size_t>(mChannelCount));
    mBackward = std::make_unique<CSampleRateConvert_32[]>(static_cast<size_t>(mChannelCount));
}

libFXToolSampleRateConverter::~libFXToolSampleRateConverter() = default;

void libFXToolSampleRateConverter::setSampleRate(float hostRate)
{
    if (hostRate > 1.0f) {
        mHostRate = hostRate;
    }
    restart();
}

void libFXToolSampleRateConverter::setInnerSampleRate(float innerRate)
{
    if (innerRate > 1.0f) {
        mInnerRate = innerRate;
    }
    restart();
}

void libFXToolSampleRateConverter::restart()
{
    for (int i = 0; i < mChannelCount; ++i) {
        mForward[i].setRates(mHostRate, mInnerRate);
        mBackward[i].setRates(mInnerRate, mHostRate);
    }
    resizeBuffers();
}

void libFXToolSampleRateConverter::mute()
{
    mChannelBuffers.clear();
    for (int i = 0; i < mChannelCount; ++i) {
        mForward[i].clearSignal();
        mBackward[i].clearSignal();
    }
}

void libFXToolSampleRateConverter::setBlockSize(int hostBlock)
{
    if (hostBlock <= 0) {
        return;
    }
    mHostBlockSize = hostBlock;
    resizeBuffers();
}

void libFXToolSampleRateConverter::resizeBuffers()
{
    const float ratio = mInnerRate / mHostRate;
    mInnerBlockSize = static_cast<int>(static_cast<float>(mHostBlockSize) * ratio + 32.0f);
    const auto channels = static_cast<unsigned long>(2 * mChannelCount);
    if (mChannelBuffers.getChannelCount() != channels ||
        mChannelBuffers.getChannelLength() < static_cast<unsigned long>(mInnerBlockSize)) {
        mChannelBuffers.alloc(static_cast<unsigned long>(mInnerBlockSize), channels);
    }
    mChannelBuffers.clear();
    for (int i = 0; i < mChannelCount; ++i) {
        mForward[i].setBlockSizes(mHostBlockSize, mInnerBlockSize);
        mBackward[i].setBlockSizes(mInnerBlockSize, mHostBlockSize);
    }
}

float** libFXToolSampleRateConverter::getInputChannels() const
{
    return mChannelBuffers.getChannels();
}

float** libFXToolSampleRateConverter::getOutputChannels() const
{
    float** channels = mChannelBuffers.getChannels();
    return channels ? channels + mChannelCount : nullptr;
}

const CSampleRateConvert_32* libFXToolSampleRateConverter::getForwardConverter(int channel) const
{
    return channel >= 0 && channel < mChannelCount ? &mForward[channel] : nullptr;
}

const CSampleRateConvert_32* libFXToolSampleRateConverter::getBackwardConverter(int channel) const
{
    return channel >= 0 && channel < mChannelCount ? &mBackward[channel] : nullptr;
}

int libFXToolSampleRateConverter::processForward(float** in, int n)
{
    // Callers keep within the announced block size; a longer block would overrun the buffers.
    n = std::clamp(n, 0, mHostBlockSize);
    // An empty channel buffer (a failed allocation) has room for nothing.
    const int capacity = static_cast<int>(mChannelBuffers.getChannelLength());
    mLastHostFrames = n;
    int count = n;
    for (int i = 0; i < mChannelCount; ++i) {
        float* destination = mChannelBuffers.getChannel(static_cast<unsigned long>(i));
        const float* source = in ? in[i] : nullptr;
        CSampleRateConvert_32& converter = mForward[i];
        if (converter.hasEqualRates() || !converter.isReady() || !source || !destination) {
            // Copying hands the engine the host frames, as many as the channel holds.
            count = std::min(n, capacity);
            copyOrSilence(source, n, destination, count);
        } else {
            count = converter.convertBlock(source, n, destination, capacity);
        }
    }
    mLastInnerFrames = count;
    return count;
}

void libFXToolSampleRateConverter::processBackward(float** out)
{
    if (!out) {
        return;
    }
    const int n = mLastHostFrames;
    const int m = mLastInnerFrames;
    const int available = std::min(m, static_cast<int>(mChannelBuffers.getChannelLength()));
    for (int i = 0; i < mChannelCount; ++i) {
        const float* source = mChannelBuffers.getChannel(static_cast<unsigned long>(mChannelCount + i));
        float* destination = out[i];
        if (!destination) {
            continue;
        }
        CSampleRateConvert_32& converter = mBackward[i];
        if (converter.hasEqualRates() || !converter.isReady() || !source) {
            copyOrSilence(source, available, destination, n);
        } else {
            converter.convertIntoRing(source, m);
            converter.readFromRing(destination, n);
        }
    }
}

}   // namespace libFX
