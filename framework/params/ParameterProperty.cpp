// Value, range, curve, names and listeners of a parameter. Value texts are in ParameterPropertyText.cpp.
#include "ParameterProperty.h"

#include <algorithm>
#include <cstring>

namespace Tarsis {

ParameterProperty::ParameterProperty()
{
    mUnitText.set("%");
}

ParameterProperty::~ParameterProperty() = default;

ParameterProperty& ParameterProperty::operator=(const ParameterProperty& other)
{
    if (this == &other)
        return *this;
    mNumericID = other.mNumericID;
    mID.set(other.mID.get());
    mLongName.set(other.mLongName.get());
    mShortName.set(other.mShortName.get());
    mMinimum = other.mMinimum;
    mMaximum = other.mMaximum;
    setUnitType(other.mUnitType);
    mUnitText.set(other.mUnitText.get());
    mCurve = other.mCurve;
    mAutomationAllowed = other.mAutomationAllowed;
    mDefault = other.mDefault;
    setValue(other.mValue);
    return *this;
}

// IPluginParameter

Core::IString* ParameterProperty::getParameterID() const
{
    return &mID;
}

Core::IString* ParameterProperty::getParameterName() const
{
    return &mLongName;
}

Core::IString* ParameterProperty::getScaleUnit() const
{
    return &mUnitText;
}

double ParameterProperty::getNormalized() const
{
    return getCurrentValue_normalized();
}

void ParameterProperty::setNormalized(double normalized)
{
    setValue_Normalized(float(normalized));
}

bool ParameterProperty::setValueFromString(const Core::IString*)
{
    return false;
}

double ParameterProperty::normalize(double plain) const
{
    const float c = mCurve;
    const float p = (float(plain) - mMinimum) / (mMaximum - mMinimum);
    if (c > 0.0f)
        return (1.0f + c) * p / (1.0f + c * p);
    return 1.0f - (1.0f - c) * (1.0f - p) / (1.0f - c * (1.0f - p));
}

double ParameterProperty::denormalize(double normalized) const
{
    const float c = mCurve;
    const float x = float(normalized);
    float g;
    if (c < 0.0f)
        g = (1.0f - c) * x / (1.0f - c * x);
    else
        g = 1.0f - (1.0f + c) * (1.0f - x) / (1.0f + c * (1.0f - x));
    return mMinimum + (mMaximum - mMinimum) * g;
}

double ParameterProperty::getDefaultValueNormalized() const
{
    return normalize(mDefault);
}

// Names and unit

void ParameterProperty::setParamLongName(const char* name)
{
    mLongName.set(name);
}

void ParameterProperty::getParamLongName(char* out)
{
    mLongName.copyTo(out);
}

const char* ParameterProperty::getParamLongName()
{
    return mLongName.get();
}

void ParameterProperty::setParamShortName(const char* name)
{
    mShortName.set(name);
}

void ParameterProperty::getParamShortName(char* out)
{
    mShortName.copyTo(out);
}

const char* ParameterProperty::getParamShortName()
{
    return mShortName.get();
}

void ParameterProperty::setID(const char* id)
{
    mID.set(id);
}

const char* ParameterProperty::getID()
{
    return mID.get();
}

void ParameterProperty::getUnitName(char* out)
{
    mUnitText.copyTo(out);
}

const char* ParameterProperty::getUnitName() const
{
    return mUnitText.get();
}

void ParameterProperty::setUnitType(ParameterUnitType type)
{
    mUnitType = type;
    switch (type) {
    case kUnitMilliseconds:
        mUnitText.set("ms");
        break;
    case kUnitPercent:
    case kUnitPercentPlain:
        mUnitText.set("%");
        break;
    case kUnitGainDb:
    case kUnitDecibel:
        mUnitText.set("dB");
        break;
    case kUnitHertz:
        mUnitText.set("Hz");
        break;
    default:
        mUnitText.set("");
        break;
    }
}

ParameterUnitType ParameterProperty::getUnitType()
{
    return mUnitType;
}

// Range

float ParameterProperty::getMin()
{
    return mMinimum;
}

float ParameterProperty::getMax()
{
    return mMaximum;
}

float ParameterProperty::clampToRange(float plain) const
{
    const float low = std::min(mMinimum, mMaximum);
    const float high = std::max(mMinimum, mMaximum);
    // Written so that a NaN from a host or a damaged chunk lands on the low bound.
    if (!(plain >= low))
        return low;
    if (plain > high)
        return high;
    return plain;
}

void ParameterProperty::setMin(float bound)
{
    if (bound == mMinimum)
        return;
    mMinimum = bound;
    const float clamped = clampToRange(mValue);
    if (clamped != mValue)
        setValue(clamped);
}

void ParameterProperty::setMax(float bound)
{
    if (bound == mMaximum)
        return;
    mMaximum = bound;
    const float clamped = clampToRange(mValue);
    if (clamped != mValue)
        setValue(clamped);
}

// Listeners

void ParameterProperty::AddListener(ParameterChangeListener* listener, bool notifyNow)
{
    if (!listener)
        return;
    if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
    if (notifyNow)
        listener->parameterChanged(this);
}

void ParameterProperty::ForgetListener(ParameterChangeListener* listener)
{
    if (!listener)
        return;
    if (mNotifyDepth.load(std::memory_order_relaxed) > 0) {
        // A notification is walking the array: keep its indices valid.
        std::replace(mListeners.begin(), mListeners.end(), listener,
                     static_cast<ParameterChangeListener*>(nullptr));
        return;
    }
    std::erase_if(mListeners,
                  [listener](ParameterChangeListener* entry) { return !entry || entry == listener; });
}

void ParameterProperty::notifyListeners(ParameterChangeListener* originator)
{
    if (!mNotify)
        return;
    mNotifyDepth.fetch_add(1, std::memory_order_relaxed);
    // Walks the listeners present at the start by index; additions land beyond them.
    for (size_t i = mListeners.size(); i-- > 0;) {
        ParameterChangeListener* listener = i < mListeners.size() ? mListeners[i] : nullptr;
        if (listener && listener != originator)
            listener->parameterChanged(this);
    }
    mNotifyDepth.fetch_sub(1, std::memory_order_relaxed);
}

// Values

void ParameterProperty::storeValue(ParameterChangeListener* originator, float plain)
{
    mValue = plain;
    notifyListeners(originator);
}

void ParameterProperty::setValue_Normalized(float normalized)
{
    setValue_Normalized(nullptr, normalized);
}

void ParameterProperty::setValue_Normalized(ParameterChangeListener* originator, float normalized)
{
    if (!(normalized >= 0.0f))
        normalized = 0.0f;
    else if (normalized > 1.0f)
        normalized = 1.0f;
    storeValue(originator, float(denormalize(normalized)));
}

void ParameterProperty::setValue(float plain)
{
    storeValue(nullptr, clampToRange(plain));
}

void ParameterProperty::setValue(ParameterChangeListener* originator, float plain)
{
    storeValue(originator, clampToRange(plain));
}

void ParameterProperty::setValueToDefault()
{
    setValue(mDefault);
}

void ParameterProperty::setDefaultValue(float plain)
{
    mDefault = clampToRange(plain);
}

float ParameterProperty::getDefaultValue_normalized()
{
    return float(normalize(mDefault));
}

float ParameterProperty::getDefaultValue_normalized() const
{
    return float(normalize(mDefault));
}

float ParameterProperty::getDefaultValue()
{
    return mDefault;
}

void ParameterProperty::setCurve(float curve)
{
    mCurve = curve;
    notifyListeners();
}

float ParameterProperty::getCurve()
{
    return mCurve;
}

int ParameterProperty::getCurrentValue_asINT() const
{
    const float v = mValue;
    return int(v >= 0.0f ? v + 0.02f : v - 0.02f);
}

bool ParameterProperty::getCurrentValue_asBOOL() const
{
    return mValue >= 0.5f;
}

float ParameterProperty::getCurrentValue_normalized() const
{
    return float(normalize(mValue));
}

float ParameterProperty::getCurrentValue() const
{
    return mValue;
}

void ParameterProperty::setAutomationAllowed(bool allowed)
{
    mAutomationAllowed = allowed;
}

bool ParameterProperty::isAutomateable()
{
    return mAutomationAllowed;
}

void ParameterProperty::setup(const ParameterPropertySetup* row)
{
    if (!row)
        return;
    mNumericID = row->numericId;
    mID.set(row->id);
    mLongName.set(row->longName);
    mShortName.set(row->shortName);
    mMaximum = row->maximum;
    mMinimum = row->minimum;
    setUnitType(ParameterUnitType(row->unitType));
    mCurve = row->curve;
    mDefault = row->defaultValue;
    mAutomationAllowed = row->automationAllowed;
    setValue(row->initialValue);
}

void* ParameterProperty::getDataPointer()
{
    return mDataPointer;
}

void ParameterProperty::setDataArea(void* data, long capacityBytes)
{
    mDataPointer = data;
    mDataCapacity = data ? std::max(capacityBytes, 0L) : 0;
}

float ParameterProperty::getCurrentValueModified(float amount) const
{
    const float range = mMaximum - mMinimum;
    float p = (mValue - mMinimum) / range;
    if (amount > 0.0f)
        p += (1.0f - p) * amount;
    else
        p += p * amount;
    return mMinimum + p * range;
}

}   // namespace Tarsis
