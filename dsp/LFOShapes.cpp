// Shape functions of the table LFO.
#include "LFOShapes.h"

#include "LFOTables.h"

#include <cmath>
#include <cstdlib>

namespace libFX {

// Turns a position in the LFO cycle into an output value, with one function per shape, and looks
// up shapes by index. The functions compute from the phase, read a wave table at it, or use random
// values kept in the caller's record, so they hold no state of their own. This name list and
// gShapes are parallel: an index must mean the same shape in both, and the random shapes must stay
// at the end to match the header's index limits.
const char* const gShapeNames[kLFOShapeCount] = {
    "Tri U",     "Tri",       "Sine U",   "Sine",      "Dbl Sine", "Abs Dbl Sine", "Rmp Up U",
    "Rmp Up",    "Rmp Up+",   "Rmp Up-",  "Rmp Dwn U", "Rmp Dwn",  "Rmp Dwn+",     "Rmp Dwn-",
    "Sqr U",     "Square",    "Sqr Soft", "Sqr Round", "Peak U",   "Peak",         "Peak Soft U",
    "Peak Soft", "Rnd Sqr U", "Rnd Sqr",  "Rnd Tri U", "Rnd Tri",
};

float LFO_TRI_unipolar(fast_lfo_t* lfo)
{
    // Falls from 1 at phase 0 to 0 at phase 0.5 and climbs back to 1.
    return std::fabs(2.0f * lfo->phase - 1.0f);
}

float LFO_TRI(fast_lfo_t* lfo)
{
    return 2.0f * std::fabs(2.0f * lfo->phase - 1.0f) - 1.0f;
}

float LFO_sine_unipolar(fast_lfo_t* lfo)
{
    return readLFOTable(__gSineTblUnipolar, lfo->phase);
}

float LFO_sine(fast_lfo_t* lfo)
{
    return readLFOTable(__gSineTbl, lfo->phase);
}

float LFO_sine_double(fast_lfo_t* lfo)
{
    // The second reading runs at twice the speed, so its phase goes up to 2 and relies on
    // readLFOTable accepting values past one cycle. Halving the sum keeps it within the range of a
    // single table.
    return (readLFOTable(__gSineTbl, lfo->phase) + readLFOTable(__gSineTbl, 2.0f * lfo->phase)) / 2.0f;
}

float LFO_sine_abs_double(fast_lfo_t* lfo)
{
    const float sine = readLFOTable(__gSineTbl, lfo->phase);
    // The negative half is flipped and halved, giving a second, lower hump: -0.8 becomes 0.4.
    return sine >= 0.0f ? sine : -sine / 2.0f;
}

float LFO_ramp_up_unipolar(fast_lfo_t* lfo)
{
    return lfo->phase;
}

float LFO_ramp_up(fast_lfo_t* lfo)
{
    return 2.0f * lfo->phase - 1.0f;
}

float LFO_ramp_up_bend_up(fast_lfo_t* lfo)
{
    return readLFOTable(__gRampUpBendUpTbl, lfo->phase);
}

float LFO_ramp_up_bend_down(fast_lfo_t* lfo)
{
    return readLFOTable(__gRampUpBendDownTbl, lfo->phase);
}

float LFO_ramp_down_unipolar(fast_lfo_t* lfo)
{
    return 1.0f - lfo->phase;
}

float LFO_ramp_down(fast_lfo_t* lfo)
{
    return 1.0f - 2.0f * lfo->phase;
}

float LFO_ramp_down_bend_up(fast_lfo_t* lfo)
{
    return readLFOTable(__gRampDownBendUpTbl, lfo->phase);
}

float LFO_ramp_down_bend_down(fast_lfo_t* lfo)
{
    return readLFOTable(__gRampDownBendDownTbl, lfo->phase);
}

float LFO_sqr_unipolar(fast_lfo_t* lfo)
{
    return lfo->phase >= 0.5f ? 1.0f : 0.0f;
}

float LFO_sqr(fast_lfo_t* lfo)
{
    return lfo->phase >= 0.5f ? 1.0f : -1.0f;
}

float LFO_sqr_trapeze(fast_lfo_t* lfo)
{
    // A triangle amplified by 7 and then clipped to -1 .. 1. Only triangle values between -1/7 and
    // 1/7 escape the clipping, so each edge takes 1/14 of the cycle, the rising one from about
    // 0.714 to 0.786.
    const float value = 7.0f * (2.0f * std::fabs(2.0f * lfo->phase - 1.0f) - 1.0f);
    return std::fmin(1.0f, std::fmax(-1.0f, value));
}

float LFO_sqr_rounded(fast_lfo_t* lfo)
{
    return readLFOTable(__gSquareRoundedTbl, lfo->phase);
}

float LFO_peak_unipolar(fast_lfo_t* lfo)
{
    return readLFOTable(__gPeakTblUnipolar, lfo->phase);
}

float LFO_peak(fast_lfo_t* lfo)
{
    return readLFOTable(__gPeakTbl, lfo->phase);
}

float LFO_peak_soft_unipolar(fast_lfo_t* lfo)
{
    return readLFOTable(__gPeakSoftTblUnipolar, lfo->phase);
}

float LFO_peak_soft(fast_lfo_t* lfo)
{
    return readLFOTable(__gPeakSoftTbl, lfo->phase);
}

// A phase within one increment of 0 means the cycle has just started.
float LFO_rnd_sqr_unipolar(fast_lfo_t* lfo)
{
    // With an increment of 0.01, a phase of 0.004 draws a new value and the next, 0.014, holds it.
    // The value is written to the record, which therefore has to persist between calls.
    if (lfo->phase <= lfo->increment) {
        lfo->randomValue = static_cast<float>(std::rand() % 16000) / 16000.0f;
    }
    return lfo->randomValue;
}

float LFO_rnd_sqr(fast_lfo_t* lfo)
{
    if (lfo->phase <= lfo->increment) {
        // The remainder 0 .. 15999 is shifted to -8000 .. 7999, so the value runs from -1 to just
        // under 1.
        lfo->randomValue = static_cast<float>(std::rand() % 16000 - 8000) / 8000.0f;
    }
    return lfo->randomValue;
}

float LFO_rnd_tri_unipolar(fast_lfo_t* lfo)
{
    // Draws nothing itself. With a start of 0.2 and a step of 0.5, phase 0.5 gives 0.45 and the
    // segment ends at 0.7.
    return lfo->randomValue + lfo->randomStep * lfo->phase;
}

// The same line as the unipolar form: the targets come from the LFO's cycle wrap.
float LFO_rnd_tri(fast_lfo_t* lfo)
{
    return lfo->randomValue + lfo->randomStep * lfo->phase;
}

namespace {

struct ShapeEntry
{
    LFOShapeFunction function;
    float phaseOffset;
};

// Position is the shape index, so the order must not change. The triangles and the trapeze are
// halfway up their rising edge at 0.75, and the plain squares switch to 1 at 0.5.
const ShapeEntry gShapes[kLFOShapeCount] = {
    {LFO_TRI_unipolar, 0.75f},      {LFO_TRI, 0.75f},
    {LFO_sine_unipolar, 0.0f},      {LFO_sine, 0.0f},
    {LFO_sine_double, 0.0f},        {LFO_sine_abs_double, 0.0f},
    {LFO_ramp_up_unipolar, 0.0f},   {LFO_ramp_up, 0.0f},
    {LFO_ramp_up_bend_up, 0.0f},    {LFO_ramp_up_bend_down, 0.0f},
    {LFO_ramp_down_unipolar, 0.0f}, {LFO_ramp_down, 0.0f},
    {LFO_ramp_down_bend_up, 0.0f},  {LFO_ramp_down_bend_down, 0.0f},
    {LFO_sqr_unipolar, 0.5f},       {LFO_sqr, 0.5f},
    {LFO_sqr_trapeze, 0.75f},       {LFO_sqr_rounded, 0.75f},
    {LFO_peak_unipolar, 0.0f},      {LFO_peak, 0.0f},
    {LFO_peak_soft_unipolar, 0.0f}, {LFO_peak_soft, 0.0f},
    {LFO_rnd_sqr_unipolar, 0.0f},   {LFO_rnd_sqr, 0.0f},
    {LFO_rnd_tri_unipolar, 0.0f},   {LFO_rnd_tri, 0.0f},
};

bool isValidShape(int shapeIndex)
{
    return shapeIndex >= 0 && shapeIndex < kLFOShapeCount;
}

}   // namespace

LFOShapeFunction getLFOShapeFunction(int shapeIndex)
{
    // An index out of range gives null, which a caller must check before calling through it.
    return isValidShape(shapeIndex) ? gShapes[shapeIndex].function : nullptr;
}

float getLFOShapePhaseOffset(int shapeIndex)
{
    return isValidShape(shapeIndex) ? gShapes[shapeIndex].phaseOffset : 0.0f;
}

}   // namespace libFX
