// Note-value durations and their labels.
#pragma once

namespace DSP {
namespace Math {

// Duration in milliseconds of note value type at tempo bpm: 60 / bpm x 4000 x f, with f = 4, 2, 1,
// 1/2 ... 1/256 for types 1 .. 11 (type 3 is a whole note, type 5 a quarter) and 1 for any other type;
// 0 when bpm is 0.
float getBeatTime_ms(float bpm, int type);

// "4/1", "2/1", "1/1", "1/2" ... "1/256" for types 1 .. 11; "" for any other type.
const char* getBeatTimeString(int type);

}   // namespace Math
}   // namespace DSP
