// The filter pair's chunk for single-stage cascades (12 and 24 dB per octave): both channels side by
// side, every stage's state in registers for the whole chunk.
#include "CLPHIFilterCombo.h"

#include "tavic2/CascadeDirectForm1.h"

namespace libFX {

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
    if (dry != nullptr) {
        runSingleStagesOfOrders<true>(lowFirstOrder, highFirstOrder, in, out, dry, n);
        for (tavic2::BiquadCascadeStereo* cascade :
             {&mDryHighPassLeft, &mDryHighPassRight, &mDryLowPassLeft, &mDryLowPassRight}) {
            cascade->resetIfNotFinite();
        }
    } else {
        runSingleStagesOfOrders<false>(lowFirstOrder, highFirstOrder, in, out, dry, n);
    }
    for (CRSFilter* filter : {&mLowPass.left, &mLowPass.right, &mHighPass.left, &mHighPass.right}) {
        filter->resetIfNotFinite();
    }
    return true;
}

bool CLPHIFilterCombo::isFirstOrderStage(tavic2::BiquadCascade& cascade)
{
    // The second low-pass and the all-pass twin are copies of the first low-pass: same order.
    return cascade.a2()[0] == 0.0 && cascade.b2()[0] == 0.0;
}

template <bool kWithDry>
void CLPHIFilterCombo::runSingleStagesOfOrders(bool lowFirstOrder, bool highFirstOrder, float** in,
                                               float** out, float** dry, int n)
{
    if (lowFirstOrder) {
        if (highFirstOrder) {
            runSingleStages<kWithDry, true, true>(in, out, dry, n);
        } else {
            runSingleStages<kWithDry, true, false>(in, out, dry, n);
        }
    } else if (highFirstOrder) {
        runSingleStages<kWithDry, false, true>(in, out, dry, n);
    } else {
        runSingleStages<kWithDry, false, false>(in, out, dry, n);
    }
}

template <bool kWithDry, bool kLowFirstOrder, bool kHighFirstOrder>
void CLPHIFilterCombo::runSingleStages(float** in, float** out, float** dry, int n)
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

    // Three passes, each with its stages' state in registers; one pass of all seven stages would
    // not fit the vector registers and ends up slower.
    for (int i = 0; i < n; ++i) {
        const SamplePair input = SamplePair{double(in[0][i]), double(in[1][i])} + kAntiDenormal;
        const SamplePair lowPassed =
            lowSecond.run<false, kLowFirstOrder>(lowFirst.run<false, kLowFirstOrder>(input) + kAntiDenormal);
        out[0][i] = float(lowPassed[0]);
        out[1][i] = float(lowPassed[1]);
    }
    // High-pass of the low-pass output, as the 32-bit samples it is handed on as: the all-pass twin
    // minus the squared low-pass.
    for (int i = 0; i < n; ++i) {
        const SamplePair high = SamplePair{double(out[0][i]), double(out[1][i])} + kAntiDenormal;
        const SamplePair allpass = highAllpass.run<true, kHighFirstOrder>(tavic2::roundedToFloat(high));
        const SamplePair squared = highSecond.run<false, kHighFirstOrder>(
            highFirst.run<false, kHighFirstOrder>(high) + kAntiDenormal);
        out[0][i] = float(allpass[0]) - float(squared[0]);
        out[1][i] = float(allpass[1]) - float(squared[1]);
    }
    if constexpr (kWithDry) {
        for (int i = 0; i < n; ++i) {
            SamplePair d =
                tavic2::roundedToFloat(SamplePair{double(dry[0][i]), double(dry[1][i])} + kAntiDenormal);
            d = dryHigh.run<true, kHighFirstOrder>(dryLow.run<true, kLowFirstOrder>(d) + kAntiDenormal);
            dry[0][i] = float(d[0]);
            dry[1][i] = float(d[1]);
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
}

}   // namespace libFX
