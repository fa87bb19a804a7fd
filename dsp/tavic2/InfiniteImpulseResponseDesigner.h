// Designs digital IIR filters as biquad-cascade coefficients from an analog prototype.
#pragma once

#include "Complex.h"
#include "PrototypeDesigner.h"

namespace tavic2 {

// Call order: setters, then getBiquadCascadeCoefficients (or getPolesAndZeros). Band modes (band-pass,
// band-reject, peak) double the prototype order; the cascade has ceil(order / 2) stages.
// Cheap to construct, meant for the stack; all work is double precision. Not thread-safe; callers
// design off the audio thread or, like the filter pair, at a chunk boundary of their own processing.
class InfiniteImpulseResponseDesigner
{
public:
    enum Mode : int
    {
        kBypass = 0,
        kLowPass,
        kHighPass,
        kBandPass,
        kBandReject,
        kLowShelf,
        kHighShelf,
        kPeak,
    };
    static constexpr int kMaxDigitalOrder = 2 * PrototypeDesigner::kMaxOrder;
    // Design frequencies stay below the Nyquist frequency and above 0 Hz, where the bilinear
    // transform would put poles on the unit circle.
    static constexpr double kMaxFrequencyRatio = 0.4995;
    static constexpr double kMinFrequencyHz = 1.0;

    InfiniteImpulseResponseDesigner();

    void setFrequency(double hz);              // also moves the band edges around it
    void setPrototypeOrder(int order);         // 1 .. PrototypeDesigner::kMaxOrder; others ignored
    void setApproximationMethod(int method);   // PrototypeDesigner::ApproximationMethod
    void setMode(int mode);                    // 0 .. 7; others ignored
    void setSampleRate(double rate);           // positive values only

    int getMode() const { return mMode; }
    int getDigitalOrder() const;   // N': twice the prototype order for band modes
    int getNumStages() const { return (getDigitalOrder() + 1) / 2; }

    // The digital poles and zeros (arrays of at least getDigitalOrder() entries).
    void getPolesAndZeros(Complex* poles, Complex* zeros);
    // Stage coefficients (arrays of at least getNumStages() entries).
    void getBiquadCascadeCoefficients(double* b0, double* b1, double* b2, double* a1, double* a2);

private:
    bool isBandMode() const { return mMode == kBandPass || mMode == kBandReject || mMode == kPeak; }
    bool usesShelvingPrototype() const;
    double clampedFrequency(double hz) const;
    void bandEdges(double& lowerHz, double& upperHz) const;

    double mSampleRate = 44100.0;
    double mFrequency = 1000.0;
    double mBandwidthOctaves = 1.0;
    double mLowerEdgeHz;
    double mUpperEdgeHz;
    double mGainDb = -12.041199826559248;   // a factor of 1/4
    int mMode = kLowPass;
    int mPrototypeOrder = 2;
    PrototypeDesigner mPrototype;
};

}   // namespace tavic2
