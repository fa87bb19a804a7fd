// Spreadmix effect: construction, parameters into the engine and the ordering of the split ranges.
// Solo, mute and the chunk are in CFXSpreadmixSoloMute.cpp and CFXSpreadmixChunk.cpp.
#include "CFXSpreadmix.h"
#include "CFXSpreadmixEditor.h"

#include "BufferMath.h"

#include <algorithm>
#include <cmath>

namespace Spreadmix {

namespace {

constexpr float kLowestSplitHz = 50.0f;
constexpr float kHighestSplitHz = 14000.0f;
constexpr float kHighestLowerSplitHz = 10500.0f;
constexpr float kWidestSplitHz = 22050.0f;

float clampSplit(float hz)
{
    return std::clamp(hz, kLowestSplitHz, kHighestSplitHz);
}

// 0.75 x, formed as x - 0.25 x in double precision and stored as a float.
float threeQuarters(float hz)
{
    const double x = hz;
    return static_cast<float>(x - 0.25 * x);
}

// 4/3 x, formed as x + third x in double precision and stored as a float; the three-band rule uses
// one more digit of the third than the four-band rule.
float fourThirds(float hz, double third)
{
    const double x = hz;
    return static_cast<float>(x + third * x);
}

}   // namespace

CFXSpreadmix::CFXSpreadmix() : mEngine(gSlopeTable, gNum_SlopeNames)
{
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gCentrixParams[row]);
        if (row == kBandCount) {
            parameter->mValueRenderer = renderBandCount;
        } else if (row == kSlope) {
            parameter->mValueRenderer = renderSlopeNames;
        }
        // The engine receives the row's value at once.
        parameter->AddListener(this, true);
    }
    updateFrequencyLimits();
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CFXSpreadmix::~CFXSpreadmix()
{
    // The editor's controls listen to the parameters: it goes while they still exist.
    if (mEditor) {
        mEditor->forget();
        mEditor = nullptr;
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

Meruv::CFXGenericEditor* CFXSpreadmix::getEditor()
{
    if (!mEditor) {
        mEditor = new Meruv::CFXSpreadmixEditor(this);
    }
    return mEditor;
}

void CFXSpreadmix::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    // Hosted, the plug-in class routes the dry signal itself and fades between the routes, so the
    // engine keeps running; only a free-standing effect answers bypass with its own input.
    if (getBypass() && getHostCallback() == nullptr) {
        DSP::BufferMath::copyStereoBuffer(out, in, frames);
        return;
    }
    mEngine.process(in, out, static_cast<int>(std::clamp(frames, 0L, 1L << 24)), time.samplePosition);
}

void CFXSpreadmix::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    mEngine.setSampleRate(rate);
}

void CFXSpreadmix::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    mEngine.setBlockSize(static_cast<int>(std::clamp(frames, 1L, 1L << 20)));
}

void CFXSpreadmix::reset()
{
    mEngine.reset();
}

Tarsis::ParameterProperty* CFXSpreadmix::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXSpreadmix::getModValuePRT(int id)
{
    return id >= 0 && id < kNumParams ? &mModValues[id] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXSpreadmix::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gCentrixParams[row] : nullptr;
}

void CFXSpreadmix::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    if (id < 0 || id >= kNumParams) {
        return;
    }
    const float value = parameter->getCurrentValueModified(mModValues[id]);
    switch (id) {
    case kMix:
        mEngine.setParameter(libFX::CSpreadmix::kMix, value);
        break;
    case kSplitFreq1:
    case kSplitFreq2:
    case kSplitFreq3:
        mEngine.setParameter(int(id), value);
        updateFrequencyLimits();
        break;
    case kBandCount:
        mBandCount = static_cast<int>(std::clamp(1.0f + value + 0.02f, -1000.0f, 1000.0f));
        mEngine.setParameter(libFX::CSpreadmix::kBandCount, float(mBandCount));
        updateFrequencyLimits();
        break;
    case kSlope:
        mEngine.setParameter(libFX::CSpreadmix::kSlope, value + 0.02f);
        break;
    case kGain1:
    case kGain2:
    case kGain3:
    case kGain4:
        mEngine.setParameter(int(id), static_cast<float>(std::pow(10.0, static_cast<double>(value * 0.05f))));
        break;
    default:   // side and mid levels
        mEngine.setParameter(int(id), value);
        break;
    }
}

void CFXSpreadmix::updateFrequencyLimits()
{
    Tarsis::ParameterProperty* splits[3] = {getParameterProperty(kSplitFreq1),
                                            getParameterProperty(kSplitFreq2),
                                            getParameterProperty(kSplitFreq3)};
    if (splits[0] == nullptr || splits[1] == nullptr || splits[2] == nullptr) {
        return;
    }
    if (mIsLoadingChunk || mIsLimiting) {
        // While a chunk loads the ranges are wide open, so no stored value is clipped by the ranges
        // of the state before it.
        if (mIsLoadingChunk && !mIsLimiting) {
            mIsLimiting = true;
            for (Tarsis::ParameterProperty* split : splits) {
                setSplitRange(split, kLowestSplitHz, kWidestSplitHz);
            }
            mIsLimiting = false;
        }
        return;
    }

    // setMin and setMax move a value that falls outside and notify: the engine then hears the
    // clamped value, and the nested call of this function returns at the guard.
    // Each split's value is read after the split below it got its range: a value that range just
    // pushed down then sets the next lower bound, so a band-count change moves only the split that
    // no longer fits.
    mIsLimiting = true;
    auto current = [&splits](int i) { return clampSplit(splits[i]->getCurrentValue()); };
    switch (mBandCount) {
    case 2:
        setSplitRange(splits[0], kLowestSplitHz, kHighestSplitHz);
        break;
    case 3:
        setSplitRange(splits[0], kLowestSplitHz,
                      std::min(kHighestLowerSplitHz, std::max(kLowestSplitHz, threeQuarters(current(1)))));
        setSplitRange(splits[1], fourThirds(current(0), 0.3333333), kHighestSplitHz);
        break;
    case 4:
        setSplitRange(splits[0], kLowestSplitHz,
                      std::min(kHighestLowerSplitHz, std::max(kLowestSplitHz, threeQuarters(current(1)))));
        setSplitRange(splits[1], fourThirds(current(0), 0.333333),
                      std::min(kHighestLowerSplitHz, threeQuarters(current(2))));
        setSplitRange(splits[2], fourThirds(current(1), 0.333333), kHighestSplitHz);
        break;
    default:
        break;
    }
    mIsLimiting = false;
}

void CFXSpreadmix::setSplitRange(Tarsis::ParameterProperty* split, float minimum, float maximum)
{
    // Split 3 left below 16/9 of split 1 (from a chunk, or from three-band days) would make split 2's
    // range empty, minimum above maximum: split 2 then sits on its minimum, and split 3's own range
    // moves it up above.
    maximum = std::max(maximum, minimum);
    const bool isChanged = split->getMin() != minimum || split->getMax() != maximum;
    split->setMin(minimum);
    split->setMax(maximum);
    // Editor controls show the new range; the effect itself already has the value.
    if (split->mNotify) {
        split->notifyListeners(this);
    }
    // The host re-reads the range; the plug-in queues this for its main thread.
    IInsertFXHostCallback* host = getHostCallback();
    if (isChanged && host != nullptr) {
        host->onParameterInfoChanged(split->getID());
    }
}

}   // namespace Spreadmix
