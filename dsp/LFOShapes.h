// The 26 shape functions of the table LFO over its phase record, with their names and
// the phase offsets that make every shape restart cleanly at a song position.
#pragma once

namespace libFX {

// The phase record a shape function reads. Field order is fixed: derived LFOs hand
// records of their own to the shape functions.
struct fast_lfo_t
{
    float phase;         // position in the cycle, 0 .. 1
    float randomStep;    // target minus start of the current random segment
    float randomValue;   // start of the current random segment; held value of the random squares
    float increment;     // phase advance per sample: frequency / sample rate
};

using LFOShapeFunction = float (*)(fast_lfo_t*);

constexpr int kLFOShapeCount = 26;
constexpr int kLFOFirstRandomShape = 22;       // shapes from here on draw random targets
constexpr int kLFOFirstRandomRampShape = 24;   // random lines; 22 and 23 are held squares

// Display names by shape index.
extern const char* const gShapeNames[kLFOShapeCount];

float LFO_TRI_unipolar(fast_lfo_t* lfo);
float LFO_TRI(fast_lfo_t* lfo);
float LFO_sine_unipolar(fast_lfo_t* lfo);
float LFO_sine(fast_lfo_t* lfo);
float LFO_sine_double(fast_lfo_t* lfo);
float LFO_sine_abs_double(fast_lfo_t* lfo);
float LFO_ramp_up_unipolar(fast_lfo_t* lfo);
float LFO_ramp_up(fast_lfo_t* lfo);
float LFO_ramp_up_bend_up(fast_lfo_t* lfo);
float LFO_ramp_up_bend_down(fast_lfo_t* lfo);
float LFO_ramp_down_unipolar(fast_lfo_t* lfo);
float LFO_ramp_down(fast_lfo_t* lfo);
float LFO_ramp_down_bend_up(fast_lfo_t* lfo);
float LFO_ramp_down_bend_down(fast_lfo_t* lfo);
float LFO_sqr_unipolar(fast_lfo_t* lfo);
float LFO_sqr(fast_lfo_t* lfo);
float LFO_sqr_trapeze(fast_lfo_t* lfo);
float LFO_sqr_rounded(fast_lfo_t* lfo);
float LFO_peak_unipolar(fast_lfo_t* lfo);
float LFO_peak(fast_lfo_t* lfo);
float LFO_peak_soft_unipolar(fast_lfo_t* lfo);
float LFO_peak_soft(fast_lfo_t* lfo);
// The random squares draw a new held value with rand() at each cycle start; the LFO
// never seeds the C library's generator.
float LFO_rnd_sqr_unipolar(fast_lfo_t* lfo);
float LFO_rnd_sqr(fast_lfo_t* lfo);
float LFO_rnd_tri_unipolar(fast_lfo_t* lfo);
float LFO_rnd_tri(fast_lfo_t* lfo);

// Function and phase offset of a shape index in 0 .. kLFOShapeCount - 1.
LFOShapeFunction getLFOShapeFunction(int shapeIndex);
float getLFOShapePhaseOffset(int shapeIndex);

}   // namespace libFX
