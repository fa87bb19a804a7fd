// The VST 3 mirror of a plug-in parameter.
#include "TarsisVST3Parameter.h"

#include "ParameterValueText.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Presents one ParameterProperty to the host as a VST 3 parameter and keeps the two in step. Host
// values go through setNormalized to the property, and the property's own changes come back
// through parameterChanged into valueNormalized. While attached, reads and conversions ask the
// property; after detach they fall back to the stored value or pass numbers through unchanged.
TarsisVST3Parameter::TarsisVST3Parameter(Tarsis::ParameterProperty* property, ParamID tag,
                                         bool isProgramChange, int32 stepCount, bool isBypass)
    : mProperty(property)
{
    mProperty->AddListener(this, false);
    info.id = tag;
    info.stepCount = stepCount;
    info.defaultNormalizedValue = mProperty->getDefaultValue_normalized();
    info.unitId = kRootUnitId;
    utf8ToString128(mProperty->getParamShortName(), info.shortTitle);
    utf8ToString128(mProperty->getParamLongName(), info.title);
    utf8ToString128("", info.units);
    info.flags = mProperty->isAutomateable() ? ParameterInfo::kCanAutomate : 0;
    if (isProgramChange) {
        info.defaultNormalizedValue = 0.0;
        // Assignment, not an added flag: a program change loses kCanAutomate even when its
        // property is automatable. The bypass flag below is added instead, so an automatable
        // bypass keeps both.
        info.flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList;
    }
    if (isBypass) {
        info.defaultNormalizedValue = 0.0;
        info.flags |= ParameterInfo::kIsBypass;
    }
    valueNormalized = mProperty->getCurrentValue_normalized();
}

TarsisVST3Parameter::~TarsisVST3Parameter()
{
    detach();
}

void TarsisVST3Parameter::detach()
{
    // The test allows repeated calls: when the component has already detached the mirror, the
    // destructor does not touch a property that may be gone.
    if (mProperty != nullptr) {
        mProperty->ForgetListener(this);
        mProperty = nullptr;
    }
}

bool TarsisVST3Parameter::setNormalized(ParamValue value)
{
    // During an edit gesture the host's value is dropped so it cannot pull the control away from
    // the user; true tells the host that this is no error.
    if (isEditing() || mProperty == nullptr) {
        return true;
    }
    mProperty->setValue_Normalized(this, static_cast<float>(value));
    // Stored after the property call, so the host's full double is what remains here, while the
    // property received it rounded to float.
    valueNormalized = value;
    return true;
}

ParamValue TarsisVST3Parameter::getNormalized() const
{
    return mProperty != nullptr ? mProperty->getCurrentValue_normalized() : valueNormalized;
}

void TarsisVST3Parameter::toString(ParamValue value, String128 string) const
{
    // The renderer may write up to 256 bytes; the host's field keeps 127 units of it.
    char text[256] = {};
    if (mProperty != nullptr) {
        // The renderer is given a plain value, so the normalised one is converted first. Without a
        // property the text stays empty.
        Tarsis::renderPropertyTextValue(mProperty, static_cast<float>(toPlain(value)), text, true, true,
                                        true);
        text[sizeof(text) - 1] = 0;
    }
    utf8ToString128(text, string);
}

bool TarsisVST3Parameter::fromString(const TChar* string, ParamValue& value) const
{
    if (mProperty == nullptr) {
        return false;
    }
    const std::string text = utf16ToUtf8(string);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: "12.5 dB" gives 12.5, while "abc" leaves
    // end at the start and is refused with value and property untouched.
    if (end == text.c_str()) {
        return false;
    }
    // A number beyond the range is still a valid entry: the property clamps it, and the
    // host gets the normalised value of where it landed, inside 0..1.
    value = std::clamp(mProperty->normalize(number), 0.0, 1.0);
    mProperty->setValue(static_cast<float>(number));
    return true;
}

ParamValue TarsisVST3Parameter::toPlain(ParamValue value) const
{
    return mProperty != nullptr ? mProperty->denormalize(value) : value;
}

ParamValue TarsisVST3Parameter::toNormalized(ParamValue plain) const
{
    return mProperty != nullptr ? mProperty->normalize(plain) : plain;
}

void TarsisVST3Parameter::parameterChanged(Tarsis::ParameterProperty* property)
{
    // The null test matters after detach, when a null argument would otherwise match the null
    // mProperty and be dereferenced.
    if (property == mProperty && mProperty != nullptr) {
        valueNormalized = mProperty->getCurrentValue_normalized();
    }
}
