// The display colours shared by the displays and editors of every product.
#pragma once

// Only code that draws includes this, and it links the toolkit that defines the colour type.
#include "CColor.h"

// The one display colour; kDisplayColor1 to kDisplayColor5 show it at five strengths.
constexpr int displayR = 161;
constexpr int displayG = 163;
constexpr int displayB = 193;

// Constant-initialised, so they hold their values before any editor (or other static
// initialiser) can read them.
inline constexpr Meruv::CColor kDarkBlue = {34, 37, 59, 255};
inline constexpr Meruv::CColor kDisplayOuterBorder = {255, 255, 255, 255};
inline constexpr Meruv::CColor kDisplayTextColor = {250, 200, 60, 225};
inline constexpr Meruv::CColor kDisplayTextColorDARK = {125, 100, 30, 225};
inline constexpr Meruv::CColor kDisplayColor1 = {displayR, displayG, displayB, 20};
inline constexpr Meruv::CColor kDisplayColor2 = {displayR, displayG, displayB, 60};
inline constexpr Meruv::CColor kDisplayColor3 = {displayR, displayG, displayB, 120};
inline constexpr Meruv::CColor kDisplayColor4 = {displayR, displayG, displayB, 130};
inline constexpr Meruv::CColor kDisplayColor5 = {displayR, displayG, displayB, 200};
inline constexpr Meruv::CColor kDisplayTextDark = {displayB, displayG, displayR, 225};
inline constexpr Meruv::CColor kDisplayColorBand = {162, 152, 43, 225};
inline constexpr Meruv::CColor kDisplayColorBand_glow = {243, 228, 64, 225};
inline constexpr Meruv::CColor kDisplayEnvShow = {162, 152, 43, 130};
inline constexpr Meruv::CColor kDisplaySenseTxt = {42, 43, 69, 255};
inline constexpr Meruv::CColor kDisplayButtonGray = {36, 36, 36, 255};
inline constexpr Meruv::CColor kDisplayButtonYellow = {253, 253, 48, 255};
inline constexpr Meruv::CColor kContentColor_Corvane = {190, 134, 172, 255};
inline constexpr Meruv::CColor kContentColor_Tolvane = {122, 138, 176, 255};
inline constexpr Meruv::CColor kContentColor_Favorites = {120, 168, 144, 255};
inline constexpr Meruv::CColor kContentColor_Default = {255, 255, 255, 255};
