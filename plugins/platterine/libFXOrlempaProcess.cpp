// The record simulator's block: auto-off, wow, input filter, noises, stages, fade and mix.
#include "libFXOrlempa.h"

#include "BufferMath.h"
#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace libFX {

namespace {

// Runs the audio path on two work buffers, X for the dry side and Y for the wet side, and writes
// the output at the very end. process cuts a block into pieces that fit the buffers, and
// processPiece takes one snapshot of the parameters for each piece and hands it to the stages.
// Auto-off is decided first, from the raw input, because its fade count also gates the noises. The
// noise step runs twice, around the stages, and the first run prepares what the second uses. Mix,
// noise gain, fade count and the "was on" flags carry over from piece to piece.
constexpr float kSilent = 1e-19f;
constexpr float kFilterOffset = 1e-24f;
// Each frame covers 1 % of the remaining distance, so a change of mix is half done after about 69
// frames.
constexpr float kMixGlide = 0.01f;

// int(value + 0.02) limited to 0 .. last, as list parameters are read.
int listIndex(float value, int last)
{
    // The 0.02 lifts values just under a whole number: 0.99 reads as 1, while 0.97 still reads as
    // 0. The inner clamp runs before the cast, because converting a float too large for int is
    // undefined.
    return std::clamp(static_cast<int>(std::clamp(value + 0.02f, 0.0f, float(last) + 0.5f)), 0, last);
}

// The four biquads in turn, in one pass (the same result as one after another).
void runBank(DSP::Filter::CEQFilter (&filters)[4], float** io, int frames)
{
    DSP::Filter::CookbookBiquadState::filterStereoInSeries(filters[0], filters[1], filters[2], filters[3], io,
                                                           frames, kFilterOffset);
}

}   // namespace

// One snapshot serves both noise passes. If a "before" switch were read afresh in each pass, a
// change in between could add the noise twice or not at all.
struct libFXOrlempa::Block
{
    float mixTarget;
    bool isAutoOffOn;
    bool isLineInput;
    float hum;
    int humType;   // 0 for 50 Hz, 1 for 60 Hz: the layer's player
    bool isHumBefore;
    float scratch;
    float scratchLowCutHz;
    int scratchType;
    bool isScratchBefore;
    float crackle;
    float crackleLowCutHz;
    int crackleType;
    bool isCrackleBefore;
    float tone;
    float horn;
    float drive;
    float vintage;
    float noiseGain;
    float noiseColour;
    bool isNoiseBefore;
    float wow;
    bool isFast;
    float age;
    float ageOffset;
    float rumble;
    int rumbleType;   // 0 for "Low" (the first rumble player), 1 for "High"
    bool isRumbleBefore;
};

libFXOrlempa::Block libFXOrlempa::readParameters()
{
    // Relaxed loads are enough, since the values are independent and no other data is published
    // through them.
    auto value = [this](int index) { return mValues[index].load(std::memory_order_relaxed); };
    Block b;
    b.mixTarget = value(kMix);
    b.isAutoOffOn = value(kAutoOff) > 0.5f;
    b.isLineInput = value(kInput) > 0.5f;
    b.hum = value(kHumAmount);
    // The order is turned round: a parameter of 0 selects player 1 (60 Hz), and a value above 0.5
    // selects player 0 (50 Hz).
    b.humType = value(kHumType) <= 0.5f ? 1 : 0;
    b.isHumBefore = value(kHumPre) > 0.5f;
    b.scratch = value(kScratchAmount);
    b.scratchLowCutHz = value(kScratchLowCut);
    b.scratchType = listIndex(value(kScratchType), 3);
    b.isScratchBefore = value(kScratchPre) > 0.5f;
    b.crackle = value(kCrackleAmount);
    b.crackleLowCutHz = value(kCrackleLowCut);
    b.crackleType = listIndex(value(kCrackleType), 3);
    b.isCrackleBefore = value(kCracklePre) > 0.5f;
    b.tone = value(kTone);
    b.horn = value(kHorn);
    b.drive = value(kDistortion);
    b.vintage = value(kVintage);
    b.noiseGain = 0.1f * value(kNoiseAmount);
    b.noiseColour = value(kNoiseType);
    b.isNoiseBefore = value(kNoisePre) > 0.5f;
    b.wow = value(kEngine);
    // Unlike the switches, this does not flip at 0.5: 0.9 still reads as 0, and 1 reads as fast.
    b.isFast = listIndex(value(kEngineSpeed), 1) == 1;
    b.age = value(kAge);
    b.ageOffset = value(kAgeOffset);
    b.rumble = value(kRumble);
    // Turned round like the hum type: parameter 0 gives player 1 and parameter 1 gives player 0.
    b.rumbleType = 1 - listIndex(value(kRumbleType), 1);
    b.isRumbleBefore = value(kRumblePre) > 0.5f;
    return b;
}

void libFXOrlempa::process(float** in, float** out, int frames, double)
{
    if (in == nullptr || out == nullptr || frames <= 0) {
        return;
    }
    if (mBypass) {
        if (in != out) {
            DSP::BufferMath::copyStereoBuffer(out, in, frames);
        }
        return;
    }
    // With buffers of 1024 frames, a block of 2500 runs as 1024, 1024 and 452. The minimum of 1
    // keeps the loop moving if the length is 0.
    const int piece = std::max(1, int(mX.getChannelLength()));
    for (int done = 0; done < frames; done += piece) {
        const int count = std::min(piece, frames - done);
        float* pieceIn[2] = {in[0] + done, in[1] + done};
        float* pieceOut[2] = {out[0] + done, out[1] + done};
        processPiece(pieceIn, pieceOut, count);
    }
}

void libFXOrlempa::processPiece(float** in, float** out, int frames)
{
    float** x = mX.getChannels();
    float** y = mY.getChannels();
    if (x == nullptr || y == nullptr) {
        return;
    }
    const Block block = readParameters();
    applyStaleDesigns();
    // This must precede updateAutoOff and addNoises, so that the new countdown and the open noise
    // gate already hold for this piece.
    if (mRearmRequested.exchange(false)) {
        rearmAutoOff();
    }
    for (int c = 0; c < 2; ++c) {
        // Non-finite input never reaches the stages: it counts as silence.
        for (int i = 0; i < frames; ++i) {
            // The input is copied before anything is written to out, which is why both may be the
            // same buffers.
            x[c][i] = std::isfinite(in[c][i]) ? in[c][i] : 0.0f;
        }
    }
    float leftPeak = 0.0f, rightPeak = 0.0f;
    Core::BufferAbsMax_32f(x[0], frames, &leftPeak);
    Core::BufferAbsMax_32f(x[1], frames, &rightPeak);
    // The peak is taken before wow and input filter, so the threshold applies to the input as it
    // arrived.
    updateAutoOff(std::max(leftPeak, rightPeak), frames, block.isAutoOffOn);

    // The wow works on X, which is also the dry side, so its amount is scaled by the mix and falls
    // to 0 along with it. The mix used is the one reached at the end of the previous piece.
    mWow.process(x, frames, mSmoothedMix * block.wow, block.isFast);

    // The input filter: line level is brought down and its treble lifted, as a phono stage hears it.
    if (block.isLineInput) {
        // The shelves do not run while the line input is off; without clearing, they would start
        // from the memory of old audio.
        if (!mWasLineInput) {
            mInputLowShelf.Clear();
            mInputHighShelf.Clear();
        }
        for (int c = 0; c < 2; ++c) {
            std::memcpy(y[c], x[c], sizeof(float) * size_t(frames));
        }
        DSP::Filter::CookbookBiquadState::filterStereoInSeries(mInputLowShelf, mInputHighShelf, y, frames,
                                                               kFilterOffset);
        for (int c = 0; c < 2; ++c) {
            Core::BufferMulC_32f(y[c], 0.5f, y[c], frames);
        }
    } else {
        for (int c = 0; c < 2; ++c) {
            std::memcpy(y[c], x[c], sizeof(float) * size_t(frames));
        }
    }
    mWasLineInput = block.isLineInput;

    addNoises(block, true, frames);
    runHorn(block, frames);
    runTone(block, frames);
    mAge.process(y, x, frames, block.age, block.ageOffset);
    if (block.vintage >= kSilent) {
        const float v = block.vintage;
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < frames; ++i) {
                const float doubled = 2.0f * y[c][i];
                // This works out to y + 2 v y x y. With v = 1, 0.5 becomes 1 and -0.5 becomes 0:
                // the squared term always pushes upwards, which makes the curve asymmetric.
                y[c][i] = (doubled + doubled * doubled * v) * 0.5f;
            }
        }
    }
    runDrive(block, frames);
    addNoises(block, false, frames);
    fadeOut(frames);
    mixOutput(block.mixTarget, out, frames);
}

// The countdown includes the fade, which takes up its last mFadeLength frames. A loud piece
// reloads the countdown and cancels the fade at once.
void libFXOrlempa::updateAutoOff(float peak, int frames, bool isAutoOffOn)
{
    if (peak > kAutoOffThreshold) {
        mCountdown = mAutoOffSamples.load();
        mFadeRemaining = mFadeLength;
        mIsFading = false;
        return;
    }
    if (mCountdown - frames < mFadeLength) {
        mIsFading = isAutoOffOn;
        // Frames of this piece that still play at full level. With 2300 left, a piece of 512 and a
        // fade of 2205, 1788 is below 2205 and the fade starts at frame 95. A countdown already
        // shorter than the fade starts it at frame 0.
        mFadeStart = std::max(mCountdown - mFadeLength, 0);
    }
    mCountdown = std::max(mCountdown - frames, 0);
}

void libFXOrlempa::addNoises(const Block& block, bool before, int frames)
{
    float** y = mY.getChannels();
    if (before) {
        // The noises' gate and every layer's level move across the block from where they were.
        const float gate = mFadeRemaining != 0 ? 1.0f : 0.0f;
        // The old gain is kept as the start of the ramp before it is overwritten; the second pass
        // needs both ends when the noise is placed after the stages.
        mNoiseGainStart = mNoiseGain;
        mNoiseGain = block.noiseGain * gate;
        mHum.prepare(frames, block.humType, block.hum, block.isHumBefore, gate, 0.0f);
        mRumble.prepare(frames, block.rumbleType, block.rumble, block.isRumbleBefore, gate, 0.0f);
        mCrackle.prepare(frames, block.crackleType, block.crackle, block.isCrackleBefore, gate,
                         block.crackleLowCutHz);
        mScratchLayer.prepare(frames, block.scratchType, block.scratch, block.isScratchBefore, gate,
                              block.scratchLowCutHz);
    }
    // True in exactly one of the two passes, so the noise is added once per piece.
    if (before == block.isNoiseBefore) {
        mNoise.addTo(y, mScratch.getChannels(), frames, block.noiseColour, mSampleRate, mNoiseGainStart,
                     mNoiseGain);
    }
    // All four layers are called in both passes; prepare has told each of them which side it
    // belongs to.
    if (before) {
        mHum.addBefore(y, frames);
        mRumble.addBefore(y, frames);
        mCrackle.addBefore(y, frames);
        mScratchLayer.addBefore(y, frames);
    } else {
        mHum.addAfter(y, frames);
        mRumble.addAfter(y, frames);
        mCrackle.addAfter(y, frames);
        mScratchLayer.addAfter(y, frames);
    }
}

void libFXOrlempa::runHorn(const Block& block, int frames)
{
    // An amount of 0 skips the bank entirely. Its filters then hold old audio, so they are cleared
    // on the step from off to on, and only then, as clearing in mid-run would break the sound.
    const bool isOn = block.horn >= kSilent;
    if (isOn && !mWasHornOn) {
        for (auto& filter : mHornFilters) {
            filter.Clear();
        }
    }
    mWasHornOn = isOn;
    if (isOn) {
        runBank(mHornFilters, mY.getChannels(), frames);
    }
}

void libFXOrlempa::runTone(const Block& block, int frames)
{
    float** y = mY.getChannels();
    float** x = mX.getChannels();
    // Both multiband stages run even at tone 0, because their crossovers shift phase at any mix.
    // Skipping one would leave X and Y out of step when they are blended.
    mToneDistortion.process(y, y, frames, 0.0, nullptr);
    mPhaseDistortion.process(x, x, frames, 0.0, nullptr);
    runBank(mToneFilters, y, frames);
    // Tone 1 widens the side signal by 1.2: left 1 and right 0 become 1.1 and -0.1. A mono signal
    // has no side part and passes unchanged.
    const float width = block.tone * 0.2f + 1.0f;
    for (int i = 0; i < frames; ++i) {
        const float mid = (y[0][i] + y[1][i]) * 0.5f;
        const float side = (y[0][i] - y[1][i]) * 0.5f * width;
        y[0][i] = mid + side;
        y[1][i] = mid - side;
    }
}

void libFXOrlempa::runDrive(const Block& block, int frames)
{
    const bool isOn = block.drive >= kSilent;
    // Cleared on the step from off to on, for the same reason as in runHorn.
    if (isOn && !mWasDriveOn) {
        for (auto& filter : mDriveFilters) {
            filter.Clear();
        }
    }
    mWasDriveOn = isOn;
    if (isOn) {
        float** y = mY.getChannels();
        mDriveDistortion.process(y, y, frames, 0.0);
        runBank(mDriveFilters, y, frames);
    }
}

// Runs after the second noise pass, so the noises fade together with the wet signal. Their gate
// closes when the count has reached 0, by which time Y is already silent.
void libFXOrlempa::fadeOut(int frames)
{
    if (!mIsFading) {
        return;
    }
    float** y = mY.getChannels();
    const float perFrame = 1.0f / float(mFadeLength);
    for (int i = std::min(mFadeStart, frames); i < frames; ++i) {
        // The gain is taken before the count drops: the first faded frame plays at 1, the last
        // counted one at 1 / mFadeLength, and all later ones at 0 until the count is restored.
        const float gain = float(mFadeRemaining) * perFrame;
        y[0][i] *= gain;
        y[1][i] *= gain;
        if (mFadeRemaining > 0) {
            --mFadeRemaining;
        }
    }
    mFadeStart = 0;
}

void libFXOrlempa::mixOutput(float target, float** out, int frames)
{
    float** x = mX.getChannels();
    float** y = mY.getChannels();
    float mix = mSmoothedMix;
    for (int i = 0; i < frames; ++i) {
        // The mix moves before it is used: from 0 towards 1 the first frame blends at 0.01 and the
        // hundredth at about 0.63.
        mix += (target - mix) * kMixGlide;
        out[0][i] = x[0][i] + mix * (y[0][i] - x[0][i]);
        out[1][i] = x[1][i] + mix * (y[1][i] - x[1][i]);
    }
    // Kept for the next piece, where it starts the glide and scales the wow.
    mSmoothedMix = mix;
}

}   // namespace libFX
