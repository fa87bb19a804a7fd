// Default behaviour of a controller parameter.
#include "Vst3Parameter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Steinberg::Vst {

// Supplies the base behaviour of a parameter: the plain value equals the normalised one, and text
// is a formatted number or an on/off word. The constructors fill info and start the current value
// at the default, after which setNormalized is the method here that changes it. The text and plain
// conversions work on the value passed in and leave the stored one alone, so derived classes can
// replace them separately.
Parameter::Parameter() = default;

Parameter::Parameter(const ParameterInfo& parameterInfo)
    : info(parameterInfo), valueNormalized(parameterInfo.defaultNormalizedValue)
{}

Parameter::Parameter(const char* title, ParamID tag, const char* units, ParamValue defaultValueNormalized,
                     int32 stepCount, int32 flags, UnitID unitId, const char* shortTitle)
{
    info.id = tag;
    utf8ToString128(title, info.title);
    utf8ToString128(shortTitle, info.shortTitle);
    utf8ToString128(units, info.units);
    info.stepCount = stepCount;
    info.defaultNormalizedValue = defaultValueNormalized;
    info.unitId = unitId;
    info.flags = flags;
    valueNormalized = defaultValueNormalized;
}

bool Parameter::setNormalized(ParamValue value)
{
    if (value > 1.0) {
        value = 1.0;
    } else if (!(value >= 0.0)) {
        value = 0.0;   // also catches NaN
    }
    // Compared after clamping, so setting 1.5 on a parameter already at 1.0 answers false.
    if (value == valueNormalized) {
        return false;
    }
    valueNormalized = value;
    return true;
}

void Parameter::toString(ParamValue value, String128 string) const
{
    // One step means two states; exactly 0.5 still reads "Off".
    if (info.stepCount == 1) {
        utf8ToString128(value > 0.5 ? "On" : "Off", string);
        return;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", precision, value);
    utf8ToString128(text, string);
}

bool Parameter::fromString(const TChar* string, ParamValue& value) const
{
    const std::string text = utf16ToUtf8(string);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // strtod consumed nothing, so there is no number and value stays untouched. Text after a
    // number is ignored: "0.5 x" gives 0.5.
    if (end == text.c_str()) {
        return false;
    }
    value = number;
    return true;
}

ParamValue Parameter::toPlain(ParamValue value) const
{
    return value;
}

ParamValue Parameter::toNormalized(ParamValue plainValue) const
{
    return plainValue;
}

}   // namespace Steinberg::Vst
