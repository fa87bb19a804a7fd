// Second-order low-pass of the sample-rate converter, with a short cross-fade after a redesign.
#pragma once

namespace libFX {

// Runs in single precision, direct form II (state w1, w2). A new filter passes its input unchanged.
// design() runs on the main thread while no block is filtered; filterBlock() on the audio thread,
// never allocating.
class CBiQuad_32
{
public:
    static constexpr int kCrossFadeLength = 40;

    CBiQuad_32() = default;
    virtual ~CBiQuad_32() = default;

    // The anti-aliasing low-pass of a converter between a source and a destination rate: it runs
    // at the higher rate with its cut-off at half the lower one (at most 0.499 of its own rate).
    // The first block filtered afterwards fades from the previous coefficients to these.
    void design(float sourceRate, float destinationRate);
    // Zeroes the state, the saved old state and the old output; coefficients and pending fade stay.
    void clearState();
    // Filters k samples from in to out (which must not overlap), fading after a redesign, then
    // flushes tiny states to 0 and restarts a state that is no longer finite from silence.
    void filterBlock(const float* in, float* out, int k);

    // The recursion as plain values, for a sample loop of the caller's own (the converter
    // interpolates in the same loop): takeRecursion() copies coefficients and state out,
    // step() filters one sample exactly as filterBlock does, giveRecursion() puts the state back,
    // and settleState() follows the block's last sample. No cross-fade may be pending.
    struct Recursion
    {
        float b0, b1, b2, f1, f2, w1, w2;

        // w = x + f1 w1 + f2 w2; y = b0 w + b1 w1 + b2 w2.
        float step(float x)
        {
            const float w = x + f1 * w1 + f2 * w2;
            const float y = b0 * w + b1 * w1 + b2 * w2;
            w2 = w1;
            w1 = w;
            return y;
        }
    };
    Recursion takeRecursion() const { return Recursion{mB0, mB1, mB2, mF1, mF2, mW1, mW2}; }
    void giveRecursion(const Recursion& recursion)
    {
        mW1 = recursion.w1;
        mW2 = recursion.w2;
    }
    // After a block: restarts a state that is no longer finite and flushes tiny ones to 0.
    void settleState();

    bool isCrossFadePending() const { return mCrossFadePending != 0; }
    float getCutoffHz() const { return mCutoffHz; }
    float getSampleRate() const { return mSamplePeriod > 0.0f ? 1.0f / mSamplePeriod : 0.0f; }

private:
    float mW1 = 0.0f;
    float mW2 = 0.0f;
    float mSamplePeriod = 1.0f / 44100.0f;
    float mB0 = 1.0f;
    float mB1 = 0.0f;
    float mB2 = 0.0f;
    float mF1 = 0.0f;   // -a1: added in the recursion
    float mF2 = 0.0f;   // -a2
    int mCrossFadePending = 0;
    float mOldOutput[kCrossFadeLength] = {};
    float mOldB0 = 1.0f;
    float mOldB1 = 0.0f;
    float mOldB2 = 0.0f;
    float mOldF1 = 0.0f;
    float mOldF2 = 0.0f;
    float mOldW1 = 0.0f;
    float mOldW2 = 0.0f;
    float mCutoffHz = 22050.0f;
};

}   // namespace libFX
