// Value texts the Sweepling effect installs on its list and special parameters.
#pragma once

namespace Tarsis {
class ParameterProperty;
}

namespace Sweepling {

// Hooks of the parameters' value-text renderers (any thread that asks for a text). Each writes a
// short text (under 32 characters) at text; the unit flag is not used.
void renderTimeOffset(float value, char* text, bool withUnit);      // "+3 x 16th", "-2 x 16th"
void renderFilterSlope(float value, char* text, bool withUnit);     // "12 db/Oct", "24 db/Oct"
void renderLFOShapeText(float value, char* text, bool withUnit);    // the shape's name
void renderLFORateSynced(float value, char* text, bool withUnit);   // the division's short name
// names: the effect's array of the 11 long names of the envelope lengths, in list order.
void renderEnvelopeLength(Tarsis::ParameterProperty* parameter, char* text, bool withUnit, void* names,
                          float value);

}   // namespace Sweepling
