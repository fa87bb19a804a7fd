// Steinberg::Vst::ParameterContainer: the controller's parameters, by index and by tag.
#pragma once

#include "Vst3Parameter.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Steinberg::Vst {

// Filled and emptied on the main thread (initialize, terminate); looked up by
// tag on the audio thread too, which never changes it.
class ParameterContainer
{
public:
    // Takes ownership; a second parameter with a tag already present is refused
    // (deleted) and null answered, so every tag names exactly one parameter.
    Parameter* addParameter(Parameter* parameter);
    Parameter* addParameter(const ParameterInfo& info);

    Parameter* getParameter(ParamID tag) const;
    Parameter* getParameterByIndex(int32 index) const;
    int32 getParameterCount() const { return static_cast<int32>(mParameters.size()); }
    void removeAll();

private:
    std::vector<std::unique_ptr<Parameter>> mParameters;
    std::unordered_map<ParamID, Parameter*> mByTag;
};

}   // namespace Steinberg::Vst
