// Band targets, the per-block glide and the wet and dry paths of the ageing stage.
#include "COrlempaAgeStage.h"

#include "tavic2/CascadeDirectForm1.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

// This is tiny beside audio yet far above the smallest normal number, so in silence the all-pass
// recursions settle on a small constant instead of sinking into denormals, which many processors
// handle slowly.
constexpr double kAntiDenormal = 1e-19;
// Sizes the stack array of the fallback path in runAllpasses(); longer blocks are cut, so 300
// frames run as 128, 128 and 44.
constexpr int kChunk = 128;
constexpr float kBandGlide = 0.1f;
constexpr int kCompensationStages = 12;

}   // namespace

// Of the parameters set here, process() later changes just the drive and the hold rate; the others
// keep these values. Both effects run at full mix because the blend needs the dry signal apart, in
// its own buffers.
COrlempaAgeStage::COrlempaAgeStage()
{
    mDistortion.setParameter(libFXDistortion::kMix, 1.0f);
    mDistortion.setParameter(libFXDistortion::kAlgorithm, float(libFXDistortion::kDigital));
    mDistortion.setParameter(libFXDistortion::kAsymmetry, 0.0f);
    mDistortion.setParameter(libFXDistortion::kDrive, 0.0f);
    mDistortion.setParameter(libFXDistortion::kLowPassHz, 22050.0f);
    mDistortion.setParameter(libFXDistortion::kHighPassHz, 20.0f);
    mDistortion.setParameter(libFXDistortion::kOutputGainDb, 0.0f);
    mBitcrusher.setParameter(libFXBitcrusher::kMix, 1.0f);
    mBitcrusher.setParameter(libFXBitcrusher::kResolution, 1.0f);
    mBitcrusher.setParameter(libFXBitcrusher::kRate, 44100.0f);
    for (int c = 0; c < 2; ++c) {
        mHighCut[c] = std::make_unique<CRSFilter>(4);
        mHighCut[c]->setType(CRSFilter::kLowPass);
        mHighCut[c]->setButterworthOrder(4);
        mHighCut[c]->setCrossoverFrequency(mHighCutHz);
        mLowCut[c] = std::make_unique<CRSFilter>(4);
        mLowCut[c]->setType(CRSFilter::kHighPass);
        mLowCut[c]->setButterworthOrder(4);
        mLowCut[c]->setCrossoverFrequency(mLowCutHz);
        mHighCutAllpass[c] = std::make_unique<tavic2::BiquadCascade>(kCompensationStages);
        mLowCutAllpass[c] = std::make_unique<tavic2::BiquadCascade>(kCompensationStages);
    }
}

// With offset 0, Age 1 gives 329.9 Hz and 2590.6 Hz, and Age 0.5 gives about 165 Hz and 12320 Hz.
// At Age 0 both shifts come out as 0, so the offset has no effect there.
COrlempaAgeStage::Band COrlempaAgeStage::targetsFor(float age, float offset)
{
    float low = 329.9f * age;
    float high = 22050.0f - 19459.4f * age;
    if (offset > 0.0f) {
        // The upward shift is a share of how far the top has already closed, so within the
        // offset's range the high cut cannot pass 22050 Hz. At Age 1 and offset 1, k is about 730:
        // the band becomes about 695 Hz to 3320 Hz.
        const float k = (22050.0f - high) * 0.75f * 0.05f * offset;
        low = low + 0.5f * k;
        high = high + k;
    } else {
        // The offset is zero or negative here, so t is too. The low cut loses at most three
        // quarters of itself and never goes below 0: at Age 1 and offset -1, t is about -247 and
        // the band becomes about 82 Hz to 2096 Hz.
        const float t = 0.75f * low * offset;
        low = low + t;
        high = high + 2.0f * t;
    }
    return {low, high};
}

void COrlempaAgeStage::setSampleRate(float rate)
{
    mDistortion.setSampleRate(rate);
    mBitcrusher.setSampleRate(rate);
    for (int c = 0; c < 2; ++c) {
        mHighCut[c]->setSampleRate(rate);
        mLowCut[c]->setSampleRate(rate);
    }
    // A band already within 1 Hz of its target would otherwise skip the update in glideBand(), and
    // the all-passes would keep coefficients taken before the rate change.
    mLowCutStale = mHighCutStale = true;
}

void COrlempaAgeStage::setBlockSize(int frames)
{
    mDistortion.setBlockSize(frames);
    mBitcrusher.setBlockSize(frames);
}

void COrlempaAgeStage::reset(float age, float offset)
{
    const Band band = targetsFor(age, offset);
    mLowCutHz = band.lowCutHz;
    mHighCutHz = band.highCutHz;
    // The frequencies may now equal their targets exactly, so the distance test in glideBand()
    // alone would not hand them to the filters; the flags force that once.
    mLowCutStale = mHighCutStale = true;
    for (int c = 0; c < 2; ++c) {
        mHighCut[c]->resetBuffers();
        mLowCut[c]->resetBuffers();
        mHighCutAllpass[c]->reset();
        mLowCutAllpass[c]->reset();
    }
    mDistortion.reset();
    mBitcrusher.reset();
}

// Each call covers a tenth of the remaining distance and stops once it is under 1 Hz, so 100 Hz
// takes 44 calls. The glide counts blocks, not time: shorter blocks make it faster. A stale flag
// forces the update even when the distance is small.
void COrlempaAgeStage::glideBand(const Band& target)
{
    if (std::fabs(target.lowCutHz - mLowCutHz) >= 1.0f || mLowCutStale) {
        mLowCutHz += kBandGlide * (target.lowCutHz - mLowCutHz);
        mLowCut[0]->setCrossoverFrequency(mLowCutHz);
        mLowCut[1]->setCrossoverFrequencyLike(*mLowCut[0]);
        mLowCutStale = false;
        for (int c = 0; c < 2; ++c) {
            // The twin takes its settings in the same block as its filter; if it lagged, the dry
            // phase would belong to a different frequency than the wet one and the blend would
            // colour the sound.
            mLowCutAllpass[c]->copySettingsFrom(&mLowCut[c]->getAllpassCascade());
        }
    }
    if (std::fabs(target.highCutHz - mHighCutHz) >= 1.0f || mHighCutStale) {
        mHighCutHz += kBandGlide * (target.highCutHz - mHighCutHz);
        mHighCut[0]->setCrossoverFrequency(mHighCutHz);
        mHighCut[1]->setCrossoverFrequencyLike(*mHighCut[0]);
        mHighCutStale = false;
        for (int c = 0; c < 2; ++c) {
            mHighCutAllpass[c]->copySettingsFrom(&mHighCut[c]->getAllpassCascade());
        }
    }
}

// Both paths are overwritten in place, so wet and dry must be separate buffers. The glide has to
// come before the filters and the all-passes so that both paths use the same band within a block.
void COrlempaAgeStage::process(float** wet, float** dry, int frames, float age, float offset)
{
    mDistortion.setParameter(libFXDistortion::kDrive, 0.15f * age);
    mDistortion.process(wet, wet, frames, 0.0);
    // Age 1 lowers the hold rate to 39690 Hz, Age 0.5 to 41895 Hz.
    mBitcrusher.setParameter(libFXBitcrusher::kRate, (1.0f - 0.1f * age) * 44100.0f);
    mBitcrusher.process(wet, wet, frames, 0.0);
    glideBand(targetsFor(age, offset));
    CRSFilter::processStereo(*mHighCut[0], *mHighCut[1], wet, wet, frames);
    CRSFilter::processStereo(*mLowCut[0], *mLowCut[1], wet, wet, frames);
    runAllpasses(dry, frames);
}

namespace {

// Two stages of a left and a right all-pass cascade, held side by side over a block.
struct TwoStagePairs
{
    tavic2::StagePair first, second;

    TwoStagePairs(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right)
        : first(left, right, 0), second(left, right, 1)
    {}
    void store(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right) const
    {
        first.store(left, right, 0);
        second.store(left, right, 1);
    }
};

}   // namespace

void COrlempaAgeStage::runAllpasses(float** dry, int frames)
{
    using tavic2::SamplePair;
    auto& highLeft = *mHighCutAllpass[0];
    auto& highRight = *mHighCutAllpass[1];
    auto& lowLeft = *mLowCutAllpass[0];
    auto& lowRight = *mLowCutAllpass[1];
    // The interleaved loop is written for exactly two stages per cascade; with another count it
    // would drop stages or touch ones that are not there, so those cases take the general path.
    if (highLeft.getNumStages() == 2 && highRight.getNumStages() == 2 && lowLeft.getNumStages() == 2 &&
        lowRight.getNumStages() == 2) {
        // The band's fourth-order twins: all four stages once per sample pair, so that their
        // recursions overlap; the same arithmetic as cascade after cascade below.
        TwoStagePairs high(highLeft, highRight);
        TwoStagePairs low(lowLeft, lowRight);
        for (int i = 0; i < frames; ++i) {
            SamplePair s = SamplePair{double(dry[0][i]), double(dry[1][i])} + kAntiDenormal;
            // The second cascade gets its own offset, as the general path also does between its
            // two runs.
            s = high.second.run(high.first.run(s)) + kAntiDenormal;
            s = low.second.run(low.first.run(s));
            dry[0][i] = float(s[0]);
            dry[1][i] = float(s[1]);
        }
        // The pairs work on state of their own during the loop; without storing it, the next block
        // would not continue where this one ended and would click.
        high.store(highLeft, highRight);
        low.store(lowLeft, lowRight);
    } else {
        for (int offset = 0; offset < frames; offset += kChunk) {
            const int n = std::min(kChunk, frames - offset);
            SamplePair signal[kChunk];
            for (int i = 0; i < n; ++i) {
                signal[i] =
                    SamplePair{double(dry[0][offset + i]), double(dry[1][offset + i])} + kAntiDenormal;
            }
            tavic2::runDirectForm1PairStages<false>(highLeft, highRight, signal, n);
            for (int i = 0; i < n; ++i) {
                signal[i] += kAntiDenormal;
            }
            tavic2::runDirectForm1PairStages<false>(lowLeft, lowRight, signal, n);
            for (int i = 0; i < n; ++i) {
                dry[0][offset + i] = float(signal[i][0]);
                dry[1][offset + i] = float(signal[i][1]);
            }
        }
    }
    // A NaN or infinity in a recursion feeds itself, so one bad block would otherwise spoil the
    // dry path from then on.
    for (int c = 0; c < 2; ++c) {
        mHighCutAllpass[c]->resetIfNotFinite();
        mLowCutAllpass[c]->resetIfNotFinite();
    }
}

}   // namespace libFX
