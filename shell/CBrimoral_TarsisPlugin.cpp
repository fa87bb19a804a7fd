// CBrimoral_TarsisPlugin: construction, shell parameters, rate and block size, program chunk.
#include "CBrimoral_TarsisPlugin.h"

#include "CFXEditorWrapper.h"
#include "CInsertFX.h"
#include "DspMemory.h"
#include "InsertFXFactory.h"
#include "PresetName.h"
#include "ShellParameters.h"

#include <algorithm>
#include <cmath>

namespace {

// 2 ms, shortened only where that would not fit the look-ahead delay (above 287.5 kHz), so the
// limiter and the delay that stands in for it always delay by the same amount.
float lookAheadMsFor(float rate)
{
    // Half a sample of margin: trunc(ms x rate / 1000 + 1) then lands on the maximum exactly.
    const float longest = (CBrimoral_TarsisPlugin::kLookAheadDelayMaximum - 0.5f) * 1000.0f / rate;
    return std::min(CBrimoral_TarsisPlugin::kLookAheadMs, longest);
}

}   // namespace

CBrimoral_TarsisPlugin::CBrimoral_TarsisPlugin(Tarsis::TarsisCallback* callback) : TarsisOS(callback)
{
    mEffect = createFXInstance();
    if (mEffect) {
        mEffect->initialize(this);
        mEffect->setTempo(120.0f);

        Tarsis::CPropertyManager* manager = mEffect->getPropertyManager();
        Tarsis::ParameterProperty** slots[Shell::kNumShellParams] = {
            &mInputGainParameter, &mOutputGainParameter, &mLimiterEnableParameter, &mLimiterReleaseParameter,
            &mBypassParameter};
        for (int row = 0; row < Shell::kNumShellParams; ++row) {
            *slots[row] = manager->CreateProperty(&Shell::gParams[row]);
        }
        mLimiterReleaseParameter->mValueRenderer = renderLimiterRelease;
        for (Tarsis::ParameterProperty** slot : slots) {
            (*slot)->AddListener(this, true);
        }
    }

    // The editor shell; it takes the effect's editor view only when a host first asks for it.
    mEditorWrapper = new CFXEditorWrapper(this);
    setEditor(mEditorWrapper);

    mLimiter.setSampleRate(44100.0f);
    mLimiter.setLookAhead(kLookAheadMs);
    applyLatency();

    setBlockSize(512);
}

CBrimoral_TarsisPlugin::~CBrimoral_TarsisPlugin()
{
    // The editor first: its views listen to the effect's parameters.
    if (getEditor() == mEditorWrapper) {
        setEditor(nullptr);
    }
    delete mEditorWrapper;
    mEditorWrapper = nullptr;
    delete mEffect;   // deletes every parameter, the shell's included
    mEffect = nullptr;
    DSP::MEMORY::freeBuffer(mDryLeft);
    DSP::MEMORY::freeBuffer(mDryRight);
}

int CBrimoral_TarsisPlugin::lookAheadSamples()
{
    return static_cast<int>(mLimiter.getLookAheadSamples());
}

void CBrimoral_TarsisPlugin::applyLatency()
{
    // Effects that run at an inner rate report a latency that grows with the host rate: the
    // bypass delay follows it, and grows past its usual size when an effect needs more.
    const int effectLatency = mEffect ? std::max(mEffect->getLatencySamples(), 0) : 0;
    if (effectLatency > mLatencyDelay.getMaximum()) {
        mLatencyDelay.setMaximum(effectLatency);
    }
    mLatencyDelay.setDelay(effectLatency);
    const int lookAhead = lookAheadSamples();
    mLookAheadDelay.setDelay(lookAhead);
    mDryLookAheadDelay.setDelay(lookAhead);
    setOutputLatency(lookAhead + effectLatency);
}

// Parameters

void CBrimoral_TarsisPlugin::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const float value = parameter->getCurrentValue();
    switch (parameter->getNumericID()) {
    case Shell::kInputGainID:
        mInputGain.setGainCoeff(value);
        break;
    case Shell::kOutputGainID:
        mOutputGain.setGainCoeff(value);
        break;
    case Shell::kLimiterEnableID: {
        // Taken at the next block start, which fades between the routes.
        const bool off = !parameter->getCurrentValue_asBOOL();
        mLimiterOff = off;
        mLimiterFade.request(!off);
        break;
    }
    case Shell::kLimiterReleaseID:
        mLimiter.setParameter(FXLimiter::kReleaseMs, value);
        break;
    case Shell::kBypassID:
        setBypass(value != 0.0f);
        break;
    default:
        break;
    }
}

Tarsis::ParameterProperty* CBrimoral_TarsisPlugin::getParameterProperty(int index)
{
    return mEffect ? mEffect->getPropertyManager()->getProperty(index) : nullptr;
}

Tarsis::ParameterProperty* CBrimoral_TarsisPlugin::getParameterPropertyByID(int id)
{
    return mEffect ? mEffect->getPropertyManager()->getPropertyByID(id) : nullptr;
}

Tarsis::ParameterProperty* CBrimoral_TarsisPlugin::getParameterProperty_automateable(int index)
{
    return mEffect ? mEffect->getPropertyManager()->getProperty_automateable(index) : nullptr;
}

Tarsis::ParameterProperty* CBrimoral_TarsisPlugin::getParameterProperty(const char* id)
{
    return mEffect ? mEffect->getPropertyManager()->getProperty(id) : nullptr;
}

int CBrimoral_TarsisPlugin::getAutomationIndex(Tarsis::ParameterProperty*)
{
    // Edit gestures use the parameter's own automation index.
    return 0;
}

int CBrimoral_TarsisPlugin::getParameterCount()
{
    return mEffect ? mEffect->getPropertyManager()->getPropertyCount() : 0;
}

int CBrimoral_TarsisPlugin::getParameterCount_automateable()
{
    return mEffect ? mEffect->getPropertyManager()->getAutomateAblePropertyCount() : 0;
}

void CBrimoral_TarsisPlugin::onParameterInfoChanged(const char* id)
{
    if (mCallback) {
        mCallback->CB_parameterInfoChanged(id);
    }
}

long CBrimoral_TarsisPlugin::getDesiredProcessBlockSize()
{
    return mEffect ? mEffect->getDesiredBlockSize() : -1;
}

// Bypass and reset

void CBrimoral_TarsisPlugin::setBypass(bool bypass)
{
    TarsisOS::setBypass(bypass);
    if (mEffect) {
        mEffect->setBypass(bypass);
    }
    // Taken at the next block start: the routes cross-fade, and the processed route is reset when
    // it starts again from rest.
    mBypassFade.request(bypass);
    if (mEditorWrapper) {
        mEditorWrapper->setBypassState(bypass);   // shown at the open editor's next idle tick
    }
}

void CBrimoral_TarsisPlugin::reset()
{
    mResetRequested = true;
}

// Sample rate and block size

void CBrimoral_TarsisPlugin::setSampleRate(float sampleRate)
{
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate)) {
        return;
    }
    mProcessLock.enter();
    TarsisOS::setSampleRate(sampleRate);
    mLimiter.setSampleRate(sampleRate);
    mLimiter.setLookAhead(lookAheadMsFor(sampleRate));
    if (mEffect) {
        mEffect->setSampleRate(sampleRate);
    }
    applyLatency();
    mProcessLock.leave();
}

void CBrimoral_TarsisPlugin::setBlockSize(long blockSize)
{
    if (blockSize < 1) {
        return;
    }
    // New buffers are made first and swapped in.
    mProcessLock.enter();
    TarsisOS::setBlockSize(blockSize);
    mLimiter.setBlocksize(blockSize);
    if (mEffect) {
        mEffect->setBlockSize(blockSize);
    }
    float* left = DSP::MEMORY::getEmptyBufferFloat(blockSize);
    float* right = DSP::MEMORY::getEmptyBufferFloat(blockSize);
    if (left && right) {
        std::swap(left, mDryLeft);
        std::swap(right, mDryRight);
        mDryLength = blockSize;
    }
    DSP::MEMORY::freeBuffer(left);
    DSP::MEMORY::freeBuffer(right);
    mRouteBuffers.alloc(static_cast<unsigned long>(blockSize), 4);
    performReset();
    mResetRequested = false;
    mProcessLock.leave();
}

// Program chunk

long CBrimoral_TarsisPlugin::getDataChunk(char** out)
{
    if (!out) {
        return 0;
    }
    *out = nullptr;
    mSettingStore.clearChunks();
    if (!mEffect) {
        return 0;
    }
    char* effectChunk = nullptr;
    long effectLength = 0;
    mEffect->getDataChunk(&effectChunk, effectLength);
    if (effectChunk && effectLength > 0) {
        mSettingStore.addData("FX_DATA", effectChunk, effectLength);
    }
    mSettingStore.addString("PRESET_NAME", mEffect->getPresetName());
    long length = 0;
    mSettingStore.getSettings(out, length);
    return length;
}

bool CBrimoral_TarsisPlugin::setDataChunk(char* data, long length)
{
    if (!data || length <= 0 || !mEffect) {
        return false;
    }
    if (!mSettingStore.setSettings(data, length)) {
        return false;   // cut short or damaged: the entries read before the fault are not applied
    }
    void* effectChunk = nullptr;
    long effectLength = 0;
    mSettingStore.getData("FX_DATA", &effectChunk, effectLength);
    if (!effectChunk || effectLength <= 0) {
        return false;
    }
    mEffect->setDataChunk(static_cast<char*>(effectChunk), effectLength);
    // A name from a host project may become a file name: keep it one path component.
    char name[128];
    copySafePresetName(name, sizeof(name), mSettingStore.getString("PRESET_NAME"));
    mEffect->setPresetName(name);
    if (mEditorWrapper && mEditorWrapper->isOpen()) {
        mEditorWrapper->updateData();
    }
    return true;
}

// Editor wrapper

Meruv::CFXGenericEditor* CBrimoral_TarsisPlugin::getInsertFXEditor()
{
    return mEffect ? mEffect->getEditor() : nullptr;
}

const char* CBrimoral_TarsisPlugin::getFXName()
{
    return mEffect ? mEffect->getEffectName() : "";
}

void CBrimoral_TarsisPlugin::onEditorOpen()
{
    mInputPeaks[0] = mInputPeaks[1] = 0.0f;
    mOutputPeaks[0] = mOutputPeaks[1] = 0.0f;
    mInputPeakHeld = false;
    mOutputPeakHeld = false;
}

void CBrimoral_TarsisPlugin::getInputVUValues(float* leftRight)
{
    leftRight[0] = mInputPeaks[0];
    leftRight[1] = mInputPeaks[1];
    mInputPeakHeld = false;
}

void CBrimoral_TarsisPlugin::getOutputVUValues(float* leftRight)
{
    leftRight[0] = mOutputPeaks[0];
    leftRight[1] = mOutputPeaks[1];
    mOutputPeakHeld = false;
}

void CBrimoral_TarsisPlugin::getLimiterGR(float& gain)
{
    gain = mLimiterOff ? 1.0f : mLimiter.getCurrentGain();
}
