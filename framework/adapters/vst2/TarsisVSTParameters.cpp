// TarsisVST: parameters in both directions, their texts and their properties.
#include "TarsisVST.h"

#include "ParameterProperty.h"
#include "ParameterValueText.h"
#include "TarsisOS.h"
#include "Vst2Strings.h"

#include <cstring>

namespace {

// Lowers the host-set flag on every way out of setParameter.
class CHostSetScope
{
public:
    explicit CHostSetScope(std::atomic<bool>& flag) : mFlag(flag) { mFlag.store(true); }
    ~CHostSetScope() { mFlag.store(false); }

    // Copying is barred because the first copy destroyed would lower the flag while setParameter
    // is still running.
    CHostSetScope(const CHostSetScope&) = delete;
    CHostSetScope& operator=(const CHostSetScope&) = delete;

private:
    std::atomic<bool>& mFlag;
};

}   // namespace

// A value from the host is applied at once and never reported back; a set the host makes from
// inside our own automate call is its echo and is ignored.
void TarsisVST::setParameter(VstInt32 index, float value)
{
    if (!mPlugin) {
        return;
    }
    CHostSetScope hostSetting(mHostSetting);
    if (index < 0 || index > mPlugin->getParameterCount()) {
        return;
    }
    // With mReporting alone, the host is answering our automate call and its value is dropped.
    // With mApplying raised too, the report began inside a set from the host, such as a
    // CB_performEdit made while a value was applied; the new value then counts, and mReporting is
    // lowered first.
    if (mReporting) {
        if (!mApplying) {
            return;
        }
        mReporting = false;
    }
    Tarsis::ParameterProperty* parameter = mPlugin->getParameterProperty_automateable(index);
    if (!parameter) {
        return;
    }
    // Stays raised across both ways of setting, because listeners can run before either returns
    // and parameterChanged must recognise the host's value.
    mApplying = true;
    // The instance is offered the set as a sync event first; the parameter is written directly
    // only when it declines.
    if (!mPlugin->addSyncParameterSetEvent(parameter, value, 0)) {
        parameter->setValue_Normalized(value);
    }
    mApplying = false;
}

// Reports a change made by the instance. If it moves a parameter with automation index 3 to 0.25,
// the host is sent index 3 and 0.25; should the host call setParameter(3, 0.25) from inside that
// call, mReporting makes it return without applying anything.
void TarsisVST::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (mApplying) {
        if (!mReporting) {
            return;   // the host's own value coming back through the listeners
        }
        mApplying = false;
    }
    // The host knows parameters by automation index only, so one without such an index cannot be
    // reported.
    if (!parameter || !parameter->isAutomateable() || parameter->mAutomationIndex < 0) {
        return;
    }
    if (audioMaster) {
        mReporting = true;
        callHost(audioMasterAutomate, static_cast<VstInt32>(parameter->mAutomationIndex), 0, nullptr,
                 parameter->getCurrentValue_normalized());
    }
    mReporting = false;
}

float TarsisVST::getParameter(VstInt32 index)
{
    Tarsis::ParameterProperty* parameter =
        mPlugin ? mPlugin->getParameterProperty_automateable(index) : nullptr;
    // Without an instance or a parameter at this index the host reads 0.
    return parameter ? parameter->getCurrentValue_normalized() : 0.0f;
}

void TarsisVST::getParameterLabel(VstInt32 index, char* label)
{
    // The text is emptied first, so an unknown index leaves a terminated string in the host's
    // buffer.
    label[0] = '\0';
    Tarsis::ParameterProperty* parameter =
        mPlugin ? mPlugin->getParameterProperty_automateable(index) : nullptr;
    if (parameter) {
        char unit[64] = {};
        parameter->getUnitName(unit);
        unit[sizeof(unit) - 1] = '\0';
        vstCopyText(label, unit, kParameterTextCapacity);
    }
}

void TarsisVST::getParameterDisplay(VstInt32 index, char* text)
{
    text[0] = '\0';
    Tarsis::ParameterProperty* parameter =
        mPlugin ? mPlugin->getParameterProperty_automateable(index) : nullptr;
    if (parameter) {
        // The text is rendered at full size and only then cut to what the host's buffer holds.
        char rendered[Tarsis::ParameterProperty::kTextBufferSize] = {};
        Tarsis::renderPropertyText(parameter, rendered, true, false, true);
        rendered[sizeof(rendered) - 1] = '\0';
        vstCopyText(text, rendered, kParameterTextCapacity);
    }
}

void TarsisVST::getParameterName(VstInt32 index, char* text)
{
    text[0] = '\0';
    Tarsis::ParameterProperty* parameter =
        mPlugin ? mPlugin->getParameterProperty_automateable(index) : nullptr;
    if (parameter) {
        char name[64] = {};
        parameter->getParamShortName(name);
        name[sizeof(name) - 1] = '\0';
        vstCopyText(text, name, kParameterTextCapacity);
    }
}

bool TarsisVST::canParameterBeAutomated(VstInt32 index)
{
    Tarsis::ParameterProperty* parameter =
        mPlugin ? mPlugin->getParameterProperty_automateable(index) : nullptr;
    return parameter && parameter->isAutomateable();
}

bool TarsisVST::string2parameter(VstInt32, char*)
{
    return false;   // parameters are not set from text
}

bool TarsisVST::getParameterProperties(VstInt32 index, VstParameterProperties* properties)
{
    if (!mPlugin) {
        return false;
    }
    // Clears the struct before the lookup, so an index without a parameter hands back zeros, not
    // leftovers from the host's memory.
    std::memset(properties, 0, sizeof(*properties));
    Tarsis::ParameterProperty* parameter = mPlugin->getParameterProperty_automateable(index);
    if (!parameter) {
        return false;
    }
    properties->displayIndex = static_cast<VstInt16>(index);
    char longName[128] = {};
    parameter->getParamLongName(longName);
    longName[sizeof(longName) - 1] = '\0';
    vstCopyText(properties->label, longName, kVstMaxLabelLen);
    // Cut from the label just written, not from the long name. The short size is 8 bytes with the
    // closing zero, so "Frequency" becomes "Frequen".
    vstCopyText(properties->shortLabel, properties->label, kVstMaxShortLabelLen);
    return true;
}
