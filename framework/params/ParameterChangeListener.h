// The one operation through which a parameter tells its listeners about a change.
#pragma once

namespace Tarsis {

class ParameterProperty;

// Called on the thread that made the change (host main thread, audio thread for automation,
// or another host thread), from the last added listener to the first. A parameter never owns
// its listeners.
class ParameterChangeListener
{
public:
    virtual ~ParameterChangeListener() = default;
    virtual void parameterChanged(ParameterProperty* parameter) = 0;
};

}   // namespace Tarsis
