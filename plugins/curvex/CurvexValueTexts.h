// Value texts of the Curvex's filter, filter position, noise floor and scale rows.
#pragma once

namespace Curvex {

// Each writes the whole text into the caller's buffer; a null buffer does nothing.
void ppRenderFilter(float value, char* text, bool withUnit);           // "20.0Hz" .. "DC only" .. "22050.0Hz"
void ppRenderFilterPosition(float value, char* text, bool withUnit);   // "Pre" or "Post"
void ppRenderdB(float value, char* text, bool withUnit);               // "-60.00dB", "+0.00dB"
void ppRenderScale(float value, char* text, bool withUnit);            // "-100.00%"

}   // namespace Curvex
