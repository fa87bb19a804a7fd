// One row of a static parameter table.
#pragma once

#include <cstdint>

namespace Tarsis {

// The ID text is what stored chunks use: once shipped it stays as saved projects know it.
// The effect shell's numeric IDs are four-character codes, the effects' their row numbers.
struct ParameterPropertySetup
{
    const char* id;
    const char* longName;
    const char* shortName;
    float minimum;
    float maximum;
    float initialValue;
    float defaultValue;
    bool automationAllowed;
    float curve;
    int32_t unitType;   // a ParameterUnitType
    int32_t numericId;
};

}   // namespace Tarsis
