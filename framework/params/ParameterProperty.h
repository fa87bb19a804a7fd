// One parameter of an effect: plain value in a range, default, curve, unit, names and listeners.
#pragma once

#include "CStringBufferd.h"
#include "IParameterValueRenderer.h"
#include "IPluginParameter.h"
#include "ParameterChangeListener.h"
#include "ParameterPropertySetup.h"
#include "ParameterUnitType.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Tarsis {

// Values are plain (between minimum and maximum, either order); normalised values lie in 0..1
// and map onto the range through the curve (0 linear; positive gives the lower part of the range
// more travel, negative the upper part).
//
// Notification: every set notifies, also when the value does not change, calling parameterChanged
// on the listeners from the last added to the first. The forms that take an originator skip it.
// Listeners are called only while mNotify is set (the property manager clears it during a program
// load). A listener removed during a notification is not called after its removal; one added
// during it is first called on the next change.
//
// Setters run on the host's main thread, on the audio thread (automation) and on other host
// threads; setting and notifying take no lock and never allocate. Listeners are added and removed
// on the UI thread, also while another thread notifies: the list is copied on every change and the
// new copy swapped in atomically, so a notification walks a list nobody changes. A list that was
// replaced is freed on the UI thread once no notification can still be walking it, and
// ForgetListener returns only when no other thread can still call the listener it removed (it
// waits for notifications already running elsewhere to finish, which take no lock).
class ParameterProperty : public IPluginParameter
{
public:
    // Rendering flags of getStringFromValue.
    enum RenderFlags : long
    {
        kRenderWithUnit = 1,
        kRenderWithName = 2,
        kRenderCoarse = 4,
    };
    static constexpr int kTextBufferSize = 256;   // what getStringFromValue may write

    ParameterProperty();
    ParameterProperty(const ParameterProperty&) = delete;
    // Copies IDs, names, range, unit, curve, automation flag and default, then sets the other's
    // value (notifying). Listeners, renderers, data area, automation index and notify flag stay.
    ParameterProperty& operator=(const ParameterProperty& other);

    // IPluginParameter
    Core::IString* getParameterID() const override;
    Core::IString* getParameterName() const override;
    Core::IString* getScaleUnit() const override;
    double getNormalized() const override;
    void setNormalized(double normalized) override;
    void getStringFromValue(double plain, Core::IString* out) override;
    bool setValueFromString(const Core::IString* text) override;   // not supported: false
    double normalize(double plain) const override;
    double denormalize(double normalized) const override;
    double getDefaultValueNormalized() const override;

    virtual ~ParameterProperty();   // no notification may run any more

    // Names are cut to their capacity minus one: 127 for the long name, 63 for the others.
    virtual void setParamLongName(const char* name);
    virtual void getParamLongName(char* out);   // out holds 128 bytes
    virtual const char* getParamLongName();
    virtual void setParamShortName(const char* name);
    virtual void getParamShortName(char* out);   // out holds 64 bytes
    virtual const char* getParamShortName();
    virtual void setID(const char* id);
    virtual const char* getID();
    virtual void getUnitName(char* out);   // out holds 64 bytes
    virtual const char* getUnitName() const;
    virtual void setUnitType(ParameterUnitType type);   // also sets the unit text
    virtual ParameterUnitType getUnitType();
    virtual float getMin();
    virtual float getMax();
    // Changing a bound clamps the value into the new range; only a value that moves notifies.
    virtual void setMin(float bound);
    virtual void setMax(float bound);
    // Appends unless present; notifyNow calls the listener at once, also when it was present.
    virtual void AddListener(ParameterChangeListener* listener, bool notifyNow);
    virtual void ForgetListener(ParameterChangeListener* listener);
    virtual void setValue_Normalized(float normalized);
    virtual void setValue_Normalized(ParameterChangeListener* originator, float normalized);
    virtual void setValue(float plain);
    virtual void setValue(ParameterChangeListener* originator, float plain);
    // Parses typed text by unit type; null changes nothing.
    virtual void setValue(const char* text);
    virtual void setValueToDefault();
    virtual void setDefaultValue(float plain);   // clamped, no notification
    virtual float getDefaultValue_normalized();
    virtual float getDefaultValue_normalized() const;
    virtual float getDefaultValue();
    virtual void setCurve(float curve);   // notifies every listener, the value stays
    virtual float getCurve();
    virtual int getCurrentValue_asINT() const;
    virtual bool getCurrentValue_asBOOL() const;
    virtual float getCurrentValue_normalized() const;
    virtual float getCurrentValue() const;
    virtual void setAutomationAllowed(bool allowed);
    virtual bool isAutomateable();
    // Takes the row's values and sets its initial value (clamped, notifying).
    virtual void setup(const ParameterPropertySetup* row);
    virtual void* getDataPointer();
    // Writes the value's text into out, which holds kTextBufferSize bytes.
    virtual void getStringFromValue(float value, char* out, long flags);

    // Offsets the value by a modulation amount without changing it; linear, not clamped.
    float getCurrentValueModified(float amount) const;
    // Calls every listener once (the last added first) while the notify flag is set.
    void notifyListeners(ParameterChangeListener* originator = nullptr);
    int64_t getNumericID() const { return mNumericID; }
    // Gives a text parameter (unit type 11) the area that typed text is copied into; the copy is
    // cut to capacityBytes - 1 characters and terminated. Without a capacity nothing is copied.
    void setDataArea(void* data, long capacityBytes);

    // Written directly by their owners: the effect or shell that installs a renderer or a data
    // area, and the property manager (automation index, notify flag).
    ValueRendererFunction mValueRenderer = nullptr;
    ValueRendererWithDataFunction mValueRendererWithData = nullptr;
    IParameterValueRenderer* mValueRendererObject = nullptr;
    void* mDataPointer = nullptr;
    long mDataCapacity = 0;          // bytes at mDataPointer that typed text may fill
    int64_t mAutomationIndex = -1;   // position among the automatable parameters, -1 when none
    bool mNotify = true;

private:
    // An immutable list of listeners, in the order they were added.
    struct ListenerList
    {
        std::vector<ParameterChangeListener*> items;
        bool contains(const ParameterChangeListener* listener) const;
    };

    float clampToRange(float plain) const;
    // UI thread, under mListenerLock: publishes next (null for none) and retires the list it
    // replaces.
    void publishListeners(ListenerList* next);
    // UI thread, under mListenerLock: frees the retired lists when no notification runs.
    void freeRetiredListeners();
    void storeValue(ParameterChangeListener* originator, float plain);
    float parseText(const char* text);

    int64_t mNumericID = 0;
    mutable Core::CStringBufferd<64> mID;
    mutable Core::CStringBufferd<128> mLongName;
    Core::CStringBufferd<64> mShortName;
    mutable Core::CStringBufferd<64> mUnitText;
    ParameterUnitType mUnitType = kUnitPercent;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
    float mDefault = 0.0f;
    float mValue = 0.0f;
    float mCurve = 0.0f;
    std::atomic<ListenerList*> mListeners{nullptr};   // owned; null while there is none
    std::atomic<int> mNotifyDepth{0};                 // notifications running, on any thread
    std::vector<ListenerList*> mRetiredListeners;     // replaced lists not yet freed (UI thread)
    std::mutex mListenerLock;                         // serialises the UI side's changes
    bool mAutomationAllowed = true;
};

}   // namespace Tarsis
