// The Holdwane editor's own colour: the dark blue of its texts on lit display elements.
#pragma once

#include "CColor.h"

namespace Holdwane {

// Constant-initialised, so it holds its value before any editor reads it. Other bundles have a
// colour of this name with a value of their own.
inline constexpr Meruv::CColor kDisplayTextColorBlue = {34, 37, 59, 255};

}   // namespace Holdwane
