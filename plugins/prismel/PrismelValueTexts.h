// The Prismel's value-text hooks and the index rules they share with the effect.
#pragma once

namespace Tarsis {
class ParameterProperty;
}

namespace Prismel {

// Installed on their rows by the effect; the framework calls them when it shows a value. text
// holds a parameter text buffer. Indices are the value plus 0.02, truncated toward zero.

// A note-length row (the morph LFO and envelope speeds): the entry's name, "" outside the list.
void __render_beat_time(float value, char* text, bool withUnit);
// An LFO shape row: the shape's name.
void __render_lfo_shape(float value, char* text, bool withUnit);
// An LFO speed row; data is the LFO's sync parameter. Synced: the straight note length the speed
// selects; free: the rate with two decimals, "Hz" appended (no blank) when withUnit is set.
void __render_lfo_speed(Tarsis::ParameterProperty* parameter, char* text, bool withUnit, void* data,
                        float value);

// The library LFO shape of a shape row's value.
int __convertLFOShape(float value);
// The straight note-length index of a synced speed: 10 at speed 0, 0 at speed 1.
int __get_lfo_speed_index(float value);
// The free-running rate of a speed: value^2 x 19.99 + 0.01 Hz, 0.01 .. 20 Hz.
float __get_lfo_hz_value(float value);

}   // namespace Prismel
