// The reverb's low-frequency oscillator: a parabolic sine of a phase that steps on demand.
#pragma once

namespace Hallora {

// Output close to -height x sin(2 pi phase). The owner advances it once per block by the block's
// frame count; the phase stays in [0, 1).
class Modulator
{
public:
    void setHeight(float height) { mHeight = height; }
    void setSpeed(float speed) { mSpeed = speed; }
    void setPhase(float phase) { mPhase = phase; }

    // Advances the phase by steps x speed and computes the output.
    void process(float steps);
    float read() const { return mOutput; }

    float getPhase() const { return mPhase; }
    float getHeight() const { return mHeight; }
    float getSpeed() const { return mSpeed; }

private:
    float mPhase = 0.0f;
    float mHeight = 0.0f;
    float mSpeed = 0.0f;
    float mOutput = 0.0f;
};

}   // namespace Hallora
