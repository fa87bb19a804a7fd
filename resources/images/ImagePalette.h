// The colours of the generated images: one dark theme for every bundle, around the display tint.
#pragma once

#include "CImageCanvas.h"

namespace ImageGenerator::Palette {

// Panels, from the window's background to the deepest wells.
inline const Colour kPanelTop{40, 43, 66, 255};
inline const Colour kPanelBottom{24, 26, 41, 255};
inline const Colour kBar{19, 20, 32, 255};
inline const Colour kWell{10, 11, 18, 255};
inline const Colour kEdgeLight{82, 86, 120, 255};
inline const Colour kEdgeDark{6, 7, 12, 255};

// The display tint (161, 163, 193) at the strengths text and lines use.
inline const Colour kTint{161, 163, 193, 255};
inline const Colour kTintDim{161, 163, 193, 120};
inline const Colour kTintFaint{161, 163, 193, 50};

// The accent: the amber of the value texts.
inline const Colour kAmber{250, 200, 60, 255};
inline const Colour kAmberDim{250, 200, 60, 90};

// Knob bodies.
inline const Colour kKnobLight{86, 90, 122, 255};
inline const Colour kKnobDark{30, 32, 48, 255};
inline const Colour kPointer{236, 238, 248, 255};

// Lit LEDs of the level meters.
inline const Colour kLedGreen{70, 220, 110, 255};
inline const Colour kLedYellow{240, 215, 60, 255};
inline const Colour kLedRed{250, 70, 60, 255};
inline const Colour kLedOff{38, 40, 58, 255};

// Button states.
inline const Colour kButtonFace{48, 51, 76, 255};
inline const Colour kButtonFaceDark{32, 34, 52, 255};
inline const Colour kButtonPressed{66, 70, 102, 255};
inline const Colour kBypassRed{230, 80, 60, 255};

}   // namespace ImageGenerator::Palette
