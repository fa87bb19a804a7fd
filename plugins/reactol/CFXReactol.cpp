// CFXReactol: construction, parameters into the engine, processing and the recording it ends.
#include "CFXReactol.h"

#include "CFXReactolEditor.h"

#include <algorithm>
#include <cstring>

namespace Reactol {

const char* const kNotifyUpdateAutogainButton = "kNotifyUpdateAutogainButton";
const char* const kNotifyRecordStopped = "kNotifyRecordStopped";
const char* const kNotifyUpdateFingerprintLabel = "kNotifyUpdateFingerprintLabel";
const char* const kNotifyUpdateLockState = "kNotifyUpdateLockState";

CFXReactol::CFXReactol() : mEngine(std::make_unique<libFXReactol>(mFingerprints)), mLabel(kNoFingerprintLabel)
{
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gReactolParams[row]);
        // Notifies at once: the row's initial value reaches the engine and the fingerprints now.
        parameter->AddListener(this, true);
        if (row == kNumBands) {
            parameter->mValueRenderer = renderNumBands;
        }
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CFXReactol::~CFXReactol()
{
    // The editor's views listen to the parameters and take the engine's spectra: they go first.
    mEngine->setSpectrumReceiver(nullptr);
    if (CFXReactolEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

void CFXReactol::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    // The display spectra cost a logarithm per bin and frame: the engine makes them only while the
    // editor is open to show them.
    CFXReactolEditor* editor = mEditor.load(std::memory_order_acquire);
    mEngine->setSpectrumReceiver(editor != nullptr && editor->isEditorOpen() ? editor : nullptr);
    if (frames > 0) {
        mEngine->process(in, out, static_cast<int>(std::min(frames, 1L << 24)), time.samplePosition);
    }
}

void CFXReactol::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
}

void CFXReactol::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    mEngine->setBlockSize(static_cast<int>(std::clamp(frames, 1L, 1L << 20)));
}

Meruv::CFXGenericEditor* CFXReactol::getEditor()
{
    if (mEditor.load() == nullptr) {
        auto* editor = new CFXReactolEditor(this);
        mEditor.store(editor, std::memory_order_release);
    }
    return mEditor.load();
}

void CFXReactol::notifyEditor(const char* message)
{
    if (CFXReactolEditor* editor = mEditor.load(std::memory_order_acquire)) {
        editor->notify(nullptr, message);
    }
}

void CFXReactol::setBypass(bool bypass)
{
    if (bypass && !getBypass() && isRecording()) {
        mEngine->requestRecordingEnd();
        notifyEditor(kNotifyRecordStopped);
    }
    CInsertFX::setBypass(bypass);
}

void CFXReactol::reset()
{
    if (isRecording()) {
        notifyEditor(kNotifyRecordStopped);
    }
    mEngine->reset();
}

Tarsis::ParameterProperty* CFXReactol::getParameterProperty(int numericID)
{
    return mPropertyManager.getPropertyByID(numericID);
}

float* CFXReactol::getModValuePRT(int index)
{
    return index >= 0 && index < kNumParams ? &mModValues[index] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXReactol::getPPSetup(int numericID)
{
    return numericID >= 0 && numericID < kNumParams ? &gReactolParams[numericID] : nullptr;
}

void CFXReactol::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t row = parameter->getNumericID();
    if (row < 0 || row >= kNumParams) {
        return;
    }
    const float value = parameter->getCurrentValueModified(mModValues[row]);
    switch (row) {
    case kFingerprintMix:
        mEngine->setParameter(libFXReactol::kMixParameter, value);
        break;
    case kBoostRange:
        mEngine->setParameter(libFXReactol::kBoostRangeParameter, value);
        break;
    case kNumBands: {
        // A running recording ends with the new count at its next frame; the fingerprints keep their
        // curves until then (and the target until the next band change or load).
        const bool recording = isRecording();
        if (recording) {
            mEngine->requestRecordingEnd();
            notifyEditor(kNotifyRecordStopped);
        }
        mFingerprints.requestBandCount(bandCountForValue(value), !recording);
        break;
    }
    default:
        break;
    }
}

void CFXReactol::copyFingerprint(Fingerprint which, fingerprint_t& out)
{
    mFingerprints.enter();
    const fingerprint_t& source = which == Fingerprint::kCurrent  ? mFingerprints.current()
                                  : which == Fingerprint::kTarget ? mFingerprints.target()
                                                                  : mFingerprints.delta();
    std::memcpy(&out, &source, sizeof(out));
    mFingerprints.leave();
}

}   // namespace Reactol
