// Value texts of the Hallora rows that the unit type cannot render.
#pragma once

namespace Hallora {

// Each writes the whole text into the caller's buffer; a null buffer does nothing.
void renderDecay(float value, char* text, bool withUnit);        // "3.50s"
void renderERMix(float value, char* text, bool withUnit);        // "100% / 0% ": early / tail share
void renderFilterMode(float value, char* text, bool withUnit);   // "Smooth" or "Cut"
void renderModType(float value, char* text, bool withUnit);      // "Mode A" or "Mode B"
void renderMixMode(float value, char* text, bool withUnit);      // the law's description
void renderSyncTimes(float value, char* text, bool withUnit);    // "1/32" .. "1/4T"

}   // namespace Hallora
