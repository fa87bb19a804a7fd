// Custom value-text renderers that an effect can install on a parameter.
#pragma once

namespace Tarsis {

class ParameterProperty;

// Writes the whole value text at out (the buffer holds 256 bytes counted from the start of the
// parameter's text, which may already carry the long name).
typedef void (*ValueRendererFunction)(float value, char* out, bool withUnit);
// The same with the parameter and its data pointer, for renderers that need context.
typedef void (*ValueRendererWithDataFunction)(ParameterProperty* parameter, char* out, bool withUnit,
                                              void* data, float value);

// A renderer object; it is handed the parameter's current value, not the value asked for.
class IParameterValueRenderer
{
public:
    virtual void renderValue(char* out, bool withUnit, float currentValue) = 0;
    virtual ~IParameterValueRenderer() = default;
};

}   // namespace Tarsis
