// The editor shell's panel drawing, for product backgrounds that add their own panels on top.
#pragma once

#include "CImageCanvas.h"

namespace ImageGenerator {

// The shell's part of a background of the canvas's size (700 wide): panel, top and bottom bars,
// the preset strip, the meter wells with their unlit LEDs and scales, the gain-reduction well and
// the readout line. The positions are those where the editor wrapper places its views.
void drawShellFrame(CImageCanvas& canvas);

}   // namespace ImageGenerator
