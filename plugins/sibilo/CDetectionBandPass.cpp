// The detection band pass: both filter pairs in one sample-by-sample pass.
// Four-lane vectors cross no call between code for two instruction sets here: every helper is
// inlined into the pass.
#pragma GCC diagnostic ignored "-Wpsabi"
#include "CDetectionBandPass.h"

#include "tavic2/BiquadCascade.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace libFX {

namespace {

constexpr int kSlopeDbPerOctave = 48;
constexpr double kAntiDenormal = 1e-19;   // what the filter pair adds in front of each cascade

// Four doubles: the left and right channel of one stage, then of the stage after it.
using Quad = double __attribute__((vector_size(32)));
using QuadMask = long long __attribute__((vector_size(32)));

inline __attribute__((always_inline)) Quad roundedToFloat(Quad quad)
{
    using FloatQuad = float __attribute__((vector_size(16)));
    return __builtin_convertvector(__builtin_convertvector(quad, FloatQuad), Quad);
}

// Both stages of a two-stage cascade of each channel, coefficients and state in four lanes while a
// block runs: lanes 0 and 1 stage 0 of left and right, lanes 2 and 3 stage 1. Each lane gets exactly
// the arithmetic of the cascade's own direct form I.
struct StageQuad
{
    Quad b0, b1, b2, a1, a2, x1, x2, y1, y2;

    StageQuad(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right)
        : b0{left.b0()[0], right.b0()[0], left.b0()[1], right.b0()[1]},
          b1{left.b1()[0], right.b1()[0], left.b1()[1], right.b1()[1]}, b2{left.b2()[0], right.b2()[0],
                                                                           left.b2()[1], right.b2()[1]},
          a1{left.a1()[0], right.a1()[0], left.a1()[1], right.a1()[1]}, a2{left.a2()[0], right.a2()[0],
                                                                           left.a2()[1], right.a2()[1]},
          x1{left.x1()[0], right.x1()[0], left.x1()[1], right.x1()[1]}, x2{left.x2()[0], right.x2()[0],
                                                                           left.x2()[1], right.x2()[1]},
          y1{left.y1()[0], right.y1()[0], left.y1()[1], right.y1()[1]}, y2{left.y2()[0], right.y2()[0],
                                                                           left.y2()[1], right.y2()[1]}
    {}

    void store(tavic2::BiquadCascade& left, tavic2::BiquadCascade& right) const
    {
        for (int stage = 0; stage < 2; ++stage) {
            left.x1()[stage] = x1[2 * stage];
            left.x2()[stage] = x2[2 * stage];
            left.y1()[stage] = y1[2 * stage];
            left.y2()[stage] = y2[2 * stage];
            right.x1()[stage] = x1[2 * stage + 1];
            right.x2()[stage] = x2[2 * stage + 1];
            right.y1()[stage] = y1[2 * stage + 1];
            right.y2()[stage] = y2[2 * stage + 1];
        }
    }

    // One step; kRound rounds each output to a 32-bit float, as the all-pass twin does. With
    // kMasked only the lanes set in active take the step; the others keep their state.
    template <bool kRound, bool kMasked>
    inline __attribute__((always_inline)) Quad run(Quad x, QuadMask active)
    {
        Quad y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        if constexpr (kRound) {
            y = roundedToFloat(y);
        }
        if constexpr (kMasked) {
            x2 = active ? x1 : x2;
            x1 = active ? x : x1;
            y2 = active ? y1 : y2;
            y1 = active ? y : y1;
        } else {
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
        }
        return y;
    }
};

// The frequency a filter pair makes of an edge: floored, limited to its range.
double limitedEdge(double hz)
{
    return std::clamp(std::floor(hz), CRSFilter::kMinFrequencyHz, CRSFilter::kMaxFrequencyHz);
}

}   // namespace

// The pass is compiled for AVX2 as well, which the loader picks where the machine has it; without
// fused multiply-adds both give the same result bit for bit. (Clang builds keep the baseline.)
#if defined(__clang__)
#define SIBILO_BAND_CLONES
#else
#define SIBILO_BAND_CLONES __attribute__((target_clones("avx2", "default")))
#endif

namespace {}   // namespace

CDetectionBandPass::CDetectionBandPass()
{
    for (CRSFilter* filter : {&mLowPassLeft, &mLowPassRight}) {
        filter->setType(CRSFilter::kLowPass);
        filter->setSlope(kSlopeDbPerOctave);
    }
    for (CRSFilter* filter : {&mHighPassLeft, &mHighPassRight}) {
        filter->setType(CRSFilter::kHighPass);
        filter->setSlope(kSlopeDbPerOctave);
    }
}

void CDetectionBandPass::setSampleRate(double rate)
{
    for (CRSFilter* filter : {&mLowPassLeft, &mLowPassRight, &mHighPassLeft, &mHighPassRight}) {
        filter->setSampleRate(rate);
    }
}

void CDetectionBandPass::setEdges(double lowHz, double highHz)
{
    // A filter takes whole hertz: an edge that has not moved by one leaves its pair as it is.
    if (limitedEdge(lowHz) != mHighPassLeft.getFrequency()) {
        mHighPassLeft.setCrossoverFrequency(lowHz);
        mHighPassRight.setCrossoverFrequencyLike(mHighPassLeft);
    }
    if (limitedEdge(highHz) != mLowPassLeft.getFrequency()) {
        mLowPassLeft.setCrossoverFrequency(highHz);
        mLowPassRight.setCrossoverFrequencyLike(mLowPassLeft);
    }
}

void CDetectionBandPass::reset()
{
    for (CRSFilter* filter : {&mLowPassLeft, &mLowPassRight, &mHighPassLeft, &mHighPassRight}) {
        filter->resetBuffers();
    }
}

bool CDetectionBandPass::hasTwoStagesEverywhere()
{
    for (CRSFilter* filter : {&mLowPassLeft, &mLowPassRight, &mHighPassLeft, &mHighPassRight}) {
        if (filter->getFirstLowPassCascade().getNumStages() != 2 ||
            filter->getSecondLowPassCascade().getNumStages() != 2 ||
            (filter->getType() == CRSFilter::kHighPass && filter->getAllpassCascade().getNumStages() != 2)) {
            return false;
        }
    }
    return true;
}

SIBILO_BAND_CLONES void CDetectionBandPass::process(float* const* io, int n)
{
    if (n <= 0) {
        return;
    }
    if (!hasTwoStagesEverywhere()) {
        CRSFilter::processStereo(mLowPassLeft, mLowPassRight, io, io, n);
        CRSFilter::processStereo(mHighPassLeft, mHighPassRight, io, io, n);
        return;
    }
    // Ten stages of both channels: the upper edge's low-pass (two cascades of two stages), then the
    // lower edge's high-pass (the all-pass twin of two stages beside two low-pass cascades). They run
    // as a pipeline: in step i the stage at depth d takes sample i - d, so the stages of one step are
    // independent and two of them share one four-lane vector. Every stage still sees its own input
    // sequence in order and does the arithmetic of the filter pairs, so the result is theirs bit for
    // bit.
    StageQuad upperFirst(mLowPassLeft.getFirstLowPassCascade(), mLowPassRight.getFirstLowPassCascade());
    StageQuad upperSecond(mLowPassLeft.getSecondLowPassCascade(), mLowPassRight.getSecondLowPassCascade());
    StageQuad twin(mHighPassLeft.getAllpassCascade(), mHighPassRight.getAllpassCascade());
    StageQuad lowerFirst(mHighPassLeft.getFirstLowPassCascade(), mHighPassRight.getFirstLowPassCascade());
    StageQuad lowerSecond(mHighPassLeft.getSecondLowPassCascade(), mHighPassRight.getSecondLowPassCascade());
    float* left = io[0];
    float* right = io[1];
    // What each pair of stages handed on in the previous step.
    Quad upperFirstOut{}, upperSecondOut{}, twinOut{}, lowerFirstOut{}, lowerSecondOut{};
    double twinAtDepth6[2] = {}, twinAtDepth7[2] = {};
    auto step = [&](int i, auto isChecked) __attribute__((always_inline))
    {
        constexpr bool kChecked = decltype(isChecked)::value;
        auto runs = [&](int depth) { return !kChecked || (i - depth >= 0 && i - depth < n); };
        auto lanes = [&](int depth) __attribute__((always_inline))
        {
            return QuadMask{runs(depth) ? -1LL : 0LL, runs(depth) ? -1LL : 0LL, runs(depth + 1) ? -1LL : 0LL,
                            runs(depth + 1) ? -1LL : 0LL};
        };
        const Quad input =
            runs(0) ? Quad{double(left[i]), double(right[i]), 0.0, 0.0} + kAntiDenormal : Quad{};
        // The low-pass at the upper edge hands on a float, as between the two filter pairs.
        const Quad band = roundedToFloat(upperSecondOut) + kAntiDenormal;
        const Quad upperFirstIn = __builtin_shufflevector(input, upperFirstOut, 0, 1, 4, 5);
        const Quad upperSecondIn =
            __builtin_shufflevector(upperFirstOut + kAntiDenormal, upperSecondOut, 2, 3, 4, 5);
        const Quad twinIn = __builtin_shufflevector(roundedToFloat(band), twinOut, 2, 3, 4, 5);
        const Quad lowerFirstIn = __builtin_shufflevector(band, lowerFirstOut, 2, 3, 4, 5);
        const Quad lowerSecondIn =
            __builtin_shufflevector(lowerFirstOut + kAntiDenormal, lowerSecondOut, 2, 3, 4, 5);
        upperFirstOut = upperFirst.run<false, kChecked>(upperFirstIn, lanes(0));
        upperSecondOut = upperSecond.run<false, kChecked>(upperSecondIn, lanes(2));
        twinOut = twin.run<true, kChecked>(twinIn, lanes(4));
        lowerFirstOut = lowerFirst.run<false, kChecked>(lowerFirstIn, lanes(4));
        lowerSecondOut = lowerSecond.run<false, kChecked>(lowerSecondIn, lanes(6));
        if (runs(7)) {
            // The high-pass at the lower edge: the all-pass twin minus the squared low-pass.
            left[i - 7] = float(twinAtDepth7[0]) - float(lowerSecondOut[2]);
            right[i - 7] = float(twinAtDepth7[1]) - float(lowerSecondOut[3]);
        }
        twinAtDepth7[0] = twinAtDepth6[0];
        twinAtDepth7[1] = twinAtDepth6[1];
        twinAtDepth6[0] = twinOut[2];
        twinAtDepth6[1] = twinOut[3];
    };
    constexpr int kDepth = 7;
    int i = 0;
    for (; i < std::min(kDepth, n); ++i) {
        step(i, std::true_type());
    }
    for (; i < n; ++i) {
        step(i, std::false_type());
    }
    for (; i < n + kDepth; ++i) {
        step(i, std::true_type());
    }
    upperFirst.store(mLowPassLeft.getFirstLowPassCascade(), mLowPassRight.getFirstLowPassCascade());
    upperSecond.store(mLowPassLeft.getSecondLowPassCascade(), mLowPassRight.getSecondLowPassCascade());
    twin.store(mHighPassLeft.getAllpassCascade(), mHighPassRight.getAllpassCascade());
    lowerFirst.store(mHighPassLeft.getFirstLowPassCascade(), mHighPassRight.getFirstLowPassCascade());
    lowerSecond.store(mHighPassLeft.getSecondLowPassCascade(), mHighPassRight.getSecondLowPassCascade());
    for (CRSFilter* filter : {&mLowPassLeft, &mLowPassRight, &mHighPassLeft, &mHighPassRight}) {
        filter->resetIfNotFinite();
    }
}

}   // namespace libFX
