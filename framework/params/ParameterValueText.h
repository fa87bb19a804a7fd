// Rendering a parameter's value as text for editors, tool tips and hosts.
#pragma once

namespace Tarsis {

class ParameterProperty;

// Renders value with the long name unless withoutName, the unit text when withUnit, and fewer
// decimals unless precise. out holds 256 bytes. A null parameter writes nothing. Any thread.
void renderPropertyTextValue(ParameterProperty* parameter, float value, char* out, bool withoutName,
                             bool withUnit, bool precise);
// The same for the parameter's current value.
void renderPropertyText(ParameterProperty* parameter, char* out, bool withoutName, bool withUnit,
                        bool precise);
// "first / second", each with name and unit, precise; a null parameter leaves its text and the
// separator out. out holds 512 bytes.
void renderDualPropertyText(ParameterProperty* first, ParameterProperty* second, char* out);

}   // namespace Tarsis
