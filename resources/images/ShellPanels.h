// The editor shell's panel drawing, for product backgrounds that add their own panels on top.
#pragma once

#include "CImageCanvas.h"

#include <initializer_list>

namespace ImageGenerator {

// The shell's part of a background of the canvas's size (700 wide): panel, top and bottom bars,
// the preset strip, the meter wells with their unlit LEDs and scales, the gain-reduction well and
// the readout line. The positions are those where the editor wrapper places its views.
void drawShellFrame(CImageCanvas& canvas);

// A name an effect's background shows beside its controls: bold, centred on (x, y) or ending or
// starting there; names of 9 pixels and more in the display tint, smaller ones dimmer.
struct PanelLabel
{
    const char* text;
    double x;
    double y;
    double sizePx;
    wuRzAGG::TextAlignment align = wuRzAGG::AlignCenter;
};

// The shell's frame, the outline of the effect's area between the meters, and the labels.
void drawLabelledBackground(CImageCanvas& canvas, std::initializer_list<PanelLabel> labels);

}   // namespace ImageGenerator
