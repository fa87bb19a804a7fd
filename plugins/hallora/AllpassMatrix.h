// The reverb's late tail: an eight-line feedback delay network with a Hadamard mixing matrix.
#pragma once

#include "DelayFade.h"
#include "LPSimple.h"
#include "RingCopy.h"

#include <cmath>

namespace Hallora {

// Each sample, the eight lines are read (fixed reads, or the modulated reads of readModulated),
// mixed by the 8 x 8 Sylvester Hadamard matrix times a = 0.705 x decay plus the input times the
// line's input gain, lines 0 .. 3 through a one-pole damping, and written back at half level. The
// output is the sum of the eight line outputs times the output gain. The scaled matrix has gain
// 0.5 x sqrt(8) x 0.705 = 0.997, so the loop gain is close to the decay value itself. After a
// decay change the coefficient a glides to its new value sample by sample.
//
// Rings hold 30000 samples after one guard sample that mirrors the last slot; all lines write at
// the same index. The owner keeps delay times in 0 .. 29999. One owner thread; nothing allocates.
//
// process, readModulated and __process_matrix are the single-sample steps. processBlock runs the
// read style set by setModulatedReads; a change of style fades from the one to the other, and
// delay changes made after beginFade() fade from the previous delays to the new ones (with
// modulated reads the delays glide on their own).
class AllpassMatrix
{
public:
    static constexpr int kLines = 8;
    static constexpr int kRingLength = 30000;

    AllpassMatrix();

    // Line 0 .. 7; any other line is ignored.
    void setTime(int line, int samples);
    void setDamp(float damping);
    void setDecay(float decay);
    // Depth and speed of the line modulation; variant A when variantA is set, else variant B.
    void setMod(float amount, bool variantA);

    // One sample through the network with fixed delays.
    void process(float& sample)
    {
        float values[1 + kLines];
        values[0] = sample;
        for (int k = 0; k < kLines; ++k) {
            int read = static_cast<int>(static_cast<float>(mWrite) - mDelayTarget[k]);
            read += read < 0 ? kRingLength : 0;
            mRead[k] = read;
            values[1 + k] = mRings[k][1 + read];
        }
        sample = __process_matrix(values);
    }

    // The modulated read of one line: the delay glides toward its target and a triangle of the
    // line's phase shortens it by up to 1.22 % x depth; the read interpolates linearly and lies one
    // sample further back than the fixed read.
    float readModulated(int k)
    {
        const float position = advanceModulation(k, static_cast<float>(mWrite));
        mPosition[k] = position;
        return interpolate(k, position);
    }

    // values[0] is the input, values[1 .. 8] the outputs of lines 0 .. 7 as read by the caller:
    // mixes, writes every line and returns the network output.
    float __process_matrix(const float* values)
    {
        const float input = values[0];
        // The Sylvester Hadamard product by a fast Walsh-Hadamard transform: row r, column c has
        // the sign of the parity of r AND c.
        const float a0 = values[1] + values[2], a1 = values[1] - values[2];
        const float a2 = values[3] + values[4], a3 = values[3] - values[4];
        const float a4 = values[5] + values[6], a5 = values[5] - values[6];
        const float a6 = values[7] + values[8], a7 = values[7] - values[8];
        const float b0 = a0 + a2, b2 = a0 - a2, b1 = a1 + a3, b3 = a1 - a3;
        const float b4 = a4 + a6, b6 = a4 - a6, b5 = a5 + a7, b7 = a5 - a7;
        const float mixed[kLines] = {b0 + b4, b1 + b5, b2 + b6, b3 + b7, b0 - b4, b1 - b5, b2 - b6, b3 - b7};
        mMatrix = glide(mMatrix, mMatrixTarget, kMatrixSmoothing);
        float written[kLines];
        for (int r = 0; r < kLines; ++r) {
            written[r] = mMatrix * mixed[r] + mInputGain[r] * input;
        }
        for (int r = 0; r < 4; ++r) {
            mDampingState[r] = onePole(mDampingState[r], written[r], mComplement);
            written[r] = mDampingState[r];
        }
        const int write = mWrite;
        for (int r = 0; r < kLines; ++r) {
            mRings[r][1 + write] = kWriteLevel * written[r];
        }
        if (write == kRingLength - 1) {
            for (int r = 0; r < kLines; ++r) {
                mRings[r][0] = mRings[r][kRingLength];
            }
            mWrite = 0;
        } else {
            mWrite = write + 1;
        }
        const float sum = ((values[1] + values[2]) + (values[3] + values[4])) +
                          ((values[5] + values[6]) + (values[7] + values[8]));
        return sum * mOutputGain;
    }

    // Modulated reads (the owner's modulation type 0) or fixed ones (type 1). With fade, a change
    // fades from the one to the other. Modulated reads start from their delay targets.
    void setModulatedReads(bool modulated, bool fade);
    // Keeps the present delays to fade out from; the next setTime calls fade in.
    void beginFade();

    // n samples (n <= kMaxBlock) in place. Every line is read before the block is written, which
    // equals the sample-by-sample order while every read reaches n samples back; other blocks run
    // sample by sample.
    void processBlock(float* samples, int n);

    // Clears every ring and damping state; indices, delays, phases and settings stay.
    void mute();

    float getDamping() const { return mDamping; }
    // The coefficient a, and the target it glides to after setDecay.
    float getMatrixCoefficient() const { return mMatrix; }
    float getMatrixTarget() const { return mMatrixTarget; }
    float getInputGain(int line) const { return mInputGain[line]; }
    float getOutputGain() const { return mOutputGain; }
    float getDelayTarget(int line) const { return mDelayTarget[line]; }
    float getSmoothedDelay(int line) const { return mDelaySmoothed[line]; }
    int getReadIndex(int line) const { return mRead[line]; }
    int getWriteIndex() const { return mWrite; }
    float getDepth(int line) const { return mDepth[line]; }
    float getSpeed(int line) const { return mSpeed[line]; }
    float getPhase(int line) const { return mPhase[line]; }
    float getReadPosition(int line) const { return mPosition[line]; }
    bool hasModulatedReads() const { return mModulatedReads; }
    bool isFading() const { return mFade.isRunning(); }

private:
    // The modulated read position of line k for a write index, its glide and phase moved on by
    // one sample. The position lies in [0, 30000): it reaches back at most 29999 samples from an
    // index of at least 0, so one turn brings it back.
    float advanceModulation(int k, float write)
    {
        mDelaySmoothed[k] += 1e-19f + (mDelayTarget[k] - mDelaySmoothed[k]) * kDelaySmoothing;
        const float smoothed = mDelaySmoothed[k];
        const float triangle = std::fabs(2.0f * mPhase[k] - 1.0f);
        float position = write - smoothed + smoothed * 0.0122f * triangle * mDepth[k];
        const float phase = mPhase[k] + mSpeed[k];
        mPhase[k] = phase >= 1.0f ? phase - static_cast<float>(static_cast<int>(phase)) : phase;
        position += position < 0.0f ? static_cast<float>(kRingLength) : 0.0f;
        position -= position >= static_cast<float>(kRingLength) ? static_cast<float>(kRingLength) : 0.0f;
        return position;
    }

    // Element position - 1 of line k's ring, interpolated linearly (element -1 is the guard).
    float interpolate(int k, float position) const
    {
        const int i = static_cast<int>(position);
        const float fraction = position - static_cast<float>(i);
        const float before = mRings[k][i];
        return before + fraction * (mRings[k][1 + i] - before);
    }

    // Whether a block of n can read every line before writing: each read of the fixed delays
    // given, or of the modulated ones, reaches back n samples or more.
    bool fixedReadsBeforeBlock(const float* delays, int n) const;
    bool modulatedReadsBeforeBlock(int n) const;
    // The line outputs of a block by fixed reads at the given delays (pointing into the rings where
    // they lie in one piece, else into scratch), or by modulated reads into outputs.
    void readFixed(const float* delays, const float** outputs, float (*scratch)[kMaxBlock], int n);
    void readModulatedBlock(float (*outputs)[kMaxBlock], int n);
    // The second half of a block: mixes the line outputs read for it, writes every line and
    // leaves the network output in samples.
    void mixBlock(float* samples, const float* const* outputs, int n);

    static constexpr float kWriteLevel = 0.5f;
    static constexpr float kDelaySmoothing = 0.0005f;
    // The matrix coefficient glides to a new decay within about 25 ms, so a decay change never
    // steps the tail's level.
    static constexpr float kMatrixSmoothing = 0.001f;

    float mRings[kLines][1 + kRingLength];   // per line the guard, then the ring
    int mWrite = 0;
    int mRead[kLines];
    float mDelayTarget[kLines];
    float mDelaySmoothed[kLines] = {};
    float mPosition[kLines] = {};
    float mPhase[kLines];
    float mSpeed[kLines];
    float mDepth[kLines] = {};
    float mDamping = 0.5f;
    float mComplement = 0.5f;
    float mInputGain[kLines];
    float mOutputGain = -0.9f;
    float mMatrix = 0.0f;
    float mMatrixTarget = 0.0f;
    float mDampingState[4] = {};
    bool mModulatedReads = true;   // as the reverb's construction sets it (type 0)
    float mPreviousDelay[kLines];
    DelayFade mFade;
    enum class FadeKind
    {
        kDelays,
        kToModulated,
        kToFixed
    } mFadeKind = FadeKind::kDelays;
};

}   // namespace Hallora
