// The Holdwane effect: the sequencer on a simulated transport, the transport's effects on Freeze,
// locator jumps, the record length and its preference, and the mapping of tempo and parameters.
#include "AllocationCounter.h"
#include "CBrimoral_TarsisPlugin.h"
#include "ContentLocation.h"
#include "HoldwaneTestEffect.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace HoldwaneTest;
using namespace Holdwane;

namespace {

// Records the inner-rate sample (the ring's write position) at each change of Freeze.
class CFreezeEdges : public Tarsis::ParameterChangeListener
{
public:
    explicit CFreezeEdges(CFXHoldwane& effect) : mEffect(effect)
    {
        mEffect.getParameterProperty(kFreeze)->AddListener(this, false);
    }
    ~CFreezeEdges() override { mEffect.getParameterProperty(kFreeze)->ForgetListener(this); }

    void parameterChanged(Tarsis::ParameterProperty* parameter) override
    {
        const bool on = parameter->getCurrentValue() > 0.5f;
        if (on != mOn && mEdges.size() < mEdges.capacity()) {
            mEdges.push_back(mEffect.getEngine()->getFreezingBuffer().getWritePosition());
        }
        mOn = on;
    }

    std::vector<int> mEdges = std::vector<int>(0);
    bool mOn = false;

private:
    CFXHoldwane& mEffect;
};

// The sequencer on, "1/16", every other step frozen.
void alternateFreezeSteps(CEffectOnTransport& host)
{
    sequencer_info_t* sequencer = host.effect->getSequencerInfo();
    for (int s = 0; s < kSequencerSteps; ++s) {
        sequencer->freezeSteps[s] = s % 2 == 0 ? 1 : 0;
    }
    host.set(kSeqResolution, 3.0f);
    host.set(kSeqLength, 15.0f);   // 64 steps
    host.set(kSeqOnOff, 1.0f);
}

std::vector<int> freezeEdges(float rate, int block, int frames)
{
    CEffectOnTransport host(rate, block);
    alternateFreezeSteps(host);
    CFreezeEdges edges(*host.effect);
    edges.mEdges.reserve(64);
    host.playing = true;
    host.runSilence(static_cast<size_t>(frames));
    return edges.mEdges;
}

}   // namespace

TEST(CFXHoldwaneTest, SixteenthStepsAt120BpmSwitchFreezeOnTheirBoundaries)
{
    // At 44.1 kHz every step of "1/16" lasts 5512.5 samples: step k starts at ceil(k x 5512.5),
    // whatever the host's block size.
    const std::vector<int> edges64 = freezeEdges(44100.0f, 64, 44100);
    const std::vector<int> edges512 = freezeEdges(44100.0f, 512, 44100);
    ASSERT_EQ(edges64.size(), 8u);
    for (size_t k = 0; k < edges64.size(); ++k) {
        EXPECT_EQ(edges64[k], static_cast<int>(std::ceil(k * 5512.5))) << k;
    }
    EXPECT_EQ(edges512, edges64);
    // At 48 kHz the steps fall on the same inner-rate samples, give or take one.
    const std::vector<int> at48k64 = freezeEdges(48000.0f, 64, 48000);
    const std::vector<int> at48k512 = freezeEdges(48000.0f, 512, 48000);
    ASSERT_EQ(at48k64.size(), at48k512.size());
    ASSERT_GE(at48k64.size(), 7u);
    for (size_t k = 0; k < at48k64.size(); ++k) {
        EXPECT_NEAR(at48k64[k], at48k512[k], 1) << k;
        EXPECT_NEAR(at48k64[k], std::ceil(k * 5512.5), 1) << k;
    }
}

TEST(CFXHoldwaneTest, TheOffsetShiftsThePatternAndStepsWrap)
{
    // "SeqOffset" 0.25 over 64 steps plays step (k - 15) mod 64 where k is the unshifted step.
    CEffectOnTransport host(44100.0f, 1);
    alternateFreezeSteps(host);
    host.set(kSeqOffset, 0.25f);
    host.playing = true;
    host.runSilence(1);
    for (int k : {0, 1, 14, 15, 16, 40, 63}) {
        host.samplePosition = k * 5512.5 + 100.0;
        host.runSilence(1);
        EXPECT_EQ(host.effect->getSequencerInfo()->currentStep.load(), ((k - 15) % 64 + 64) % 64) << k;
    }
}

TEST(CFXHoldwaneTest, ABlockStartingOnAStepBoundaryChangesFreezeAtItsFirstFrame)
{
    // A position exactly on a boundary gives a sub-block of one frame, then the rest of the step.
    CEffectOnTransport host(44100.0f, 64);
    alternateFreezeSteps(host);
    CFreezeEdges edges(*host.effect);
    edges.mEdges.reserve(8);
    host.playing = true;
    host.runSilence(512);   // step 0: on at inner sample 0
    host.samplePosition = 5600.0;
    host.runSilence(64);             // step 1: off at the block's start, inner sample 512
    host.samplePosition = 11025.0;   // exactly where step 2 starts
    host.runSilence(64);             // on again at the block's first frame, inner sample 576
    EXPECT_EQ(edges.mEdges, (std::vector<int>{0, 512, 576}));
    EXPECT_EQ(host.effect->getSequencerInfo()->currentStep.load(), 2);
}

TEST(CFXHoldwaneTest, AStopReleasesTheSequencersFreezeButNotTheUsers)
{
    for (bool user : {false, true}) {
        SCOPED_TRACE(user ? "user's freeze" : "sequencer's freeze");
        CEffectOnTransport host;
        alternateFreezeSteps(host);
        if (user) {
            host.set(kFreeze, 1.0f);
        }
        host.playing = true;
        host.runSilence(1000);   // step 0 freezes
        EXPECT_TRUE(host.effect->getParameterProperty(kFreeze)->getCurrentValue_asBOOL());
        host.playing = false;
        host.runSilence(64);
        EXPECT_EQ(host.effect->getParameterProperty(kFreeze)->getCurrentValue_asBOOL(), user);
        EXPECT_EQ(host.effect->getSequencerInfo()->currentStep.load(), -1);   // stopped: no step
    }
}

TEST(CFXHoldwaneTest, SwitchingTheSequencerOffSwitchesFreezeOff)
{
    CEffectOnTransport host;
    alternateFreezeSteps(host);
    host.playing = true;
    host.runSilence(1000);
    ASSERT_TRUE(host.effect->getParameterProperty(kFreeze)->getCurrentValue_asBOOL());
    host.set(kSeqOnOff, 0.0f);
    EXPECT_FALSE(host.effect->getParameterProperty(kFreeze)->getCurrentValue_asBOOL());
    host.runSilence(5000);
    EXPECT_FALSE(host.effect->getEngine()->isFrozen());
}

TEST(CFXHoldwaneTest, ResetStepsJumpTheReplayOncePerStep)
{
    CEffectOnTransport host(44100.0f, 64);
    sequencer_info_t* sequencer = host.effect->getSequencerInfo();
    sequencer->resetSteps[1] = 1;
    host.set(kSeqResolution, 3.0f);
    host.set(kSeqOnOff, 1.0f);
    host.set(kSpeed, 0.0f);
    host.set(kFreeze, 0.0f);
    host.playing = true;
    host.runSilence(5513 + 4096 + 64);   // step 1's jump takes effect 4096 samples after it begins
    const libFX::libFXFreezingBuffer& ring = host.effect->getEngine()->getFreezingBuffer();
    // While playing at speed 0 the read head stands; the jump brought it to the write head.
    EXPECT_NEAR(ring.getWritePosition() - ring.getReadPosition(), 64.0, 64.0);
    host.runSilence(4096);
    EXPECT_GT(ring.getWritePosition() - ring.getReadPosition(), 4000.0);   // no second jump
}

TEST(CFXHoldwaneTest, ALocatorJumpIsReportedOnce)
{
    CEffectOnTransport host(44100.0f, 64);
    host.playing = true;
    host.runSilence(6400);
    libFX::libFXHoldwane* engine = host.effect->getEngine();
    host.samplePosition += 441000.0;   // ten seconds on: 20 quarter notes at 120 BPM
    host.runSilence(64);
    const double afterJump = engine->getSongPosition();
    EXPECT_NEAR(afterJump, (6400.0 + 441000.0 + 64.0) / 22050.0, 1e-6);
    // The host's quarter notes go their own way now; the engine follows its own position.
    host.quarterOffset = 7.0;
    host.runSilence(64 * 10);
    EXPECT_NEAR(engine->getSongPosition(), afterJump + 640.0 / 22050.0, 1e-6);
}

TEST(CFXHoldwaneTest, AStartResetsAndStoppedBlocksKeepTheStepAtMinusOne)
{
    CEffectOnTransport host;
    alternateFreezeSteps(host);
    host.runSilence(2000);
    EXPECT_EQ(host.effect->getSequencerInfo()->currentStep.load(), -1);
    EXPECT_FALSE(host.effect->getParameterProperty(kFreeze)->getCurrentValue_asBOOL());
    host.playing = true;
    host.runSilence(64);
    EXPECT_EQ(host.effect->getSequencerInfo()->currentStep.load(), 0);
    EXPECT_EQ(host.effect->getEngine()->getFreezingBuffer().getWritePosition(), 64);   // the ring restarted
}

TEST(CFXHoldwaneTest, SequencerLengthsAndResolutions)
{
    struct Case
    {
        float resolution;
        float length;
        int steps;
        double stepSamples;
    };
    const Case cases[] = {
        {3.0f, 15.0f, 64, 5512.5},                                              // "1/16": four steps a beat
        {3.0f, 0.0f, 4, 5512.5},          {10.0f, 15.0f, 48, 88200.0 / 24.0},   // "1/16T": three steps a beat
        {10.0f, 0.0f, 3, 88200.0 / 24.0}, {7.0f, 3.0f, 16, 88200.0},            // "1 Bar"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " " << c.length);
        CEffectOnTransport host;
        host.set(kSeqLength, c.length);
        host.set(kSeqResolution, c.resolution);
        EXPECT_EQ(host.effect->getSequencerInfo()->stepCount.load(), c.steps);
        EXPECT_NEAR(host.effect->getSequencerInfo()->stepLength.load(), c.stepSamples,
                    1e-3);   // bars in float
    }
}

TEST(CFXHoldwaneTest, AHostTempoOfZeroOrNaNLeavesTheLastValidTempo)
{
    CEffectOnTransport host;
    host.tempo = 90.0f;
    host.runSilence(64);
    for (float bad : {0.0f, -120.0f, NAN}) {
        host.tempo = bad;
        host.runSilence(64);
        EXPECT_EQ(host.effect->getTempo(), 90.0f);
        EXPECT_EQ(host.effect->getEngine()->getTempo(), 90.0f);
    }
}

TEST(CFXHoldwaneTest, ASixtyFourStepPatternAllocatesNothing)
{
    CEffectOnTransport host(48000.0f, 64);
    sequencer_info_t* sequencer = host.effect->getSequencerInfo();
    for (int s = 0; s < kSequencerSteps; ++s) {
        sequencer->freezeSteps[s] = s % 3 == 0 ? 1 : 0;
        sequencer->resetSteps[s] = s % 5 == 0 ? 1 : 0;
    }
    host.set(kSeqResolution, 0.0f);   // "1/128": a step every 689 samples
    host.set(kSeqLength, 15.0f);
    host.set(kSeqOnOff, 1.0f);
    host.set(kMixGrainSpectral, 0.5f);
    host.playing = true;
    Stereo input = Stereo::of(sine(300.0, 48000.0, 48000));
    Stereo output(input.frames());
    host.run(input);   // the first pass may settle
    CAllocationCounter counter;
    for (size_t at = 0; at + 64 <= input.frames(); at += 64) {
        float* in[2] = {input.left.data() + at, input.right.data() + at};
        float* out[2] = {output.left.data() + at, output.right.data() + at};
        host.processBlock(in, out, 64);
    }
    EXPECT_EQ(counter.count(), 0);
}

// The record length and its preference

TEST(CFXHoldwaneTest, TheDefaultRecordLengthComesFromThePreference)
{
    struct Case
    {
        const char* stored;   // nullptr: no preference
        int index;
        int frames;
    };
    const Case cases[] = {{nullptr, kRecord60s, 2646010},
                          {"120", kRecord120s, 5292010},
                          {"10", kRecord10s, 441010},
                          {"abc", kRecord60s, 2646010},
                          {"120 ", kRecord60s, 2646010}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        CTemporaryHome home("record-length");
        if (c.stored) {
            ASSERT_TRUE(gRegistryHandler.setString("DefaultBufferSize", c.stored));
        }
        CFXHoldwane effect;
        EXPECT_EQ(effect.getRecordBufferSizeIndex(), c.index);
        EXPECT_EQ(effect.getEngine()->getRecordBufferSampleSize(), c.frames);
    }
}

TEST(CFXHoldwaneTest, SettingTheDefaultWritesThePreferenceAndKeepsTheCurrentLength)
{
    CTemporaryHome home("default-record-length");
    CFXHoldwane effect;
    effect.setDefaultRecordBufferSize(kRecord300s);
    char stored[260] = {};
    ASSERT_TRUE(gRegistryHandler.getString("DefaultBufferSize", stored, ""));
    EXPECT_STREQ(stored, "300");
    EXPECT_EQ(effect.getRecordBufferSizeIndex(), kRecord60s);
    EXPECT_EQ(effect.getDefaultRecordBufferSizeIndex(), kRecord300s);
    effect.setRecordBufferSize(kRecord10s);
    EXPECT_EQ(effect.getEngine()->getRecordBufferSampleSize(), 441010);
    for (int bad : {-1, static_cast<int>(kRecordSizeCount)}) {
        effect.setRecordBufferSize(bad);   // ignored
        effect.setDefaultRecordBufferSize(bad);
    }
    EXPECT_EQ(effect.getRecordBufferSizeIndex(), kRecord10s);
    EXPECT_EQ(effect.getDefaultRecordBufferSizeIndex(), kRecord300s);
}

TEST(CFXHoldwaneTest, ARingThatCannotBeHadKeepsTheIndex)
{
    CFXHoldwane effect;
    effect.setRecordBufferSize(kRecord10s);
    {
        CLargeAllocationFailure failure(1 << 20);
        effect.setRecordBufferSize(kRecord300s);
    }
    EXPECT_EQ(effect.getRecordBufferSizeIndex(), kRecord10s);
    EXPECT_EQ(effect.getEngine()->getRecordBufferSampleSize(), 441010);
}

TEST(CFXHoldwaneTest, ParametersReachTheEngineWithTheirListValues)
{
    CEffectOnTransport host;
    host.set(kMiscEnv2 + kEnvLength, 26.0f);   // "1D Bar": 1.5 bars
    host.set(kMiscEnv2 + kEnvNumSteps, 8.0f);
    // 1.5 bars at 120 BPM in 8 steps.
    EXPECT_DOUBLE_EQ(host.effect->getEngine()->getStepEnvelope(3)->getTickSampleLength(),
                     1.5 * 88200.0 / 8.0);
    EXPECT_EQ(host.effect->getLatencySamples(), 7708);
    EXPECT_EQ(host.effect->getDesiredBlockSize(), 44);
    EXPECT_EQ(host.effect->getParameterCount(), 72);
    EXPECT_STREQ(host.effect->getEffectName(), "Holdwane");
    EXPECT_EQ(host.effect->getParameterProperty(72), nullptr);
}

TEST(CFXHoldwaneTest, ReportedLatencyMatchesAnImpulseInsideTheShellAtEveryRate)
{
    // The engine's 7708 samples scale with the host rate; the converter adds its own delay. Bypass
    // delays the dry signal by the same amount.
    struct Case
    {
        float rate;
        int tolerance;
    };
    const Case cases[] = {{44100.0f, 0}, {48000.0f, 1}, {96000.0f, 1}};
    for (const Case& c : cases) {
        for (bool bypass : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.rate << (bypass ? " bypassed" : ""));
            CBrimoral_TarsisPlugin shell(nullptr);
            shell.setSampleRate(c.rate);
            shell.setBlockSize(shell.getDesiredProcessBlockSize());
            shell.getParameterProperty("kBypass")->setValue(bypass ? 1.0f : 0.0f);
            const int latency = shell.getOutputLatency();
            const int lookAhead = static_cast<int>(2.0f * c.rate / 1000.0f + 1.0f);
            if (c.rate == 44100.0f) {
                EXPECT_EQ(latency, 7708 + lookAhead);
            } else {
                EXPECT_NEAR(latency - lookAhead, std::lround(7708.0 * c.rate / 44100.0), 20);
            }
            const size_t frames = static_cast<size_t>(latency) + 2000;
            Stereo input(frames);
            input.left[0] = input.right[0] = 0.5f;
            Stereo output(frames);
            const int block = static_cast<int>(shell.getDesiredProcessBlockSize());
            for (size_t at = 0; at < frames; at += static_cast<size_t>(block)) {
                const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), frames - at));
                float* in[2] = {input.left.data() + at, input.right.data() + at};
                float* out[2] = {output.left.data() + at, output.right.data() + at};
                Tarsis::AudioBusInformation buses(in, 1, out, 1, n);
                buses.hostTime.tempo = 120.0f;
                shell.processAudio(buses);
            }
            const size_t peak = peakIndex(output.left);
            EXPECT_NEAR(static_cast<double>(peak), latency, c.tolerance);
            EXPECT_GT(std::fabs(output.left[peak]), 0.3f);
        }
    }
}

TEST(CFXHoldwaneTest, AResetForgetsWhatTheConvertersHeld)
{
    // At a host rate other than 44.1 kHz the converters carry the last input; a reset (a transport
    // start, or a host's deactivation) must leave nothing of it in the silence that follows.
    CEffectOnTransport host(48000.0f, 512);
    host.run(Stereo::of(sine(440.0, 48000.0, 9600, 0.9)));
    host.effect->reset();
    const Stereo after = host.runSilence(4800);
    EXPECT_LT(std::max(absMax(after.left), absMax(after.right)), 1e-6f);
}

TEST(CFXHoldwaneTest, AResetForgetsEverythingWithEveryControlTurnedUp)
{
    // Turned up, the spectral smear holds its magnitudes for ever: a reset must drop that held
    // spectrum as it drops the recorded ring, or the old tone comes back out of silence.
    for (const float value : {1.0f, 0.75f}) {
        SCOPED_TRACE(value);
        CEffectOnTransport host(48000.0f, 256);
        for (int row = 0; row < kNumParams; ++row) {
            host.set(row, value);
        }
        host.run(Stereo::of(sine(440.0, 48000.0, 9600, 0.9)));
        host.effect->reset();
        const Stereo after = host.runSilence(9600);
        EXPECT_LT(std::max(absMax(after.left), absMax(after.right)), 1e-6f);
    }
}
