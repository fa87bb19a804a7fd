// Converting a bound loop to the engine's rate, and reading it block by block.
#include "libFXSamplePlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace libFX {

namespace {

// Resamples a bound sample once into mLoop, so the audio calls only copy or mix frames and move
// mPosition. Both bind and setEngineRate lead to convert, which feeds the sample through
// convertPiece and then translates the loop points into converted frames. The block calls cut
// their work into runs with framesUntilTurn and report each run to advance, which jumps back to
// the loop start or stops the player. That pairing keeps reads within mLength and must be kept in
// any new reader.
constexpr float kSilentAmount = 1e-19f;
// Loop frames the converter hears before the loop's first frame, so the converted loop starts
// where its end leaves off.
constexpr int kPrimingFrames = 256;

void copyChannels(float** in, float** out, int from, int count)
{
    // Equal channel arrays already hold the result. Different arrays may still point at the same
    // or overlapping channels, which is why memmove is used below.
    if (in == out || count <= 0) {
        return;
    }
    for (int c = 0; c < 2; ++c) {
        std::memmove(out[c] + from, in[c] + from, static_cast<size_t>(count) * sizeof(float));
    }
}

}   // namespace

libFXSamplePlayer::libFXSamplePlayer()
{
    mLoop.alloc(kSpareFrames, 2);
}

void libFXSamplePlayer::bind(ISample* sample, bool play, bool startAtLoop)
{
    if (sample == nullptr) {
        return;
    }
    mSample = sample;
    mPlaying = false;
    // Without an engine rate nothing is converted: mPlaying may become true while mLength is still
    // 0, and the block calls treat that as not playing until setEngineRate converts.
    if (mEngineRate > 0.0f) {
        convert();
        mPosition = 0;
    }
    if (play) {
        mPlaying = true;
        if (startAtLoop && mLoopStart >= 0 && mLoopEnd >= 0 && mLoopStart != mLoopEnd) {
            mPosition = mLoopStart;
        }
    }
}

void libFXSamplePlayer::setEngineRate(float rate)
{
    // The negated comparison also rejects NaN, and an unchanged rate skips a needless conversion.
    if (!(rate > 0.0f) || !std::isfinite(rate) || rate == mEngineRate) {
        return;
    }
    // The position is in frames of the previous rate (of the sample's own before any conversion).
    const float previousRate =
        mEngineRate > 0.0f ? mEngineRate : (mSample != nullptr ? mSample->getSampleRate() : rate);
    mEngineRate = rate;
    if (mSample == nullptr) {
        return;
    }
    convert();
    // Position 1000 at 44100 becomes 1000 * 88200 / 44100 = 2000 at 88200. The limit below matters
    // because casting a double beyond the int range is undefined.
    const double moved = previousRate > 0.0f ? double(mPosition) * rate / previousRate : 0.0;
    mPosition = moved < double(INT_MAX) ? int(moved) : INT_MAX;
    // The converted length and loop are rounded down, so the moved position can land on or past
    // the end. It then restarts at the loop start, or at 0 without a loop, which keeps
    // framesUntilTurn positive.
    const int end = isLooping() ? mLoopEnd : mLength;
    if (mPosition >= end || mPosition >= mLength) {
        mPosition = isLooping() ? mLoopStart : 0;
    }
}

// Callers pass at most kConversionPiece frames, the length of the silence buffer. The output is
// picked up from the converter's getInputChannels after processForward, and what does not fit into
// mLength is dropped.
int libFXSamplePlayer::convertPiece(const float* left, const float* right, int count, int written)
{
    static const std::vector<float> silence(kConversionPiece, 0.0f);
    float* in[2] = {const_cast<float*>(left ? left : silence.data()),
                    const_cast<float*>(right ? right : silence.data())};
    const int produced = mConverter.processForward(in, count);
    const int kept = std::clamp(std::min(produced, mLength - written), 0, produced);
    float** converted = mConverter.getInputChannels();
    for (int c = 0; c < 2; ++c) {
        std::memcpy(mLoop.getChannel(c) + written, converted[c], static_cast<size_t>(kept) * sizeof(float));
    }
    return written + kept;
}

void libFXSamplePlayer::convert()
{
    float** data = mSample->getData();
    const int frames = mSample->getSampleFrames();
    const float sampleRate = mSample->getSampleRate();
    // Cleared first so that the early returns below leave neither an old loop nor an old length
    // behind.
    mLoopStart = mLoopEnd = -1;
    mLength = 0;
    if (data == nullptr || data[0] == nullptr || data[1] == nullptr || frames <= 0 || !(sampleRate > 0.0f)) {
        mLoop.alloc(kSpareFrames, 2);
        mPlaying = false;
        return;
    }
    const double ratio = double(mEngineRate) / double(sampleRate);
    // Limiting the length to INT_MAX - kSpareFrames keeps the addition in the next line from
    // overflowing. At ratio 2, 1000 frames give a length of 2000.
    mLength = int(std::min(double(frames) * ratio, double(INT_MAX - kSpareFrames)));
    mLoop.alloc(static_cast<unsigned long>(mLength + kSpareFrames), 2);
    if (mLoop.getChannelCount() != 2) {
        mLength = 0;
        mPlaying = false;
        return;
    }
    mConverter.setSampleRate(sampleRate);
    mConverter.setInnerSampleRate(mEngineRate);
    mConverter.setBlockSize(kConversionPiece);

    const ISample::CLoopInformation loop = mSample->getLoopInfo();
    const bool hasLoop = loop.valid && loop.start >= 0 && loop.start != loop.end;
    // Both ends are limited to the sample's frames, so feeding the loop never reads beyond the
    // data. A loop whose end is not after its start leaves wraps false and gets a silent tail.
    const int loopStart = hasLoop ? std::min(loop.start, frames) : 0;
    const int loopEnd = hasLoop ? std::min(loop.end, frames) : 0;
    const bool wraps = hasLoop && loopStart < loopEnd;
    // A loop from the first frame: the converter first hears the loop's last frames, so the seam
    // from the loop end back to its start carries no step.
    if (wraps && loopStart == 0) {
        // A loop shorter than kPrimingFrames primes with its whole length, so the pointer never
        // falls before the data. With mLength at 0 convertPiece keeps no output, and only the
        // converter's history changes.
        const int primed = std::min(kPrimingFrames, loopEnd);
        const int saved = mLength;
        mLength = 0;
        convertPiece(data[0] + loopEnd - primed, data[1] + loopEnd - primed, primed, 0);
        mLength = saved;
    }
    int written = 0;
    // Sample of 5000 frames: pieces of 2048, 2048 and 904.
    for (int at = 0; at < frames && written < mLength;) {
        const int count = std::min(kConversionPiece, frames - at);
        written = convertPiece(data[0] + at, data[1] + at, count, written);
        at += count;
    }
    // The converter holds back a few frames; the loop goes on from its start, anything else ends
    // in silence.
    for (int at = loopStart, rounds = 0; written < mLength && rounds < 64; ++rounds) {
        const int count = wraps ? std::min(kConversionPiece, loopEnd - at) : kConversionPiece;
        written = wraps ? convertPiece(data[0] + at, data[1] + at, count, written)
                        : convertPiece(nullptr, nullptr, count, written);
        at = wraps && at + count >= loopEnd ? loopStart : at + count;
    }
    if (hasLoop) {
        // Uses the same ratio as mLength and never exceeds it, so a loop end always lies within
        // the converted frames. At ratio 0.5 a loop from 4 to 5 becomes 2 to 2 and is dropped
        // below.
        auto converted = [&](int frame) {
            return frame > 0 ? int(std::min(double(frame) * ratio, double(mLength))) : 0;
        };
        const int start = converted(loop.start);
        const int end = converted(loop.end);
        // A loop that shrinks to nothing at this rate plays once, as no loop.
        if (start < end) {
            mLoopStart = start;
            mLoopEnd = end;
        }
    }
}

int libFXSamplePlayer::framesUntilTurn() const
{
    // A position already past the loop end plays on to the end of the sample. The result stays
    // positive while the position is below mLength, which the block loops need to make progress.
    return isLooping() && mPosition < mLoopEnd ? mLoopEnd - mPosition : mLength - mPosition;
}

void libFXSamplePlayer::advance(int count)
{
    mPosition += count;
    // Equality is enough because callers never advance by more than framesUntilTurn. The loop is
    // tested first, so one that ends exactly at mLength jumps back instead of stopping.
    if (isLooping() && mPosition == mLoopEnd) {
        mPosition = mLoopStart;
    } else if (mPosition >= mLength) {
        mPlaying = false;
        mPosition = 0;
    }
}

void libFXSamplePlayer::processBlock(float** in, float** out, int frames, float startAmount, float endAmount)
{
    if (in == nullptr || out == nullptr || frames <= 0) {
        return;
    }
    // Returning here leaves mPosition where it is, so a silent amount pauses the loop and it later
    // resumes from the same frame.
    if (!mPlaying || mLength <= 0 || (startAmount < kSilentAmount && endAmount < kSilentAmount)) {
        copyChannels(in, out, 0, frames);
        return;
    }
    // Dividing by frames puts endAmount one frame after the block: 0 to 1 over 4 frames gives 0,
    // 0.25, 0.5, 0.75, and a next block starting at 1 continues the line.
    const float step = (endAmount - startAmount) / float(frames);
    const float* loopLeft = mLoop.getChannel(0);
    const float* loopRight = mLoop.getChannel(1);
    for (int done = 0; done < frames;) {
        // With 100 frames left before the loop end, a block of 512 mixes 100, jumps, and continues
        // from the loop start.
        const int count = std::min(frames - done, framesUntilTurn());
        const float* left = loopLeft + mPosition;
        const float* right = loopRight + mPosition;
        if (step == 0.0f) {
            for (int i = 0; i < count; ++i) {
                out[0][done + i] = in[0][done + i] + left[i] * startAmount;
                out[1][done + i] = in[1][done + i] + right[i] * startAmount;
            }
        } else {
            for (int i = 0; i < count; ++i) {
                // Counted from the start of the block, not of the run, so the ramp goes on
                // unbroken across a loop jump.
                const float amount = startAmount + step * float(done + i);
                out[0][done + i] = in[0][done + i] + left[i] * amount;
                out[1][done + i] = in[1][done + i] + right[i] * amount;
            }
        }
        done += count;
        advance(count);
        // advance has stopped the player at the end of the sample, so the rest of the block is the
        // input alone.
        if (!mPlaying) {
            copyChannels(in, out, done, frames - done);
            return;
        }
    }
}

bool libFXSamplePlayer::copyBlock(float** out, int frames)
{
    if (out == nullptr || frames <= 0 || !mPlaying || mLength <= 0) {
        return false;
    }
    for (int done = 0; done < frames;) {
        // Same runs as in processBlock, so both calls move the position alike.
        const int count = std::min(frames - done, framesUntilTurn());
        for (int c = 0; c < 2; ++c) {
            std::memcpy(out[c] + done, mLoop.getChannel(c) + mPosition,
                        static_cast<size_t>(count) * sizeof(float));
        }
        done += count;
        advance(count);
        if (!mPlaying) {
            for (int c = 0; c < 2; ++c) {
                std::fill(out[c] + done, out[c] + frames, 0.0f);
            }
            break;
        }
    }
    return true;
}

}   // namespace libFX
