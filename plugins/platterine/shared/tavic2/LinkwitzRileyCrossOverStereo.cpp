// Setters that keep both channels of a stereo split alike: the left one is designed, the right copies it.
#include "tavic2/LinkwitzRileyCrossOverStereo.h"

#include <algorithm>
#include <type_traits>

namespace tavic2 {

// Splits a stereo block into low and high bands by running both channels as two lanes through the
// left crossover's coefficients. The setters design the left crossover and copy the result to the
// right one, but the filter memory lives in three lane states kept by the split. processBlock
// turns the stage count into a template argument; processBlockOf loads coefficients and states
// into locals, runs the frames and stores the states back. A setter must not run during a block,
// and new coefficients take effect with the next one. The order is capped because the lane states
// have room for four stages.
LinkwitzRileyCrossOverStereo::LinkwitzRileyCrossOverStereo(int maxOrder)
    : mLeft(std::min(maxOrder, kMaxOrder)), mRight(std::min(maxOrder, kMaxOrder))
{}

namespace {

// One cascade's coefficients and lane states, copied into locals for a block.
template <int kStages> struct LocalCascade
{
    double b0[kStages], b1[kStages], b2[kStages], a1[kStages], a2[kStages];
    StereoLanes s1[kStages], s2[kStages];

    // Reads the first kStages entries of each array, so kStages must not exceed
    // StereoCascadeState::kMaxStages.
    LocalCascade(BiquadCascade& coefficients, const StereoCascadeState& state)
    {
        for (int i = 0; i < kStages; ++i) {
            b0[i] = coefficients.b0()[i];
            b1[i] = coefficients.b1()[i];
            b2[i] = coefficients.b2()[i];
            a1[i] = coefficients.a1()[i];
            a2[i] = coefficients.a2()[i];
            s1[i] = state.s1[i];
            s2[i] = state.s2[i];
        }
    }
    // Without this the next block would start from old states. Entries from kStages up stay
    // untouched.
    void storeTo(StereoCascadeState& state) const
    {
        for (int i = 0; i < kStages; ++i) {
            state.s1[i] = s1[i];
            state.s2[i] = s2[i];
        }
    }
    // True when every stage is of first order (a2 = b2 = 0).
    bool isFirstOrder() const
    {
        for (int i = 0; i < kStages; ++i) {
            // A NaN coefficient compares unequal to zero, so it selects the general form.
            if (a2[i] != 0.0 || b2[i] != 0.0) {
                return false;
            }
        }
        return true;
    }
    // The same operations as runDirectForm2 on lanes. kFirstOrder leaves out the terms that are zero
    // in first-order stages: the same result but for the sign of an exact zero.
    template <bool kFirstOrder = false> StereoLanes run(StereoLanes x)
    {
        for (int i = 0; i < kStages; ++i) {
            if constexpr (kFirstOrder) {
                // With b0 = b1 = 0.5, a1 = 0 and cleared states, inputs 1 and 0 give w = 1 and 0
                // and outputs 0.5 and 0.5.
                const StereoLanes w = x - a1[i] * s1[i];
                x = b0[i] * w + b1[i] * s1[i];
                // Not read in this branch, but kept current so that a later second-order design
                // finds the last two values of w.
                s2[i] = s1[i];
                s1[i] = w;
            } else {
                // Subtracts in the same order as runDirectForm2; another order could round
                // differently and break the match with getSampleFrame.
                const StereoLanes w = x - a2[i] * s2[i] - a1[i] * s1[i];
                x = b0[i] * w + b1[i] * s1[i] + b2[i] * s2[i];
                // The shift comes after the output, which needs both old values, and s2 takes s1
                // before s1 is overwritten.
                s2[i] = s1[i];
                s1[i] = w;
            }
        }
        return x;
    }
};

}   // namespace

void LinkwitzRileyCrossOverStereo::processBlock(const float* inL, const float* inR, float* lowL, float* lowR,
                                                float* highL, float* highR, int frames)
{
    // The three cascades always hold the same stage count.
    switch (mLeft.getFirstLowPass().getNumStages()) {
    case 1:
        processBlockOf<1>(inL, inR, lowL, lowR, highL, highR, frames);
        break;
    case 2:
        processBlockOf<2>(inL, inR, lowL, lowR, highL, highR, frames);
        break;
    case 3:
        processBlockOf<3>(inL, inR, lowL, lowR, highL, highR, frames);
        break;
    case 4:
        processBlockOf<4>(inL, inR, lowL, lowR, highL, highR, frames);
        break;
    default:
        for (int i = 0; i < frames; ++i) {
            // Copies, because getSampleFrame takes non-const pointers and the inputs here are
            // const.
            float left = inL[i], right = inR[i];
            getSampleFrame(&left, &right, &lowL[i], &lowR[i], &highL[i], &highR[i]);
        }
        break;
    }
}

template <int kStages>
void LinkwitzRileyCrossOverStereo::processBlockOf(const float* inL, const float* inR, float* lowL,
                                                  float* lowR, float* highL, float* highR, int frames)
{
    LocalCascade<kStages> first(mLeft.getFirstLowPass(), mFirstLowPassState);
    LocalCascade<kStages> second(mLeft.getSecondLowPass(), mSecondLowPassState);
    LocalCascade<kStages> allpass(mLeft.getAllpass(), mAllpassState);
    auto run = [&](auto isFirstOrder) {
        // The flag travels as a type, so the choice of branch is made at compile time and costs
        // nothing per stage.
        constexpr bool kFirstOrder = decltype(isFirstOrder)::value;
        for (int i = 0; i < frames; ++i) {
            // Both inputs are read before any output is written, which is what lets the low
            // outputs be the input buffers.
            const StereoLanes x = StereoLanes{inL[i], inR[i]} + 1e-19;
            // Rounding between the two low-passes repeats what the one-channel code does with its
            // float intermediate.
            const StereoLanes once = roundToFloat(first.template run<kFirstOrder>(x));
            const StereoFloats low =
                __builtin_convertvector(second.template run<kFirstOrder>(once + 1e-19), StereoFloats);
            // The subtraction is in single precision, after rounding: an allpass of 0.75 and a low
            // of 0.5 give a high of 0.25.
            const StereoFloats high =
                __builtin_convertvector(allpass.template run<kFirstOrder>(x), StereoFloats) - low;
            lowL[i] = low[0];
            lowR[i] = low[1];
            highL[i] = high[0];
            highR[i] = high[1];
        }
    };
    // One flag serves all three cascades, so a single second-order stage in any of them selects
    // the general form. One test per block is enough, as the local coefficients cannot change.
    if (first.isFirstOrder() && second.isFirstOrder() && allpass.isFirstOrder()) {
        run(std::true_type());
    } else {
        run(std::false_type());
    }
    first.storeTo(mFirstLowPassState);
    second.storeTo(mSecondLowPassState);
    allpass.storeTo(mAllpassState);
}

void LinkwitzRileyCrossOverStereo::setSampleRate(double rate)
{
    mLeft.setSampleRate(rate);
    // The copy needs equal maximum orders, which the constructor ensures.
    mRight.copyDesignFrom(mLeft);
}

void LinkwitzRileyCrossOverStereo::setCrossoverFrequency(double hz)
{
    // The lane states are not cleared, so a glide continues from the current filter memory.
    mLeft.setCrossoverFrequency(hz);
    mRight.copyDesignFrom(mLeft);
}

void LinkwitzRileyCrossOverStereo::setSlope(int dBPerOctave)
{
    // The stage count may change here. A stage that comes back into use starts from the values it
    // last held, unless resetBuffers is called.
    mLeft.setSlope(dBPerOctave);
    mRight.copyDesignFrom(mLeft);
}

void LinkwitzRileyCrossOverStereo::resetBuffers()
{
    mFirstLowPassState.clear();
    mSecondLowPassState.clear();
    mAllpassState.clear();
}

void LinkwitzRileyCrossOverStereo::resetNonFiniteState()
{
    // One bad value clears all three cascades, so the bands restart together. The test also covers
    // stages the current order does not use.
    if (!mFirstLowPassState.isFinite() || !mSecondLowPassState.isFinite() || !mAllpassState.isFinite()) {
        resetBuffers();
    }
}

}   // namespace tavic2
