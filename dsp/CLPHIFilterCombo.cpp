// Smoothing, chunked processing and the dry path of the low-pass/high-pass pair.
#include "CLPHIFilterCombo.h"

#include "CookbookBiquadDesign.h"
#include "tavic2/CascadeDirectForm1.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

// Filters stereo audio through a low-pass, a high-pass and then a peaking band at each cut-off.
// Setters only write atomics in a Side; the audio thread picks them up in applyRequestedSlope and
// smooth at the start of a chunk, so the designs stay constant within it. A chunk first tries the
// single-stage route and otherwise runs the filters one after the other. The dry pair runs through
// all-pass copies whose settings are refreshed after smoothing and before any audio, so they match
// the filters of the same chunk.
constexpr float kHighestTargetHz = 22050.0f;
constexpr float kStartBandwidthOctaves = 0.2f;
constexpr int kDryChunk = 128;

}   // namespace

CLPHIFilterCombo::Side::Side(int type, float startHz)
    : left(8), right(8), targetHz(startHz), currentHz(startHz)
{
    left.setType(type);
    right.setType(type);
    left.setSlope(__gSlopeTbl[0]);
    right.setSlope(__gSlopeTbl[0]);
    left.setCrossoverFrequency(startHz);
    right.setCrossoverFrequency(startHz);
    left.resetBuffers();
    right.resetBuffers();

    band.setSampleRate(44100);
    // Type, width and gain are in place before setFreq, the order smooth() keeps too, so that one
    // design takes them all in.
    band.mType = DSP::Filter::kPeaking;
    band.mQIsBandwidth = true;
    band.mQ = kStartBandwidthOctaves;
    band.mGainDb = 0.0f;
    band.setFreq(std::min(startHz, kHighestTargetHz));
    band.reset();
}

CLPHIFilterCombo::CLPHIFilterCombo()
    : mLowPass(CRSFilter::kLowPass, 22050.0f), mHighPass(CRSFilter::kHighPass, 20.0f), mDryHighPassLeft(12),
      mDryHighPassRight(12), mDryLowPassLeft(12), mDryLowPassRight(12)
{}

void CLPHIFilterCombo::setSampleRate(float rate)
{
    if (!(rate > 0.0f)) {
        return;
    }
    for (Side* side : {&mLowPass, &mHighPass}) {
        side->band.setSampleRate(static_cast<long>(rate));
        side->left.setSampleRate(rate);
        side->right.setSampleRate(rate);
    }
    // At least one sample per chunk, also below 1 kHz.
    mSmoothingChunk = std::max(1, static_cast<int>(rate * 0.001));
}

void CLPHIFilterCombo::setLowPassFrequency(float hz)
{
    // Stored unchecked, since limitedTarget sorts out bad values on the audio thread. Relaxed
    // order is enough because no other data depends on this value.
    mLowPass.targetHz.store(hz, std::memory_order_relaxed);
}

void CLPHIFilterCombo::setHighPassFrequency(float hz)
{
    mHighPass.targetHz.store(hz, std::memory_order_relaxed);
}

void CLPHIFilterCombo::setLowPassQ(float amount)
{
    if (std::isfinite(amount)) {
        mLowPass.targetAmount.store(amount, std::memory_order_relaxed);
    }
}

void CLPHIFilterCombo::setHighPassQ(float amount)
{
    if (std::isfinite(amount)) {
        mHighPass.targetAmount.store(amount, std::memory_order_relaxed);
    }
}

void CLPHIFilterCombo::setLowPassQWidth(float width)
{
    if (std::isfinite(width)) {
        // A width of 0.5 gives 1.02 octaves, the value a Side starts with.
        mLowPass.widthOctaves.store(width * 0.96f + 0.54f, std::memory_order_relaxed);
    }
}

void CLPHIFilterCombo::setHighPassQWidth(float width)
{
    if (std::isfinite(width)) {
        mHighPass.widthOctaves.store(width * 0.96f + 0.54f, std::memory_order_relaxed);
    }
}

void CLPHIFilterCombo::setLowPassOrder(int order)
{
    // Orders 1 to 4 become table indices 0 to 3, which leaves -1 free to mean that nothing is
    // requested. If several orders arrive before the next chunk, the last one wins.
    mLowPass.requestedSlopeIndex.store(std::clamp(order, 1, 4) - 1, std::memory_order_release);
}

void CLPHIFilterCombo::setHighPassOrder(int order)
{
    mHighPass.requestedSlopeIndex.store(std::clamp(order, 1, 4) - 1, std::memory_order_release);
}

void CLPHIFilterCombo::applyRequestedSlope(Side& side)
{
    // The exchange reads the request and clears it in one step, so it is carried out once and an
    // order set just afterwards waits for the next chunk.
    const int index = side.requestedSlopeIndex.exchange(-1, std::memory_order_acquire);
    if (index < 0) {
        return;
    }
    side.slopeIndex = index;
    side.left.setSlope(__gSlopeTbl[index]);
    side.right.setSlope(__gSlopeTbl[index]);
    side.left.resetBuffers();
    side.right.resetBuffers();
}

float CLPHIFilterCombo::limitedTarget(const Side& side)
{
    const float target = side.targetHz.load(std::memory_order_relaxed);
    // Written so that non-positive targets and a NaN become 0.
    return target > 0.0f ? std::min(target, kHighestTargetHz) : 0.0f;
}

void CLPHIFilterCombo::moveFrequency(Side& side, float hz)
{
    side.currentHz = hz;
    // Both channels always get the same settings: the right one takes the left one's design.
    side.left.setCrossoverFrequency(hz);
    side.right.setCrossoverFrequencyLike(side.left);
    // The resonance band follows in smooth(), designed once with its new width and gain.
}

void CLPHIFilterCombo::smooth(Side& side)
{
    const float target = limitedTarget(side);
    const float current = side.currentHz;
    // Within 1 Hz of the target the frequency stays put, which spares both filters a redesign in
    // each chunk.
    if (std::fabs(target - current) > 1.0f) {
        // Steep slopes glide more slowly: one chunk moves the frequency by at most the ratio.
        const bool isSteep = __gSlopeTbl[side.slopeIndex] > 24;
        const float step = isSteep ? 0.105f : 0.505f;
        const float ratio = isSteep ? 1.0405f : 8.05f;
        float glided = static_cast<float>(static_cast<double>(current) + kAntiDenormal +
                                          static_cast<double>(step * (target - current)));
        // The floor of 20 lets a glide leave 0 Hz, where a pure ratio limit would hold it. From 0
        // towards 1000 Hz on a gentle slope, the step asks for 505 Hz and the limit allows 20 *
        // 8.05 = 161 Hz.
        const float from = std::max(current, 20.0f);
        if (glided > from) {
            // From 1000 towards 10000 Hz a gentle slope reaches 5545 Hz in one chunk; a steep one
            // asks for 1945 Hz but is held to 1040.5 Hz.
            glided = std::min(from * ratio, glided);
        } else {
            glided = std::max(from / ratio, glided);
        }
        moveFrequency(side, glided);
    }

    const float targetAmount = side.targetAmount.load(std::memory_order_relaxed);
    // Covers 0.105 of the remaining distance per chunk: from 0 towards 1 it goes to 0.105 and then
    // about 0.199.
    side.currentAmount =
        static_cast<float>(static_cast<double>(side.currentAmount) + kAntiDenormal +
                           static_cast<double>((targetAmount - side.currentAmount) * 0.105f));

    // The peak fades out towards both ends of the range; the taper follows the target frequency.
    const float taperHz = std::clamp(target, 40.0f, kHighestTargetHz);
    const float lowTaper = taperHz < 100.0f ? (taperHz - 5.0f) / 100.0f : 1.0f;
    float highTaper = 1.0f;
    if (taperHz > 15000.0f) {
        // Falls from 1 at 15000 Hz to 0 at 22050 Hz; the clamp above stops t from going negative,
        // where its square would rise again. At 18525 Hz t is 0.5, the taper 0.25, and a full
        // amount gives 6 dB instead of 24.
        const float t = 1.0f - (taperHz - 15000.0f) / 7050.0f;
        highTaper = t * t;
    }
    side.band.mQ = side.widthOctaves.load(std::memory_order_relaxed);
    side.band.mGainDb = side.currentAmount * 24.0f * lowTaper * highTaper;
    // Comes last because the design must see the width and gain just written.
    side.band.setFreq(std::min(side.currentHz, kHighestTargetHz));
}

void CLPHIFilterCombo::processBigBlock(float** in, float** out, float** dry, int n)
{
    // At 44100 Hz the chunk is 44 samples, so a block of 100 runs as 44, 44 and 12, with smoothing
    // advanced before each.
    for (int position = 0; position < n; position += mSmoothingChunk) {
        const int count = std::min(mSmoothingChunk, n - position);
        float* chunkIn[2] = {in[0] + position, in[1] + position};
        float* chunkOut[2] = {out[0] + position, out[1] + position};
        if (dry != nullptr) {
            float* chunkDry[2] = {dry[0] + position, dry[1] + position};
            process(chunkIn, chunkOut, chunkDry, count);
        } else {
            process(chunkIn, chunkOut, nullptr, count);
        }
    }
}

void CLPHIFilterCombo::process(float** in, float** out, float** dry, int n)
{
    // Slopes come before smoothing, because the glide speed depends on slopeIndex.
    applyRequestedSlope(mLowPass);
    applyRequestedSlope(mHighPass);
    smooth(mLowPass);
    smooth(mHighPass);

    if (dry != nullptr) {
        updateDryCopies();
    }
    // A false result has left the buffers untouched, so the general route can start from the same
    // input.
    if (!processSingleStageChunk(in, out, dry, n)) {
        CRSFilter::processStereo(mLowPass.left, mLowPass.right, in, out, n);
        // Reads what the low-pass has just written to out, which puts the two in series.
        CRSFilter::processStereo(mHighPass.left, mHighPass.right, out, out, n);
        if (dry != nullptr) {
            processDry(dry, n);
        }
    }
    // Runs after either route and on the wet signal only; the dry pair gets no resonance.
    CEQFilter::filterStereoInSeries(mLowPass.band, mHighPass.band, out, n);
}

void CLPHIFilterCombo::updateDryCopies()
{
    // The right copies read the left filter as well, since both channels share one design.
    mDryHighPassLeft.copySettingsFrom(&mHighPass.left.getAllpassCascade());
    mDryHighPassRight.copySettingsFrom(&mHighPass.left.getAllpassCascade());
    mDryLowPassLeft.copySettingsFrom(&mLowPass.left.getAllpassCascade());
    mDryLowPassRight.copySettingsFrom(&mLowPass.left.getAllpassCascade());
}

void CLPHIFilterCombo::processDry(float** dry, int n)
{
    // Both all-pass copies in turn over the chunk, both channels side by side: the same arithmetic
    // as running each sample through both (every stage only sees its own input sequence).
    using tavic2::SamplePair;
    float* left = dry[0];
    float* right = dry[1];
    // The stack buffer holds 128 pairs while a chunk can be longer: at 192000 Hz it is 192
    // samples, run as 128 and 64.
    for (int offset = 0; offset < n; offset += kDryChunk) {
        const int count = std::min(kDryChunk, n - offset);
        SamplePair signal[kDryChunk];
        for (int i = 0; i < count; ++i) {
            signal[i] = tavic2::roundedToFloat(
                SamplePair{double(left[offset + i]), double(right[offset + i])} + kAntiDenormal);
        }
        tavic2::runDirectForm1PairStages<true>(mDryLowPassLeft, mDryLowPassRight, signal, count);
        for (int i = 0; i < count; ++i) {
            // Added again because the first cascade's output can itself decay towards zero before
            // it feeds the second.
            signal[i] += kAntiDenormal;
        }
        tavic2::runDirectForm1PairStages<true>(mDryHighPassLeft, mDryHighPassRight, signal, count);
        for (int i = 0; i < count; ++i) {
            left[offset + i] = float(signal[i][0]);
            right[offset + i] = float(signal[i][1]);
        }
    }
    for (tavic2::BiquadCascadeStereo* cascade :
         {&mDryHighPassLeft, &mDryHighPassRight, &mDryLowPassLeft, &mDryLowPassRight}) {
        // In a recursive filter a NaN feeds back into later samples, so the state is checked after
        // each chunk.
        cascade->resetIfNotFinite();
    }
}

void CLPHIFilterCombo::reset()
{
    applyRequestedSlope(mLowPass);
    applyRequestedSlope(mHighPass);
    for (Side* side : {&mLowPass, &mHighPass}) {
        side->currentAmount = side->targetAmount.load(std::memory_order_relaxed);
        moveFrequency(*side, limitedTarget(*side));
    }
    // Frequency and amount already sit on their targets, so this pass has no distance to glide and
    // mainly designs the bands with the current width and taper. The states are cleared
    // afterwards, once the designs are final.
    smooth(mLowPass);
    smooth(mHighPass);
    for (Side* side : {&mLowPass, &mHighPass}) {
        side->left.resetBuffers();
        side->right.resetBuffers();
        side->band.reset();
    }
    for (tavic2::BiquadCascadeStereo* cascade :
         {&mDryHighPassLeft, &mDryHighPassRight, &mDryLowPassLeft, &mDryLowPassRight}) {
        cascade->reset();
    }
}

}   // namespace libFX
