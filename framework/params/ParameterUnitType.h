// How a parameter's value is shown and typed.
#pragma once

#include <cstdint>

namespace Tarsis {

// Stored in parameter tables as a plain 32-bit integer; values outside the list are allowed
// and render as plain numbers.
enum ParameterUnitType : int32_t
{
    kUnitMilliseconds = 0,    // "ms"
    kUnitPercent = 1,         // percent of the range end, "%"
    kUnitPercentPlain = 2,    // percent as a plain number, "%"
    kUnitGainDb = 3,          // gain factor shown in decibels, "dB"
    kUnitDecibel = 4,         // decibels as a plain number, "dB"
    kUnitHertz = 5,           // "Hz"
    kUnitSignedPercent = 6,   // the types from here on have no unit text
    kUnitSemitones = 7,       // semitones and cents
    kUnitOnOff = 8,
    kUnitPan = 9,
    kUnitNumber = 10,
    kUnitText = 11,   // typed text goes into the parameter's data area
    kUnitNoteName = 12,
    kUnitInteger = 13,
    kUnitRatio = 14,
};

}   // namespace Tarsis
