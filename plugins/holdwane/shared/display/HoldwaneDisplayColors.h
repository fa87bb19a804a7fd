// The colours that the Holdwane displays add to the framework's display colours; later displays use
// them too.
#pragma once

#include "CColor.h"

// Constant-initialised, so they hold their values before any editor (or other static initialiser)
// reads them.
inline constexpr Meruv::CColor kRedColor = {237, 28, 36, 165};
inline constexpr Meruv::CColor kGreenColor = {181, 230, 29, 165};
inline constexpr Meruv::CColor kDisplayTextColorBlueLighter = {45, 49, 73, 255};
