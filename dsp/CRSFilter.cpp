// Design, coefficient cache and sample loops of the Butterworth-squared filter.
#include "CRSFilter.h"

#include "IppSimd.h"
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

using tavic2::BiquadCascade;
using tavic2::SamplePair;

// Four doubles: the first low-pass of the left and the right filter in lanes 0 and 1, the second
// low-pass in lanes 2 and 3.
typedef double Quad __attribute__((vector_size(32)));

// kStages stages of a left and a right cascade, held side by side while a chunk runs.
template <int kStages> struct StagePairs
{
    tavic2::StagePair stage[kStages];

    template <size_t... k>
    IPP_SIMD_INLINE StagePairs(BiquadCascade& left, BiquadCascade& right, std::index_sequence<k...>)
        : stage{tavic2::StagePair(left, right, int(k))...}
    {}
    IPP_SIMD_INLINE StagePairs(BiquadCascade& left, BiquadCascade& right)
        : StagePairs(left, right, std::make_index_sequence<kStages>())
    {}
    IPP_SIMD_INLINE void store(BiquadCascade& left, BiquadCascade& right) const
    {
        for (int k = 0; k < kStages; ++k) {
            stage[k].store(left, right, k);
        }
    }
    template <bool kRoundStages> IPP_SIMD_INLINE SamplePair run(SamplePair x)
    {
        for (int k = 0; k < kStages; ++k) {
            x = stage[k].template run<kRoundStages>(x);
        }
        return x;
    }
};

// Stage k of both low-passes of both filters, in the lanes of Quad: the arithmetic of StagePair on
// each lane.
struct QuadStage
{
    Quad b0, b1, b2, a1, a2, x1, x2, y1, y2;

    IPP_SIMD_INLINE QuadStage(BiquadCascade& firstLeft, BiquadCascade& firstRight, BiquadCascade& secondLeft,
                              BiquadCascade& secondRight, int k)
    {
        auto lanes = [&](double* (BiquadCascade::*field)()) IPP_SIMD_LAMBDA {
            return Quad{(firstLeft.*field)()[k], (firstRight.*field)()[k], (secondLeft.*field)()[k],
                        (secondRight.*field)()[k]};
        };
        b0 = lanes(&BiquadCascade::b0);
        b1 = lanes(&BiquadCascade::b1);
        b2 = lanes(&BiquadCascade::b2);
        a1 = lanes(&BiquadCascade::a1);
        a2 = lanes(&BiquadCascade::a2);
        x1 = lanes(&BiquadCascade::x1);
        x2 = lanes(&BiquadCascade::x2);
        y1 = lanes(&BiquadCascade::y1);
        y2 = lanes(&BiquadCascade::y2);
    }
    IPP_SIMD_INLINE void store(BiquadCascade& firstLeft, BiquadCascade& firstRight, BiquadCascade& secondLeft,
                               BiquadCascade& secondRight, int k) const
    {
        BiquadCascade* cascades[4] = {&firstLeft, &firstRight, &secondLeft, &secondRight};
        for (int lane = 0; lane < 4; ++lane) {
            cascades[lane]->x1()[k] = x1[lane];
            cascades[lane]->x2()[k] = x2[lane];
            cascades[lane]->y1()[k] = y1[lane];
            cascades[lane]->y2()[k] = y2[lane];
        }
    }
    IPP_SIMD_INLINE Quad run(Quad x)
    {
        const Quad y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// kStages stages of both low-passes of both filters.
template <int kStages> struct QuadStages
{
    QuadStage stage[kStages];

    template <size_t... k>
    IPP_SIMD_INLINE QuadStages(BiquadCascade& firstLeft, BiquadCascade& firstRight, BiquadCascade& secondLeft,
                               BiquadCascade& secondRight, std::index_sequence<k...>)
        : stage{QuadStage(firstLeft, firstRight, secondLeft, secondRight, int(k))...}
    {}
    IPP_SIMD_INLINE void store(BiquadCascade& firstLeft, BiquadCascade& firstRight, BiquadCascade& secondLeft,
                               BiquadCascade& secondRight) const
    {
        for (int k = 0; k < kStages; ++k) {
            stage[k].store(firstLeft, firstRight, secondLeft, secondRight, k);
        }
    }
    IPP_SIMD_INLINE Quad run(Quad x)
    {
        for (int k = 0; k < kStages; ++k) {
            x = stage[k].run(x);
        }
        return x;
    }
};

// The cascades of a left and a right filter of the same type and order, and a chunk's samples.
struct Chunk
{
    BiquadCascade& firstLeft;
    BiquadCascade& firstRight;
    BiquadCascade& secondLeft;
    BiquadCascade& secondRight;
    BiquadCascade& allpassLeft;
    BiquadCascade& allpassRight;
    bool isHighPass;
    const float* inLeft;
    const float* inRight;
    float* outLeft;
    float* outRight;
    int n;
};

// The chunk as cascade after cascade would run it, bit for bit. The second low-pass runs one
// sample behind the first in the upper lanes of the same vectors, so each vector operation serves
// both low-passes of both channels and all their stages' recursions overlap; the all-pass twin of
// the high-pass runs beside them in a lane pair. The first sample enters the first low-pass alone
// and the last leaves the second alone. Outputs are written after the inputs of their own and
// later samples were read, so in and out may be the same buffers.
template <int kStages> IPP_SIMD_INLINE void runSkewedChunk(const Chunk& c)
{
    auto input = [&](int i) IPP_SIMD_LAMBDA {
        return SamplePair{double(c.inLeft[i]), double(c.inRight[i])} + kAntiDenormal;
    };
    SamplePair once;   // the first low-pass's output of the latest sample, offset for the second
    {
        StagePairs<kStages> first(c.firstLeft, c.firstRight);
        once = first.template run<false>(input(0)) + kAntiDenormal;
        first.store(c.firstLeft, c.firstRight);
    }
    StagePairs<kStages> allpass(c.allpassLeft, c.allpassRight);
    // The high-pass's all-pass output of the latest sample, rounded to floats, waiting for its
    // squared low-pass.
    float pendingLeft = 0.0f, pendingRight = 0.0f;
    auto runAllpass = [&](SamplePair x) IPP_SIMD_LAMBDA {
        const SamplePair a = allpass.template run<true>(tavic2::roundedToFloat(x));
        pendingLeft = float(a[0]);
        pendingRight = float(a[1]);
    };
    auto write = [&](int i, SamplePair squared) IPP_SIMD_LAMBDA {
        if (c.isHighPass) {
            c.outLeft[i] = pendingLeft - float(squared[0]);
            c.outRight[i] = pendingRight - float(squared[1]);
        } else {
            c.outLeft[i] = float(squared[0]);
            c.outRight[i] = float(squared[1]);
        }
    };
    if (c.isHighPass) {
        runAllpass(input(0));
    }
    {
        QuadStages<kStages> lowPasses(c.firstLeft, c.firstRight, c.secondLeft, c.secondRight,
                                      std::make_index_sequence<kStages>());
        for (int i = 1; i < c.n; ++i) {
            const SamplePair x = input(i);
            const Quad q = lowPasses.run(Quad{x[0], x[1], once[0], once[1]});
            write(i - 1, SamplePair{q[2], q[3]});
            once = SamplePair{q[0], q[1]} + kAntiDenormal;
            if (c.isHighPass) {
                runAllpass(x);
            }
        }
        lowPasses.store(c.firstLeft, c.firstRight, c.secondLeft, c.secondRight);
    }
    StagePairs<kStages> second(c.secondLeft, c.secondRight);
    write(c.n - 1, second.template run<false>(once));
    second.store(c.secondLeft, c.secondRight);
    if (c.isHighPass) {
        allpass.store(c.allpassLeft, c.allpassRight);
    }
}

// Compiled for the baseline and, where the processor has it, for AVX2 (one instruction for all
// four lanes); no fused multiply-adds, so both give the same result.
IPP_SIMD_CLONES void runChunkOf1(const Chunk& c)
{
    runSkewedChunk<1>(c);
}
IPP_SIMD_CLONES void runChunkOf2(const Chunk& c)
{
    runSkewedChunk<2>(c);
}
IPP_SIMD_CLONES void runChunkOf3(const Chunk& c)
{
    runSkewedChunk<3>(c);
}
IPP_SIMD_CLONES void runChunkOf4(const Chunk& c)
{
    runSkewedChunk<4>(c);
}

}   // namespace

template <int kStages>
void CRSFilter::processStereoChunkOf(CRSFilter& left, CRSFilter& right, float* const* in, float* const* out,
                                     int offset, int n)
{
    const Chunk chunk{left.mFirstLowPass, right.mFirstLowPass, left.mSecondLowPass,     right.mSecondLowPass,
                      left.mAllpass,      right.mAllpass,      left.mType == kHighPass, in[0] + offset,
                      in[1] + offset,     out[0] + offset,     out[1] + offset,         n};
    if constexpr (kStages == 1) {
        runChunkOf1(chunk);
    } else if constexpr (kStages == 2) {
        runChunkOf2(chunk);
    } else if constexpr (kStages == 3) {
        runChunkOf3(chunk);
    } else {
        runChunkOf4(chunk);
    }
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
