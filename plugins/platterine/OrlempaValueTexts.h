// Value texts of the Platterine rows that the unit type cannot render.
#pragma once

namespace Platterine {

// Each writes the whole text into the caller's buffer; a null buffer does nothing.
void renderInput(float value, char* text, bool withUnit);         // "Line" or "Phono"
void renderHumType(float value, char* text, bool withUnit);       // "50 Hz" or "60 Hz"
void renderPrePost(float value, char* text, bool withUnit);       // where a noise joins the chain
void renderIndexPlus_1(float value, char* text, bool withUnit);   // a type: "1" .. "4"
void renderNoiseType(float value, char* text, bool withUnit);     // the white/pink/brown blend
void renderWearSpeed(float value, char* text, bool withUnit);     // "33 rpm" or "45 rpm"
void renderEngineType(float value, char* text, bool withUnit);    // the rumble: "Low" or "High"

}   // namespace Platterine
