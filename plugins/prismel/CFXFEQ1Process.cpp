// CFXFEQ1: one host block through the converter, the modulation, the pre-delay and the STFT engine.
#include "CFXFEQ1.h"

#include "CFXGenericEditor.h"

#include "AutoLock.h"
#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Prismel {

namespace {

constexpr int kEngineFadeInSamples = 256;       // 6 ms
constexpr float kEngineFadeOutDecay = 0.995f;   // per inner sample: about 5 ms
constexpr float kSilence = 1e-7f;

// Zeros that run through the pre-delay to clear it.
const float kZeros[CFXFEQ1::kAlignmentSamples] = {};

}   // namespace

void CFXFEQ1::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    Core::Threads::AutoLock lock(&mLock);
    const bool freeStanding = getHostCallback() == nullptr;
    // Hosted, the plug-in class routes the dry signal itself and fades between the routes; only a
    // free-standing effect answers bypass with its own delayed input.
    if (freeStanding && getBypass()) {
        for (long done = 0; done < frames;) {
            const int n = static_cast<int>(std::min(frames - done, 1L << 16));
            mBypassDelay.process(in[0] + done, in[1] + done, out[0] + done, out[1] + done, n);
            done += n;
        }
        return;
    }
    Tarsis::CHostTimeInfo piece = time;
    const long most = std::max(1, mConverter.getHostBlockSize());
    for (long done = 0; done < frames;) {
        const int n = static_cast<int>(std::min(frames - done, most));
        float* pieceIn[2] = {in[0] + done, in[1] + done};
        float* pieceOut[2] = {out[0] + done, out[1] + done};
        if (freeStanding) {
            // Kept current, so switching to bypass plays the input of that moment.
            mBypassDelay.process_no_output(pieceIn[0], pieceIn[1], n);
        }
        processPiece(pieceIn, pieceOut, piece, n);
        piece.advance(n, getSampleRate());
        done += n;
    }
    Meruv::CFXGenericEditor* editor = mEditor.load(std::memory_order_acquire);
    if (editor != nullptr && editor->isEditorOpen()) {
        editor->notifyProcessedSamples(frames);
    }
}

void CFXFEQ1::processPiece(float** in, float** out, const Tarsis::CHostTimeInfo& time, int frames)
{
    if (mResetPending.exchange(false)) {
        clearSignal();
    }
    const int b = mConverter.processForward(in, frames);
    float** inner = mConverter.getInputChannels();
    float** innerOut = mConverter.getOutputChannels();
    for (int c = 0; c < 2; ++c) {
        // A NaN or infinity in the input must not reach the engine's rings or the converter.
        for (int i = 0; i < b; ++i) {
            if (!std::isfinite(inner[c][i])) {
                inner[c][i] = 0.0f;
            }
        }
    }

    const double position = time.samplePosition * (kInnerSampleRate / static_cast<double>(getSampleRate()));
    if (time.tempo != getTempo()) {
        setTempo(time.tempo);   // ignores a tempo that is no use
    }
    for (eq_settings_t& filter : mFilters) {
        std::fill(std::begin(filter.modulationSums), std::end(filter.modulationSums), 0.0f);
    }
    std::fill(std::begin(mGlobalSums), std::end(mGlobalSums), 0.0f);
    runModulation(b, position, time.playing);
    for (eq_settings_t& filter : mFilters) {
        Core::BufferFClip_32f(filter.modulationSums, filter.modulationSums, kNumTargets);
    }
    Core::BufferFClip_32f(mGlobalSums, mGlobalSums, kNumTargets);

    libFX::libFXFFTEffect* engine = mSlot.get();
    const uint64_t generation = mEngineGeneration.load();
    // The generation catches a new engine made at the address of one freed before.
    if (engine != mRunningEngine || generation != mRunningGeneration) {
        mRunningGeneration = generation;
        takeEngineChange(engine);
    }
    if (mFadeInPosition < kEngineFadeInSamples) {
        for (int i = 0; i < b && mFadeInPosition < kEngineFadeInSamples; ++i, ++mFadeInPosition) {
            const float gain = static_cast<float>(mFadeInPosition) / kEngineFadeInSamples;
            inner[0][i] *= gain;
            inner[1][i] *= gain;
        }
    }
    if (engine) {
        if (engine->getFFTSize() < kAlignmentSamples) {
            mWetPreDelay.process(inner[0], inner[1], inner[0], inner[1], b);
        }
        engine->process(inner, innerOut, b, position);
    } else {
        Core::BufferZero_32f(innerOut[0], b);
        Core::BufferZero_32f(innerOut[1], b);
    }
    for (int c = 0; c < 2 && b > 0; ++c) {
        float fade = mWetFadeOut[c];
        if (fade != 0.0f) {
            for (int i = 0; i < b; ++i) {
                innerOut[c][i] += fade;
                fade *= kEngineFadeOutDecay;
            }
            mWetFadeOut[c] = std::fabs(fade) < kSilence ? 0.0f : fade;
        }
        mLastWet[c] = innerOut[c][b - 1];
    }
    mConverter.processBackward(out);
}

void CFXFEQ1::takeEngineChange(libFX::libFXFFTEffect* engine)
{
    const bool replacing = mRunningEngine != nullptr;
    mRunningEngine = engine;
    if (!engine) {
        return;
    }
    // The pre-delay starts empty with the new engine, whose rings are empty too.
    const int delay = kAlignmentSamples - engine->getFFTSize();
    mWetPreDelay.setDelay(delay);
    mWetPreDelay.process_no_output(const_cast<float*>(kZeros), const_cast<float*>(kZeros), delay);
    setModulationDelays(engine->getFFTSize());
    if (replacing) {
        mWetFadeOut[0] = mLastWet[0];
        mWetFadeOut[1] = mLastWet[1];
        mFadeInPosition = 0;
    }
}

void CFXFEQ1::clearSignal()
{
    if (libFX::libFXFFTEffect* engine = mSlot.get()) {
        engine->reset();
        const int delay = kAlignmentSamples - engine->getFFTSize();
        mWetPreDelay.setDelay(delay);
        mWetPreDelay.process_no_output(const_cast<float*>(kZeros), const_cast<float*>(kZeros), delay);
    }
    mConverter.mute();
    mLastWet[0] = mLastWet[1] = 0.0f;
    mWetFadeOut[0] = mWetFadeOut[1] = 0.0f;
    mFadeInPosition = kEngineFadeInSamples;
}

}   // namespace Prismel
