// Steinberg::Vst::StringListParameter: a list parameter whose steps are named.
#pragma once

#include "Vst3Parameter.h"

#include <string>
#include <vector>

namespace Steinberg::Vst {

// Main thread. Each appended entry adds a step; entry i is the plain value i.
class StringListParameter : public Parameter
{
public:
    StringListParameter(const char* title, ParamID tag, const char* units = nullptr,
                        int32 flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
                        UnitID unitId = kRootUnitId, const char* shortTitle = nullptr);

    void appendString(const char* entry);
    int32 getEntryCount() const { return static_cast<int32>(mEntries.size()); }

    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

private:
    std::vector<std::string> mEntries;
};

}   // namespace Steinberg::Vst
