// CFXHallora: construction, parameters into the engine, send mode and pre-delay synchronisation.
#include "CFXHallora.h"
#include "CFXHalloraEditor.h"

#include "HalloraSyncTimes.h"
#include "HalloraValueTexts.h"
#include "SampleRateConverterDelay.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Hallora {

namespace {

// Connects the host's parameters, tempo, sample rate and block size to a reverb engine running at
// 44100 Hz. Each parameter row notifies parameterChanged, which keeps the value in a member or
// posts it to mVerbSettings; applyPendingSettings later hands the posted values to the engine.
// Send mode and the pre-delay's tempo sync also write other rows. Two flags keep that in order:
// mLoading stops the sync switch from converting values, and mConverting makes parameterChanged
// ignore the changes a conversion causes itself.
constexpr float kInnerSampleRate = 44100.0f;
constexpr int kInitialBlockSize = 1024;
constexpr int kMaximumBlockSize = 1 << 20;
constexpr float kShelfGainDb = -12.0f;
constexpr float kShelfBandwidthOctaves = 0.3f;

// Gain and bandwidth are the same for both shelves; afterwards only the frequency follows the
// parameters. The rate is the engine's, not the host's.
void setUpShelf(DSP::Filter::CEQFilter& shelf, int type, float hz)
{
    shelf.setSampleRate(static_cast<long>(kInnerSampleRate));
    shelf.setFilterType(type);
    shelf.setQIsBandWidth(true);
    shelf.SetQ(kShelfBandwidthOctaves);
    shelf.setGain(kShelfGainDb);
    shelf.setFreq(hz);
}

}   // namespace

// The base conversion comes first, and the prefix is cut from its result, not from the stored ID.
const char* CFXHallora::CHalloraIDConverter::convertID(const char* storedID)
{
    return afterFirstUnderscore(CInserFXPPIDConverter::convertID(storedID));
}

// The engine is built before the defaults are loaded, because parameterChanged drops row changes
// while there is none.
CFXHallora::CFXHallora()
{
    const Tarsis::ParameterPropertySetup sendModeRow = {
        "SendMode", "Send Mode", "Send Mode", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, Tarsis::kUnitOnOff, -1};
    // This switch is not one of the gHalloraParams rows, so parameterChanged recognises it by its
    // address.
    mSendMode.setup(&sendModeRow);
    mSendMode.AddListener(this, false);

    static std::once_flag syncTexts;
    // The texts are shared by all instances, so they are filled once even when several effects are
    // built at the same time.
    std::call_once(syncTexts, [] { initializeSyncTimeStrings(gHalloraSyncTimeStrings); });

    mEngine = std::make_unique<Verb>();
    // The engine gives the wet signal alone; the Mix row is kept in mMix and not sent to it.
    mEngine->setMix(1.0f);
    mEngine->setWidth(1.0f);
    mConverter.setInnerSampleRate(kInnerSampleRate);
    mConverter.setBlockSize(kInitialBlockSize);
    // The shelves start at the ends of the band, 0 Hz and half of 44100 Hz.
    setUpShelf(mLowCutShelf, DSP::Filter::kLowShelf, 0.0f);
    setUpShelf(mHighCutShelf, DSP::Filter::kHighShelf, 22050.0f);

    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gHalloraParams[row]);
        parameter->AddListener(this, false);
        switch (row) {
        case kMix:
            mMixProperty = parameter;
            break;
        case kPreDelay:
            mPreDelayProperty = parameter;
            break;
        case kPreDelaySynced:
            mPreDelaySyncedProperty = parameter;
            parameter->mValueRenderer = renderSyncTimes;
            break;
        case kDecay:
            parameter->mValueRenderer = renderDecay;
            break;
        case kERMix:
            parameter->mValueRenderer = renderERMix;
            break;
        case kModType:
            parameter->mValueRenderer = renderModType;
            break;
        case kFilterMode:
            parameter->mValueRenderer = renderFilterMode;
            break;
        case kMixMode:
            parameter->mValueRenderer = renderMixMode;
            break;
        default:
            break;
        }
    }
    // Loading: the slot renaming and the defaults notify every row; the sync switch converts nothing.
    CFlagScope loading(mLoading);
    attachParameterToSlot(0, 0);
    CInsertFX::loadDefaultSettings();
    // The engine starts with the default settings in place, without fading from its own.
    applyPendingSettings();
    mEngine->mute();
}

// Builds the editor at the first call and returns the same one afterwards. Test and store are
// separate steps, so calls must not overlap. The release store lets another thread that sees the
// pointer also see a finished editor.
Meruv::CFXGenericEditor* CFXHallora::getEditor()
{
    if (!mEditor.load())
        mEditor.store(new CFXHalloraEditor(this), std::memory_order_release);
    return mEditor.load();
}

CFXHallora::~CFXHallora()
{
    // The editor listens to this effect's properties: it goes first.
    if (CFXHalloraEditor* editor = mEditor.exchange(nullptr))
        editor->forget();
    mSendMode.ForgetListener(this);
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

void CFXHallora::setSampleRate(float rate)
{
    // The negated comparison also catches NaN. A refused rate leaves the previous one and its
    // latency in place.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    mConverter.setSampleRate(rate);
    // The delay of the conversion to 44100 Hz and back depends on the host rate, so it is measured
    // again here and rounded to whole samples.
    mLatencySamples =
        static_cast<int>(std::lround(libFX::measureSampleRateConverterDelay(rate, kInnerSampleRate)));
}

void CFXHallora::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    // Clamping before the cast keeps a large long from overflowing the int; a negative size
    // becomes 0.
    mConverter.setBlockSize(static_cast<int>(std::clamp(frames, 0L, static_cast<long>(kMaximumBlockSize))));
}

// Only raises a flag, so the call itself clears nothing.
void CFXHallora::reset()
{
    mResetPending = true;
}

Tarsis::ParameterProperty* CFXHallora::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

// Gives direct access to the value parameterChanged passes in when it reads the row; null for a
// row out of range.
float* CFXHallora::getModValuePRT(int row)
{
    return row >= 0 && row < kNumParams ? &mModValues[row] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXHallora::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gHalloraParams[row] : nullptr;
}

// The flag keeps a sync switch that turns while loading from overwriting the pre-delay rows.
void CFXHallora::loadDefaultSettings()
{
    CFlagScope loading(mLoading);
    CInsertFX::loadDefaultSettings();
}

void CFXHallora::applyPendingSettings()
{
    mVerbSettings.applyTo(*mEngine);
}

// Parameters

void CFXHallora::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == &mSendMode) {
        handleSendMode();
        return;
    }
    const int64_t row = parameter->getNumericID();
    // Changes made by the sync conversion are skipped here; handlePreDelaySync applies the result
    // itself when it is done.
    if (mConverting || row < 0 || row >= kNumParams || !mEngine) {
        return;
    }
    // v is in the row's own unit and takes the modulation value into account; n is the normalised
    // value, read without passing it.
    const float v = parameter->getCurrentValueModified(mModValues[row]);
    const float n = parameter->getCurrentValue_normalized();
    if (!std::isfinite(v) || !std::isfinite(n)) {
        return;   // the last valid value stays
    }
    switch (row) {
    case kMix:
        mMix = n;
        // In send mode the Mix row is forced to 1, which must not replace the remembered mix.
        if (!mSendModeOn) {
            mSavedMix = n;
        }
        break;
    case kPreDelay:
        // Remembered even while the sync is on, though the synced time is then the one applied.
        mLastPreDelayMs = v;
        applyPreDelay(mPreDelaySyncOn ? syncedPreDelayMs(mSyncIndex) : v);
        break;
    case kPreDelaySynced:
        // The small offset keeps a value just below a whole number from being cut down: 2.99
        // becomes 3.01 and gives 3.
        mSyncIndex = static_cast<int>(v + 0.02f);
        applyPreDelay(mPreDelaySyncOn ? syncedPreDelayMs(mSyncIndex) : mLastPreDelayMs.load());
        break;
    case kPreDelaySync:
        handlePreDelaySync(v > 0.5f);
        break;
    case kDecay:
        mVerbSettings.post(CVerbSettings::kDecay, n);
        break;
    case kSize:
        mVerbSettings.post(CVerbSettings::kSize, n);
        break;
    case kERMix:
        // -1: early only, 0: both at full level, +1: tail only.
        mVerbSettings.post(CVerbSettings::kEarly, 1.0f - std::clamp(v, 0.0f, 1.0f));
        // Each side of 0 lowers one part only: 0.5 gives early 0.5 and late 1, while -0.5 gives
        // early 1 and late 0.5.
        mVerbSettings.post(CVerbSettings::kLate, std::clamp(v + 1.0f, 0.0f, 1.0f));
        break;
    case kDiffusion:
        mVerbSettings.post(CVerbSettings::kDiffusion, n);
        break;
    case kModulation:
        mVerbSettings.post(CVerbSettings::kMod, n);
        break;
    case kModType:
        mVerbSettings.post(CVerbSettings::kModulationType, static_cast<float>(static_cast<int>(v + 0.02f)));
        break;
    case kDamping:
        mVerbSettings.post(CVerbSettings::kDamp, n);
        break;
    case kLowCut:
    case kHighCut: {
        const bool low = row == kLowCut;
        // In smooth mode the engine's filters stay open, so the setting is only remembered for the
        // return to "Cut".
        if (!mSmoothFilters) {
            mVerbSettings.post(low ? CVerbSettings::kLowcut : CVerbSettings::kHighcut, n);
        }
        (low ? mLowShelfHz : mHighShelfHz) = v;
        (low ? mLastLowCut : mLastHighCut) = n;
        // Raised after the frequency is stored, so whoever acts on it finds the new value.
        mShelvesChanged = true;
        break;
    }
    case kMonoLevel:
        mMonoTarget = 0.01f * v;
        break;
    case kStereoLevel:
        mStereoTarget = 0.01f * v;
        break;
    case kFilterMode: {
        const bool smooth = v >= 0.5f;
        mSmoothFilters = smooth;
        // "Smooth" opens the engine's filters; "Cut" gives them the remembered settings.
        mVerbSettings.post(CVerbSettings::kLowcut, smooth ? 0.0f : mLastLowCut.load());
        mVerbSettings.post(CVerbSettings::kHighcut, smooth ? 1.0f : mLastHighCut.load());
        break;
    }
    case kMixMode:
        mMixLawB = n > 0.5f;
        break;
    case kWetGain:
        // Decibels to a factor: -6 gives about 0.5, and 0 gives 1.
        mVerbSettings.post(CVerbSettings::kGain, std::pow(10.0f, 0.05f * v));
        break;
    default:
        break;
    }
}

void CFXHallora::handleSendMode()
{
    const bool on = mSendMode.getCurrentValue() > 0.5f;
    // Stored before the Mix row moves, because the notification below leads back into
    // parameterChanged, which tests it.
    mSendModeOn = on;
    if (!mMixProperty) {
        return;
    }
    if (on) {
        mSavedMix = mMixProperty->getCurrentValue();
        mMixProperty->setValue(1.0f);
    } else {
        mMixProperty->setValue(mSavedMix);
    }
    mMixProperty->notifyListeners();
}

float CFXHallora::syncedPreDelayMs(int index) const
{
    return getBeatTime_ms(mTempoBpm, index);
}

// Both the synced and the free pre-delay end here: the time is kept in milliseconds and posted to
// the engine normalised.
void CFXHallora::applyPreDelay(float ms)
{
    mPreDelayMs = ms;
    mVerbSettings.post(CVerbSettings::kPredelay, Verb::normalize_pre_delay(ms));
}

void CFXHallora::handlePreDelaySync(bool on)
{
    // The other representation follows only when the switch really turns: hosts and program
    // loads send unchanged values again, which must not rewrite the pre-delay.
    const bool turning = on != mPreDelaySyncOn.load();
    if (!mLoading && turning && mPreDelayProperty && mPreDelaySyncedProperty) {
        // Without this flag, setting the other row could run parameterChanged while the switch
        // still has its old state.
        CFlagScope converting(mConverting);
        if (on) {
            const int index = get_beattime_from_ms(mPreDelayProperty->getCurrentValue(), mTempoBpm);
            mSyncIndex = index;
            mPreDelaySyncedProperty->setValue(static_cast<float>(index));
        } else {
            mPreDelayProperty->setValue(syncedPreDelayMs(mPreDelaySyncedProperty->getCurrentValue_asINT()));
            // What the row holds (at most 600 ms), so a saved project sounds the same when reloaded.
            mLastPreDelayMs = mPreDelayProperty->getCurrentValue();
        }
    }
    // Stored and applied even when nothing was converted, so loading and repeated values still
    // reach the engine.
    mPreDelaySyncOn = on;
    applyPreDelay(on ? syncedPreDelayMs(mSyncIndex) : mLastPreDelayMs.load());
}

void CFXHallora::setTempo(float bpm)
{
    CInsertFX::setTempo(bpm);
    // Must precede the calls below, which work out the synced time from it.
    mTempoBpm = bpm;
    if (mPreDelaySyncedProperty) {
        // Treats the tempo as a change of the synced row, so a synced pre-delay follows it; with
        // the sync off the same milliseconds are posted again.
        parameterChanged(mPreDelaySyncedProperty);
        mPreDelaySyncedProperty->notifyListeners();
    }
}

}   // namespace Hallora
