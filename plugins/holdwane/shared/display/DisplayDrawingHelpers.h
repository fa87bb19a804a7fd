// Drawing functions of the displays: a rounded text button and two arc dials.
#pragma once

#include "CDrawContext.h"
#include "CRect.h"

// Each sets the context's colours, line width and font for its own drawing and leaves them so.
// Main thread, inside a view's draw; a null context draws nothing.

// A rounded button (corner radius 2, line width 0.5) with the text centred in the normal font at
// 10 points. Outlined in the strong display colour when enabled, the faint one when not; selected
// fills it in the outline colour with dark text, hover alone fills it faintly.
void drawRoundLabelButton(Meruv::CDrawContext* context, const Meruv::CRect& rect, const char* text,
                          bool selected, bool hover, bool enabled);

// A dial drawn as arcs on rect grown by 3 pixels: a 290-degree track with its 70-degree gap at the
// bottom, and over it the value arc from the track's start, value x 290 degrees long. Values are
// taken within 0..1 (a value that is not a number as 0).
void drawDisplayDial_typeNormal(Meruv::CDrawContext* context, const Meruv::CRect& rect, float value,
                                float trackWidth, float valueWidth);

// The same track, with the value arc starting at the top: (2 x value - 1) x 145 degrees, to the
// right above 0.5 and to the left below; at 0.5 a half-degree tick marks the centre.
void drawDisplayDial_typeFromCenter(Meruv::CDrawContext* context, const Meruv::CRect& rect, float value,
                                    float trackWidth, float valueWidth);
