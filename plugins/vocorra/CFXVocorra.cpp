// Vocorra effect: construction, parameters, the LFO rate, tempo and rate, the envelope lengths with
// Time Offset's range, and the default envelopes. Processing and the chunk have files of their own.
#include "CFXVocorra.h"

#include "CFXVocorraEditor.h"

#include "VocorraSyncTimes.h"

#include <algorithm>
#include <cmath>

namespace Vocorra {

namespace {

const CFXVocorra::LengthInfo kLengthTable[CFXVocorra::kNumLengths] = {
    {1, "1/4"}, {2, "1/2"}, {4, "1 Bar"}, {8, "2 Bars"}, {16, "4 Bars"}, {32, "8 Bars"},
};

// Envelope limits: levels 0 .. 1, point durations up to 50 s, curves -20 .. 20.
constexpr float kEnvelopeMaxMs = 50000.0f;
constexpr float kEnvelopeCurveLimit = 20.0f;
// The base's tail limit; the effect never counts silence against it.
constexpr int64_t kTailLimit = 1000;
// Below this Speed stands still.
constexpr float kSlowestSpeedHz = 0.01f;
// Speed and Speed Synced closer than this (normalised) stand at the same knob position.
constexpr float kSameKnobPosition = 1e-6f;

Tarsis::ValueRendererFunction rendererOf(int row)
{
    switch (row) {
    case kSpeed:
        return renderHz;
    case kSpeedSynced:
        return renderSyncTimes;
    case kEnv1ToSpeed:
    case kEnv2ToSpeed:
    case kFolwr1ToSpeed:
        return renderToSpeed;
    case kFolwr1Area:
        return renderArea;
    case kTimeOffset:
        return renderTimeOffset;
    case kEnv1ToMix:
    case kEnv1ToFormant:
    case kEnv1ToOffset:
    case kEnv1ToRobotize:
    case kEnv2ToMix:
    case kEnv2ToFormant:
    case kEnv2ToOffset:
    case kEnv2ToRobotize:
    case kFolwr1ToMix:
    case kFolwr1ToFormant:
    case kFolwr1ToOffset:
    case kFolwr1ToRobot:
        return renderModPercent;
    default:
        return nullptr;
    }
}

}   // namespace

CFXVocorra::CFXVocorra()
{
    initializeSyncTimeStrings(gVocorraSyncTimeStrings);
    for (DSP::CNPointEnvelope& envelope : mEnvelopes) {
        envelope.init(0.0f, 1.0f, 0.0f, kEnvelopeMaxMs, -kEnvelopeCurveLimit, kEnvelopeCurveLimit, 0);
        envelope.setSampleRate(mSampleRate);
    }
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gVocorraParams[row]);
        parameter->AddListener(this, false);
        parameter->mValueRenderer = rendererOf(row);
        mParameters[row] = parameter;
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

Meruv::CFXGenericEditor* CFXVocorra::getEditor()
{
    if (!mEditor.load()) {
        mEditor.store(new CFXVocorraEditor(this), std::memory_order_release);
    }
    return mEditor.load();
}

CFXVocorra::~CFXVocorra()
{
    if (CFXVocorraEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
    // The parameters outlive this effect's members (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

void CFXVocorra::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CInsertFX::setSampleRate(rate);
    mTailLength = kTailLimit;
    for (DSP::CNPointEnvelope& envelope : mEnvelopes) {
        envelope.setSampleRate(rate);
    }
    mFollower.setSampleRate(rate);
    mEngine.setSampleRate(rate);
    // A synced period is a whole number of samples at the rate.
    updateLfoRate();
}

void CFXVocorra::setBlockSize(long frames)
{
    if (frames <= 0) {
        return;
    }
    CInsertFX::setBlockSize(frames);
    mFollower.setMaxFrames(frames);
}

void CFXVocorra::setTempo(float bpm)
{
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    // On the audio thread, under each envelope's lock: the main thread holds it only while it edits
    // points, and a rescale that waited for the next main-thread moment would leave the envelopes
    // out of time with the song for that long.
    const float oldBpm = getTempo();
    for (DSP::CNPointEnvelope& envelope : mEnvelopes) {
        envelope.scaleTimesByTempo(bpm, oldBpm);
    }
    CInsertFX::setTempo(bpm);
    if (isSynced()) {
        updateLfoRate();
    }
}

void CFXVocorra::reset()
{
    for (DSP::CNPointEnvelope& envelope : mEnvelopes) {
        envelope.reset(0.0);
    }
    mEngine.reset();
}

Tarsis::ParameterProperty* CFXVocorra::getParameterProperty(int numericID)
{
    return mPropertyManager.getPropertyByID(numericID);
}

float* CFXVocorra::getModValuePRT(int numericID)
{
    return numericID >= 0 && numericID < kNumParams ? &mModValues[numericID] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXVocorra::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gVocorraParams[row] : nullptr;
}

void CFXVocorra::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter ? parameter->getNumericID() : -1;
    if (id < 0 || id >= kNumParams || mParameters[id] != parameter) {
        return;
    }
    const float value = parameter->getCurrentValue();
    storeCurrentValue(int(id), value);
    switch (id) {
    case kSpeed:
        storeSpeed(value);
        alignKnob(kSpeed, kSpeedSynced);
        updateLfoRate();
        break;
    case kSpeedSynced:
        alignKnob(kSpeedSynced, kSpeed);
        updateLfoRate();
        break;
    case kSpeedSync:
        mSynced.store(value > 0.5f, std::memory_order_relaxed);
        if (isSynced()) {
            alignKnob(kSpeed, kSpeedSynced);
        } else {
            alignKnob(kSpeedSynced, kSpeed);
        }
        updateLfoRate();
        break;
    case kFolwr1Attack:
    case kFolwr1Release:
        if (id == kFolwr1Attack) {
            mFollower.setAttackMs(value);
        } else {
            mFollower.setReleaseMs(value);
        }
        // The follower display listens to the times as well.
        parameter->notifyListeners(this);
        break;
    case kFolwr1Area:
        mFollower.setAreaHz(value);
        break;
    case kFolwr1Boost:
        mFollower.setBoost(value);
        break;
    default:
        break;   // the blocks read the current values
    }
}

void CFXVocorra::alignKnob(int source, int partner)
{
    Tarsis::ParameterProperty* from = mParameters[source];
    Tarsis::ParameterProperty* to = mParameters[partner];
    if (!from || !to) {
        return;
    }
    // A partner already in place stays: the way back through its range would round the value a
    // program just restored.
    const float position = from->getCurrentValue_normalized();
    if (std::fabs(to->getCurrentValue_normalized() - position) > kSameKnobPosition) {
        to->setValue_Normalized(this, position);
    }
    // The partner's notification skips this effect, so its value is taken here: the rate that the
    // active knob sets must be the one it shows.
    if (partner == kSpeed) {
        storeSpeed(to->getCurrentValue());
    } else {
        storeCurrentValue(partner, to->getCurrentValue());
    }
}

void CFXVocorra::storeSpeed(float hz)
{
    storeCurrentValue(kSpeed, hz < kSlowestSpeedHz ? 0.0f : hz);
}

void CFXVocorra::updateLfoRate()
{
    float rateHz = currentValue(kSpeed);
    if (isSynced()) {
        const float synced = currentValue(kSpeedSynced);
        rateHz =
            synced == 0.0f ? 0.0f : BeatTime2Hz(int(std::trunc(synced - 0.99f)), getTempo(), getSampleRate());
    }
    std::atomic_ref<float>(mModValues[kSpeed]).store(rateHz, std::memory_order_relaxed);
    mEngine.setParameter(libFX::CFX_Vocorra::kLfoRate, rateHz);
}

// Envelope lengths

const CFXVocorra::LengthInfo& CFXVocorra::getLengthTableInfo(int index)
{
    return kLengthTable[std::clamp(index, 0, kNumLengths - 1)];
}

int CFXVocorra::getEnvelopeLengthIndex(int envelope) const
{
    return mLengthIndex[std::clamp(envelope, 0, kNumEnvelopes - 1)];
}

DSP::CNPointEnvelope& CFXVocorra::getEnvelope(int i)
{
    return mEnvelopes[std::clamp(i, 0, kNumEnvelopes - 1)];
}

void CFXVocorra::setEnvelopeTableLengthIndex(int envelope, int index)
{
    envelope = std::clamp(envelope, 0, kNumEnvelopes - 1);
    const auto oldLength = float(getLengthTableInfo(mLengthIndex[envelope]).quarterNotes);
    const auto newLength = float(getLengthTableInfo(index).quarterNotes);
    mEnvelopes[envelope].scaleTimesByTempo(oldLength, newLength);
    mLengthIndex[envelope] = index;
    updateTimeOffsetRange();
}

void CFXVocorra::updateTimeOffsetRange()
{
    Tarsis::ParameterProperty* offset = mParameters[kTimeOffset];
    if (!offset) {
        return;
    }
    const int longer = std::max(std::clamp(mLengthIndex[0], 0, kNumLengths - 1),
                                std::clamp(mLengthIndex[1], 0, kNumLengths - 1));
    // Half the longer envelope either way, in sixteenths.
    const auto reach = float(2 * getLengthTableInfo(longer).quarterNotes);
    const bool rangeChanged = offset->getMin() != -reach || offset->getMax() != reach;
    const float wasOffset = offset->getCurrentValue();
    offset->setMin(-reach);
    offset->setMax(reach);
    // A whole number of sixteenths, clamped into the new range.
    offset->setValue(this, std::trunc(wasOffset + (wasOffset < 0.0f ? -0.01f : 0.01f)));
    storeCurrentValue(kTimeOffset, offset->getCurrentValue());
    if (rangeChanged) {
        if (IInsertFXHostCallback* host = getHostCallback()) {
            host->onParameterInfoChanged(offset->getID());
        }
    }
}

// Default settings

void CFXVocorra::loadDefaultSettings()
{
    // The envelopes first: a default preset that stores envelopes replaces them.
    loadDefaultEnvelopes();
    CInsertFX::loadDefaultSettings();
    if (CFXVocorraEditor* editor = mEditor.load()) {
        editor->presetLoadDone();
    }
}

void CFXVocorra::loadDefaultEnvelopes()
{
    for (int e = 0; e < kNumEnvelopes; ++e) {
        // One ramp from 0 to 1 over the envelope's length, in whole samples.
        const auto quarterNotes = float(getLengthTableInfo(mLengthIndex[e]).quarterNotes);
        const float samples = std::trunc(mSampleRate * 60.0f / mTempo * quarterNotes);
        const DSP::CNPointEnvelope::ENV_POINT ramp{0, samples / mSampleRate * 1000.0f, 1.0f, 0.0f,
                                                   DSP::CNPointEnvelope::kPointTimeFixed};
        DSP::CNPointEnvelope& envelope = mEnvelopes[e];
        envelope.clearPoints();
        envelope.setStartLevel(0.0f, true);
        envelope.addPoint(-1, ramp);
        // A rebuilt envelope starts at its beginning (else it would stand at its end until reset).
        envelope.reset(0.0);
    }
}

}   // namespace Vocorra
