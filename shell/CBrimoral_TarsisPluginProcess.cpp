// CBrimoral_TarsisPlugin: the audio path of one block, peaks and the reset taken at block start.
#include "CBrimoral_TarsisPlugin.h"

#include "CFXEditorWrapper.h"
#include "CInsertFX.h"
#include "CoreVectorHelpers.h"
#include "DspMemory.h"
#include "ScopedFlushDenormals.h"
#include "TarsisFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void clearChannel(float* channel, int offset, int frames)
{
    if (channel && frames > 0) {
        std::memset(channel + offset, 0, sizeof(float) * static_cast<size_t>(frames));
    }
}

float* offsetChannel(float* channel, int offset)
{
    return channel ? channel + offset : nullptr;
}

}   // namespace

void CBrimoral_TarsisPlugin::processAudio(Tarsis::AudioBusInformation& buses)
{
    // Every format's audio thread enters here: decaying tails flush to zero instead of running
    // through denormal numbers, and the host's own flags are back when the block returns.
    const Core::ScopedFlushDenormals flushDenormals;
    const int frames = buses.frames;
    float* outLeft = buses.outputs[0].left;
    float* outRight = buses.outputs[0].right;
    if (!mProcessLock.tryEnter()) {
        // The block size or rate is being changed on another thread: this block is silent.
        clearChannel(outLeft, 0, frames);
        clearChannel(outRight, 0, frames);
        return;
    }
    updateRouteLengths();
    const bool effectReset = mEffect && mEffect->takeResetRequest();
    if (mResetRequested.exchange(false)) {
        performReset();   // resets the effect too; both switches jump to where they are asked
    } else {
        if (mBypassFade.takeRequest() && !mBypassFade.isSecondAudible()) {
            resetProcessedRoute();   // leaving bypass: the processed route starts from rest
        } else if (effectReset) {
            mEffect->reset();
        }
        if (mLimiterFade.takeRequest() && mLimiterFade.isSecondAudible()) {
            mLimiter.reset();   // the limiter starts from rest, heard after its look-ahead
        }
    }
    if (!outLeft || !outRight || frames <= 0 || mDryLength <= 0) {
        mProcessLock.leave();
        return;
    }

    // Adapters never pass more than the block size; should one do so, the block runs in pieces.
    Tarsis::CHostTimeInfo time = buses.hostTime;
    for (int done = 0; done < frames;) {
        const int count = static_cast<int>(std::min<long>(frames - done, mDryLength));
        processChunk(buses, done, time, count);
        time.advance(count, getSampleRate());
        done += count;
    }
    if (mEditorWrapper) {
        mEditorWrapper->notifyProcessedSamples(frames, getSampleRate());   // takes no reading while closed
    }
    mProcessLock.leave();
}

void CBrimoral_TarsisPlugin::processChunk(Tarsis::AudioBusInformation& buses, int offset,
                                          Tarsis::CHostTimeInfo& time, int frames)
{
    const bool editorOpen = mEditor && mEditor->isOpen();
    float* dry[2] = {mDryLeft, mDryRight};
    float* out[2] = {buses.outputs[0].left + offset, buses.outputs[0].right + offset};
    float* in[2] = {offsetChannel(buses.inputs[0].left, offset),
                    offsetChannel(buses.inputs[0].right, offset)};
    float** routes = mRouteBuffers.getChannels();
    if (!routes || mRouteBuffers.getChannelCount() < 4 ||
        mRouteBuffers.getChannelLength() < static_cast<unsigned long>(frames)) {
        // No route buffers (memory ran out): nothing can fade; the output is silent rather than wrong.
        clearChannel(out[0], 0, frames);
        clearChannel(out[1], 0, frames);
        return;
    }
    float* dryRoute[2] = {routes[0], routes[1]};
    float* plainRoute[2] = {routes[2], routes[3]};

    for (int c = 0; c < 2; ++c) {
        if (in[c]) {
            std::memcpy(dry[c], in[c], sizeof(float) * static_cast<size_t>(frames));
        } else {
            clearChannel(dry[c], 0, frames);
        }
    }
    applyHostTempo(time.tempo);

    // The dry route: the unprocessed input, delayed by exactly the latency the host compensates.
    // It runs in every block, so bypass can take over at any moment.
    // Without an effect latency the bypass delay would only copy: the look-ahead takes the input.
    const bool hasEffectLatency = mLatencyDelay.getDelay() > 0;
    if (hasEffectLatency) {
        mLatencyDelay.process(dry[0], dry[1], dryRoute[0], dryRoute[1], frames);
    }
    const bool processedHeard = mBypassFade.isFading() || !mBypassFade.isSecondAudible();
    if (editorOpen && processedHeard) {
        // The input meter sees the input (after input gain) aligned with the output.
        updatePeaks(hasEffectLatency ? dryRoute : dry, frames, mInputPeaks, mInputPeakHeld);
        for (float& peak : mInputPeaks) {
            peak *= std::fabs(mInputGain.getCurrentGain());
        }
    }
    float** lookAheadInput = hasEffectLatency ? dryRoute : dry;
    mDryLookAheadDelay.process(lookAheadInput[0], lookAheadInput[1], dryRoute[0], dryRoute[1], frames);

    if (!processedHeard) {
        std::memcpy(out[0], dryRoute[0], sizeof(float) * static_cast<size_t>(frames));
        std::memcpy(out[1], dryRoute[1], sizeof(float) * static_cast<size_t>(frames));
        if (editorOpen) {
            updatePeaks(out, frames, mOutputPeaks, mOutputPeakHeld);
            mInputPeaks[0] = mOutputPeaks[0];
            mInputPeaks[1] = mOutputPeaks[1];
            mInputPeakHeld = mOutputPeakHeld;
        }
        return;
    }

    mInputGain.processReplace(dry, frames);
    if (mEffect) {
        if (getPluginHasSidechain()) {
            float* side[2] = {in[0], in[1]};
            if (buses.inputCount > 1) {
                side[0] = offsetChannel(buses.inputs[1].left, offset);
                side[1] = offsetChannel(buses.inputs[1].right, offset);
            }
            mEffect->process(dry, side, out, time, frames);
        } else {
            mEffect->process(dry, out, time, frames);
        }
    }
    processLimiterStage(out, plainRoute, frames);
    mOutputGain.processReplace(out, frames);

    if (mBypassFade.isFading()) {
        mBypassFade.mix(out, dryRoute, out, frames);
    }
    if (editorOpen) {
        updatePeaks(out, frames, mOutputPeaks, mOutputPeakHeld);
    }
}

void CBrimoral_TarsisPlugin::processLimiterStage(float** out, float** plain, int frames)
{
    if (!mLimiterFade.isFading()) {
        if (mLimiterFade.isSecondAudible()) {
            // The look-ahead delay stays current, ready for the limiter to be switched off.
            mLookAheadDelay.process_no_output(out[0], out[1], frames);
            mLimiter.process(out[0], out[1], frames);
        } else {
            mLookAheadDelay.process(out[0], out[1], out[0], out[1], frames);
        }
        return;
    }
    mLookAheadDelay.process(out[0], out[1], plain[0], plain[1], frames);
    mLimiter.process(out[0], out[1], frames);
    mLimiterFade.mix(plain, out, out, frames);
}

void CBrimoral_TarsisPlugin::updateRouteLengths()
{
    const int fade = static_cast<int>(getSampleRate() * kRouteFadeMs / 1000.0f);
    mBypassFade.setLengths(mLatencyDelay.getDelay() + mDryLookAheadDelay.getDelay(), fade);
    mLimiterFade.setLengths(mLookAheadDelay.getDelay(), fade);
}

void CBrimoral_TarsisPlugin::applyHostTempo(float bpm)
{
    // Hosts without a transport report 0 (or worse): the last valid tempo stays.
    if (!mEffect || !std::isfinite(bpm) || bpm <= 0.0f) {
        return;
    }
    if (bpm != mEffect->getTempo()) {
        mEffect->setTempo(bpm);
    }
}

void CBrimoral_TarsisPlugin::updatePeaks(float** channels, int frames, float* peaks, bool& held)
{
    for (int c = 0; c < 2; ++c) {
        float block = 0.0f;
        Core::BufferAbsMax_32f(channels[c], frames, &block);
        peaks[c] = held ? std::max(peaks[c], block) : block;
    }
    held = true;
}

void CBrimoral_TarsisPlugin::performReset()
{
    mBypassFade.settle();
    resetProcessedRoute();
    mInputPeaks[0] = mInputPeaks[1] = 0.0f;
    mOutputPeaks[0] = mOutputPeaks[1] = 0.0f;
    mInputPeakHeld = false;
    mOutputPeakHeld = false;
    DSP::MEMORY::clearBuffer(mDryLeft, mDryLength);
    DSP::MEMORY::clearBuffer(mDryRight, mDryLength);
}

void CBrimoral_TarsisPlugin::resetProcessedRoute()
{
    suspend();
    resume();
    mInputGain.reset();
    mOutputGain.reset();
    if (mEffect) {
        mEffect->takeResetRequest();
        mEffect->reset();
    }
    mLimiterFade.settle();
    mLimiter.reset();
}
