// The Punchform's eleven parameters and its two link switches.
#pragma once

#include "ParameterPropertySetup.h"

namespace Punchform {

// Numeric IDs equal row numbers and the engine's parameter indexes.
enum : int
{
    kSplitFreq,
    kB1Enabled,
    kB2Enabled,
    kB1Solo,
    kB2Solo,
    kB1Sense,
    kB2Sense,
    kB1AttackBoost,
    kB2AttackBoost,
    kB1SusBoost,
    kB2SusBoost,
    kNumParams
};

// The link switches tie the two bands' boosts together. They are no parameters of the manager
// (hosts never see them); their numeric IDs are negative.
enum : int
{
    kLinkAttackBoost,
    kLinkSustainBoost,
    kNumLinks
};
constexpr int kLinkAttackBoostID = -1;
constexpr int kLinkSustainBoostID = -2;

extern const Tarsis::ParameterPropertySetup gPunchformParams[kNumParams];
extern const Tarsis::ParameterPropertySetup gPunchformLinks[kNumLinks];

}   // namespace Punchform
