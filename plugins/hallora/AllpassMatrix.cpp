// Settings and clearing of the reverb's feedback delay network.
#include "AllpassMatrix.h"

#include <algorithm>
#include <cmath>

namespace Hallora {

namespace {

// Sets up, clears and runs in blocks an eight-line feedback delay network. The setters mostly
// store targets, which the audio path reads or glides to. A block first reads every line at fixed
// or modulated positions, blends two sets of reads while a fade runs, then hands the result to the
// mixing step, which writes the rings and moves the shared write index. All reads must therefore
// come before the writes. Blocks too long for the delays are split into single samples, and
// beginFade has to come before the setTime calls it is meant to soften.
constexpr float kInputGain = 0.9f;
constexpr float kOutputGain = -0.9f;
constexpr float kMatrixPerDecay = 0.705f;
constexpr float kInitialSpeed = 6.757370e-5f;   // 2.98 / 44100
constexpr float kInitialDelay = 100.0f;

// One set of modulation constants. Variant A has the higher speed and the smaller scale: at 44100
// samples per second its phase turns 8.4 times a second, that of variant B 6 times. The shares
// give the lines unequal depths.
struct ModVariant
{
    float scale;
    float speed;   // phase per sample
    float share[AllpassMatrix::kLines];
};

constexpr ModVariant kVariantA = {
    0.25f, 1.9047620e-4f, {1.0f / 3, 1.0f / 5, 1.0f / 3, 1.0f / 7, 1.0f / 3, 1.0f / 9, 1.0f / 13, 1.0f / 11}};
constexpr ModVariant kVariantB = {
    0.48f, 1.3605442e-4f, {1.0f / 7, 1.0f / 3, 1.0f / 9, 1.0f / 3, 1.0f / 3, 1.0f / 11, 1.0f / 13, 1.0f / 5}};

}   // namespace

// The matrix coefficient and its target start at 0, so nothing recirculates until setDecay is
// called. The smoothed delays also start at 0 and glide up to the 100 samples set here when the
// reads are modulated.
AllpassMatrix::AllpassMatrix()
{
    mute();
    for (int k = 0; k < kLines; ++k) {
        mDelayTarget[k] = kInitialDelay;
        mRead[k] = kRingLength - static_cast<int>(kInitialDelay);
        // Phases 1/9 to 8/9 spread the lines over the triangle, so they are not all stretched and
        // shortened together.
        mPhase[k] = static_cast<float>(k + 1) / 9.0f;
        mSpeed[k] = kInitialSpeed;
        mInputGain[k] = kInputGain;
    }
}

// Takes effect at once for fixed reads, while modulated reads glide to the new target. The audio
// path works out its read index from mDelayTarget again, so mRead only reports it.
void AllpassMatrix::setTime(int line, int samples)
{
    if (line < 0 || line >= kLines) {
        return;
    }
    mDelayTarget[line] = static_cast<float>(samples);
    // With the write index at 50 and a delay of 100 this gives -50, which wraps to 29950. One turn
    // is enough only while the delay stays below the ring length.
    const int read = static_cast<int>(static_cast<float>(mWrite) - mDelayTarget[line]);
    mRead[line] = read < 0 ? read + kRingLength : read;
}

// The filter steps use the complement alone; the damping itself is kept for its getter.
void AllpassMatrix::setDamp(float damping)
{
    mDamping = damping;
    mComplement = 1.0f - damping;
}

// Moves only the target; the coefficient in use follows sample by sample in the mixing. A decay of
// 0.5 gives 0.3525, hence a loop gain of about 0.5 x 2.83 x 0.3525 = 0.5.
void AllpassMatrix::setDecay(float decay)
{
    mMatrixTarget = kMatrixPerDecay * decay;
    std::fill(mInputGain, mInputGain + kLines, kInputGain);
    mOutputGain = kOutputGain;
}

void AllpassMatrix::setMod(float amount, bool variantA)
{
    const ModVariant& variant = variantA ? kVariantA : kVariantB;
    for (int k = 0; k < kLines; ++k) {
        mDepth[k] = variant.scale * 14.0f * std::pow(amount * variant.share[k], 1.5f);
        mSpeed[k] = variant.speed;
    }
}

void AllpassMatrix::setModulatedReads(bool modulated, bool fade)
{
    // Setting the present style again must not restart a fade or throw the gliding delays back to
    // their targets.
    if (modulated == mModulatedReads) {
        return;
    }
    if (modulated) {
        // Until now the delays were read where their targets lie: the glide starts there.
        std::copy(mDelayTarget, mDelayTarget + kLines, mDelaySmoothed);
    }
    mModulatedReads = modulated;
    mFadeKind = modulated ? FadeKind::kToModulated : FadeKind::kToFixed;
    if (fade) {
        mFade.begin();
    } else {
        mFade.finish();
    }
}

// Call it before setTime: it copies the present targets, so after setTime it would fade from the
// new delays to themselves. It also replaces a change of read style that is still fading.
void AllpassMatrix::beginFade()
{
    std::copy(mDelayTarget, mDelayTarget + kLines, mPreviousDelay);
    mFadeKind = FadeKind::kDelays;
    mFade.begin();
}

bool AllpassMatrix::fixedReadsBeforeBlock(const float* delays, int n) const
{
    for (int k = 0; k < kLines; ++k) {
        const int read = static_cast<int>(static_cast<float>(mWrite) - delays[k]);
        const int start = read + (read < 0 ? kRingLength : 0);
        const int delay = mWrite - start + (mWrite < start ? kRingLength : 0);
        // A delay of 0 passes because the slot at the write index still holds its oldest sample
        // when it is read. A delay of 40 fails for a block of 64, since sample 40 needs what
        // sample 0 writes. Fractional delays fail because truncation rounds them differently on
        // either side of the wrap.
        if (static_cast<float>(static_cast<int>(delays[k])) != delays[k] || (delay != 0 && delay < n)) {
            return false;
        }
    }
    return true;
}

bool AllpassMatrix::modulatedReadsBeforeBlock(int n) const
{
    // The smoothed delay never falls below the smaller of its start and its target, the triangle
    // shortens it by at most 1.22 % x depth, and the interpolation reads one element nearer.
    for (int k = 0; k < kLines; ++k) {
        // A delay of 100 at depth 0.67 leaves about 99.2 samples, or 97.2 after the margin, so a
        // block of 64 passes and one of 128 does not.
        const float shortest = std::min(mDelaySmoothed[k], mDelayTarget[k]) * (1.0f - 0.0122f * mDepth[k]);
        if (shortest - 2.0f < static_cast<float>(n)) {
            return false;
        }
    }
    return true;
}

// The pointers handed back may lie in the rings themselves, so they hold the old samples only
// until the block is written. mRead ends at the index of the last sample, as after n single steps.
void AllpassMatrix::readFixed(const float* delays, const float** outputs, float (*scratch)[kMaxBlock], int n)
{
    for (int k = 0; k < kLines; ++k) {
        const int read = static_cast<int>(static_cast<float>(mWrite) - delays[k]);
        const int start = read + (read < 0 ? kRingLength : 0);
        outputs[k] = readRing(mRings[k] + 1, kRingLength, start, n, scratch[k]);
        const int last = start + n - 1;
        mRead[k] = last - (last >= kRingLength ? kRingLength : 0);
    }
}

// Moves the glides and phases on by n samples, so it must run exactly once for a block.
void AllpassMatrix::readModulatedBlock(float (*outputs)[kMaxBlock], int n)
{
    // Sample by sample, all eight lines side by side: their glides and phases, then their reads.
    for (int i = 0; i < n; ++i) {
        // mWrite itself moves only after the mixing, so each sample's write index is worked out
        // here.
        const int write = mWrite + i - (mWrite + i >= kRingLength ? kRingLength : 0);
        for (int k = 0; k < kLines; ++k) {
            mPosition[k] = advanceModulation(k, static_cast<float>(write));
        }
        for (int k = 0; k < kLines; ++k) {
            outputs[k][i] = interpolate(k, mPosition[k]);
        }
    }
}

void AllpassMatrix::processBlock(float* samples, int n)
{
    const bool fading = mFade.isRunning();
    // While the read style fades, both kinds of read are needed whichever one is now set.
    const bool fixedNeeded = !mModulatedReads || (fading && mFadeKind != FadeKind::kDelays);
    const bool modulatedNeeded = mModulatedReads || (fading && mFadeKind != FadeKind::kDelays);
    // Modulated reads glide to new delays by themselves, so only fixed reads need the old delays
    // again.
    const bool previousDelaysNeeded = fading && mFadeKind == FadeKind::kDelays && !mModulatedReads;
    if (n > 1 && (n > kMaxBlock || (fixedNeeded && !fixedReadsBeforeBlock(mDelayTarget, n)) ||
                  (previousDelaysNeeded && !fixedReadsBeforeBlock(mPreviousDelay, n)) ||
                  (modulatedNeeded && !modulatedReadsBeforeBlock(n)))) {
        // A block of one sample skips the test above, so this recursion goes one level deep.
        for (int i = 0; i < n; ++i) {
            processBlock(samples + i, 1);
        }
        return;
    }
    float scratch[kLines][kMaxBlock];
    float modulated[kLines][kMaxBlock];
    float blended[kLines][kMaxBlock];
    const float* outputs[kLines];
    if (fixedNeeded) {
        readFixed(mDelayTarget, outputs, scratch, n);
    }
    if (modulatedNeeded) {
        readModulatedBlock(modulated, n);
    }
    if (fading) {
        float rising[kMaxBlock];
        mFade.weights(rising, n);
        float previousScratch[kLines][kMaxBlock];
        const float* previous[kLines];
        const float* next[kLines];
        for (int k = 0; k < kLines; ++k) {
            switch (mFadeKind) {
            case FadeKind::kDelays:
                next[k] = mModulatedReads ? modulated[k] : outputs[k];
                // With modulated reads the blend then changes nothing. With fixed reads this
                // pointer is replaced below by the read at the previous delays.
                previous[k] = next[k];
                break;
            case FadeKind::kToModulated:
                previous[k] = outputs[k];
                next[k] = modulated[k];
                break;
            case FadeKind::kToFixed:
                previous[k] = modulated[k];
                next[k] = outputs[k];
                break;
            }
        }
        if (previousDelaysNeeded) {
            // The read indices stay those of the new delays.
            int keptRead[kLines];
            std::copy(mRead, mRead + kLines, keptRead);
            readFixed(mPreviousDelay, previous, previousScratch, n);
            std::copy(keptRead, keptRead + kLines, mRead);
        }
        for (int k = 0; k < kLines; ++k) {
            for (int i = 0; i < n; ++i) {
                blended[k][i] = previous[k][i] + (next[k][i] - previous[k][i]) * rising[i];
            }
            outputs[k] = blended[k];
        }
        mFade.advance(n);
    } else if (mModulatedReads) {
        for (int k = 0; k < kLines; ++k) {
            outputs[k] = modulated[k];
        }
    }
    mixBlock(samples, outputs, n);
}

namespace {

// The mixing of a block: line outputs o, network input x; written values w (lines 0 .. 3 before
// their damping), network output y. Separate arrays throughout, so the loop runs four samples wide.
struct MixKernel
{
    float outputGain;
    float inputGain[AllpassMatrix::kLines];

    void run(const float* __restrict o0, const float* __restrict o1, const float* __restrict o2,
             const float* __restrict o3, const float* __restrict o4, const float* __restrict o5,
             const float* __restrict o6, const float* __restrict o7, const float* __restrict x,
             float* __restrict w0, float* __restrict w1, float* __restrict w2, float* __restrict w3,
             float* __restrict w4, float* __restrict w5, float* __restrict w6, float* __restrict w7,
             float* __restrict y, const float* __restrict matrix, int n, float writeLevel) const
    {
        const float g0 = inputGain[0], g1 = inputGain[1], g2 = inputGain[2], g3 = inputGain[3];
        const float g4 = inputGain[4], g5 = inputGain[5], g6 = inputGain[6], g7 = inputGain[7];
        const float out = outputGain;
        for (int i = 0; i < n; ++i) {
            const float input = x[i];
            const float m = matrix[i];
            // Pairs, then fours, then eights are added and subtracted: 24 additions instead of the
            // 56 of a direct product. With eight outputs of 1 and no input, w0 gets 8 m and the
            // other rows 0.
            const float a0 = o0[i] + o1[i], a1 = o0[i] - o1[i];
            const float a2 = o2[i] + o3[i], a3 = o2[i] - o3[i];
            const float a4 = o4[i] + o5[i], a5 = o4[i] - o5[i];
            const float a6 = o6[i] + o7[i], a7 = o6[i] - o7[i];
            const float b0 = a0 + a2, b2 = a0 - a2, b1 = a1 + a3, b3 = a1 - a3;
            const float b4 = a4 + a6, b6 = a4 - a6, b5 = a5 + a7, b7 = a5 - a7;
            w0[i] = m * (b0 + b4) + g0 * input;
            w1[i] = m * (b1 + b5) + g1 * input;
            w2[i] = m * (b2 + b6) + g2 * input;
            w3[i] = m * (b3 + b7) + g3 * input;
            w4[i] = writeLevel * (m * (b0 - b4) + g4 * input);
            w5[i] = writeLevel * (m * (b1 - b5) + g5 * input);
            w6[i] = writeLevel * (m * (b2 - b6) + g6 * input);
            w7[i] = writeLevel * (m * (b3 - b7) + g7 * input);
            y[i] = (b0 + b4) * out;
        }
    }
};

}   // namespace

void AllpassMatrix::mixBlock(float* samples, const float* const* outputs, int n)
{
    // Every line must write from the same index, while the last loop already overwrites mWrite.
    const int write = mWrite;
    float scratch[kLines][kMaxBlock];
    float* written[kLines];
    for (int r = 0; r < kLines; ++r) {
        written[r] = ringWriteTarget(mRings[r] + 1, kRingLength, write, n, scratch[r]);
    }
    float input[kMaxBlock];
    // The kernel writes its output into samples, so the input needs an array of its own.
    std::copy(samples, samples + n, input);
    float matrix[kMaxBlock];
    // One trial step that changes nothing means the glide has arrived, and a constant serves the
    // whole block.
    if (glide(mMatrix, mMatrixTarget, kMatrixSmoothing) == mMatrix) {
        std::fill(matrix, matrix + n, mMatrix);
    } else {
        for (int i = 0; i < n; ++i) {
            mMatrix = glide(mMatrix, mMatrixTarget, kMatrixSmoothing);
            matrix[i] = mMatrix;
        }
    }
    MixKernel kernel{mOutputGain, {}};
    std::copy(mInputGain, mInputGain + kLines, kernel.inputGain);
    kernel.run(outputs[0], outputs[1], outputs[2], outputs[3], outputs[4], outputs[5], outputs[6], outputs[7],
               input, written[0], written[1], written[2], written[3], written[4], written[5], written[6],
               written[7], samples, matrix, n, kWriteLevel);
    // Lines 0 .. 3 are damped before they are written.
    for (int r = 0; r < 4; ++r) {
        // Damping before halving keeps the filter state at full level, as in the single-sample
        // step, so blocks and single samples can follow one another.
        onePoleRun(mDampingState[r], written[r], written[r], n, mComplement);
        float* line = written[r];
        for (int i = 0; i < n; ++i) {
            line[i] *= kWriteLevel;
        }
    }
    for (int r = 0; r < kLines; ++r) {
        mWrite = finishRingWrite(mRings[r] + 1, kRingLength, write, written[r], n, true);
    }
}

void AllpassMatrix::mute()
{
    for (float* ring : mRings) {
        // The guard at element 0 is cleared too, because a modulated read at a position below 1
        // uses it.
        std::fill(ring, ring + 1 + kRingLength, 0.0f);
    }
    std::fill(mDampingState, mDampingState + 4, 0.0f);
}

}   // namespace Hallora
