// The Semivo engine: settings into the transposer, glides, the detune split and the latency ring.
#include "libFXSemivo.h"

#include "BufferMath.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
// The ring holds a few frames more than it uses.
constexpr int kRingMargin = 10;
constexpr float kInitialRate = 44100.0f;
// The "Feedback" parameter's 0 .. 1 is a feedback factor of 0 .. 0.9.
constexpr double kFeedbackScale = 0.9;

}   // namespace

libFXSemivo::libFXSemivo(float latencyMs)
    : mLatencyMs(latencyMs), mRingLength(static_cast<int>(latencyMs * kInitialRate * 0.001 + kRingMargin))
{
    mCore.setSampleRate(kInitialRate);
    mCore.setDryWet(100.0);
    mCore.setGrainLengthInMilliseconds(25.0);
    mCore.setDetuneCoarse(0.0);
    mCore.setDetuneFine(0.0);
    mCore.setNegativePolarity(false);
    mCore.setAntiAliasing(true);
    mRing.alloc(static_cast<unsigned long>(mRingLength + kRingMargin), 2);
}

libFXSemivo::~libFXSemivo() = default;

void libFXSemivo::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    const float previous = getSampleRate();
    CFXBase::setSampleRate(rate);
    mTransposeGlide *= previous / rate;
    mCore.setSampleRate(rate);
    mRingLength = std::max(1, static_cast<int>(static_cast<float>(rate * mLatencyMs) * 0.001));
    mRing.alloc(static_cast<unsigned long>(mRingLength + kRingMargin), 2);
    // The ring is new and empty: a position kept from a longer ring would lie outside it.
    mRingPosition = 0;
}

float libFXSemivo::snapToWholeStep(float semitones)
{
    // Values just short of a whole number (within 0.02) reach it; otherwise towards zero.
    return semitones < 0.0f ? std::trunc(semitones - 0.02f) : std::trunc(semitones + 0.02f);
}

void libFXSemivo::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kTranspose:
        mSetTranspose.store(value, kRelaxed);
        if (mWholeSteps.load(kRelaxed)) {
            mWorkingTranspose.store(snapToWholeStep(value), kRelaxed);
        }
        break;
    case kFine:
        mFine.store(value, kRelaxed);
        break;
    case kMix:
        mMix.store(value, kRelaxed);
        break;
    case kGrainSize:
        mGrainMs.store(value, kRelaxed);
        break;
    case kFeedback:
        // More than the range would let the feedback loop run away.
        mFeedback.store(std::clamp(value, 0.0f, 1.0f), kRelaxed);
        break;
    case kTransposeSteps: {
        const bool on = value > 0.5f;
        mWholeSteps.store(on, kRelaxed);
        if (on) {
            mWorkingTranspose.store(snapToWholeStep(mSetTranspose.load(kRelaxed)), kRelaxed);
        }
        break;
    }
    case kPitchMod:
        mSetPitchModifier.store(value, kRelaxed);
        break;
    default:
        break;
    }
}

void libFXSemivo::setAntiAliasing(bool on)
{
    mAntiAliasing.store(on, kRelaxed);
    mAntiAliasingChanged.store(true);
}

void libFXSemivo::applySettings(bool snapMixAndFeedback)
{
    if (snapMixAndFeedback) {
        mMixInUse = mMix.load(kRelaxed);
        mFeedbackInUse = static_cast<double>(mFeedback.load(kRelaxed)) * kFeedbackScale;
        mCore.setMix(mMixInUse);
        mCore.setFeedback(mFeedbackInUse);
    }
    mCore.setGrainLengthInMilliseconds(mGrainMs.load(kRelaxed));
    // Only a real change: the switch resets the filters, which a running signal would hear.
    if (mAntiAliasingChanged.exchange(false)) {
        const bool on = mAntiAliasing.load(kRelaxed);
        if (on != mCore.isAntiAliasing()) {
            mCore.setAntiAliasing(on);
        }
    }
}

void libFXSemivo::applyDetune()
{
    // Whole semitones go to the coarse detune, the fractions (with the fine tune) to the fine one;
    // a fraction sum beyond a semitone moves its whole part over.
    const float transpose = mWorkingTranspose.load(kRelaxed);
    const float modifier = mWorkingPitchModifier;
    float fraction =
        (transpose - std::trunc(transpose)) + (modifier - std::trunc(modifier)) + mFine.load(kRelaxed);
    float carried = 0.0f;
    if (std::fabs(fraction) >= 1.0f) {
        carried = std::trunc(fraction);
        fraction -= carried;
    }
    mCore.setDetuneCoarse(static_cast<double>(std::trunc(transpose) + std::trunc(modifier) + carried));
    mCore.setDetuneFine(static_cast<double>(100.0f * fraction));
}

void libFXSemivo::reset()
{
    CFXBase::reset();
    applySettings(true);
    mCore.reset();
    mWorkingTranspose.store(mSetTranspose.load(kRelaxed), kRelaxed);
    mRingPosition = 0;
    mRing.clear();
}

void libFXSemivo::process(float** in, float** out, int frames, double)
{
    if (getBypass()) {
        if (in && out) {
            DSP::BufferMath::copyStereoBuffer(out, in, frames);
        }
        return;
    }
    applySettings(false);
    const float setTranspose = mSetTranspose.load(kRelaxed);
    float transpose = mWorkingTranspose.load(kRelaxed);
    transpose = mWholeSteps.load(kRelaxed) ? snapToWholeStep(setTranspose)
                                           : transpose + (setTranspose - transpose) * mTransposeGlide;
    mWorkingTranspose.store(transpose, kRelaxed);
    mWorkingPitchModifier += (mSetPitchModifier.load(kRelaxed) - mWorkingPitchModifier) * mPitchModifierGlide;
    applyDetune();

    float* ringLeft = mRing.getChannel(0);
    float* ringRight = mRing.getChannel(1);
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    if (!ringLeft || !ringRight || mRing.getChannelLength() < static_cast<unsigned long>(mRingLength)) {
        // No ring (memory ran out): silence rather than a signal at the wrong time.
        std::fill_n(out[0], frames, 0.0f);
        std::fill_n(out[1], frames, 0.0f);
        return;
    }

    // A new mix or feedback is reached in a straight line by the call's last frame.
    const double mixTarget = mMix.load(kRelaxed);
    const double feedbackTarget = static_cast<double>(mFeedback.load(kRelaxed)) * kFeedbackScale;
    const bool isRamping = mixTarget != mMixInUse || feedbackTarget != mFeedbackInUse;
    const double mixStep = (mixTarget - mMixInUse) / frames;
    const double feedbackStep = (feedbackTarget - mFeedbackInUse) / frames;
    int position = mRingPosition;
    // The core runs in pieces; while mix or feedback ramp, one frame each.
    constexpr int kPiece = 64;
    double pieceLeft[kPiece];
    double pieceRight[kPiece];
    int halfGrains[kPiece];
    for (int start = 0; start < frames;) {
        const int count = isRamping ? 1 : std::min(kPiece, frames - start);
        if (isRamping) {
            const bool isLast = start == frames - 1;
            mMixInUse = isLast ? mixTarget : mMixInUse + mixStep;
            mFeedbackInUse = isLast ? feedbackTarget : mFeedbackInUse + feedbackStep;
            mCore.setMix(mMixInUse);
            mCore.setFeedback(mFeedbackInUse);
        }
        for (int i = 0; i < count; ++i) {
            // A sample that is not a number would stay in the lines (and with feedback, for good).
            const double left = in[0][start + i];
            const double right = in[1][start + i];
            pieceLeft[i] = std::isfinite(left) ? left : 0.0;
            pieceRight[i] = std::isfinite(right) ? right : 0.0;
        }
        mCore.runFrames(pieceLeft, pieceRight, count, halfGrains);
        for (int i = 0; i < count; ++i) {
            // The transposer delays by half a grain (as it is before this frame), the ring by the
            // rest.
            const int ringDelay = std::clamp(mRingLength - halfGrains[i], 0, mRingLength - 1);
            ringLeft[position] = static_cast<float>(pieceLeft[i]);
            ringRight[position] = static_cast<float>(pieceRight[i]);
            int readAt = position - ringDelay;
            if (readAt < 0) {
                readAt += mRingLength;
            }
            out[0][start + i] = ringLeft[readAt];
            out[1][start + i] = ringRight[readAt];
            if (++position >= mRingLength) {
                position = 0;
            }
        }
        start += count;
    }
    mRingPosition = position;
}

}   // namespace libFX
