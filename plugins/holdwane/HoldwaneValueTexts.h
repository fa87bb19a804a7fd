// The Holdwane's value-text hooks: envelope modes and lengths, sequencer length, offset, resolution.
#pragma once

namespace Tarsis {
class ParameterProperty;
}

namespace Holdwane {

// Installed on their rows by the effect; the framework calls them when it shows a value. out holds
// a parameter text buffer; withUnit is not used.
void renderEnvelopeMode(float value, char* out, bool withUnit);     // "Normal" / "Step"
void renderEnvelopeLength(float value, char* out, bool withUnit);   // a name of the envelope lengths
void renderSeqResolution(float value, char* out, bool withUnit);    // a name of the sequencer steps
// data is the effect (CFXHoldwane): the step count depends on its steps per beat.
void renderSeqLength(Tarsis::ParameterProperty* parameter, char* out, bool withUnit, void* data, float value);
void renderSeqOffset(Tarsis::ParameterProperty* parameter, char* out, bool withUnit, void* data, float value);

}   // namespace Holdwane
