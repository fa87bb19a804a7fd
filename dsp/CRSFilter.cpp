// Design, coefficient cache and sample loops of the Butterworth-squared filter.
#include "CRSFilter.h"

#include "tavic2/CascadeDirectForm1.h"
#include "tavic2/InfiniteImpulseResponseDesigner.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace libFX {

namespace {

// Keeps silence in the double-precision state from decaying into denormals.
constexpr double kAntiDenormal = 1e-19;

}   // namespace

CRSFilter::CRSFilter(int maxOrder)
    : mCache(new CacheSlot[kCacheSlots]), mFirstLowPass(std::clamp(maxOrder, 1, kMaxOrder)),
      mSecondLowPass(std::clamp(maxOrder, 1, kMaxOrder)), mAllpass(tavic2::BiquadCascade::kDefaultMaxStages),
      mOrder(std::min(std::clamp(maxOrder, 1, kMaxOrder), 2)), mMaxOrder(std::clamp(maxOrder, 1, kMaxOrder))
{
    invalidateCache();
    updateCoefficients();
}

CRSFilter::~CRSFilter() = default;

int CRSFilter::cacheSlotOf(double hz)
{
    // 32-bit arithmetic on purpose: the slot boundaries are part of how a sweep sounds.
    const float x = static_cast<float>(hz / 22050.0);
    const float warped = 21.0f * x / (20.0f * x + 1.0f) * 2756.0f;
    return std::clamp(static_cast<int>(warped), 0, kCacheSlots - 1);
}

void CRSFilter::setSampleRate(double rate)
{
    if (!(rate > 0.0) || rate == mSampleRate) {
        return;
    }
    mSampleRate = rate;
    invalidateCache();
    updateCoefficients();
}

void CRSFilter::setCrossoverFrequency(double hz)
{
    const double floored = std::floor(hz);
    // Written so that a NaN also lands on the lower limit.
    mFrequencyHz = floored >= kMinFrequencyHz ? std::min(floored, kMaxFrequencyHz) : kMinFrequencyHz;
    updateCoefficients();
}

void CRSFilter::setCrossoverFrequencyLike(const CRSFilter& twin)
{
    if (twin.mSampleRate != mSampleRate || twin.mType != mType || twin.mOrder != mOrder ||
        twin.mFirstLowPass.getNumStages() > mFirstLowPass.getMaxStages()) {
        setCrossoverFrequency(twin.mFrequencyHz);
        return;
    }
    mFrequencyHz = twin.mFrequencyHz;
    mFirstLowPass.copySettingsFrom(&twin.mFirstLowPass);
    mSecondLowPass.copySettingsFrom(&twin.mSecondLowPass);
    mAllpass.copySettingsFrom(&twin.mAllpass);
}

void CRSFilter::setSlope(int slopeDbPerOctave)
{
    setButterworthOrder(slopeDbPerOctave / 12);
}

void CRSFilter::setButterworthOrder(int order)
{
    if (order >= 1 && order <= mMaxOrder) {
        mOrder = order;
    }
    invalidateCache();
    updateCoefficients();
}

void CRSFilter::setType(int type)
{
    mType = type;
    invalidateCache();
    updateCoefficients();
}

void CRSFilter::resetBuffers()
{
    mFirstLowPass.reset();
    mSecondLowPass.reset();
    mAllpass.reset();
}

void CRSFilter::invalidateCache()
{
    for (int i = 0; i < kCacheSlots; ++i) {
        mCache[i].isValid = false;
    }
}

void CRSFilter::updateCoefficients()
{
    CacheSlot& slot = mCache[cacheSlotOf(mFrequencyHz)];
    if (slot.isValid) {
        std::copy_n(slot.a1, mOrder, mFirstLowPass.a1());
        std::copy_n(slot.a2, mOrder, mFirstLowPass.a2());
        std::copy_n(slot.b0, mOrder, mFirstLowPass.b0());
        std::copy_n(slot.b1, mOrder, mFirstLowPass.b1());
        std::copy_n(slot.b2, mOrder, mFirstLowPass.b2());
    } else {
        tavic2::InfiniteImpulseResponseDesigner designer;
        designer.setSampleRate(mSampleRate);
        designer.setApproximationMethod(tavic2::PrototypeDesigner::kButterworth);
        designer.setPrototypeOrder(mOrder);
        designer.setFrequency(mFrequencyHz);
        designer.setMode(tavic2::InfiniteImpulseResponseDesigner::kLowPass);
        mFirstLowPass.setOrder(mOrder);
        designer.getBiquadCascadeCoefficients(mFirstLowPass.b0(), mFirstLowPass.b1(), mFirstLowPass.b2(),
                                              mFirstLowPass.a1(), mFirstLowPass.a2());
        if (mOrder > 0) {
            std::copy_n(mFirstLowPass.a1(), mOrder, slot.a1);
            std::copy_n(mFirstLowPass.a2(), mOrder, slot.a2);
            std::copy_n(mFirstLowPass.b0(), mOrder, slot.b0);
            std::copy_n(mFirstLowPass.b1(), mOrder, slot.b1);
            std::copy_n(mFirstLowPass.b2(), mOrder, slot.b2);
            slot.isValid = true;
        }
    }
    mSecondLowPass.copySettingsFrom(&mFirstLowPass);
    mAllpass.copySettingsFrom(&mFirstLowPass);
    mAllpass.turnIntoAllpass();
}

void CRSFilter::processBuffer(float* in, float* out, int n)
{
    if (mType == kHighPass) {
        processHighPass(in, out, n);
    } else {
        processLowPass(in, out, n);
    }
    resetIfNotFinite();
}

void CRSFilter::processStereo(CRSFilter& left, CRSFilter& right, float* const* in, float* const* out, int n)
{
    if (left.mType != right.mType ||
        left.mFirstLowPass.getNumStages() != right.mFirstLowPass.getNumStages() ||
        left.mAllpass.getNumStages() != right.mAllpass.getNumStages()) {
        left.processBuffer(in[0], out[0], n);
        right.processBuffer(in[1], out[1], n);
        return;
    }
    for (int offset = 0; offset < n; offset += kStereoChunk) {
        processStereoChunk(left, right, in, out, offset, std::min(kStereoChunk, n - offset));
    }
    left.resetIfNotFinite();
    right.resetIfNotFinite();
}

namespace {

// kStages stages of a left and a right cascade, held side by side while a chunk runs.
template <int kStages> struct StagePairs
{
    tavic2::StagePair stage[kStages];

    template <size_t... k>
    StagePairs(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right, std::index_sequence<k...>)
        : stage{tavic2::StagePair(left, right, int(k))...}
    {}
    StagePairs(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right)
        : StagePairs(left, right, std::make_index_sequence<kStages>())
    {}
    void store(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right) const
    {
        for (int k = 0; k < kStages; ++k) {
            stage[k].store(left, right, k);
        }
    }
    template <bool kRoundStages> tavic2::SamplePair run(tavic2::SamplePair x)
    {
        for (int k = 0; k < kStages; ++k) {
            x = stage[k].template run<kRoundStages>(x);
        }
        return x;
    }
};

}   // namespace

template <int kStages>
void CRSFilter::processStereoChunkOf(CRSFilter& left, CRSFilter& right, float* const* in, float* const* out,
                                     int offset, int n)
{
    // Every stage of every cascade once per sample pair: the same arithmetic as cascade after
    // cascade over the chunk (each stage only ever sees its own input sequence), but the stages'
    // recursions overlap instead of waiting for one another.
    using tavic2::SamplePair;
    const float* inLeft = in[0] + offset;
    const float* inRight = in[1] + offset;
    float* outLeft = out[0] + offset;
    float* outRight = out[1] + offset;
    StagePairs<kStages> first(left.mFirstLowPass, right.mFirstLowPass);
    StagePairs<kStages> second(left.mSecondLowPass, right.mSecondLowPass);
    if (left.mType == kHighPass) {
        StagePairs<kStages> allpass(left.mAllpass, right.mAllpass);
        for (int i = 0; i < n; ++i) {
            const SamplePair x = SamplePair{double(inLeft[i]), double(inRight[i])} + kAntiDenormal;
            const SamplePair a = allpass.template run<true>(tavic2::roundedToFloat(x));
            const SamplePair s = second.template run<false>(first.template run<false>(x) + kAntiDenormal);
            outLeft[i] = float(a[0]) - float(s[0]);
            outRight[i] = float(a[1]) - float(s[1]);
        }
        allpass.store(left.mAllpass, right.mAllpass);
    } else {
        for (int i = 0; i < n; ++i) {
            const SamplePair x = SamplePair{double(inLeft[i]), double(inRight[i])} + kAntiDenormal;
            const SamplePair s = second.template run<false>(first.template run<false>(x) + kAntiDenormal);
            outLeft[i] = float(s[0]);
            outRight[i] = float(s[1]);
        }
    }
    first.store(left.mFirstLowPass, right.mFirstLowPass);
    second.store(left.mSecondLowPass, right.mSecondLowPass);
}

void CRSFilter::processStereoChunk(CRSFilter& left, CRSFilter& right, float* const* in, float* const* out,
                                   int offset, int n)
{
    // The usual orders run all stages at once; the high-pass's all-pass twin has as many stages as
    // its low-passes.
    const int stages = left.mFirstLowPass.getNumStages();
    const bool isUsual = left.mSecondLowPass.getNumStages() == stages &&
                         (left.mType != kHighPass || left.mAllpass.getNumStages() == stages);
    if (isUsual && stages == 1) {
        processStereoChunkOf<1>(left, right, in, out, offset, n);
        return;
    }
    if (isUsual && stages == 2) {
        processStereoChunkOf<2>(left, right, in, out, offset, n);
        return;
    }
    if (isUsual && stages == 3) {
        processStereoChunkOf<3>(left, right, in, out, offset, n);
        return;
    }
    if (isUsual && stages == 4) {
        processStereoChunkOf<4>(left, right, in, out, offset, n);
        return;
    }
    // The same arithmetic as the mono loops, cascade after cascade over the chunk.
    using tavic2::SamplePair;
    const float* inLeft = in[0] + offset;
    const float* inRight = in[1] + offset;
    SamplePair signal[kStereoChunk];
    for (int i = 0; i < n; ++i) {
        signal[i] = SamplePair{double(inLeft[i]), double(inRight[i])} + kAntiDenormal;
    }
    SamplePair allpass[kStereoChunk];
    const bool isHighPass = left.mType == kHighPass;
    if (isHighPass) {
        for (int i = 0; i < n; ++i) {
            allpass[i] = tavic2::roundedToFloat(signal[i]);
        }
        tavic2::runDirectForm1PairStages<true>(left.mAllpass, right.mAllpass, allpass, n);
    }
    tavic2::runDirectForm1PairStages<false>(left.mFirstLowPass, right.mFirstLowPass, signal, n);
    for (int i = 0; i < n; ++i) {
        signal[i] += kAntiDenormal;
    }
    tavic2::runDirectForm1PairStages<false>(left.mSecondLowPass, right.mSecondLowPass, signal, n);
    float* outLeft = out[0] + offset;
    float* outRight = out[1] + offset;
    for (int i = 0; i < n; ++i) {
        float l = float(signal[i][0]);
        float r = float(signal[i][1]);
        if (isHighPass) {
            l = float(allpass[i][0]) - l;
            r = float(allpass[i][1]) - r;
        }
        outLeft[i] = l;
        outRight[i] = r;
    }
}

bool CRSFilter::resetIfNotFinite()
{
    if (mFirstLowPass.hasFiniteState() && mSecondLowPass.hasFiniteState() && mAllpass.hasFiniteState()) {
        return false;
    }
    resetBuffers();
    return true;
}

void CRSFilter::processLowPass(const float* in, float* out, int n)
{
    for (int i = 0; i < n; ++i) {
        double s = static_cast<double>(in[i]) + kAntiDenormal;
        s = tavic2::runDirectForm1(mFirstLowPass, s);
        s = tavic2::runDirectForm1(mSecondLowPass, s + kAntiDenormal);
        out[i] = static_cast<float>(s);
    }
}

void CRSFilter::processHighPass(const float* in, float* out, int n)
{
    for (int i = 0; i < n; ++i) {
        const double s = static_cast<double>(in[i]) + kAntiDenormal;
        const double lowPass = tavic2::runDirectForm1(mFirstLowPass, s);
        const float allpass = tavic2::runDirectForm1RoundingStages(mAllpass, static_cast<float>(s));
        const double squaredLowPass = tavic2::runDirectForm1(mSecondLowPass, lowPass + kAntiDenormal);
        out[i] = allpass - static_cast<float>(squaredLowPass);
    }
}

}   // namespace libFX
