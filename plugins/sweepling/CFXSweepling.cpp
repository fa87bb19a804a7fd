// Sweepling effect: construction, parameters into the engine, the two parameter relations, and the
// editor's commands. The effect chunk is in CFXSweeplingChunk.cpp.
#include "CFXSweepling.h"

#include "CFXSweeplingEditor.h"
#include "SweeplingValueTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Sweepling {

using libFX::libFXSweepling;

// The engine comes first, then each parameter row is created, wired to this effect and given its
// text renderer. The defaults are loaded last, once both sides can take them.
CFXSweepling::CFXSweepling()
{
    // Has to exist before the first AddListener below: parameterChanged drops a value that arrives
    // while there is no engine.
    mEngine = new libFXSweepling();
    for (int i = 0; i < kEnvelopeLengthCount; ++i) {
        mEnvelopeLengthNames[i] = libFXSweepling::getStringFromSynceTime(g_envelope_lengths[i], true);
    }
    for (int r = 0; r < kNumParams; ++r) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gSweeplingParams[r]);
        // Notifies at once with the row's value; later rows do not exist yet at that moment.
        parameter->AddListener(this, true);
        switch (r) {
        case kTimeOffset:
            parameter->mValueRenderer = renderTimeOffset;
            // Until this is set updateTimeOffsetRange returns at once, so an envelope length row
            // created earlier leaves the range alone.
            mTimeOffsetParameter = parameter;
            break;
        case kLPSlope:
        case kHPSlope:
            parameter->mValueRenderer = renderFilterSlope;
            break;
        case kEnv1Length:
        case kEnv2Length:
            parameter->mValueRendererWithData = renderEnvelopeLength;
            parameter->mDataPointer = mEnvelopeLengthNames;
            break;
        case kLFO1Shape:
        case kLFO2Shape:
            parameter->mValueRenderer = renderLFOShapeText;
            break;
        case kLFO1RateSynced:
        case kLFO2RateSynced:
            parameter->mValueRenderer = renderLFORateSynced;
            break;
        default:
            break;
        }
        // Taken once per row. updateTimeOffsetRange later moves the time offset's limits on the
        // parameter and does not write this table.
        mRanges[r] = {parameter->getMin(), parameter->getMax(), parameter->getCurve()};
    }
    mEngine->setRangeTable(mRanges);
    attachParameterToSlot(0, 0);

    // While this is set a sync switch going to its default does not start convertLFORate, which
    // would replace a default rate with a computed one.
    mLoading = true;
    CInsertFX::loadDefaultSettings();
    mEngine->loadDefaultSettings();
    mLoading = false;
}

CFXSweepling::~CFXSweepling()
{
    // The editor's views listen to the parameters and read the engine: they go first.
    if (mEditor != nullptr) {
        CFXSweeplingEditor* editor = mEditor;
        // The audio thread's pointer is cleared before the editor is told to go, so a block that
        // starts afterwards no longer finds it.
        mFedEditor.store(nullptr, std::memory_order_release);
        mEditor = nullptr;
        editor->forget();
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
    delete mEngine;
    mEngine = nullptr;
}

void CFXSweepling::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    // Cleared before the engine runs, so a flag found set later means the rate was sent since this
    // block began. convertLFORate relies on that.
    for (SentRates& sent : mSentRates) {
        sent.free.store(false, std::memory_order_relaxed);
        sent.synced.store(false, std::memory_order_relaxed);
    }
    if (mEngine != nullptr) {
        mEngine->process(in, out, int(frames), time.samplePosition, time);
    } else {
        // Without an engine the input passes through. memmove allows a host to use the same buffer
        // for input and output, and a negative frame count is raised to 0 because it would become
        // a huge size.
        for (int c = 0; c < 2; ++c) {
            std::memmove(out[c], in[c], size_t(std::max(frames, 0L)) * sizeof(float));
        }
    }
    // The editor lives as long as the effect; the open flag is an atomic the main thread sets.
    CFXSweeplingEditor* editor = mFedEditor.load(std::memory_order_acquire);
    if (editor != nullptr && editor->isEditorOpen()) {
        editor->notifyProcessedSamples(out, frames);
    }
}

Meruv::CFXGenericEditor* CFXSweepling::getEditor()
{
    if (mEditor == nullptr) {
        mEditor = new CFXSweeplingEditor(this);
        // The page is set before the pointer is published below. Back at -1, the pending value is
        // out of use and getDataChunk asks the editor instead.
        if (mPendingActiveDisplay >= 0) {
            mEditor->setActiveDisplay(mPendingActiveDisplay);
            mPendingActiveDisplay = -1;
        }
        mFedEditor.store(mEditor, std::memory_order_release);
    }
    return mEditor;
}

void CFXSweepling::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    if (mEngine != nullptr) {
        mEngine->setSampleRate(rate);
    }
    if (mEditor != nullptr) {
        mEditor->sampleRateChanged(rate);
    }
}

void CFXSweepling::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    if (mEngine != nullptr) {
        // Limited to 0 to 1048576 before the narrowing to int, where a larger long could come out
        // negative.
        mEngine->setBlockSize(int(std::clamp(frames, 0L, 1L << 20)));
    }
}

void CFXSweepling::setTempo(float bpm)
{
    // A host without a tempo (0) or with garbage must never reach a division.
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    CInsertFX::setTempo(bpm);
    if (mEngine != nullptr) {
        mEngine->setTempo(bpm);
    }
}

void CFXSweepling::reset()
{
    if (mEngine != nullptr) {
        mEngine->reset();
    }
}

long CFXSweepling::getDesiredBlockSize() const
{
    // The fraction is cut off, so 44.1 gives 44. Without an engine the answer is -1.
    return mEngine != nullptr ? long(mEngine->getSampleRate() * 0.001f) : -1;
}

Tarsis::ParameterProperty* CFXSweepling::getParameterProperty(int index)
{
    return mPropertyManager.getPropertyByID(index);
}

float* CFXSweepling::getModValuePRT(int index)
{
    return mEngine != nullptr ? const_cast<float*>(mEngine->getModValPtr(index)) : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXSweepling::getPPSetup(int numericID)
{
    return numericID >= 0 && numericID < kNumParams ? &gSweeplingParams[numericID] : nullptr;
}

void CFXSweepling::loadDefaultSettings()
{
    mLoading = true;
    CInsertFX::loadDefaultSettings();
    if (mEngine != nullptr) {
        mEngine->loadDefaultSettings();
    }
    // Also while closed: a view reopened later must not show the envelopes it had before.
    if (mEditor != nullptr) {
        mEditor->presetLoadDone();
        mEditor->postDirty();
    }
    mLoading = false;
}

// Takes a parameter's new value to the engine, then runs what depends on it: the time offset range
// for an envelope length, the rate conversion for a sync switch, or the note that an LFO rate was
// sent.
void CFXSweepling::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    if (id < 0 || id >= kNumParams || mEngine == nullptr) {
        return;
    }
    float value = parameter->getCurrentValue();
    switch (id) {
    case kEnv1Length:
    case kEnv2Length:
        // These parameters hold a position in a list, while the engine wants the entry at that
        // position. listPosition turns the float into an index for the given list size.
        value = float(g_envelope_lengths[listPosition(value, kEnvelopeLengthCount)]);
        break;
    case kLFO1Shape:
    case kLFO2Shape:
        value = float(g_lfo_shapes[listPosition(value, kLFOShapeListCount)]);
        break;
    case kLFO1RateSynced:
    case kLFO2RateSynced:
        value = float(g_lfo_sync_rates[listPosition(value, kLFOSyncRateCount)]);
        break;
    default:
        break;
    }
    // Has to come before updateTimeOffsetRange, which reads both envelope lengths back from the
    // engine.
    mEngine->setParameter(int(id), value);

    if (id == kEnv1Length || id == kEnv2Length) {
        updateTimeOffsetRange();
    } else if ((id == kLFO1Sync || id == kLFO2Sync) && !mLoading) {
        // Above 0.5 the switch counts as on. During loading this is skipped, since the settings
        // being loaded carry their own rates.
        convertLFORate(id == kLFO1Sync ? 0 : 1, parameter->getCurrentValue() > 0.5f);
    } else if (!mConvertingRate) {
        const int lfo = libFXSweepling::getLFOIndexFromParameter(int(id));
        // The second LFO's parameters lie kLFOBlockStride after the first one's, so the same test
        // serves both.
        if (lfo >= 0 && id == kLFO1Rate + kLFOBlockStride * lfo) {
            mSentRates[lfo].free.store(true, std::memory_order_relaxed);
        } else if (lfo >= 0 && id == kLFO1RateSynced + kLFOBlockStride * lfo) {
            mSentRates[lfo].synced.store(true, std::memory_order_relaxed);
        }
    }
}

void CFXSweepling::updateTimeOffsetRange()
{
    if (mTimeOffsetParameter == nullptr) {
        return;
    }
    // Example: multipliers of 4 and 2 quarters are 16 and 8 sixteenths. The longer one halved is
    // 8, so the offset may run from -8 to 8.
    const float q0 = libFXSweepling::getQuarterMultiplierFromSyncTime(mEngine->getEnvelopeLength(0));
    const float q1 = libFXSweepling::getQuarterMultiplierFromSyncTime(mEngine->getEnvelopeLength(1));
    // Half the longer envelope, in sixteenths, either way.
    const float half = std::max(4.0f * q0, 4.0f * q1) * 0.5f;
    // Read before the limits move, so that the rounding below starts from the old value.
    const float previous = mTimeOffsetParameter->getCurrentValue();
    mTimeOffsetParameter->setMin(-half);
    mTimeOffsetParameter->setMax(half);
    // The cast cuts toward zero, and the 0.01 pushes a value just short of a whole number over it
    // first: 2.995 becomes 3.005 and then 3, while 5.5 becomes 5.
    const float whole = float(int(previous > 0.0f ? previous + 0.01f : previous - 0.01f));
    mTimeOffsetParameter->setValue(whole);
}

void CFXSweepling::convertLFORate(int lfo, bool syncOn)
{
    Tarsis::ParameterProperty* rate = getParameterProperty(kLFO1Rate + kLFOBlockStride * lfo);
    Tarsis::ParameterProperty* synced = getParameterProperty(kLFO1RateSynced + kLFOBlockStride * lfo);
    // Happens during construction, when a sync switch notifies before the rate rows after it
    // exist.
    if (rate == nullptr || synced == nullptr) {
        return;
    }
    // A rate sent in the same block as the switch wins (a host restoring or automating both sends
    // them in any order): the conversion only fills in the rate that was not sent.
    const SentRates& sent = mSentRates[lfo];
    // Example: the host sends the synced rate and then switches sync on within one block. The flag
    // is set and the sent rate stays. In the other order the conversion runs first and the sent
    // rate then replaces its result.
    if ((syncOn ? sent.synced : sent.free).load(std::memory_order_relaxed)) {
        return;
    }
    const float tempo = getTempo();
    const float sampleRate = getSampleRate();
    // Setting a rate below comes back through parameterChanged, which must pass it to the engine
    // but not record it as sent, or the next switch in this block would skip its conversion.
    mConvertingRate = true;
    if (syncOn) {
        const int id = libFXSweepling::getSyncTimeFromHz(rate->getCurrentValue(), tempo, sampleRate,
                                                         g_lfo_sync_rates, kLFOSyncRateCount);
        const int* found = std::find(g_lfo_sync_rates, g_lfo_sync_rates + kLFOSyncRateCount, id);
        // The parameter stores the position in the list, not the id itself, so the distance from
        // the list's start is what gets set.
        synced->setValue(float(found - g_lfo_sync_rates));
    } else {
        const int position = listPosition(synced->getCurrentValue(), kLFOSyncRateCount);
        rate->setValue(
            float(libFXSweepling::getHzFromSyncTime(g_lfo_sync_rates[position], tempo, sampleRate)));
    }
    mConvertingRate = false;
}

DSP::CNPointEnvelope* CFXSweepling::getEnvelope(int i)
{
    return mEngine != nullptr ? mEngine->getEnvelope(i) : nullptr;
}

int CFXSweepling::getEnvelopeLengthIndex(int i)
{
    // Without an engine id 3 is looked up. An id that is not in the list gives position 4, so the
    // result can be used as an index without a check for "not found".
    const int id = mEngine != nullptr ? mEngine->getEnvelopeLength(i) : 3;
    const int* found = std::find(g_envelope_lengths, g_envelope_lengths + kEnvelopeLengthCount, id);
    return found != g_envelope_lengths + kEnvelopeLengthCount ? int(found - g_envelope_lengths) : 4;
}

void CFXSweepling::invertEnvelope(int i)
{
    if (mEngine != nullptr) {
        mEngine->invertEnvelope(i);
    }
}

void CFXSweepling::reverseEnvelope(int i)
{
    if (mEngine != nullptr) {
        mEngine->reverseEnvelope(i);
    }
}

void CFXSweepling::resetEnvelope(int i)
{
    if (mEngine != nullptr) {
        mEngine->__load_envelope_defaults(i);
    }
}

void CFXSweepling::setIndependentPlayState(bool on)
{
    if (mEngine != nullptr) {
        mEngine->setIndependentPlayState(on);
    }
}

bool CFXSweepling::getIndependentPlayState() const
{
    // False without an engine, which getDataChunk then stores as 0.
    return mEngine != nullptr && mEngine->getIndependentPlayState();
}

libFX::CModHandler* CFXSweepling::getModHandler(int i)
{
    return mEngine != nullptr ? mEngine->getModHandler(i) : nullptr;
}

}   // namespace Sweepling
