// Value texts of the Velumbra's list and split rows.
#pragma once

namespace Velumbra {

// Each writes the whole text into the caller's buffer; a null buffer does nothing.
void renderFFTSize(float value, char* text, bool withUnit);        // "128" .. "4.096"
void renderOversampling(float value, char* text, bool withUnit);   // "4x" .. "32x"
void renderSplitFreq(float value, char* text, bool withUnit);      // "Lower Off", "1000.0Hz", "Upper Off"
void renderSplitMode(float value, char* text, bool withUnit);      // "Pre" or "Post"

}   // namespace Velumbra
