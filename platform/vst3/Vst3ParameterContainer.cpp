// The controller's parameter list.
#include "Vst3ParameterContainer.h"

namespace Steinberg::Vst {

// Keeps each parameter in an owning vector, which gives the index order, and in a map from tag to
// a raw pointer at the same object. Both must change together. The key is the id at the time of
// adding, so changing an id later does not move its entry.
Parameter* ParameterContainer::addParameter(Parameter* parameter)
{
    std::unique_ptr<Parameter> owned(parameter);
    if (!owned || mByTag.count(owned->getInfo().id) != 0) {
        return nullptr;
    }
    // Must come before the move, which leaves owned empty.
    mByTag.emplace(owned->getInfo().id, owned.get());
    mParameters.push_back(std::move(owned));
    return mParameters.back().get();
}

Parameter* ParameterContainer::addParameter(const ParameterInfo& info)
{
    return addParameter(new Parameter(info));
}

Parameter* ParameterContainer::getParameter(ParamID tag) const
{
    const auto found = mByTag.find(tag);
    return found != mByTag.end() ? found->second : nullptr;
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
    if (index < 0 || index >= getParameterCount()) {
        return nullptr;
    }
    return mParameters[static_cast<std::size_t>(index)].get();
}

void ParameterContainer::removeAll()
{
    // Cleared first so the map never points at destroyed parameters.
    mByTag.clear();
    mParameters.clear();
}

}   // namespace Steinberg::Vst
