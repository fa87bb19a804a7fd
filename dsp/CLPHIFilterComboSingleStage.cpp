// The filter pair's chunk for single-stage cascades (12 and 24 dB per octave): both channels side by
// side, every stage's state in registers for the whole chunk.
#include "CLPHIFilterCombo.h"

#include "tavic2/CascadeDirectForm1.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {
constexpr int kPassLength = 256;   // samples per pass (a stack buffer between the low- and high-pass)
}   // namespace

bool CLPHIFilterCombo::processSingleStageChunk(float** in, float** out, float** dry, int n)
{
    for (Side* side : {&mLowPass, &mHighPass}) {
        for (CRSFilter* filter : {&side->left, &side->right}) {
            if (filter->getFirstLowPassCascade().getNumStages() != 1 ||
                filter->getSecondLowPassCascade().getNumStages() != 1 ||
                filter->getAllpassCascade().getNumStages() != 1) {
                return false;
            }
        }
    }
    if (mLowPass.left.getType() != CRSFilter::kLowPass || mLowPass.right.getType() != CRSFilter::kLowPass ||
        mHighPass.left.getType() != CRSFilter::kHighPass ||
        mHighPass.right.getType() != CRSFilter::kHighPass) {
        return false;
    }
    // First-order stages (12 dB per octave) leave out their zero terms: a third less work.
    const bool lowFirstOrder = isFirstOrderStage(mLowPass.left.getFirstLowPassCascade()) &&
                               isFirstOrderStage(mLowPass.right.getFirstLowPassCascade());
    const bool highFirstOrder = isFirstOrderStage(mHighPass.left.getFirstLowPassCascade()) &&
                                isFirstOrderStage(mHighPass.right.getFirstLowPassCascade());
    // What the stages held at the end, per channel: a NaN or an infinity resets that channel's filters.
    const StateSums sums =
        dry != nullptr ? runSingleStagesOfOrders<true>(lowFirstOrder, highFirstOrder, in, out, dry, n)
                       : runSingleStagesOfOrders<false>(lowFirstOrder, highFirstOrder, in, out, dry, n);
    CRSFilter* lowFilters[2] = {&mLowPass.left, &mLowPass.right};
    CRSFilter* highFilters[2] = {&mHighPass.left, &mHighPass.right};
    tavic2::BiquadCascadeStereo* dryCascades[2][2] = {{&mDryLowPassLeft, &mDryHighPassLeft},
                                                      {&mDryLowPassRight, &mDryHighPassRight}};
    for (int c = 0; c < 2; ++c) {
        if (!std::isfinite(sums.low[c])) {
            lowFilters[c]->resetBuffers();
        }
        if (!std::isfinite(sums.high[c])) {
            highFilters[c]->resetBuffers();
        }
        if (dry != nullptr && !std::isfinite(sums.dry[c])) {
            dryCascades[c][0]->reset();
            dryCascades[c][1]->reset();
        }
    }
    return true;
}

bool CLPHIFilterCombo::isFirstOrderStage(tavic2::BiquadCascade& cascade)
{
    // The second low-pass and the all-pass twin are copies of the first low-pass: same order.
    return cascade.a2()[0] == 0.0 && cascade.b2()[0] == 0.0;
}

template <bool kWithDry>
CLPHIFilterCombo::StateSums CLPHIFilterCombo::runSingleStagesOfOrders(bool lowFirstOrder, bool highFirstOrder,
                                                                      float** in, float** out, float** dry,
                                                                      int n)
{
    if (lowFirstOrder) {
        return highFirstOrder ? runSingleStages<kWithDry, true, true>(in, out, dry, n)
                              : runSingleStages<kWithDry, true, false>(in, out, dry, n);
    }
    return highFirstOrder ? runSingleStages<kWithDry, false, true>(in, out, dry, n)
                          : runSingleStages<kWithDry, false, false>(in, out, dry, n);
}

template <bool kWithDry, bool kLowFirstOrder, bool kHighFirstOrder>
CLPHIFilterCombo::StateSums CLPHIFilterCombo::runSingleStages(float** in, float** out, float** dry, int n)
{
    using tavic2::SamplePair;
    using tavic2::StagePair;
    CRSFilter& lowLeft = mLowPass.left;
    CRSFilter& lowRight = mLowPass.right;
    CRSFilter& highLeft = mHighPass.left;
    CRSFilter& highRight = mHighPass.right;
    StagePair lowFirst(lowLeft.getFirstLowPassCascade(), lowRight.getFirstLowPassCascade(), 0);
    StagePair lowSecond(lowLeft.getSecondLowPassCascade(), lowRight.getSecondLowPassCascade(), 0);
    StagePair highAllpass(highLeft.getAllpassCascade(), highRight.getAllpassCascade(), 0);
    StagePair highFirst(highLeft.getFirstLowPassCascade(), highRight.getFirstLowPassCascade(), 0);
    StagePair highSecond(highLeft.getSecondLowPassCascade(), highRight.getSecondLowPassCascade(), 0);
    StagePair dryLow(mDryLowPassLeft, mDryLowPassRight, 0);
    StagePair dryHigh(mDryHighPassLeft, mDryHighPassRight, 0);

    // Two passes, each with its stages' state in registers: the low-pass, then the high-pass beside
    // the dry path (independent, so their recursions overlap). One pass of all seven stages would
    // not fit the vector registers and ends up slower. The low-pass hands its output on as the
    // 32-bit samples it would be stored as.
    using FloatPair = float __attribute__((vector_size(8)));
    for (int start = 0; start < n; start += kPassLength) {
        const int count = std::min(kPassLength, n - start);
        SamplePair highInput[kPassLength];
        for (int i = 0; i < count; ++i) {
            const SamplePair input =
                SamplePair{double(in[0][start + i]), double(in[1][start + i])} + kAntiDenormal;
            const SamplePair lowPassed = lowSecond.run<false, kLowFirstOrder>(
                lowFirst.run<false, kLowFirstOrder>(input) + kAntiDenormal);
            highInput[i] = tavic2::roundedToFloat(lowPassed) + kAntiDenormal;
        }
        for (int i = 0; i < count; ++i) {
            // High-pass: the all-pass twin minus the squared low-pass.
            const SamplePair high = highInput[i];
            const SamplePair allpass = highAllpass.run<true, kHighFirstOrder>(tavic2::roundedToFloat(high));
            const SamplePair squared = highSecond.run<false, kHighFirstOrder>(
                highFirst.run<false, kHighFirstOrder>(high) + kAntiDenormal);
            const FloatPair result =
                __builtin_convertvector(allpass, FloatPair) - __builtin_convertvector(squared, FloatPair);
            out[0][start + i] = result[0];
            out[1][start + i] = result[1];
            if constexpr (kWithDry) {
                // The dry path through both all-pass copies.
                const int at = start + i;
                SamplePair d = tavic2::roundedToFloat(SamplePair{double(dry[0][at]), double(dry[1][at])} +
                                                      kAntiDenormal);
                d = dryHigh.run<true, kHighFirstOrder>(dryLow.run<true, kLowFirstOrder>(d) + kAntiDenormal);
                dry[0][at] = float(d[0]);
                dry[1][at] = float(d[1]);
            }
        }
    }

    lowFirst.store(lowLeft.getFirstLowPassCascade(), lowRight.getFirstLowPassCascade(), 0);
    lowSecond.store(lowLeft.getSecondLowPassCascade(), lowRight.getSecondLowPassCascade(), 0);
    highAllpass.store(highLeft.getAllpassCascade(), highRight.getAllpassCascade(), 0);
    highFirst.store(highLeft.getFirstLowPassCascade(), highRight.getFirstLowPassCascade(), 0);
    highSecond.store(highLeft.getSecondLowPassCascade(), highRight.getSecondLowPassCascade(), 0);
    if constexpr (kWithDry) {
        dryLow.store(mDryLowPassLeft, mDryLowPassRight, 0);
        dryHigh.store(mDryHighPassLeft, mDryHighPassRight, 0);
    }
    StateSums sums;
    sums.low = lowFirst.stateSum() + lowSecond.stateSum();
    sums.high = highAllpass.stateSum() + highFirst.stateSum() + highSecond.stateSum();
    sums.dry = kWithDry ? dryLow.stateSum() + dryHigh.stateSum() : SamplePair{0.0, 0.0};
    return sums;
}

}   // namespace libFX
