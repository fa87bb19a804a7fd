// Vocorra effect: one block, with the envelopes, the follower and the modulation sums.
#include "CFXVocorra.h"

#include "CFXVocorraEditor.h"

#include "BufferMath.h"
#include "VocorraSyncTimes.h"

#include <algorithm>

namespace Vocorra {

namespace {

// The stereo phase offset reaches the engine as half the Offset value: at most half a cycle.
constexpr float kOffsetCycles = 0.5f;

// Three sources can add up past the range: 0.8 + 0.6 + 0 gives 1.4 and comes back as 1. For the
// vowel shift, this limit also keeps the engine on its quicker wrapping path, which needs a shift
// within -1 .. 1.
float limitedSum(float sum)
{
    return std::clamp(sum, -1.0f, 1.0f);
}

}   // namespace

// Cuts the host's block into pieces that fit the follower's buffer, as the follower handles no
// more frames than that per call: 2500 frames at 1024 run as 1024, 1024 and 452. Envelopes and
// modulation are therefore taken once per piece.
void CFXVocorra::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    // With a host callback present, a bypassed effect still runs the full path below.
    if (getBypass() && getHostCallback() == nullptr) {
        DSP::BufferMath::copyStereoBuffer(out, in, frames);
        return;
    }
    const long followerFrames = mFollower.getMaxFrames();
    // Without a buffer the follower reports 0 frames; the fallback keeps the loop advancing.
    const long piece = followerFrames > 0 ? followerFrames : CVocorraFollower::kDefaultFrames;
    // A copy that moves on with each piece; otherwise every piece would place the envelopes at the
    // block's start.
    Tarsis::CHostTimeInfo pieceTime = time;
    for (long done = 0; done < frames;) {
        const long n = std::min(frames - done, piece);
        float* pieceIn[2] = {in[0] + done, in[1] + done};
        float* pieceOut[2] = {out[0] + done, out[1] + done};
        processPiece(pieceIn, pieceOut, pieceTime, int(n));
        pieceTime.advance(n, getSampleRate());
        done += n;
    }
    CFXVocorraEditor* editor = mEditor.load(std::memory_order_acquire);
    if (editor && editor->isEditorOpen()) {
        editor->notifyProcessedSamples(frames);
    }
}

void CFXVocorra::processPiece(float** in, float** out, const Tarsis::CHostTimeInfo& time, int frames)
{
    float envelope1 = 0.0f;
    float envelope2 = 0.0f;
    float follower = 0.0f;
    if (!time.playing && !getPlayState()) {
        // Stopped and not playing on its own: the envelopes stand; a finished one starts over.
        int segment = 0;
        float fraction = 0.0f;
        mEnvelopes[0].getCurrentPosition(segment, fraction);
        // The first envelope alone decides; both restart with the LFO so that they stay aligned.
        if (segment == -1 && mEnvelopes[0].getNumPoints() > 0) {
            mEnvelopes[0].reset(0.0);
            mEnvelopes[1].reset(0.0);
            mEngine.resetLfo(0.0f);
        }
    } else {
        // When only the effect's own play state is set, nothing is repositioned and the envelopes
        // run on from where they stand.
        if (time.playing) {
            // Placed at the song position every block: the same position always sounds the same.
            const double at = time.samplePosition +
                              currentValue(kTimeOffset) * getSamplesFrom16th(getTempo(), getSampleRate());
            mEnvelopes[0].reset(at);
            mEnvelopes[1].reset(at);
            if (isSynced()) {
                mEngine.resetLfo(float(at));
            }
        }
        envelope1 = mEnvelopes[0].processBlock(frames);
        envelope2 = mEnvelopes[1].processBlock(frames);
        // Must come before the engine runs: out may be the same memory as in.
        follower = mFollower.process(in[0], in[1], frames);
        CFXVocorraEditor* editor = mEditor.load(std::memory_order_acquire);
        Tarsis::CNChannelBuffer& shown = mFollower.getBuffer();
        // Channel 2 holds the level. The next piece overwrites this buffer, so it is copied now.
        if (editor && editor->isEditorOpen() && shown.getChannelCount() >= 3) {
            float* inputs[2] = {shown.getChannel(0), shown.getChannel(1)};
            editor->copyEnvelopeFollowerData(inputs, shown.getChannel(2), frames);
        }
    }
    // The engine reads its settings once per call, so they are set first.
    applyModulation(envelope1, envelope2, follower);
    mEngine.process(in, out, frames, time.samplePosition);
}

void CFXVocorra::applyModulation(float envelope1, float envelope2, float follower)
{
    auto sum = [&](int fromEnvelope1, int fromEnvelope2, int fromFollower) {
        return limitedSum(envelope1 * currentValue(fromEnvelope1) + envelope2 * currentValue(fromEnvelope2) +
                          follower * currentValue(fromFollower));
    };
    auto modulated = [&](int target, float amount) {
        mModValues[target] = amount;
        return mParameters[target]->getCurrentValueModified(amount);
    };
    using Engine = libFX::CFX_Vocorra;
    mEngine.setParameter(Engine::kMix, modulated(kMix, sum(kEnv1ToMix, kEnv2ToMix, kFolwr1ToMix)));
    // Modulation of Speed moves the vowel position and leaves the LFO rate alone.
    mEngine.setVowelShift(sum(kEnv1ToSpeed, kEnv2ToSpeed, kFolwr1ToSpeed));
    mEngine.setParameter(Engine::kLfoRate,
                         std::atomic_ref<float>(mModValues[kSpeed]).load(std::memory_order_relaxed));
    mEngine.setParameter(Engine::kFormant,
                         modulated(kFormant, sum(kEnv1ToFormant, kEnv2ToFormant, kFolwr1ToFormant)));
    // A full Offset of 1 gives 0.5, so the right channel's LFO runs half a cycle ahead.
    mEngine.setParameter(Engine::kStereoPhase,
                         kOffsetCycles *
                             modulated(kOffset, sum(kEnv1ToOffset, kEnv2ToOffset, kFolwr1ToOffset)));
    mEngine.setParameter(Engine::kCrusherRate,
                         modulated(kRobotize, sum(kEnv1ToRobotize, kEnv2ToRobotize, kFolwr1ToRobot)));
}

}   // namespace Vocorra
