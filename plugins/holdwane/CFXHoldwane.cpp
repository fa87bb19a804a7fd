// Holdwane effect: construction, parameters into the engine, rate, block size, tempo, latency and
// the record length. Processing is in CFXHoldwaneProcess.cpp, the effect chunk in
// CFXHoldwaneChunk.cpp.
#include "CFXHoldwane.h"

#include "AutoLock.h"
#include "CFXHoldwaneEditor.h"
#include "ContentLocation.h"
#include "CoreStringListHelpers.h"
#include "HoldwaneSyncTimes.h"
#include "HoldwaneValueTexts.h"
#include "libFXConverterDelay.h"

#include <algorithm>
#include <cmath>

namespace Holdwane {

// Seconds for each HoldwaneBufferSize index, in the enum's order. The preference texts below use
// the same order, so a new length has to go into the enum and both arrays at the same position.
const int seconds_values[kRecordSizeCount] = {10, 20, 30, 60, 120, 300};

namespace {

// Preference key and values of the default record length; users' preference files hold them.
const char* const __gRegistryDefaultBufferSizeKey = "DefaultBufferSize";
// Each text stands at the index of its length in seconds_values. The constructor looks a stored
// text up here to get the index back, so "120" gives index 4.
const char* __gRegistryBufferValueStrings[kRecordSizeCount] = {"10", "20", "30", "60", "120", "300"};

// The two record-length setters ignore an index that fails this test, while recordFramesFor clamps
// it to the nearest end instead.
bool isRecordSizeIndex(int index)
{
    return index >= 0 && index < kRecordSizeCount;
}

}   // namespace

// Index 0 gives 10 x 44100 + 10 = 441010 frames and index 5 gives 13230010. An index below or
// above the table yields the shortest or the longest length.
unsigned recordFramesFor(int index)
{
    // The largest product, 13230000, is below 2^24, so float still holds every product exactly. A
    // length above about 380 seconds would no longer be sure of that.
    const float frames =
        static_cast<float>(seconds_values[std::clamp(index, 0, kRecordSizeCount - 1)]) * 44100.0f;
    return static_cast<unsigned>(frames) + 10u;
}

// The order matters here: the engine has to exist before the listeners are added, because
// parameterChanged returns early without it and the initial values would be lost.
CFXHoldwane::CFXHoldwane()
{
    char stored[260] = {};
    gRegistryHandler.getString(__gRegistryDefaultBufferSizeKey, stored, "60");
    // A stored text that matches no entry leaves the default index at the 60 seconds set in the
    // header.
    const int found = Core::getIndexOfStringListItem(stored, __gRegistryBufferValueStrings, kRecordSizeCount);
    if (found >= 0) {
        mDefaultRecordSizeIndex = found;
    }
    mRecordSizeIndex = mDefaultRecordSizeIndex;

    mEngine = std::make_unique<libFX::libFXHoldwane>(mLock);
    updateStepLength();

    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gHoldwaneParams[row]);
        // Copied row by row from the property, so the table is complete only after the loop, which
        // is why the engine receives it there.
        mRanges[row] = {parameter->getMin(), parameter->getMax(), parameter->getCurve()};
        // Notifies at once with the row's value, which reaches the engine.
        parameter->AddListener(this, true);
        const int k = envelopeOfRow(row);
        // Only the mode and length rows of an envelope get their own value text here. Other rows
        // keep their renderer unless the switch below sets one.
        if (k >= 0 && row == kEnvelopeFirstRow[k] + kEnvMode) {
            parameter->mValueRenderer = renderEnvelopeMode;
        } else if (k >= 0 && row == kEnvelopeFirstRow[k] + kEnvLength) {
            parameter->mValueRenderer = renderEnvelopeLength;
        }
        // The member pointers are filled after the listener's first notification, so
        // parameterChanged can run while they are still null. The null checks there and in
        // mapSequencerLength cover this.
        switch (row) {
        case kFreeze:
            mFreezeParameter = parameter;
            break;
        case kReset:
            mResetParameter = parameter;
            break;
        case kSeqLength:
            mSeqLengthParameter = parameter;
            parameter->mValueRendererWithData = renderSeqLength;
            parameter->mDataPointer = this;
            break;
        case kSeqOffset:
            parameter->mValueRendererWithData = renderSeqOffset;
            parameter->mDataPointer = this;
            break;
        case kSeqResolution:
            parameter->mValueRenderer = renderSeqResolution;
            break;
        default:
            break;
        }
    }
    mEngine->setRangeTable(mRanges);
    attachParameterToSlot(0, 0);
    loadDefaultSettings();

    // A record length read from the default preset does not outlast construction.
    mRecordSizeIndex = mDefaultRecordSizeIndex;
    mEngine->setRecordBufferSize(recordFramesFor(mRecordSizeIndex));
    // From here on a chunk's record length goes through setRecordBufferSize. Until now
    // setDataChunk only stored the index.
    mConstructing = false;
}

CFXHoldwane::~CFXHoldwane()
{
    // The editor's views listen to the parameters, which the base still holds here.
    if (CFXHoldwaneEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

// Editor

Meruv::CFXGenericEditor* CFXHoldwane::getEditor()
{
    // Only the main thread creates the view, so a plain check is enough. The release store
    // publishes it after the tab is set, and the acquire load in openEditor lets the audio thread
    // see a finished object.
    if (mEditor.load(std::memory_order_acquire) == nullptr) {
        auto* editor = new CFXHoldwaneEditor(this);
        // A tab read from a chunk before there was an editor.
        if (mStoredActiveTab >= 0) {
            editor->setActiveTab(mStoredActiveTab);
        }
        mEditor.store(editor, std::memory_order_release);
    }
    return mEditor.load(std::memory_order_acquire);
}

CFXHoldwaneEditor* CFXHoldwane::openEditor() const
{
    CFXHoldwaneEditor* editor = mEditor.load(std::memory_order_acquire);
    return editor != nullptr && editor->isEditorOpen() ? editor : nullptr;
}

void CFXHoldwane::waitForBlockInProgress()
{
    Core::Threads::AutoLock hold(&mLock);
}

// Parameters

Tarsis::ParameterProperty* CFXHoldwane::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

// The pointer leads into the array that valueOf reads. Writing through it does not by itself run
// parameterChanged.
float* CFXHoldwane::getModValuePRT(int index)
{
    return index >= 0 && index < kNumParams ? &mModulationAmounts[index] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXHoldwane::getPPSetup(int numericID)
{
    return numericID >= 0 && numericID < kNumParams ? &gHoldwaneParams[numericID] : nullptr;
}

// Indexes the modulation array without a range check, so the parameter's numeric ID must lie
// within the table. parameterChanged tests the ID before calling this.
float CFXHoldwane::valueOf(Tarsis::ParameterProperty* parameter) const
{
    const int64_t id = parameter->getNumericID();
    return parameter->getCurrentValueModified(mModulationAmounts[id]);
}

// Updates the effect's own state for the rows that need it, then passes each valid row to the
// engine, including those the switch has handled.
void CFXHoldwane::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    if (id < 0 || id >= kNumParams || !mEngine) {
        return;
    }
    const float v = valueOf(parameter);
    float engineValue = v;
    const int k = envelopeOfRow(static_cast<int>(id));
    // An envelope length row holds an index into the sync times. The step envelope takes the index
    // itself, while the engine parameter takes the entry's bars, or 1 when there is no entry.
    // Adding 0.02 before truncation turns 2.99 into 3.
    if (k >= 0 && id == kEnvelopeFirstRow[k] + kEnvLength) {
        mEngine->setStepEnvelopeLen(static_cast<int>(id), v);
        const libFX::SyncTimeHelper::beat_info_t* entry = gSyncTimes.getEntry(static_cast<int>(v + 0.02f));
        engineValue = entry ? static_cast<float>(entry->bars) : 1.0f;
    }
    switch (id) {
    case kFreeze: {
        const bool on = v > 0.5f;
        // Set while applySequencerStep writes Freeze, which tells the sequencer's change from one
        // made elsewhere. Only the latter counts as held by the user and keeps the sequencer from
        // changing Freeze.
        const bool writing = mSequencerWriting.load();
        mFreezeOn = on;
        mFreezeHeldByUser = on && !writing;
        mEngine->triggerDelayedEvent(on ? libFX::libFXHoldwane::kFreezeOn : libFX::libFXHoldwane::kFreezeOff,
                                     on && !writing);
        // After a release from outside the sequencer, 0 matches the parameter again, so the next
        // step with a freeze mark differs from it and turns Freeze back on.
        if (!on && !writing) {
            mSequencer.lastSequencerFreeze = 0;
        }
        break;
    }
    case kSeqLength:
        mapSequencerLength();
        break;
    case kSeqOffset:
        mSequencer.offset = -v;
        break;
    case kSeqOnOff:
        mSequencer.enabled = v > 0.5f ? 1 : 0;
        if (v <= 0.5f) {
            mSequencer.currentStep = 0;
            mSequencer.marker = -1;
            // Without this a Freeze set by the sequencer would stay on, since no further step
            // would come to release it.
            if (mFreezeParameter) {
                mFreezeParameter->setValue_Normalized(0.0f);
            }
        }
        break;
    case kSeqResolution:
        mSequencer.resolutionIndex = static_cast<int32_t>(v + 0.02f);
        // Resolutions below the first triplet have 4 steps per beat, the others 3. The step length
        // and the step count both depend on the resolution, so both are derived again.
        mSequencer.stepsPerBeat = v + 0.02f < kFirstTripletResolution ? 4 : 3;
        updateStepLength();
        mapSequencerLength();
        break;
    default:
        break;
    }
    mEngine->setParameter(static_cast<int>(id), engineValue);
}

// A length value of 3 gives (1 + 3) x 4 = 16 steps, or 12 at a triplet resolution. The lower limit
// keeps the count usable as a divisor, and the upper one keeps step indexes inside the 64-entry
// patterns.
void CFXHoldwane::mapSequencerLength()
{
    if (!mSeqLengthParameter) {
        return;
    }
    const float length = valueOf(mSeqLengthParameter);
    mSequencer.stepCount = std::clamp(
        static_cast<int32_t>((1.0f + length) * static_cast<float>(mSequencer.stepsPerBeat.load()) + 0.02f), 1,
        kSequencerSteps);
}

// Needed after each change of tempo or resolution. The length is in inner-rate samples because the
// sequencer counts the converter's inner frames.
void CFXHoldwane::updateStepLength()
{
    mSequencer.stepLength = gSequencerTimes.getBeatTime_samples(
        mSequencer.resolutionIndex.load(), getTempo(), libFX::libFXToolSampleRateConverter::kInnerSampleRate);
}

// Rate, block size, tempo, latency

void CFXHoldwane::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN is rejected as well.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    mConverter.setSampleRate(rate);
    mEngine->setSampleRate(libFX::libFXToolSampleRateConverter::kInnerSampleRate);
    // Also applies a record length that a chunk set.
    setRecordBufferSize(mRecordSizeIndex);
    updateLatency();
}

// At a host rate of 88200 the engine's 7708 samples become 15416. The converter's delay is added
// before the single rounding, so two rounding errors cannot add up.
void CFXHoldwane::updateLatency()
{
    const double rate = getSampleRate();
    const double scaled = kEngineLatency * rate / libFX::libFXToolSampleRateConverter::kInnerSampleRate;
    mLatencySamples =
        static_cast<int>(std::lround(scaled + libFX::measureConverterDelay(static_cast<float>(rate))));
}

void CFXHoldwane::setBlockSize(long frames)
{
    if (frames <= 0) {
        return;
    }
    CInsertFX::setBlockSize(frames);
    // The limit of 1048576 frames is applied before the cast, so a large long cannot overflow the
    // int.
    const int block = static_cast<int>(std::min(frames, 1L << 20));
    mEngine->setBlockSize(block);
    mConverter.setBlockSize(block);
}

void CFXHoldwane::setTempo(float bpm)
{
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    // The base takes the tempo first because updateStepLength reads it back through getTempo.
    CInsertFX::setTempo(bpm);
    mEngine->setTempo(bpm);
    updateStepLength();
}

long CFXHoldwane::getDesiredBlockSize() const
{
    return static_cast<long>(getSampleRate() * 0.001f);
}

void CFXHoldwane::reset()
{
    resetEngine();
    mConverter.mute();   // what the converters still held of the input before the reset
}

void CFXHoldwane::resetEngine()
{
    mEngine->reset();
    // -1 equals neither 0 nor 1, so the next sequencer step differs from both memories and applies
    // its freeze and reset marks afresh, unless the user holds Freeze.
    mSequencer.lastSequencerFreeze = -1;
    mSequencer.lastSequencerReset = -1;
    mLastBlockStart = -1.0;
}

// Record length

void CFXHoldwane::setRecordBufferSize(int index)
{
    if (!isRecordSizeIndex(index)) {
        return;
    }
    if (mEngine->setRecordBufferSize(recordFramesFor(index))) {
        mRecordSizeIndex = index;
    }
    // The record page shows the index the engine has now: a length it refused leaves it as it was.
    if (CFXHoldwaneEditor* editor = openEditor()) {
        editor->onBufferSizeChanged();
    }
}

// Changes only the preference and this instance's default index. The ring in use keeps its length.
void CFXHoldwane::setDefaultRecordBufferSize(int index)
{
    if (!isRecordSizeIndex(index)) {
        return;
    }
    gRegistryHandler.setString(__gRegistryDefaultBufferSizeKey, __gRegistryBufferValueStrings[index]);
    mDefaultRecordSizeIndex = index;
}

}   // namespace Holdwane
