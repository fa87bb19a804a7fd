// CTestEffect: the effect the shell tests and the shell test bundle run.
#include "CTestEffect.h"

#include "CTestEffectEditor.h"
#include "InsertFXFactory.h"
#include "ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>

namespace ShellTest {

// Multiplies stereo input by a gain and delays it by whole samples, counting how it is driven.
// Table rows become properties at construction, and a gain change returns through parameterChanged
// into an atomic that the audio loop reads once per block. The globals are read during
// construction, so set them before createFXInstance; existing effects ignore later changes.
int gNextEffectLatency = 0;
bool gNextEffectLatencyFollowsRate = false;
bool gNextEffectWithoutEditor = false;

namespace {

// getPPSetup indexes this table by numeric ID, so rows must keep the enum's order.
const Tarsis::ParameterPropertySetup kRows[kNumParams] = {
    {"kGain", "Gain", "Gain", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, 3, kGain},
    {"#FX#kPad%iFX%i_Mix", "Mix %i", "Mix", 0.0f, 1.0f, 0.5f, 0.5f, true, 0.0f, 1, kMix},
    {"kMode", "Mode", "Mode", 0.0f, 3.0f, 0.0f, 0.0f, false, 0.0f, 13, kMode},
};

}   // namespace

// Both rings get their full size here, so a later rate change can lengthen the delay without
// allocating.
CTestEffect::CTestEffect(int latencySamples, bool latencyFollowsRate)
    : mLatency(std::clamp(latencySamples, 0, kMaximumLatency)), mLatencyAt44k(mLatency),
      mLatencyFollowsRate(latencyFollowsRate), mRingLeft(kMaximumLatency + 1), mRingRight(kMaximumLatency + 1)
{
    for (const Tarsis::ParameterPropertySetup& row : kRows) {
        getPropertyManager()->CreateProperty(&row)->AddListener(this, false);
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CTestEffect::~CTestEffect()
{
    if (mEditor) {
        mEditor->forget();
    }
}

Meruv::CFXGenericEditor* CTestEffect::getEditor()
{
    if (!mEditor && !mWithoutEditor) {
        mEditor = new CTestEffectEditor(this);
        ++editorsMade;
    }
    return mEditor;
}

Tarsis::ParameterProperty* CTestEffect::getParameterProperty(int index)
{
    return getPropertyManager()->getPropertyByID(index);
}

const Tarsis::ParameterPropertySetup* CTestEffect::getPPSetup(int numericID)
{
    return numericID >= 0 && numericID < kNumParams ? &kRows[numericID] : nullptr;
}

void CTestEffect::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter->getNumericID() == kGain) {
        mGain = parameter->getCurrentValue();
    }
}

void CTestEffect::process(float** in, float** out, Tarsis::CHostTimeInfo&, long frames)
{
    const float gain = mGain;
    for (long i = 0; i < frames; ++i) {
        float left = in[0][i] * gain;
        float right = in[1][i] * gain;
        if (mLatency > 0) {
            // The swap stores the new sample and takes out the one written mLatency frames
            // earlier. With a latency of 3 the position runs 0, 1, 2, 0, so frame 0's sample
            // leaves at frame 3.
            std::swap(left, mRingLeft[mRingPosition]);
            std::swap(right, mRingRight[mRingPosition]);
            mRingPosition = (mRingPosition + 1) % mLatency;
        }
        out[0][i] = left;
        out[1][i] = right;
    }
    processedFrames += frames;
    if (!Core::ScopedFlushDenormals::isFlushing()) {
        ++blocksWithDenormals;
    }
}

void CTestEffect::reset()
{
    std::fill(mRingLeft.begin(), mRingLeft.end(), 0.0f);
    std::fill(mRingRight.begin(), mRingRight.end(), 0.0f);
    mRingPosition = 0;
    ++resetCount;
}

void CTestEffect::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    if (mLatencyFollowsRate) {
        // Scaling always starts from the 44.1 kHz figure, so rounding never accumulates: 100
        // samples become 218 at 96 kHz.
        const long scaled = std::lround(mLatencyAt44k * static_cast<double>(rate) / 44100.0);
        mLatency = static_cast<int>(std::clamp<long>(scaled, 0, kMaximumLatency));
        // Drops samples held for the old delay and puts the position back inside a possibly
        // shorter ring. This also raises resetCount.
        reset();
    }
}

void CTestEffect::setTempo(float bpm)
{
    CInsertFX::setTempo(bpm);
    ++tempoChanges;
}

}   // namespace ShellTest

CInsertFX* createFXInstance()
{
    return new ShellTest::CTestEffect(ShellTest::gNextEffectLatency,
                                      ShellTest::gNextEffectLatencyFollowsRate);
}
