// Sibilance engine: parameters, the detection band, the switched reduction and its gain trace.
#include "libFXSibilo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace libFX {

namespace {

constexpr int kPeakingType = 6;
// The glides are fractions of the remaining distance, so a smaller number moves more slowly. At
// 0.00385 half the distance is gone after about 180 control updates, roughly 0.18 s at 44.1 kHz.
constexpr float kDetectionGainGlide = 0.00185f;   // per frame
constexpr float kBandGlide = 0.00385f;            // per control update
constexpr float kCentreGlide = 0.01f;             // per control update
constexpr float kThresholdGlide = 0.001f;         // per frame
constexpr float kRangeGlide = 0.005f;             // per frame: about 3 ms at 44.1 kHz
constexpr float kHoldMs = 50.0f;
constexpr float kSoloSwitchFadeSeconds = 0.003f;
constexpr float kSoloMuteRampSeconds = 0.001f;
constexpr float kSilentDetection = 1e-10f;
// A ramp or envelope this close to where it heads has arrived: it snaps there instead of creeping
// on into denormal numbers or standing still just short of it (2.4e-6 dB of cut, far below
// hearing).
constexpr float kArrived = 1e-7f;
// Added to each equaliser output, so that in silence the recursion settles on a tiny constant and
// doesn't decay into denormal numbers.
constexpr float kDenormalGuard = 1e-24f;

// value moved towards target, the remaining distance multiplied by keep. A value that has arrived,
// or that single precision can no longer move, lands on the target itself.
inline float approach(float value, float target, float keep)
{
    // With value 1, target 0 and keep 0.5 this gives 0.5. A keep near 1 moves slowly, a keep near
    // 0 almost jumps.
    const float next = target + (value - target) * keep;
    return next == value || std::fabs(next - target) < kArrived ? target : next;
}

// The larger magnitude of two samples, limited to 0..1; a NaN counts as silence.
inline float detectionLevel(float left, float right)
{
    const float level = std::max(std::fabs(left), std::fabs(right));
    // The comparison is written so that NaN fails it and yields 0. The upper limit keeps the
    // envelope within 0..1, so a threshold of exactly 1.0 is never exceeded.
    return level > 0.0f ? std::min(level, 1.0f) : 0.0f;
}

}   // namespace

libFXSibilo::libFXSibilo() : mSoloDeclicker(static_cast<int>(mSampleRate * kSoloSwitchFadeSeconds))
{
    mBand.setSampleRate(mSampleRate);
    mBand.setEdges(4000.0, 12000.0);
    mEqualiser.setSampleRate(static_cast<long>(mSampleRate));
    mEqualiser.setFilterType(kPeakingType);
    mEqualiser.setQIsBandWidth(true);
    // 2.1 is 4 x 0.5 + 0.1, the bandwidth that the control update computes for a width of 0.5.
    // takeCutShape reads the result of this design, so it has to follow.
    mEqualiser.setFreqGainAndQ(8000.0f, 0.0f, 2.1f);
    takeCutShape();
    mWork.alloc(kInitialBlockSize, 2);
    updateRampCoefficients();
}

libFXSibilo::~libFXSibilo() = default;

void libFXSibilo::updateRampCoefficients()
{
    const double perMs = mSampleRate / 1000.0;
    // Each coefficient is the part of the distance kept per frame. At 44.1 kHz the rise keeps
    // 0.0156, so the envelope follows a louder sample almost at once, while the fall keeps 0.9984
    // and halves the distance in 10 ms.
    mRiseCoefficient = static_cast<float>(1.0 - std::exp2(-1.0 / perMs));
    mFallCoefficient = static_cast<float>(std::exp2(-1.0 / (10.0 * perMs)));
    const double s = mInvertedSpeed.load();
    // Half-lives of 24s + 1 ms for the attack and 40s + 10 ms for the release, where s is 1 -
    // Speed. Speed 0.8 gives 5.8 ms and 18 ms; Speed 1 gives 1 ms and 10 ms.
    mAttackCoefficient.store(static_cast<float>(std::exp2(-1.0 / ((24.0 * s + 1.0) * perMs))));
    mReleaseCoefficient.store(static_cast<float>(std::exp2(-1.0 / ((40.0 * s + 10.0) * perMs))));
    mSoloMuteStep = 1.0f / std::max(1.0f, mSampleRate * kSoloMuteRampSeconds);
}

void libFXSibilo::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    // The old rate and everything derived from it then stay.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CFXBase::setSampleRate(rate);
    mBand.setSampleRate(rate);
    mEqualiser.setSampleRate(static_cast<long>(rate));
    takeCutShape();
    // At 44.1 kHz the hold is 2205 frames and the control interval 44. Both are at least 1,
    // whatever the rate.
    mHoldLength = std::max(1, static_cast<int>(kHoldMs * rate / 1000.0f));
    mControlInterval = std::max(1, static_cast<int>(rate / 1000.0f));
    mSoloDeclicker.setFadeFrames(static_cast<int>(rate * kSoloSwitchFadeSeconds));
    // The half-lives in milliseconds hold at every rate.
    updateRampCoefficients();
}

void libFXSibilo::setBlockSize(int frames)
{
    CFXBase::setBlockSize(frames);
    // The work buffer sets the longest piece that process hands to processPiece. A longer block is
    // split, so this size is no limit on the caller.
    mWork.alloc(static_cast<unsigned long>(std::max(frames, 1)), 2);
}

void libFXSibilo::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kSidechain:
        mSideChainOn.store(value > 0.5f);
        break;
    case kDetectionGain:
        mDetectionGainTarget.store(value);
        break;
    case kLowFrequency: {
        // Low is limited by the target of High, not by its gliding value, so the order of calls
        // matters: Low 9000 against High 8000 is stored as 8000, and raising High later doesn't
        // bring the 9000 back.
        const float high = mHighTargetHz.load();
        mLowTargetHz.store(value > high ? high : std::max(value, kMinimumLowHz));
        break;
    }
    case kHighFrequency:
        mHighTargetHz.store(value > kMaximumHighHz ? kMaximumHighHz : std::max(value, mLowTargetHz.load()));
        break;
    case kDetectionSolo:
        if (value > 0.5f) {
            // The other solo is cleared without a request of its own. The one request below covers
            // both, since applyWaitingSolos reads both flags. Setting a solo to the state it
            // already has requests nothing, so it causes no fade.
            mProcessingSolo.store(false);
        }
        if (mDetectionSolo.exchange(value > 0.5f) != (value > 0.5f)) {
            mSoloDeclicker.requestChange();
        }
        break;
    case kProcessingSolo:
        if (value > 0.5f) {
            mDetectionSolo.store(false);
        }
        if (mProcessingSolo.exchange(value > 0.5f) != (value > 0.5f)) {
            mSoloDeclicker.requestChange();
        }
        break;
    case kThreshold:
        mThresholdTarget.store(value);
        break;
    case kRange:
        // A factor of 0 or less has no level in dB: the last valid range stays.
        if (value > 0.0f) {
            // The factor 0.0631 becomes -24 dB, a cut; 15.85 becomes +24 dB, a boost; 1 becomes 0
            // dB, which leaves the signal unchanged.
            mRangeTargetDb.store(20.0f * std::log10(value));
        }
        break;
    case kProcessWidth:
        mWidth.store(value);   // heard at the next control update
        break;
    case kSpeed:
        mInvertedSpeed.store(1.0f - value);
        updateRampCoefficients();
        break;
    default:
        break;
    }
}

void libFXSibilo::reset()
{
    CFXBase::reset();
    mBand.reset();
    mEqualiser.Clear();
    mWork.clear();
    // The gliding values jump to their targets, so the first block after a reset starts with the
    // current settings. They must be set before the band and the equaliser are designed from them
    // below.
    mDetectionGain = mDetectionGainTarget.load();
    mLowHz = mLowTargetHz.load();
    mHighHz = mHighTargetHz.load();
    mThreshold = mThresholdTarget.load();
    mRangeDb = mRangeTargetDb.load();
    // The cut starts in the band at once, rather than gliding up from 0 Hz after a new instance.
    mEqualiserCentreHz = (mLowHz + mHighHz) / 2.0f;
    mEnvelope = 0.0f;
    mReduction = 0.0f;
    mEqualiserGainDb.store(0.0f);
    mSoloMuteGain = 1.0f;
    mSoloDeclicker.applyNow();
    applyWaitingSolos();
    applyBandFrequencies();
    mEqualiserBandwidth = 4.0f * mWidth.load() + 0.1f;
    mEqualiser.setFreqGainAndQ(mEqualiserCentreHz, 0.0f, mEqualiserBandwidth);
    takeCutShape();
}

void libFXSibilo::applyWaitingSolos()
{
    mIsDetectionSoloHeard = mDetectionSolo.load();
    // The two flags are separate atomics and may change between these two reads. Should both read
    // as on, detection solo wins, so the loop never has two solos to serve.
    mIsProcessingSoloHeard = mProcessingSolo.load() && !mIsDetectionSoloHeard;
}

void libFXSibilo::applyBandFrequencies()
{
    mBand.setEdges(mLowHz, mHighHz);
}

void libFXSibilo::takeCutShape()
{
    // In the cookbook peaking design these two values depend on rate, centre and bandwidth but not
    // on gain. That lets designCut reuse them for each new gain; they must be taken again after
    // every full design.
    mCutAlpha = static_cast<float>(mEqualiser.mDesignMemory.alpha);
    mCutCosine = static_cast<float>(mEqualiser.mDesignMemory.cosine);
}

void libFXSibilo::designCut(float gainDb)
{
    // The cookbook peaking design on the shape of the last full design, for a gain that moves from
    // frame to frame: A = 10^(gain / 40), every term divided by a0 = 1 + alpha / A, that is
    // multiplied by A / (A + alpha), so that one division serves them all.
    constexpr float kLn10Over40 = 0.057564627f;
    const float amplitude = std::exp(gainDb * kLn10Over40);
    const float inverseSum = 1.0f / (amplitude + mCutAlpha);
    // At 0 dB the amplitude is 1, so b0 becomes 1, b1 equals a1 and b2 equals a2: the filter then
    // passes its input unchanged.
    const float scale = amplitude * inverseSum;
    const float alphaTimesA = mCutAlpha * amplitude;
    DSP::Filter::CookbookBiquadState& eq = mEqualiser;
    eq.mB0 = (1.0f + alphaTimesA) * scale;
    eq.mB1 = -2.0f * mCutCosine * scale;
    eq.mB2 = (1.0f - alphaTimesA) * scale;
    eq.mA1 = eq.mB1;
    eq.mA2 = (amplitude - mCutAlpha) * inverseSum;
}

void libFXSibilo::runControlUpdate(float gainDb)
{
    mLowHz += (mLowTargetHz.load(std::memory_order_relaxed) - mLowHz) * kBandGlide;
    mHighHz += (mHighTargetHz.load(std::memory_order_relaxed) - mHighHz) * kBandGlide;
    applyBandFrequencies();
    mEqualiserCentreHz += ((mHighHz + mLowHz) / 2.0f - mEqualiserCentreHz) * kCentreGlide;
    mEqualiserBandwidth = 4.0f * mWidth.load(std::memory_order_relaxed) + 0.1f;
    // The full design uses the gain in force, so a moving centre or width doesn't disturb the cut.
    // It overwrites the equaliser's coefficients, so the caller must refresh its local copies
    // afterwards.
    mEqualiser.setFreqGainAndQ(mEqualiserCentreHz, gainDb, mEqualiserBandwidth);
    takeCutShape();
}

// Splits the block into pieces that fit the work buffer and the solo fades. In each, processPiece
// derives the detection signal, turns it into a gain and filters the input, then the fade gain is
// applied to the output alone, not to the trace or the detection copy. Null inputs or outputs
// leave the output untouched.
void libFXSibilo::process(float** in, float** sideChain, float** out, int frames, double, float* gainTrace,
                          float** detection)
{
    if (frames <= 0 || in == nullptr || out == nullptr || in[0] == nullptr || in[1] == nullptr ||
        out[0] == nullptr || out[1] == nullptr) {
        return;
    }
    const int most = static_cast<int>(mWork.getChannelLength());
    if (getBypass() || most <= 0 || mWork.getChannelCount() < 2) {
        // Bypassed, or no work buffer could be had: the input passes unchanged.
        for (int c = 0; c < 2; ++c) {
            if (out[c] != in[c]) {
                // memmove, because input and output may overlap without being the same pointer.
                std::memmove(out[c], in[c], sizeof(float) * static_cast<size_t>(frames));
            }
        }
        return;
    }
    for (int done = 0; done < frames;) {
        // A waiting solo is taken over only here, between pieces, so processPiece can read the
        // solo flags once for its whole run. The loop advances by the piece, so pieceLength must
        // return more than 0.
        if (mSoloDeclicker.takeChangeToApply()) {
            applyWaitingSolos();
        }
        const int piece = mSoloDeclicker.pieceLength(std::min(frames - done, most));
        float* pieceIn[2] = {in[0] + done, in[1] + done};
        float* pieceSide[2] = {nullptr, nullptr};
        if (sideChain != nullptr) {
            for (int c = 0; c < 2; ++c) {
                pieceSide[c] = sideChain[c] != nullptr ? sideChain[c] + done : nullptr;
            }
        }
        float* pieceOut[2] = {out[0] + done, out[1] + done};
        // This array is passed on even without a detection buffer, with null entries, because
        // processPiece tests the entries and not the array.
        float* pieceDetection[2] = {nullptr, nullptr};
        if (detection != nullptr) {
            for (int c = 0; c < 2; ++c) {
                pieceDetection[c] = detection[c] != nullptr ? detection[c] + done : nullptr;
            }
        }
        processPiece(pieceIn, sideChain != nullptr ? pieceSide : nullptr, pieceOut, piece,
                     gainTrace != nullptr ? gainTrace + done : nullptr, pieceDetection);
        mSoloDeclicker.applyGain(pieceOut[0], pieceOut[1], piece);
        done += piece;
    }
}

// The band filters work in place, so the buffer still holds the previous piece's band signal and
// must be overwritten or cleared. frames must fit the buffer, which process ensures.
void libFXSibilo::takeDetectionSource(float** source, int frames)
{
    const auto count = static_cast<unsigned long>(frames);
    if (source == nullptr || source[0] == nullptr || source[1] == nullptr) {
        // A missing source (or channel) is silence to the detector.
        mWork.clear(0, count);
    }
    mWork.copy_from(source, 2, count);
}

void libFXSibilo::processPiece(float** in, float** sideChain, float** out, int frames, float* gainTrace,
                               float** detection)
{
    takeDetectionSource(mSideChainOn.load(std::memory_order_relaxed) ? sideChain : in, frames);
    float* workLeft = mWork.getChannel(0);
    float* workRight = mWork.getChannel(1);
    applyDetectionGain(workLeft, workRight, frames);
    for (int c = 0; c < 2; ++c) {
        // Copied after the detection gain but before the band filters, so this is the full-range
        // signal, while detection solo plays the filtered one.
        if (detection[c] != nullptr) {
            std::memcpy(detection[c], mWork.getChannel(static_cast<unsigned long>(c)),
                        sizeof(float) * static_cast<size_t>(frames));
        }
    }
    float* work[2] = {workLeft, workRight};
    mBand.process(work, frames);

    const float thresholdTarget = mThresholdTarget.load(std::memory_order_relaxed);
    const float rangeTarget = mRangeTargetDb.load(std::memory_order_relaxed);
    const float attack = mAttackCoefficient.load(std::memory_order_relaxed);
    const float release = mReleaseCoefficient.load(std::memory_order_relaxed);
    const float* inLeft = in[0];
    const float* inRight = in[1];
    float* outLeft = out[0];
    float* outRight = out[1];
    // The per-frame state in locals for the loop; the equaliser's coefficients are taken again after
    // every redesign.
    float gainDb = mEqualiserGainDb.load(std::memory_order_relaxed);
    float envelope = mEnvelope;
    float threshold = mThreshold;
    float reduction = mReduction;
    float rangeDb = mRangeDb;
    float muteGain = mSoloMuteGain;
    int holdCounter = mHoldCounter;
    int controlCounter = mControlCounter;
    const int controlInterval = mControlInterval;
    const int holdLength = mHoldLength;
    const float rise = mRiseCoefficient;
    const float fall = mFallCoefficient;
    const float muteStep = mSoloMuteStep;
    const bool isDetectionSolo = mIsDetectionSoloHeard;
    const bool isProcessingSolo = mIsProcessingSoloHeard;
    float loudest = 0.0f;
    DSP::Filter::CookbookBiquadState& eq = mEqualiser;
    float b0 = eq.mB0, b1 = eq.mB1, b2 = eq.mB2, a1 = eq.mA1, a2 = eq.mA2;
    DSP::Filter::CookbookBiquadState::History historyLeft = eq.mLeft, historyRight = eq.mRight;
    auto takeCoefficients = [&] {
        b0 = eq.mB0;
        b1 = eq.mB1;
        b2 = eq.mB2;
        a1 = eq.mA1;
        a2 = eq.mA2;
    };
    for (int i = 0; i < frames; ++i) {
        // The counter restarts at 0 and must exceed the interval, so with an interval of 44 an
        // update comes every 45 frames. The counter carries over between pieces, so block length
        // doesn't change the rhythm.
        if (++controlCounter > controlInterval) {
            runControlUpdate(gainDb);
            takeCoefficients();
            controlCounter = 0;
        }
        const float x = detectionLevel(workLeft[i], workRight[i]);
        loudest = std::max(loudest, x);
        envelope = x + (envelope - x) * (x > envelope ? rise : fall);
        if (envelope < kArrived) {
            envelope = 0.0f;
        }
        threshold += (thresholdTarget - threshold) * kThresholdGlide;

        float target = 0.0f;
        // The hold only keeps processing solo open; the reduction starts to release as soon as the
        // envelope is no longer above the threshold. With 2205 hold frames, the solo stays active
        // for 2204 frames after the last one above it.
        bool isActive = holdCounter < holdLength;
        if (envelope > threshold) {
            target = 1.0f;
            holdCounter = 0;
            isActive = true;
        }
        ++holdCounter;

        reduction = approach(reduction, target, target > reduction ? attack : release);
        rangeDb = approach(rangeDb, rangeTarget, 1.0f - kRangeGlide);
        // A reduction of 0.5 with a range of -24 dB gives -12 dB. The limits put 0 dB and the full
        // range in order for either sign of the range.
        const float nextGainDb =
            std::clamp(reduction * rangeDb, std::min(0.0f, rangeDb), std::max(0.0f, rangeDb));
        if (gainTrace != nullptr) {
            gainTrace[i] = reduction;
        }
        // The same gain designs the same filter: only a moved gain redesigns.
        if (nextGainDb != gainDb) {
            gainDb = nextGainDb;
            designCut(gainDb);
            takeCoefficients();
        }

        // Both inputs are read before either output is written, so the effect can run in place.
        const float l = inLeft[i];
        const float r = inRight[i];
        float left = b0 * l + b1 * historyLeft.x1 + b2 * historyLeft.x2 - a1 * historyLeft.y1 -
                     a2 * historyLeft.y2 + kDenormalGuard;
        float right = b0 * r + b1 * historyRight.x1 + b2 * historyRight.x2 - a1 * historyRight.y1 -
                      a2 * historyRight.y2 + kDenormalGuard;
        // The history takes the filter's own output, before solo or muting replaces it. The
        // equaliser also keeps running during detection solo, so it has a current history when the
        // solo ends.
        historyLeft = {l, historyLeft.x1, left, historyLeft.y1};
        historyRight = {r, historyRight.x1, right, historyRight.y1};

        if (isDetectionSolo) {
            left = workLeft[i];
            right = workRight[i];
        } else if (isProcessingSolo) {
            const float muteTarget = isActive ? 1.0f : 0.0f;
            // A linear ramp of about 1 ms, stopped exactly at 0 or 1. Outside processing solo the
            // gain keeps its last value.
            muteGain = muteTarget > muteGain ? std::min(muteTarget, muteGain + muteStep)
                                             : std::max(muteTarget, muteGain - muteStep);
            left *= muteGain;
            right *= muteGain;
        }
        outLeft[i] = left;
        outRight[i] = right;
    }
    eq.mLeft = historyLeft;
    eq.mRight = historyRight;
    mEnvelope = envelope;
    mThreshold = threshold;
    mReduction = reduction;
    mRangeDb = rangeDb;
    mSoloMuteGain = muteGain;
    // Limited so that long silence can't overflow the counter; at holdLength the hold has already
    // ended.
    mHoldCounter = std::min(holdCounter, holdLength);
    mControlCounter = controlCounter;
    mEqualiserGainDb.store(gainDb, std::memory_order_relaxed);
    // Must follow the write-back above, as it checks the stored histories. One NaN in the
    // recursion would otherwise feed itself into every later sample.
    mEqualiser.clearHistoriesIfNotFinite();

    // The tail is judged by the loudest sample of the band signal, not by the output: input with
    // nothing in the band counts as silent here.
    if (loudest < kSilentDetection) {
        processTail(out, frames);
    } else {
        resetTail();
    }
}

void libFXSibilo::applyDetectionGain(float* left, float* right, int frames)
{
    // The gain glides per frame until a step no longer moves it; from there on it is one factor.
    const float target = mDetectionGainTarget.load(std::memory_order_relaxed);
    float gain = mDetectionGain;
    int i = 0;
    for (; i < frames; ++i) {
        const float next = gain + (target - gain) * kDetectionGainGlide;
        // Single precision ends the glide here, possibly just short of the target. The second loop
        // takes over at the same frame, so no sample is skipped or scaled twice.
        if (next == gain) {
            break;
        }
        gain = next;
        left[i] *= gain;
        right[i] *= gain;
    }
    for (; i < frames; ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
    mDetectionGain = gain;
}

}   // namespace libFX
