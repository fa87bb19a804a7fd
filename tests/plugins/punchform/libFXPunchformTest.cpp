// The transient shaper engine on signals: the split, the boosts, triggers, the routing rules and
// their fades, and what it does with odd input.
#include "PunchformEngineFixture.h"

#include "tavic2/LinkwitzRileyCrossOverStereo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace PunchformTest;
using TestTones::toDb;
using TestTones::toneAmplitude;

namespace {

constexpr float kRate = 44100.0f;

// Number of triggers: each one sets the attack envelope (display channel 3) to exactly 1.
int countTriggers(const std::vector<float>& attackEnvelope)
{
    int count = 0;
    float previous = 0.0f;
    for (float value : attackEnvelope) {
        count += (value == 1.0f && previous < 1.0f) ? 1 : 0;
        previous = value;
    }
    return count;
}

// Output over input where the input is not tiny, per frame in [from, to).
std::vector<float> gains(const Stereo& in, const Stereo& out, size_t from, size_t to)
{
    std::vector<float> g;
    for (size_t i = from; i < to; ++i) {
        if (std::fabs(in.left[i]) > 0.01f) {
            g.push_back(out.left[i] / in.left[i]);
        }
    }
    return g;
}

double rms(const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += double(x[i]) * x[i];
    }
    return std::sqrt(sum / double(to - from));
}

}   // namespace

TEST(libFXPunchformTest, FollowersTakeTheirTimesAtTheRate)
{
    auto engine = makeEngine(kRate, 512);
    const libFX::CTransientBand& band = engine->getBand(0);
    // The 0.1 ms attack lies just above 0.1 as a float: it is computed, not 0.
    EXPECT_NEAR(band.getFastAttackFollower().getAttackCoefficient(), 0.35195f, 1e-5f);
    EXPECT_NEAR(band.getFastAttackFollower().getReleaseCoefficient(), 0.99791f, 1e-5f);
    EXPECT_NEAR(band.getAttackEnvelopeFollower().getReleaseCoefficient(), 0.99884f, 1e-5f);
    EXPECT_NEAR(band.getSlowSustainFollower().getReleaseCoefficient(), 0.99997f, 1e-5f);
    EXPECT_EQ(band.getFastAttackFollower().getHoldLength(), 132);
    EXPECT_EQ(band.getAttackEnvelopeFollower().getHoldLength(), 220);
    EXPECT_EQ(band.getTriggerHoldOff(), 3307);
    EXPECT_EQ(band.getWindowA().getRingLength(), 441);
    EXPECT_EQ(band.getWindowB().getRingLength(), 882);
    EXPECT_EQ(engine->getSplitUpdateInterval(), 44);

    // A rate of 0 or below changes nothing.
    engine->setSampleRate(0.0f);
    engine->setSampleRate(-48000.0f);
    EXPECT_EQ(engine->getSampleRate(), kRate);
    EXPECT_EQ(band.getTriggerHoldOff(), 3307);
    EXPECT_EQ(band.getWindowB().getRingLength(), 882);
}

TEST(libFXPunchformTest, OneFullBandWithoutBoostsIsAnExactNull)
{
    auto engine = makeEngine(kRate, 512);
    // Band 2's solo does not matter with one band: band 1 is heard.
    engine->setParameter(Engine::kB2Solo, 1.0f);
    engine->reset();
    EXPECT_EQ(engine->getBandCount(), 1);
    const Stereo in = drumHits(8192, kRate, 100, 3000);
    const Stereo out = render(*engine, in, 512);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
    // Band 2 is not run: its display channels stay empty.
    for (int k = 7; k < 14; ++k) {
        const float* channel = engine->getDisplayBuffer().getChannel(static_cast<unsigned long>(k));
        EXPECT_TRUE(std::all_of(channel, channel + 512, [](float v) { return v == 0.0f; })) << k;
    }
}

TEST(libFXPunchformTest, TwoBandsWithoutBoostsGiveTheSplitsAllpass)
{
    constexpr int kFrames = 44100;
    auto engine = makeEngine(kRate, 512, 1000.0f);
    EXPECT_EQ(engine->getBandCount(), 2);
    // Flat: every tone keeps its level.
    for (double hz : {50.0, 200.0, 1000.0, 4000.0, 15000.0}) {
        SCOPED_TRACE(hz);
        engine->reset();
        Stereo in(kFrames);
        TestTones::addTone(in, hz, 0.5, kRate);
        const Stereo out = render(*engine, in, 512);
        const size_t from = kFrames / 2;
        const double inLevel = toneAmplitude(in.left, hz, kRate, from, kFrames / 2);
        EXPECT_NEAR(toDb(toneAmplitude(out.left, hz, kRate, from, kFrames / 2) / inLevel), 0.0, 0.01);
    }
    // And exactly the low plus high band of the split, frame by frame.
    engine->reset();
    const Stereo in = drumHits(8192, kRate, 0, 2000);
    const Stereo out = render(*engine, in, 512);
    tavic2::LinkwitzRileyCrossOverStereo split;
    split.setSampleRate(kRate);
    split.setSlope(12);
    split.setCrossoverFrequency(1000.0);
    Stereo low(in.size()), high(in.size());
    split.processBlock(in.left.data(), in.right.data(), low.left.data(), low.right.data(), high.left.data(),
                       high.right.data(), int(in.size()));
    for (size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(out.left[i], low.left[i] + high.left[i]) << i;
        ASSERT_EQ(out.right[i], low.right[i] + high.right[i]) << i;
    }
}

TEST(libFXPunchformTest, AttackBoostLiftsOrLowersATransientByTwelveDecibels)
{
    struct Case
    {
        float boost;
        float heldGain;
    };
    const Case cases[] = {{1.0f, 3.98107f}, {-1.0f, 0.251189f}, {0.5f, 1.99526f}};
    const size_t onset = 4410;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boost);
        auto engine = makeEngine(kRate, 512);
        engine->setParameter(Engine::kB1AttackBoost, c.boost);
        engine->reset();
        const Stereo in = drumHits(22050, kRate, onset, 100000, 100.0);
        const Stereo out = render(*engine, in, 512);
        // Held for 5 ms from the onset, then released over about 90 ms.
        for (float g : gains(in, out, onset, onset + 200)) {
            ASSERT_NEAR(g, c.heldGain, 1e-4f * c.heldGain);
        }
        const std::vector<float> late = gains(in, out, onset + 6000, onset + 6600);
        ASSERT_FALSE(late.empty());
        for (float g : late) {
            ASSERT_NEAR(g, 1.0f, 0.02f);
        }
        // Silence before the onset passes as it is.
        EXPECT_EQ(out.left[onset - 1], 0.0f);
    }
}

TEST(libFXPunchformTest, TriggersAreHeldOffFor75Milliseconds)
{
    struct Case
    {
        float sense;
        size_t periodFrames;
        int triggers;
    };
    const Case cases[] = {
        {0.75f, 2205, 1},   // hits 50 ms apart: the second falls in the hold-off (3307 samples)
        {0.75f, 4410, 2},   // 100 ms apart: both
        {0.0f, 4410, 0},    // sensitivity 0: the ratio never exceeds 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periodFrames);
        auto engine = makeEngine(kRate, 256);
        engine->setParameter(Engine::kB1Sense, c.sense);
        engine->setParameter(Engine::kB1AttackBoost, 1.0f);
        engine->reset();
        // Two hits, then silence.
        Stereo in = drumHits(2 * c.periodFrames, kRate, 1000, c.periodFrames, 8.0);
        in.left.resize(in.size() + 8820, 0.0f);
        in.right.resize(in.left.size(), 0.0f);
        std::vector<float> attackEnvelope;
        const Stereo out =
            renderWithDisplay(*engine, in, 256, libFX::CTransientBand::kDisplayAttack, attackEnvelope);
        EXPECT_EQ(countTriggers(attackEnvelope), c.triggers);
        if (c.triggers == 0) {
            EXPECT_EQ(out.left, in.left);
        }
    }
}

TEST(libFXPunchformTest, SustainBoostLowersOrRaisesTheTail)
{
    struct Case
    {
        float boost;
        double minDb, maxDb;   // tail level change
    };
    const Case cases[] = {{-1.0f, -40.0, -3.0}, {1.0f, 3.0, 40.0}, {-0.5f, -20.0, -1.0}};
    const size_t onset = 2000;
    auto tailChangeDb = [&](float boost, Stereo* outOut) {
        auto engine = makeEngine(kRate, 512);
        engine->setParameter(Engine::kB1SusBoost, boost);
        engine->reset();
        const Stereo in = drumHits(30000, kRate, onset, 100000, 150.0);
        const Stereo out = render(*engine, in, 512);
        if (outOut) {
            *outOut = out;
        }
        // The tail: 150 to 400 ms after the onset.
        const size_t from = onset + 6615, to = onset + 17640;
        return toDb(rms(out.left, from, to) / rms(in.left, from, to));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boost);
        const double change = tailChangeDb(c.boost, nullptr);
        EXPECT_GT(change, c.minDb);
        EXPECT_LT(change, c.maxDb);
    }
    // No sustain boost: a gain of exactly 1.
    Stereo out;
    EXPECT_EQ(tailChangeDb(0.0f, &out), 0.0);
    EXPECT_EQ(out.left, drumHits(30000, kRate, onset, 100000, 150.0).left);
}

TEST(libFXPunchformTest, SolosAreExclusiveAndSurviveOneBandMode)
{
    auto engine = makeEngine(kRate, 512, 1000.0f);
    engine->setParameter(Engine::kB1Solo, 1.0f);
    EXPECT_TRUE(engine->isBandAudible(0));
    EXPECT_FALSE(engine->isBandAudible(1));
    engine->setParameter(Engine::kB2Solo, 1.0f);   // clears band 1's
    EXPECT_FALSE(engine->isBandSoloed(0));
    EXPECT_TRUE(engine->isBandSoloed(1));
    EXPECT_FALSE(engine->isBandAudible(0));
    engine->setParameter(Engine::kB1Solo, 0.0f);   // leaves band 2's
    EXPECT_TRUE(engine->isBandSoloed(1));

    // One band: band 1 is heard whatever the solos; back to two bands the solo returns.
    engine->setParameter(Engine::kSplitFreq, 22050.0f);
    EXPECT_EQ(engine->getBandCount(), 1);
    EXPECT_TRUE(engine->isBandAudible(0));
    EXPECT_FALSE(engine->isBandAudible(1));
    engine->setParameter(Engine::kSplitFreq, 1000.0f);
    EXPECT_EQ(engine->getBandCount(), 2);
    EXPECT_TRUE(engine->isBandSoloed(1));
    EXPECT_FALSE(engine->isBandSoloed(0));

    // Heard: only the high band of a 100 Hz tone, far down.
    engine->reset();
    Stereo in(22050);
    TestTones::addTone(in, 100.0, 0.5, kRate);
    const Stereo out = render(*engine, in, 512);
    EXPECT_LT(toDb(toneAmplitude(out.left, 100.0, kRate, 11025, 11025) / 0.5), -30.0);
}

TEST(libFXPunchformTest, ADisabledAudibleBandIsSummedUnshapedAndLeavesNoDisplay)
{
    auto engine = makeEngine(kRate, 512, 1000.0f);
    engine->setParameter(Engine::kB1Enabled, 0.0f);
    engine->setParameter(Engine::kB1AttackBoost, 1.0f);
    engine->setParameter(Engine::kB1SusBoost, 1.0f);
    engine->reset();
    EXPECT_FALSE(engine->isBandEnabled(0));
    const Stereo in = drumHits(8192, kRate, 500, 3000);
    const Stereo out = render(*engine, in, 512);
    // Band 2 has no boosts: the sum is the split's allpass, as with no shaping at all.
    auto reference = makeEngine(kRate, 512, 1000.0f);
    EXPECT_EQ(out.left, render(*reference, in, 512).left);
    for (int k = 0; k < 7; ++k) {
        const float* channel = engine->getDisplayBuffer().getChannel(static_cast<unsigned long>(k));
        EXPECT_TRUE(std::all_of(channel, channel + 512, [](float v) { return v == 0.0f; })) << k;
    }
    // Band 2 wrote its signal.
    const float* band2 = engine->getDisplayBuffer().getChannel(7);
    EXPECT_TRUE(std::any_of(band2, band2 + 512, [](float v) { return v != 0.0f; }));
}

TEST(libFXPunchformTest, SwitchesAndSplitMovesDoNotStepTheOutput)
{
    // A 200 Hz tone moves by at most 0.0142 per sample. Routing switches fade out and in; a split that
    // jumps is retuned gradually (retuned in one step per millisecond it stepped by up to 2.4).
    struct Case
    {
        float splitHz;
        Engine::Parameter parameter;
        float value;
        float largestStep;
    };
    const Case cases[] = {
        {1000.0f, Engine::kB2Solo, 1.0f, 0.03f},          // the low band (nearly all of the tone) drops out
        {1000.0f, Engine::kSplitFreq, 22050.0f, 0.03f},   // two bands become one
        {1000.0f, Engine::kB1Enabled, 0.0f, 0.03f},       // band 1 (boosted) is summed unshaped
        {22050.0f, Engine::kSplitFreq, 1000.0f, 0.03f},   // one band becomes two
        {1000.0f, Engine::kSplitFreq, 3000.0f, 0.03f},  {100.0f, Engine::kSplitFreq, 12000.0f, 0.1f},
        {5000.0f, Engine::kSplitFreq, 200.0f, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.splitHz << " Hz, parameter " << c.parameter << " to " << c.value);
        auto engine = makeEngine(kRate, 512, c.splitHz);
        engine->setParameter(Engine::kB1SusBoost, 0.5f);
        engine->reset();
        Stereo in(16384);
        TestTones::addTone(in, 200.0, 0.5, kRate);
        Stereo out(in.size());
        for (size_t at = 0; at < in.size(); at += 512) {
            if (at == 4096) {
                engine->setParameter(c.parameter, c.value);
            }
            float* ins[2] = {in.left.data() + at, in.right.data() + at};
            float* outs[2] = {out.left.data() + at, out.right.data() + at};
            engine->process(ins, outs, 512, 0.0);
        }
        float largestStep = 0.0f;
        for (size_t i = 2048; i < in.size(); ++i) {
            largestStep = std::max(largestStep, std::fabs(out.left[i] - out.left[i - 1]));
        }
        EXPECT_LT(largestStep, c.largestStep);
    }
}

TEST(libFXPunchformTest, NonFiniteInputNeverSilencesIt)
{
    auto engine = makeEngine(kRate, 256, 1000.0f);
    engine->setParameter(Engine::kB1SusBoost, 1.0f);
    engine->setParameter(Engine::kB2AttackBoost, 1.0f);
    engine->reset();
    auto clean = makeEngine(kRate, 256, 1000.0f);
    clean->setParameter(Engine::kB1SusBoost, 1.0f);
    clean->setParameter(Engine::kB2AttackBoost, 1.0f);
    clean->reset();

    const Stereo in = drumHits(44100, kRate, 0, 4410);
    Stereo damaged = in;
    damaged.left[1000] = std::nanf("");
    damaged.right[3000] = INFINITY;
    damaged.left[3001] = -INFINITY;
    const Stereo out = render(*engine, damaged, 256);
    const Stereo reference = render(*clean, in, 256);
    // A few blocks later everything is finite and sounds as without the damage.
    for (size_t i = 4096; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
    }
    EXPECT_NEAR(toDb(rms(out.left, 22050, 44100) / rms(reference.left, 22050, 44100)), 0.0, 0.5);

    // Parameters that are not numbers are ignored.
    engine->setParameter(Engine::kB1AttackBoost, std::nanf(""));
    engine->setParameter(Engine::kSplitFreq, std::nanf(""));
    EXPECT_EQ(engine->getBand(0).getAttackBoostTarget(), 0.0f);
    EXPECT_EQ(engine->getBandCount(), 2);
}

TEST(libFXPunchformTest, BlocksLongerThanTheDisplayStillPlay)
{
    auto engine = makeEngine(kRate, 64, 1000.0f);
    engine->setParameter(Engine::kB1AttackBoost, 1.0f);
    engine->reset();
    auto reference = makeEngine(kRate, 4096, 1000.0f);
    reference->setParameter(Engine::kB1AttackBoost, 1.0f);
    reference->reset();
    const Stereo in = drumHits(8192, kRate, 100, 3000);
    // The display holds 72 frames; the rest of each block leaves none but sounds the same.
    EXPECT_EQ(engine->getDisplayBuffer().getChannelLength(), 72u);
    EXPECT_EQ(render(*engine, in, 4096).left, render(*reference, in, 4096).left);
}
