// Vocorra::CFXVocorra: defaults, the modulation sums handed to the engine, the transport states,
// Speed/Speed Synced/Sync, tempo, the envelope lengths with Time Offset's range, bypass and pieces.
#include "VocorraEffectFixture.h"
#include "VocorraSyncTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vocorra;
using namespace VocorraTest;
using Engine = libFX::CFX_Vocorra;

// Plays short blocks through the effect and reads back the modulation sums it exposes and the
// values its engine, envelopes and follower hold afterwards. Tests build their own instances with
// makeEffect, set parameters by row, describe the song with a transport and then play. Two
// switches decide whether modulation runs: the transport's playing state and the effect's own play
// flag, so the order of those calls matters. Where a value has a musical length, the tests start
// from 120 BPM, where a quarter note lasts 500 ms or 22050 samples at 44100 Hz.
TEST(CFXVocorraTest, StartsWithRampEnvelopesAndTheLfoAtRestAndMakesItsEditorOnRequest)
{
    auto effect = makeEffect();
    Meruv::CFXGenericEditor* editor = effect->getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(effect->getEditor(), editor);
    EXPECT_EQ(effect->getParameterCount(), 29);
    EXPECT_STREQ(effect->getEffectName(), "Vocorra");
    EXPECT_EQ(effect->getDesiredBlockSize(), 44);
    effect->resetTail();
    EXPECT_TRUE(effect->isActive());
    EXPECT_TRUE(effect->isSynced());
    EXPECT_TRUE(effect->getPlayState());
    EXPECT_EQ(*effect->getModValuePRT(kSpeed), 0.0f);   // Speed Synced "off"
    EXPECT_EQ(effect->getModValuePRT(kNumParams), nullptr);
    // The range is half the longer envelope in either direction, counted in sixteenths: the
    // default two quarter notes are eight sixteenths, hence -4 to 4.
    EXPECT_EQ(effect->getParameterProperty(kTimeOffset)->getMin(), -4.0f);
    EXPECT_EQ(effect->getParameterProperty(kTimeOffset)->getMax(), 4.0f);
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(effect->getEnvelopeLengthIndex(e), 1);
        DSP::CNPointEnvelope& envelope = effect->getEnvelope(e);
        ASSERT_EQ(envelope.getNumPoints(), 1);
        EXPECT_EQ(envelope.getStartLevel(), 0.0f);
        EXPECT_DOUBLE_EQ(envelope.getPoint(0)->timeMs, 1000.0);   // two quarter notes at 120 BPM
        EXPECT_EQ(envelope.getPoint(0)->level, 1.0f);
        EXPECT_EQ(envelope.getPoint(0)->flags, 1);
    }
    EXPECT_STREQ(CFXVocorra::getLengthTableInfo(3).text, "2 Bars");
    // Indices outside the table take its nearest end: -2 gives the first entry, one quarter note,
    // and 9 the last, 32 quarter notes.
    EXPECT_EQ(CFXVocorra::getLengthTableInfo(-2).quarterNotes, 1);
    EXPECT_EQ(CFXVocorra::getLengthTableInfo(9).quarterNotes, 32);
}

TEST(CFXVocorraTest, ModulationSumsMoveTheEngineFromThePlainValues)
{
    // Envelope 1 holds the level given, envelope 2 and the follower (silent input) stay at 0.
    struct Case
    {
        const char* what;
        float envelope1;
        std::vector<std::pair<int, float>> amounts;
        float mixAmount;   // the Mix sum as the effect exposes it
        // Expected engine values. The shift is the Speed sum itself, and stereoPhase is half of
        // Offset, so the plain 0.6 arrives as 0.3.
        float mix, shift, formant, stereoPhase, crusherHz;
    };
    // A positive sum covers that share of the way from the plain value to the top of its range, a
    // negative one the way to the bottom. Mix 0.3 with a sum of 0.5 gives 0.3 + 0.5 x 0.7 = 0.65;
    // Robotize 20000 with -0.5 loses half of its 12000 Hz above the lowest value, 8000, and gives
    // 14000.
    const std::vector<Case> cases = {
        {"no amounts", 1.0f, {}, 0.0f, 0.3f, 0.0f, 0.7f, 0.3f, 20000.0f},
        {"Env1ToMix +1", 1.0f, {{kEnv1ToMix, 1.0f}}, 1.0f, 1.0f, 0.0f, 0.7f, 0.3f, 20000.0f},
        {"Env1ToMix -1", 1.0f, {{kEnv1ToMix, -1.0f}}, -1.0f, 0.0f, 0.0f, 0.7f, 0.3f, 20000.0f},
        {"Env1ToMix at half level", 0.5f, {{kEnv1ToMix, 1.0f}}, 0.5f, 0.65f, 0.0f, 0.7f, 0.3f, 20000.0f},
        {"Env1ToSpeed 0.5", 1.0f, {{kEnv1ToSpeed, 0.5f}}, 0.0f, 0.3f, 0.5f, 0.7f, 0.3f, 20000.0f},
        {"Env1ToFormant +0.5", 1.0f, {{kEnv1ToFormant, 0.5f}}, 0.0f, 0.3f, 0.0f, 0.85f, 0.3f, 20000.0f},
        {"Env1ToOffset -0.5", 1.0f, {{kEnv1ToOffset, -0.5f}}, 0.0f, 0.3f, 0.0f, 0.7f, 0.15f, 20000.0f},
        {"Env1ToRobotize -0.5", 1.0f, {{kEnv1ToRobotize, -0.5f}}, 0.0f, 0.3f, 0.0f, 0.7f, 0.3f, 14000.0f},
        {"sums limited to 1",
         1.0f,
         {{kEnv1ToMix, 1.0f}, {kEnv1ToSpeed, 1.0f}},
         1.0f,
         1.0f,
         1.0f,
         0.7f,
         0.3f,
         20000.0f},
        {"envelope 2 unheard",
         1.0f,
         {{kEnv2ToMix, 1.0f}, {kEnv2ToSpeed, 1.0f}},
         0.0f,
         0.3f,
         0.0f,
         0.7f,
         0.3f,
         20000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto effect = makeEffect();
        set(*effect, kMix, 0.3f);
        set(*effect, kFormant, 0.7f);
        set(*effect, kOffset, 0.6f);
        set(*effect, kRobotize, 20000.0f);
        for (const auto& [row, amount] : c.amounts) {
            set(*effect, row, amount);
        }
        holdEnvelopeAt(*effect, 0, c.envelope1);
        // Envelope 2 is a rising ramp by default and moves on even with the song stopped while the
        // play flag is on. Without holding it, the "envelope 2 unheard" case would pick up a small
        // level.
        holdEnvelopeAt(*effect, 1, 0.0f);
        Tarsis::CHostTimeInfo time = transport(false);
        play(*effect, Stereo(44), time);
        const Engine& engine = effect->getEngine();
        EXPECT_NEAR(engine.getParameter(Engine::kMix), c.mix, 1e-5f);
        EXPECT_NEAR(engine.getVowelShift(), c.shift, 1e-6f);
        EXPECT_NEAR(engine.getParameter(Engine::kFormant), c.formant, 1e-5f);
        EXPECT_NEAR(engine.getParameter(Engine::kStereoPhase), c.stereoPhase, 1e-5f);
        EXPECT_NEAR(engine.getParameter(Engine::kCrusherRate), c.crusherHz, 0.05f);
        // The exposed value is the sum before it is applied to the knob: at half level it is 0.5
        // while the engine's mix is 0.65.
        EXPECT_NEAR(*effect->getModValuePRT(kMix), c.mixAmount, 1e-6f);
    }
}

TEST(CFXVocorraTest, FollowerModulatesOnlyWhileItRuns)
{
    auto effect = makeEffect();
    set(*effect, kFolwr1Attack, 1.0f);
    set(*effect, kFolwr1ToMix, 1.0f);
    set(*effect, kMix, 0.0f);
    // A tenth of a second at full scale is a hundred times the 1 ms attack, so the level has time
    // to settle near 1 before it is read.
    const Stereo loud = stereoOf(tone(300.0, 1.0f, kEffectRate, 4410));
    Tarsis::CHostTimeInfo time = transport(true);
    play(*effect, loud, time);
    EXPECT_GT(effect->getEngine().getParameter(Engine::kMix), 0.9f);
    EXPECT_GT(effect->getFollower().getLevel(), 0.9f);

    // Stopped with the play flag off: the follower rests and the plain Mix is heard.
    effect->setPlayState(false);
    // Both switches have to be off here: with the play flag on, a stopped transport still lets the
    // modulation run.
    time = transport(false);
    play(*effect, loud, time);
    // The input is as loud as before, so an exact zero shows that the follower is really at rest
    // and not just hearing less.
    EXPECT_EQ(effect->getEngine().getParameter(Engine::kMix), 0.0f);
    EXPECT_EQ(*effect->getModValuePRT(kMix), 0.0f);
}

TEST(CFXVocorraTest, PlayingTheSameSongPositionGivesTheSameModulation)
{
    // Envelope 1 on the mix and the vowel, a synced LFO at "1/4": one instance played from the
    // start, one jumping straight to the position, one a block late with Time Offset moving it back.
    auto setUp = [](CFXVocorra& effect) {
        set(effect, kSpeedSynced, 1.0f);
        set(effect, kEnv1ToMix, 1.0f);
        set(effect, kEnv1ToSpeed, 0.3f);
        set(effect, kMix, 0.0f);
    };
    auto fromStart = makeEffect();
    auto jumping = makeEffect();
    auto offset = makeEffect();
    for (CFXVocorra* effect : {fromStart.get(), jumping.get(), offset.get()}) {
        setUp(*effect);
    }
    // One cycle per quarter note, which lasts half a second at 120 BPM, makes 2 Hz.
    ASSERT_FLOAT_EQ(*fromStart->getModValuePRT(kSpeed), 2.0f);
    const double position = 30000.0;   // 0.68 s: within the envelope's second run
    Tarsis::CHostTimeInfo time = transport(true);
    // The extra 44 frames bring this instance to the end of the same block the jumping one plays,
    // so both are compared at sample 30044.
    play(*fromStart, Stereo(size_t(position) + 44), time);
    time = transport(true, position);
    play(*jumping, Stereo(44), time);
    set(*offset, kTimeOffset, 1.0f);   // a sixteenth, 5512.5 samples, later in the envelope
    // The song stands 5512.5 samples earlier and Time Offset adds the same amount back, so the
    // modulation position is again 30000.
    time = transport(true, position - 5512.5);
    play(*offset, Stereo(44), time);
    for (CFXVocorra* effect : {jumping.get(), offset.get()}) {
        EXPECT_NEAR(*effect->getModValuePRT(kMix), *fromStart->getModValuePRT(kMix), 1e-6f);
        EXPECT_NEAR(effect->getEngine().getVowelShift(), fromStart->getEngine().getVowelShift(), 1e-6f);
        // Time Offset has to move the LFO along with the envelope: a sixteenth is a quarter of
        // this LFO's cycle, so a phase left behind would be off by 0.25.
        EXPECT_NEAR(effect->getEngine().getLfoPhase(0), fromStart->getEngine().getLfoPhase(0), 1e-4f);
    }
    // The ramp has covered about 30000 of its 44100 samples, or 0.68. The bounds make sure the
    // instances did not merely agree on a resting value of 0 or a finished ramp.
    EXPECT_GT(*fromStart->getModValuePRT(kMix), 0.3f);
    EXPECT_LT(*fromStart->getModValuePRT(kMix), 0.9f);
}

TEST(CFXVocorraTest, StoppedTheEnvelopesStandOrRunOnByThePlayFlag)
{
    auto effect = makeEffect();
    DSP::CNPointEnvelope& envelope = effect->getEnvelope(0);
    // Gives the segment and the fraction covered within it; the segment is -1 once a non-looping
    // envelope has passed its end.
    auto position = [&envelope] {
        int segment = 0;
        float fraction = 0.0f;
        envelope.getCurrentPosition(segment, fraction);
        return std::pair<int, float>(segment, fraction);
    };
    Tarsis::CHostTimeInfo time = transport(false);
    play(*effect, Stereo(4410), time);   // the play flag on: a tenth of the 1000 ms ramp
    // The tolerance of 0.002 is 2 ms, about two blocks of 44 samples.
    EXPECT_NEAR(position().second, 0.1f, 0.002f);

    effect->setPlayState(false);
    const auto standing = position();
    play(*effect, Stereo(4410), time);
    EXPECT_EQ(position(), standing);

    // An envelope that has run past its end (a ring no more) starts over, and the LFO with it.
    envelope.setLoopMode(false);
    set(*effect, kSpeedSync, 0.0f);
    set(*effect, kSpeed, 5.0f);
    effect->setPlayState(true);
    // Another full ramp length on top of the tenth already played carries the envelope past its
    // end, where it stays because looping is off.
    play(*effect, Stereo(44100), time);
    ASSERT_EQ(position().first, -1);
    effect->setPlayState(false);
    play(*effect, Stereo(44), time);
    EXPECT_EQ(position().first, 0);
    // The phase counts from 0 at the start of this one block: 44 samples at 5 Hz are about 0.005
    // of a cycle. The second spent running beforehand must leave no trace.
    EXPECT_NEAR(effect->getEngine().getLfoPhase(0), 44.0f * 5.0f / kEffectRate, 1e-6f);
}

TEST(CFXVocorraTest, SyncTakesTheFreeKnobsPositionAndTheRateChangesAtOnce)
{
    auto effect = makeEffect();
    Tarsis::ParameterProperty* speed = effect->getParameterProperty(kSpeed);
    Tarsis::ParameterProperty* synced = effect->getParameterProperty(kSpeedSynced);
    set(*effect, kSpeedSync, 0.0f);
    set(*effect, kSpeed, 2.0f);
    EXPECT_FLOAT_EQ(*effect->getModValuePRT(kSpeed), 2.0f);
    EXPECT_FLOAT_EQ(effect->getEngine().getParameter(Engine::kLfoRate), 2.0f);
    // The two knobs share their normalized position even while Sync is off, which is why switching
    // it on below needs no extra step to line them up.
    EXPECT_FLOAT_EQ(synced->getCurrentValue_normalized(), speed->getCurrentValue_normalized());

    set(*effect, kSpeedSync, 1.0f);
    EXPECT_FLOAT_EQ(synced->getCurrentValue_normalized(), speed->getCurrentValue_normalized());
    // Subtracting 0.99 and truncating turns the knob's value, which counts from 1, into an index
    // from 0: a value of 9 becomes 8.01 and then 8.
    const float expected =
        BeatTime2Hz(int(std::trunc(synced->getCurrentValue() - 0.99f)), 120.0f, kEffectRate);
    // A rate of 0 would mean the synced knob landed on "off", and 2 Hz would equal the free rate;
    // either would hide whether the switch took effect.
    EXPECT_GT(expected, 0.0f);
    EXPECT_NE(expected, 2.0f);
    EXPECT_FLOAT_EQ(*effect->getModValuePRT(kSpeed), expected);
    EXPECT_FLOAT_EQ(effect->getEngine().getParameter(Engine::kLfoRate), expected);

    // Either knob moves the other; below 0.01 Hz Speed stands still.
    set(*effect, kSpeedSynced, 9.0f);   // "1/2D"
    EXPECT_FLOAT_EQ(speed->getCurrentValue_normalized(), synced->getCurrentValue_normalized());
    EXPECT_FLOAT_EQ(*effect->getModValuePRT(kSpeed), BeatTime2Hz(8, 120.0f, kEffectRate));
    set(*effect, kSpeedSync, 0.0f);
    set(*effect, kSpeed, 0.005f);
    EXPECT_EQ(*effect->getModValuePRT(kSpeed), 0.0f);
    EXPECT_EQ(effect->getEngine().getParameter(Engine::kLfoRate), 0.0f);
}

TEST(CFXVocorraTest, TempoChangesKeepTheMusicalLengths)
{
    auto effect = makeEffect();
    set(*effect, kSpeedSynced, 1.0f);   // "1/4"
    // Index -1 appends the point, so envelope 2 has segments of 1000 and 250 ms. Halving the tempo
    // doubles them to 2000 and 500.
    effect->getEnvelope(1).addPoint(-1, {0, 250.0, 0.2f, 3.0f, 0});
    effect->setTempo(60.0f);
    EXPECT_EQ(durationsOf(*effect, 0), std::vector<double>({2000.0}));
    EXPECT_EQ(durationsOf(*effect, 1), std::vector<double>({2000.0, 500.0}));
    EXPECT_EQ(effect->getEnvelopeLengthIndex(0), 1);
    EXPECT_FLOAT_EQ(*effect->getModValuePRT(kSpeed), 1.0f);   // a quarter note at 60 BPM
    // Lengths in milliseconds go with the inverse of the tempo, so zero, a negative number or NaN
    // gives no usable length. Such values are dropped and the last good tempo stays.
    for (float ignored : {0.0f, -60.0f, std::numeric_limits<float>::quiet_NaN()}) {
        effect->setTempo(ignored);
    }
    EXPECT_EQ(effect->getTempo(), 60.0f);
    EXPECT_EQ(durationsOf(*effect, 0), std::vector<double>({2000.0}));
}

TEST(CFXVocorraTest, LengthMenusStretchTheEnvelopeAndSetTimeOffsetsRange)
{
    auto effect = makeEffect();
    CRecordingHost host;
    effect->initialize(&host);
    Tarsis::ParameterProperty* offset = effect->getParameterProperty(kTimeOffset);

    effect->setEnvelopeTableLengthIndex(0, 3);   // "1/2" -> "2 Bars"
    // From two quarter notes to eight, the single segment grows fourfold. The other envelope keeps
    // its length, and the longer of the two sets Time Offset's range.
    EXPECT_EQ(durationsOf(*effect, 0), std::vector<double>({4000.0}));
    EXPECT_EQ(durationsOf(*effect, 1), std::vector<double>({1000.0}));
    EXPECT_EQ(offset->getMin(), -16.0f);
    EXPECT_EQ(offset->getMax(), 16.0f);
    EXPECT_EQ(host.changed, std::vector<std::string>({"TimeOffset"}));

    // Time Offset -3 stays while the longer envelope allows it, then ends at the new edge.
    struct Step
    {
        int envelope, index;
        float min, max, value;
    };
    // One bar allows -8 to 8, so the -3 set next is accepted unchanged before the steps begin to
    // narrow the range.
    effect->setEnvelopeTableLengthIndex(0, 2);   // "1 Bar"
    offset->setValue(-3.0f);
    const Step steps[] = {
        {0, 1, -4.0f, 4.0f, -3.0f},   // "1/2" while envelope 2 is at "1/2"
        {0, 0, -4.0f, 4.0f, -3.0f},
        {1, 0, -2.0f, 2.0f, -2.0f},     // both at "1/4"
        {1, 7, -64.0f, 64.0f, -2.0f},   // an index beyond the table counts as "8 Bars"
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "envelope " << s.envelope << " to " << s.index);
        host.changed.clear();
        const float wasMax = offset->getMax();
        effect->setEnvelopeTableLengthIndex(s.envelope, s.index);
        // The index is kept as given, even 7; it is limited to the table only when the length is
        // looked up.
        EXPECT_EQ(effect->getEnvelopeLengthIndex(s.envelope), s.index);
        EXPECT_EQ(offset->getMin(), s.min);
        EXPECT_EQ(offset->getMax(), s.max);
        // The value is cut only when the range no longer holds it, and a later, wider range does
        // not bring it back: -3 becomes -2 at "1/4" and remains -2 at "8 Bars".
        EXPECT_EQ(offset->getCurrentValue(), s.value);
        // The host hears of a change only when the range really moves; the second step leaves it
        // at 4 because envelope 2 is still at "1/2".
        EXPECT_EQ(host.changed.size(), wasMax == s.max ? 0u : 1u);
    }
    EXPECT_EQ(durationsOf(*effect, 1), std::vector<double>({16000.0}));   // "1/2" -> "1/4" -> "8 Bars"
}

TEST(CFXVocorraTest, BypassCopiesOnlyWhenFreeStanding)
{
    const Stereo input = stereoOf(noise(441));
    auto effect = makeEffect();
    set(*effect, kMix, 1.0f);
    effect->setBypass(true);
    Tarsis::CHostTimeInfo time = transport(false);
    EXPECT_EQ(play(*effect, input, time).left, input.left);

    // Hosted, the plug-in class fades to its dry route: the effect keeps playing meanwhile.
    auto hosted = makeEffect();
    CRecordingHost host;
    // Having a host is what separates this instance from the one above; the parameters and input
    // are the same.
    hosted->initialize(&host);
    set(*hosted, kMix, 1.0f);
    hosted->setBypass(true);
    EXPECT_NE(play(*hosted, input, time).left, input.left);
}

TEST(CFXVocorraTest, LongBlocksArePlayedInPiecesOfTheFollowersBuffer)
{
    auto whole = makeEffect();
    auto pieces = makeEffect();
    for (CFXVocorra* effect : {whole.get(), pieces.get()}) {
        // Both get the same working size, so the long call is cut at the same 64-frame borders as
        // the short ones. The synced LFO and the two amounts make the output depend on position
        // and input level.
        effect->setBlockSize(64);
        set(*effect, kSpeedSynced, 3.0f);
        set(*effect, kFolwr1ToFormant, 0.7f);
        set(*effect, kEnv1ToOffset, 0.5f);
    }
    Stereo input = stereoOf(noise(1000, 77u));
    Stereo outWhole(1000), outPieces(1000);
    Tarsis::CHostTimeInfo time = transport(true, 1000.0);
    float* in[2] = {input.left.data(), input.right.data()};
    float* out[2] = {outWhole.left.data(), outWhole.right.data()};
    whole->process(in, out, time, 1000);
    for (long at = 0; at < 1000; at += 64) {
        // Fifteen pieces of 64 frames make 960, and the last one has the remaining 40.
        const long n = std::min(64L, 1000 - at);
        float* pieceIn[2] = {in[0] + at, in[1] + at};
        float* pieceOut[2] = {outPieces.left.data() + at, outPieces.right.data() + at};
        pieces->process(pieceIn, pieceOut, time, n);
        // The long call has to move its position forward between pieces just as this loop does, or
        // the envelope and LFO would differ and the exact comparison would fail.
        time.advance(n, kEffectRate);
    }
    EXPECT_EQ(outWhole.left, outPieces.left);
    EXPECT_EQ(outWhole.right, outPieces.right);
}

TEST(CFXVocorraTest, BadRatesAndNonFiniteInputLeaveItPlaying)
{
    auto effect = makeEffect(48000.0f);
    for (float rate : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN()}) {
        effect->setSampleRate(rate);
    }
    EXPECT_EQ(effect->getSampleRate(), 48000.0f);
    EXPECT_EQ(effect->getEngine().getSampleRate(), 48000.0f);
    // Effect, engine and envelope must agree on the rate, since each turns times or frequencies
    // into samples with its own copy.
    EXPECT_EQ(effect->getEnvelope(0).getSampleRate(), 48000.0f);

    set(*effect, kMix, 1.0f);
    set(*effect, kFolwr1Area, 500.0f);
    set(*effect, kFolwr1ToMix, -0.5f);
    // The Area of 500 Hz puts the follower's band-pass in the path. A filter with feedback would
    // keep a NaN for good, and the amount on Mix would carry it on to the output.
    Stereo damaged = stereoOf(noise(441));
    damaged.left[3] = std::numeric_limits<float>::quiet_NaN();
    damaged.right[200] = -std::numeric_limits<float>::infinity();
    Tarsis::CHostTimeInfo time = transport(true);
    play(*effect, damaged, time);
    const Stereo after = play(*effect, stereoOf(noise(4410, 8u)), time);
    EXPECT_TRUE(allFinite(after.left) && allFinite(after.right));
    // Silence would also be finite, so the effect must be heard again as well.
    EXPECT_GT(absMax(after.left, 2000), 0.01f);
}
