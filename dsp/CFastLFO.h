// Low-frequency oscillator computed by recursion per sample: no table, no allocation.
#pragma once

#include <cstdint>

namespace DSP {
namespace Generators {

// The fallback per-sample function of an LFO without a shape: always 0.
double empty_lfo();

// Sine and double sine rotate a phasor; triangle, saw, square and the two random shapes accumulate
// a phase. Shapes (setShape): 0 sine, 1 triangle, 2 saw (falling), 3 double sine, 4 sine with its
// negative half folded up at half height, 5 random steps, 6 random ramps, 7 square; anything else
// gives silence. Every shape starts at its start phase after setShape, setSampleRate and reset; the
// sine's first sample after a reset is sin(2 pi f / rate).
//
// One thread at a time (the audio thread while it runs); nothing allocates or locks. Non-finite
// settings are ignored, so the output stays finite.
class CFastLFO
{
public:
    CFastLFO();
    ~CFastLFO() = default;

    void setShape(int shape);            // the current shape again changes nothing
    void setFrequency(double hz);        // keeps the running phase
    void setSampleRate(double rate);     // positive rates only; restarts at the start phase
    void reset();                        // back to the start phase
    void setStartPhase(double cycles);   // applied at once, from the current position
    double getSample();

    int getShape() const { return mShape; }
    double getFrequency() const { return mFrequencyHz; }
    double getSampleRate() const { return mSampleRate; }

    // Frequency in Hz of a tempo-synced rate: types 1 .. 8 are 1/16, 1/12, 1/8, 1/4, 1/2, 1, 2 and 4
    // quarter notes per beat-second (bpm / 60), 9 .. 16 the same dotted (x 1.5), 17 .. 24 the same
    // as triplets (x 2/3); any other type gives 1 Hz.
    static double convert_sync_to_frequency(int type, double bpm);

private:
    using ShapeFunction = double (CFastLFO::*)();

    void computeStep();   // the shape's increment from frequency and rate
    void restart();       // the shape's state from its start
    void applyStartPhase();

    double sine_lfo_function();
    double tri_lfo_function();
    double saw_lfo_function();
    double double_sine_lfo_function();
    double abs_double_sine_lfo_function();
    double random_sqr_lfo_function();
    double random_tri_lfo_function();
    double square_lfo_function();
    double no_lfo_function() { return empty_lfo(); }
    void takePendingState();
    float drawRandom();

    double mSampleRate = 44100.0;
    double mFrequencyHz = 10.0;
    double mStartPhase = 0.0;   // cycles
    int mShape = -1;
    ShapeFunction mFunction = &CFastLFO::no_lfo_function;

    // A start-phase change on a rotating or sawing shape lands here and is taken at the next sample.
    bool mPending = false;
    double mPendingX = -1.0;
    double mPendingY = 0.0;
    double mPendingX2 = -1.0;
    double mPendingY2 = 0.0;
    double mPendingPhase = 0.0;

    // Sine phasors: (x, y) = (-cos a, sin a) at angle a; the output is y.
    double mX = -1.0;
    double mY = 0.0;
    double mCos = 1.0;
    double mSin = 0.0;
    double mX2 = -1.0;
    double mY2 = 0.0;
    double mCos2 = 1.0;
    double mSin2 = 0.0;
    double mAppliedStartPhase = 0.0;
    double mAppliedStartPhase2 = 0.0;   // the second phasor runs at twice the angle

    // Triangle.
    double mTriangleValue = 0.0;
    double mTriangleSlope = 1.0;
    double mTriangleCycle = 0.0;

    // Saw, random and square phases and increments.
    double mIncrement = 0.0;
    double mPhase = 0.0;
    float mSquarePhase = 0.0f;
    float mSquareIncrement = 0.0f;
    double mRandomValue = 0.0;
    double mRandomDifference = 0.0;

    uint32_t mRandomState = 3402002463u;
    static constexpr int32_t kRandomMultiplier = 778599259;
};

}   // namespace Generators
}   // namespace DSP
