// The Punchform parameter table and its link switches. String IDs are stored in chunks; they never change.
#include "PunchformParameters.h"

#include "ParameterUnitType.h"

namespace Punchform {

// clang-format off
const Tarsis::ParameterPropertySetup gPunchformParams[kNumParams] = {
    {"SplitFreq", "Split Frequency", "Split Frequency", 50.0f, 22050.0f, 22050.0f, 22050.0f, true, 15.0f, Tarsis::kUnitHertz, kSplitFreq},
    {"B1Enabled", "Band 1 Enabled", "B1 Enabled", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitOnOff, kB1Enabled},
    {"B2Enabled", "Band 2 Enabled", "B2 Enabled", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitOnOff, kB2Enabled},
    {"B1Solo", "Band 1 Solo", "B1 Solo", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitOnOff, kB1Solo},
    {"B2Solo", "Band 2 Solo", "B2 Solo", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitOnOff, kB2Solo},
    {"B1Sense", "Band 1 Sensitivity", "B1 Sensitivity", 0.0f, 1.0f, 0.75f, 0.75f, true, 0.0f, Tarsis::kUnitPercent, kB1Sense},
    {"B2Sense", "Band 2 Sensitivity", "B2 Sensitivity", 0.0f, 1.0f, 0.75f, 0.75f, true, 0.0f, Tarsis::kUnitPercent, kB2Sense},
    {"B1AttackBoost", "Band 1 Attack Boost", "B1 Attack Boost", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kB1AttackBoost},
    {"B2AttackBoost", "Band 2 Attack Boost", "B2 Attack Boost", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kB2AttackBoost},
    {"B1SusBoost", "Band 1 Sustain Boost", "B1 Sustain Boost", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kB1SusBoost},
    {"B2SusBoost", "Band 2 Sustain Boost", "B2 Sustain Boost", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kB2SusBoost},
};

// The rows follow the order of kLinkAttackBoost (0) and kLinkSustainBoost (1), and the editor asks
// for a switch by that row number. The numeric ID in the last field is a different number: row 0
// carries -1 and row 1 carries -2, so an ID must not be used as an index into this table. The
// negative values keep the switches apart from the parameters, whose IDs run from 0 to 10. A new
// switch needs an enum entry before kNumLinks, a row at the same position and an unused negative
// ID. The first strings must stay as they are, spaces included.
const Tarsis::ParameterPropertySetup gPunchformLinks[kNumLinks] = {
    {"Link Attack Boost", "Link Attack Boost", "Link Attack Boost", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, Tarsis::kUnitOnOff, kLinkAttackBoostID},
    {"Link Sustain Boost", "Link Sustain Boost", "Link Sustain Boost", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, Tarsis::kUnitOnOff, kLinkSustainBoostID},
};
// clang-format on

}   // namespace Punchform
