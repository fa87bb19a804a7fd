// Host rate <-> inner rate conversion of whole blocks for every channel of an effect.
#include "libFXToolSampleRateConverter.h"

#include <algorithm>
#include <cstring>

namespace libFX {

namespace {

// Copies n samples, at most available of them from the source; the rest is silence.
void copyOrSilence(const float* source, int available, float* destination, int n)
{
    // Besides skipping empty work, this keeps n above 0, so the clamp below has a valid range.
    if (!destination || n <= 0) {
        return;
    }
    // A null source counts as no samples, which makes the whole destination silent.
    const int copied = source ? std::clamp(available, 0, n) : 0;
    if (copied > 0) {
        std::memmove(destination, source, static_cast<size_t>(copied) * sizeof(float));
    }
    std::fill(destination + copied, destination + n, 0.0f);
}

// Whether a channel's converter converts, rather than copies, with the buffers it was handed.
bool converts(const CSampleRateConvert_32& converter, const float* source, const float* destination)
{
    return source && destination && !converter.hasEqualRates() && converter.isReady();
}

}   // namespace

// One buffer holds both sides: the first half of its channels feeds the engine, the second half
// takes its output. The converters get their rates and block sizes only from the setters, not
// here.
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
    // A NaN fails this comparison too, so mHostRate stays above 1 and can be divided by in
    // resizeBuffers.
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

// The two directions get the same rates in opposite order. The buffers follow because the inner
// block length depends on the ratio of the rates.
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

// The size set here is also the limit to which processForward clamps its frame count, so it has to
// cover the largest block the host will send.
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
    // 512 host frames at 48000 Hz with an inner rate of 44100 give 512 x 0.91875 + 32 = 502.4,
    // truncated to 502. The 32 spare frames leave room above the average of 470.4 per block.
    mInnerBlockSize = static_cast<int>(static_cast<float>(mHostBlockSize) * ratio + 32.0f);
    const auto channels = static_cast<unsigned long>(2 * mChannelCount);
    // A buffer that is already long enough is kept, so its channels can be longer than
    // mInnerBlockSize. After a failed allocation the length is too short and the next call tries
    // again. Channel pointers fetched before a resize must be fetched again.
    if (mChannelBuffers.getChannelCount() != channels ||
        mChannelBuffers.getChannelLength() < static_cast<unsigned long>(mInnerBlockSize)) {
        mChannelBuffers.alloc(static_cast<unsigned long>(mInnerBlockSize), channels);
    }
    // A kept buffer still holds samples from the previous settings.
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

// Both getters share one pointer array; the output side starts mChannelCount entries in. The null
// check comes first so that no offset is added to a null pointer.
float** libFXToolSampleRateConverter::getOutputChannels() const
{
    float** channels = mChannelBuffers.getChannels();
    return channels ? channels + mChannelCount : nullptr;
}

// The converter arrays are made once in the constructor, so the pointer stays valid through rate
// and size changes until this object is destroyed.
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
    // Stored after clamping: processBackward writes exactly this many frames to each non-null
    // output channel.
    mLastHostFrames = n;
    int count = n;
    // A null in acts like a null pointer for each channel, so the engine receives silence instead
    // of the call failing.
    auto sourceOf = [in](int channel) { return in ? in[channel] : nullptr; };
    auto destinationOf = [this](int channel) {
        return mChannelBuffers.getChannel(static_cast<unsigned long>(channel));
    };
    // With three converting channels, 0 and 1 go as a pair and 2 goes alone. The count answered is
    // the one from the last channel or pair handled.
    for (int i = 0; i < mChannelCount; ++i) {
        float* destination = destinationOf(i);
        const float* source = sourceOf(i);
        if (!converts(mForward[i], source, destination)) {
            // Copying hands the engine the host frames, as many as the channel holds.
            count = std::min(n, capacity);
            copyOrSilence(source, n, destination, count);
        } else if (i + 1 < mChannelCount &&
                   converts(mForward[i + 1], sourceOf(i + 1), destinationOf(i + 1))) {
            // A channel that converts goes with the next one when that converts too: one pass for both.
            count = CSampleRateConvert_32::convertPair(mForward[i], mForward[i + 1], source, sourceOf(i + 1),
                                                       destination, destinationOf(i + 1), n, capacity);
            // Together with the loop's own increment this steps past the partner, which would
            // otherwise be converted twice and advance its history twice.
            ++i;
        } else {
            count = mForward[i].convertBlock(source, n, destination, capacity);
        }
    }
    // The engine must process exactly this many frames, because processBackward reads the same
    // number from the output channels.
    mLastInnerFrames = count;
    return count;
}

// Takes its frame counts from the preceding processForward, so the two calls have to alternate,
// with the engine's work between them.
void libFXToolSampleRateConverter::processBackward(float** out)
{
    if (!out) {
        return;
    }
    const int n = mLastHostFrames;
    const int m = mLastInnerFrames;
    // Bounds the plain copy to what the channel really holds; copyOrSilence fills the rest of the
    // host block with zeros.
    const int available = std::min(m, static_cast<int>(mChannelBuffers.getChannelLength()));
    auto sourceOf = [this](int channel) {
        return static_cast<const float*>(
            mChannelBuffers.getChannel(static_cast<unsigned long>(mChannelCount + channel)));
    };
    for (int i = 0; i < mChannelCount; ++i) {
        const float* source = sourceOf(i);
        float* destination = out[i];
        if (!destination) {
            // The converter of a skipped channel neither takes in nor gives out samples for this
            // block.
            continue;
        }
        if (!converts(mBackward[i], source, destination)) {
            copyOrSilence(source, available, destination, n);
        } else if (i + 1 < mChannelCount && converts(mBackward[i + 1], sourceOf(i + 1), out[i + 1])) {
            // A channel that converts goes with the next one when that converts too: one pass for both.
            CSampleRateConvert_32::convertPairIntoRing(mBackward[i], mBackward[i + 1], source,
                                                       sourceOf(i + 1), m);
            // Writing and reading are separate steps because the counts differ: m inner frames go
            // into the ring, n host frames come out. At 48000 Hz a 512-frame block corresponds to
            // 470.4 inner frames, so m cannot match it exactly each time.
            mBackward[i].readFromRing(destination, n);
            mBackward[i + 1].readFromRing(out[i + 1], n);
            ++i;
        } else {
            // Reached by a last channel without a partner, or by one whose neighbour has a null
            // output or only copies.
            mBackward[i].convertIntoRing(source, m);
            mBackward[i].readFromRing(destination, n);
        }
    }
}

}   // namespace libFX
