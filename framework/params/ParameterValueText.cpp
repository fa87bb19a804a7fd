// Free functions that render a parameter's value text.
#include "ParameterValueText.h"

#include "ParameterProperty.h"

#include <cstring>

namespace Tarsis {

namespace {

// Turns the callers' bool switches into render flags and passes them to
// ParameterProperty::getStringFromValue, which does the formatting. The single-parameter functions
// end in one shared call, while the dual one joins two rendered texts.
long flagsFor(bool withoutName, bool withUnit, bool precise)
{
    long flags = 0;
    if (!withoutName)
        flags |= ParameterProperty::kRenderWithName;
    if (withUnit)
        flags |= ParameterProperty::kRenderWithUnit;
    if (!precise)
        flags |= ParameterProperty::kRenderCoarse;
    return flags;
}

}   // namespace

void renderPropertyTextValue(ParameterProperty* parameter, float value, char* out, bool withoutName,
                             bool withUnit, bool precise)
{
    if (!parameter || !out)
        return;
    parameter->getStringFromValue(value, out, flagsFor(withoutName, withUnit, precise));
}

void renderPropertyText(ParameterProperty* parameter, char* out, bool withoutName, bool withUnit,
                        bool precise)
{
    // Only the parameter is checked, as it is read here; a null out is caught by the function
    // called below.
    if (!parameter)
        return;
    renderPropertyTextValue(parameter, parameter->getCurrentValue(), out, withoutName, withUnit, precise);
}

void renderDualPropertyText(ParameterProperty* first, ParameterProperty* second, char* out)
{
    if (!out)
        return;
    // Leaves an empty string when both parameters are null, and gives strcat a terminated one when
    // only first is.
    out[0] = '\0';
    constexpr long kNameUnitPrecise = ParameterProperty::kRenderWithName | ParameterProperty::kRenderWithUnit;
    if (first)
        first->getStringFromValue(first->getCurrentValue(), out, kNameUnitPrecise);
    if (second) {
        char text[ParameterProperty::kTextBufferSize];
        // Rendered into its own buffer because getStringFromValue starts by clearing its output,
        // which would erase the first text.
        second->getStringFromValue(second->getCurrentValue(), text, kNameUnitPrecise);
        if (first)
            std::strcat(out, " / ");
        std::strcat(out, text);
    }
}

}   // namespace Tarsis
