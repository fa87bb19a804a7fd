// Value, range, curve, names and listeners of a parameter. Value texts are in ParameterPropertyText.cpp.
#include "ParameterProperty.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace Tarsis {

// Stores one plain value and funnels its changes through storeValue, which writes first and then
// notifies. Plain input passes clampToRange on the way, normalised input passes denormalize, and
// getters convert back with normalize. Listener lists are replaced rather than edited: AddListener
// and ForgetListener build a new list under mListenerLock and publish it, while notifyListeners
// walks its list without a lock. mNotifyDepth links the two sides, since a replaced list is freed
// only when no notification is counted.
ParameterProperty::ParameterProperty()
{
    // Matches the initial kUnitPercent, which the member initialiser sets without going through
    // setUnitType.
    mUnitText.set("%");
}

ParameterProperty::~ParameterProperty()
{
    // The published list is never among the retired ones, so nothing is deleted twice; the
    // listeners themselves are not owned.
    delete mListeners.load();
    for (ListenerList* list : mRetiredListeners)
        delete list;
}

ParameterProperty& ParameterProperty::operator=(const ParameterProperty& other)
{
    if (this == &other)
        return *this;
    mNumericID = other.mNumericID;
    mID.set(other.mID.get());
    mLongName.set(other.mLongName.get());
    mShortName.set(other.mShortName.get());
    // The bounds are written directly, because setMin and setMax could clamp and notify while only
    // half of the copy is done.
    mMinimum = other.mMinimum;
    mMaximum = other.mMaximum;
    setUnitType(other.mUnitType);
    // Must follow setUnitType, which overwrites the text with the standard one for the type.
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
    // Position in the range before the curve; it also works with reversed bounds: minimum 10,
    // maximum 0 and plain 2.5 give 0.75. With curve 1 a position of 0.5 becomes 2 * 0.5 / 1.5 =
    // 0.667, with curve -1 it becomes 0.333, and with curve 0 it stays 0.5.
    const float p = (float(plain) - mMinimum) / (mMaximum - mMinimum);
    if (c > 0.0f)
        return (1.0f + c) * p / (1.0f + c * p);
    return 1.0f - (1.0f - c) * (1.0f - p) / (1.0f - c * (1.0f - p));
}

double ParameterProperty::denormalize(double normalized) const
{
    // Exact inverse of normalize, so the two must change together: with curve 1, 0.667 gives 1 - 2
    // * 0.333 / 1.333 = 0.5, the middle of the range.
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
    // Either bound may be the larger: with minimum 10 and maximum 0, 12 becomes 10 and -3 becomes
    // 0.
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
    // Only the current value is fitted to the new bound; mDefault keeps its old number.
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

namespace {

// The parameters whose notifications the calling thread is inside, innermost last: a listener
// that forgets another one from within a notification must not wait for that very notification.
constexpr int kNotifyNesting = 16;
thread_local const ParameterProperty* tNotifying[kNotifyNesting];
thread_local int tNotifyingDepth = 0;

// A count and not a yes or no, because a listener may set the same parameter again: each nested
// notification has added one to mNotifyDepth, and ForgetListener compares the two numbers.
int notificationsOnThisThread(const ParameterProperty* parameter)
{
    int count = 0;
    for (int i = 0; i < std::min(tNotifyingDepth, kNotifyNesting); ++i)
        count += tNotifying[i] == parameter ? 1 : 0;
    return count;
}

}   // namespace

bool ParameterProperty::ListenerList::contains(const ParameterChangeListener* listener) const
{
    return std::find(items.begin(), items.end(), listener) != items.end();
}

void ParameterProperty::publishListeners(ListenerList* next)
{
    // Another thread may still be walking the previous list, so it is retired here and deleted
    // only once the count allows it.
    ListenerList* previous = mListeners.exchange(next);
    if (previous)
        mRetiredListeners.push_back(previous);
    freeRetiredListeners();
}

void ParameterProperty::freeRetiredListeners()
{
    // A notification that began before the swap counts itself first, then takes the list: while
    // the count is zero, nobody can hold a retired list any more.
    if (mNotifyDepth.load() != 0)
        return;
    for (ListenerList* list : mRetiredListeners)
        delete list;
    mRetiredListeners.clear();
}

void ParameterProperty::AddListener(ParameterChangeListener* listener, bool notifyNow)
{
    if (!listener)
        return;
    {
        std::lock_guard<std::mutex> lock(mListenerLock);
        const ListenerList* current = mListeners.load();
        if (!current || !current->contains(listener)) {
            // A fresh copy is needed because notifications read the current list without the lock;
            // a push_back into it could move its storage under them.
            auto* next = new ListenerList;
            if (current)
                next->items = current->items;
            next->items.push_back(listener);
            publishListeners(next);
        }
    }
    // Called after the lock is released, so the listener may itself add or forget listeners; the
    // mutex is not recursive. The call is direct and therefore happens even while mNotify is
    // cleared.
    if (notifyNow)
        listener->parameterChanged(this);
}

void ParameterProperty::ForgetListener(ParameterChangeListener* listener)
{
    if (!listener)
        return;
    {
        std::lock_guard<std::mutex> lock(mListenerLock);
        const ListenerList* current = mListeners.load();
        if (!current || !current->contains(listener))
            return;
        auto* next = new ListenerList;
        for (ParameterChangeListener* entry : current->items) {
            if (entry != listener)
                next->items.push_back(entry);
        }
        // An emptied list is published as null, the same state as before the first AddListener.
        if (next->items.empty()) {
            delete next;
            next = nullptr;
        }
        publishListeners(next);
    }
    // Notifications already running on other threads may still call the listener: wait for them,
    // so that its owner may delete it on return. Those of this thread skip it from now on.
    const int own = notificationsOnThisThread(this);
    // Waits without holding the lock, so listeners running on other threads can still add or
    // forget listeners and finish. With two notifications running, one of them on this thread, it
    // waits until the count is 1.
    while (mNotifyDepth.load() > own)
        std::this_thread::yield();
    // The retired lists are guarded by the lock, so it is taken again. Inside a notification of
    // this thread the count is still above zero and the lists stay for a later call.
    std::lock_guard<std::mutex> lock(mListenerLock);
    freeRetiredListeners();
}

void ParameterProperty::notifyListeners(ParameterChangeListener* originator)
{
    if (!mNotify)
        return;
    // Has to come before the load of mListeners, and both use the default sequentially consistent
    // order: otherwise a list could be freed between being loaded and being counted.
    mNotifyDepth.fetch_add(1);
    if (tNotifyingDepth < kNotifyNesting)
        tNotifying[tNotifyingDepth] = this;
    ++tNotifyingDepth;
    // Walks the list present at the start, the last added first; one added meanwhile is first
    // called on the next change, one removed meanwhile is not called any more.
    const ListenerList* walked = mListeners.load();
    const size_t count = walked ? walked->items.size() : 0;
    // Testing before the decrement lets the unsigned index stop at zero: a count of 3 visits 2, 1,
    // 0.
    for (size_t i = count; i-- > 0;) {
        ParameterChangeListener* listener = walked->items[i];
        if (listener == originator)
            continue;
        // Loaded again for each listener, since the previous call may have removed some. Comparing
        // pointers is enough to spot a change: the walked list cannot be freed while this
        // notification is counted, so no new list can have its address.
        const ListenerList* current = mListeners.load();
        if (current != walked && (!current || !current->contains(listener)))
            continue;
        listener->parameterChanged(this);
    }
    --tNotifyingDepth;
    mNotifyDepth.fetch_sub(1);
}

// Values

void ParameterProperty::storeValue(ParameterChangeListener* originator, float plain)
{
    // Stored before the notification, so listeners that read the parameter back get the new value.
    mValue = plain;
    notifyListeners(originator);
}

void ParameterProperty::setValue_Normalized(float normalized)
{
    setValue_Normalized(nullptr, normalized);
}

void ParameterProperty::setValue_Normalized(ParameterChangeListener* originator, float normalized)
{
    // The negated test sends NaN to 0 as well. Within 0..1 the denominators in denormalize stay at
    // 1 or above for any curve.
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
    // Goes through setValue because the default may lie outside the range after a bound has moved;
    // the clamp happens here.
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
    // The plain value stays but its normalised position moves: 50 in 0..100 goes from 0.5 to 0.667
    // when the curve changes from 0 to 1.
    notifyListeners();
}

float ParameterProperty::getCurve()
{
    return mCurve;
}

int ParameterProperty::getCurrentValue_asINT() const
{
    const float v = mValue;
    // The conversion cuts toward zero, so the offset only rescues values just short of a whole
    // number: 2.99 gives 3, 2.9 gives 2, -2.99 gives -3.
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
    // registerProperty reads this flag once; changing it later neither moves the parameter between
    // the manager's lists nor alters mAutomationIndex.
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
    // Comes last, so the clamp uses the row's range and listeners find every other field already
    // in place.
    setValue(row->initialValue);
}

void* ParameterProperty::getDataPointer()
{
    return mDataPointer;
}

void ParameterProperty::setDataArea(void* data, long capacityBytes)
{
    mDataPointer = data;
    // Null data or a negative capacity gives 0, which means no room for typed text.
    mDataCapacity = data ? std::max(capacityBytes, 0L) : 0;
}

float ParameterProperty::getCurrentValueModified(float amount) const
{
    // No modulation is the value itself: the round trip through the range would round it, and an
    // empty range would divide by zero.
    if (amount == 0.0f || mMaximum == mMinimum)
        return mValue;
    const float range = mMaximum - mMinimum;
    // A positive amount covers that share of the way to the maximum, a negative one that share of
    // the way to the minimum. In 0..10 a value of 4 becomes 7 with 0.5 and 2 with -0.5; the curve
    // plays no part.
    float p = (mValue - mMinimum) / range;
    if (amount > 0.0f)
        p += (1.0f - p) * amount;
    else
        p += p * amount;
    return mMinimum + p * range;
}

}   // namespace Tarsis
