// Steinberg::Vst::Unit: one unit of the controller's unit tree.
#pragma once

#include "Vst3Units.h"

namespace Steinberg::Vst {

constexpr ProgramListID kNoProgramListId = -1;

// Main thread. A plain record; the component answers IUnitInfo from it.
class Unit
{
public:
    Unit(const char* name, UnitID unitId, UnitID parentUnitId = kRootUnitId,
         ProgramListID programListId = kNoProgramListId)
    {
        info.id = unitId;
        info.parentUnitId = parentUnitId;
        utf8ToString128(name, info.name);
        info.programListId = programListId;
    }
    virtual ~Unit() = default;

    const UnitInfo& getInfo() const { return info; }
    UnitID getID() const { return info.id; }

protected:
    UnitInfo info{};
};

}   // namespace Steinberg::Vst
