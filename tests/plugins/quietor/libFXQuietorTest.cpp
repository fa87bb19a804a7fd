// libFX::libFXQuietor: opening, hold and release, shapes, the floor, playback start, side chain,
// odd input.
#include "libFXQuietor.h"

#include "../../support/TestTones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using libFX::libFXQuietor;
using namespace TestTones;

namespace {

constexpr float kThreshold = 0.1f;   // -20 dB

struct Settings
{
    float rate = 44100.0f;
    float attackMs = 0.0f;
    float holdMs = 32.0f;
    float releaseMs = 25.0f;
    float mix = 0.0f;
    float attackShape = 0.0f;
    float releaseShape = 0.0f;
    bool declick = true;
};

std::unique_ptr<libFXQuietor> makeEngine(const Settings& s)
{
    auto engine = std::make_unique<libFXQuietor>();
    engine->setDeclick(s.declick);
    engine->setSampleRate(s.rate);
    engine->setParameter(libFXQuietor::kThreshold, kThreshold);
    engine->setParameter(libFXQuietor::kMix, s.mix);
    engine->setParameter(libFXQuietor::kAttack, s.attackMs);
    engine->setParameter(libFXQuietor::kHold, s.holdMs);
    engine->setParameter(libFXQuietor::kRelease, s.releaseMs);
    engine->setParameter(libFXQuietor::kAttackShape, s.attackShape);
    engine->setParameter(libFXQuietor::kReleaseShape, s.releaseShape);
    engine->reset();
    return engine;
}

Stereo render(libFXQuietor& engine, const Stereo& in, std::vector<float>& trace, const Stereo* side = nullptr,
              int block = 256, bool playing = false)
{
    return renderBlocks(
        [&engine, playing](float** ins, float** sides, float** outs, int n, float* traceAt) {
            engine.process(ins, sides, outs, n, 0.0, playing, traceAt);
        },
        in, side, block, &trace);
}

// Quiet (below the threshold) except for loud frames [from, from + count).
Stereo burst(size_t frames, size_t from, size_t count, float quiet = 0.01f, float loud = 0.5f)
{
    Stereo s(frames, quiet);
    std::fill(s.left.begin() + long(from), s.left.begin() + long(from + count), loud);
    std::fill(s.right.begin() + long(from), s.right.begin() + long(from + count), -loud);
    return s;
}

// The frames from `from` until the trace first reaches 1.
size_t framesToOpen(const std::vector<float>& trace, size_t from)
{
    size_t i = from;
    while (i < trace.size() && trace[i] < 1.0f) {
        ++i;
    }
    return i - from + 1;
}

}   // namespace

TEST(libFXQuietorTest, OpensInTheAttackTimePlusDeclick)
{
    struct Case
    {
        float rate;
        bool declick;
        float attackMs;
        size_t frames;
    };
    const Case cases[] = {
        {44100.0f, true, 0.0f, 4},    // 0.1 ms of de-click: 4.41 samples, truncated
        {44100.0f, false, 0.0f, 1},   // a ramp of 0 ms still takes one sample
        {48000.0f, true, 0.0f, 4},
        {96000.0f, true, 0.0f, 9},     // the new rate is heard without a playback start
        {44100.0f, false, 2.0f, 88},   // steps of 1/88 add up to just under 1: one more
        {44100.0f, true, 2.0f, 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << (c.declick ? " de-click " : " ") << c.attackMs << " ms");
        Settings settings;
        settings.rate = c.rate;
        settings.declick = c.declick;
        settings.attackMs = c.attackMs;
        auto engine = makeEngine(settings);
        std::vector<float> trace;
        render(*engine, burst(2000, 1000, 200), trace);
        EXPECT_NEAR(trace[999], 0.0f, 1e-12f);   // the floor, with its guard against denormals
        if (c.attackMs == 0.0f) {
            EXPECT_EQ(framesToOpen(trace, 1000), c.frames);
        } else {
            EXPECT_NEAR(double(framesToOpen(trace, 1000)), double(c.frames), 1.0);
        }
        // A linear ramp: equal steps up to the full gain.
        for (size_t i = 1000; i + 1 < 1000 + c.frames; ++i) {
            EXPECT_NEAR(trace[i], float(i - 999) / float(c.frames), 1e-5f) << i;
        }
    }
}

TEST(libFXQuietorTest, HoldsForHoldPlusAttackThenReleasesLinearlyToTheFloor)
{
    struct Case
    {
        float attackMs, holdMs, releaseMs, mix;
    };
    const Case cases[] = {
        {0.0f, 32.0f, 25.0f, 0.0f},
        {5.0f, 50.0f, 10.0f, 0.0f},
        {0.0f, 100.0f, 40.0f, 0.25f},   // closes to the floor, a quarter
    };
    const float rate = 44100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.attackMs << "/" << c.holdMs << "/" << c.releaseMs << " mix " << c.mix);
        Settings settings;
        settings.attackMs = c.attackMs;
        settings.holdMs = c.holdMs;
        settings.releaseMs = c.releaseMs;
        settings.mix = c.mix;
        settings.declick = false;
        auto engine = makeEngine(settings);
        std::vector<float> trace;
        // A single loud sample opens the gate completely: an attack, once started, completes.
        const Stereo in = burst(20000, 1000, 1);
        const Stereo out = render(*engine, in, trace);
        const size_t open = 1000 + framesToOpen(trace, 1000) - 1;
        const auto attack = size_t(std::floor(c.attackMs * rate / 1000.0f));
        EXPECT_NEAR(double(open - 1000), double(std::max<size_t>(attack, 1) - 1), 1.0);
        // Open for the hold plus the attack time after the last frame of the attack.
        const auto hold = size_t(std::floor((c.holdMs + c.attackMs) * rate / 1000.0f));
        EXPECT_EQ(trace[open + hold - 1], 1.0f);
        EXPECT_LT(trace[open + hold + 1], 1.0f);
        // Then down in a straight line to the floor in the release time.
        const size_t releaseFrames = size_t(std::floor(c.releaseMs * rate / 1000.0f));
        const float step = (1.0f - c.mix) / float(releaseFrames);
        const size_t closing = open + hold + 1;
        for (size_t i = closing; i < closing + releaseFrames - 1; ++i) {
            ASSERT_NEAR(trace[i - 1] - trace[i], step, 1e-4f) << i - closing;
        }
        EXPECT_NEAR(trace[closing + releaseFrames + 2], c.mix, 1e-6f);
        EXPECT_NEAR(trace.back(), c.mix, 1e-6f);
        // The trace is the gain the output got.
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out.left[i], in.left[i] * trace[i]) << i;
        }
    }
}

TEST(libFXQuietorTest, ShapesBendTheOpeningRamp)
{
    // With attack samples n, frame k of the opening is at d = k / n; the shape s = -20 x AttackShape
    // bends it to e = (1 - s) d / (1 - s d) for s < 0, 1 - (1 + s)(1 - d) / (1 + s (1 - d)) otherwise.
    auto expected = [](float shape, float d) {
        const float s = -20.0f * shape;
        return s < 0.0f ? (1.0f - s) * d / (1.0f - s * d)
                        : 1.0f - (1.0f + s) * (1.0f - d) / (1.0f + s * (1.0f - d));
    };
    for (float shape : {1.0f, -1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(shape);
        Settings settings;
        settings.attackMs = 10.0f;   // 441 samples
        settings.declick = false;
        settings.attackShape = shape;
        auto engine = makeEngine(settings);
        std::vector<float> trace;
        render(*engine, burst(3000, 1000, 600), trace);
        for (size_t k : {1u, 110u, 220u, 330u, 440u}) {
            EXPECT_NEAR(trace[999 + k], expected(shape, float(k) / 441.0f), 2e-4f) << k;
        }
    }
    // +1 opens steeply at first, -1 late.
    Settings settings;
    settings.attackMs = 10.0f;
    settings.declick = false;
    settings.attackShape = 1.0f;
    std::vector<float> steep, late;
    render(*makeEngine(settings), burst(3000, 1000, 600), steep);
    settings.attackShape = -1.0f;
    render(*makeEngine(settings), burst(3000, 1000, 600), late);
    EXPECT_GT(steep[1000 + 44], 0.6f);
    EXPECT_LT(late[1000 + 396], 0.4f);
}

TEST(libFXQuietorTest, MixOneIsANullTest)
{
    Settings settings;
    settings.mix = 1.0f;
    auto engine = makeEngine(settings);
    Stereo in(8000);
    addTone(in, 440.0, 0.3, 44100.0);
    addTone(in, 3000.0, 0.5, 44100.0, 3000, 700);
    std::vector<float> trace;
    const Stereo out = render(*engine, in, trace);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
}

TEST(libFXQuietorTest, PlaybackStartClosesAnOpenGate)
{
    for (bool starts : {false, true}) {
        SCOPED_TRACE(starts ? "playback starts" : "still stopped");
        auto engine = makeEngine(Settings());
        std::vector<float> trace(512);
        Stereo loud = burst(512, 0, 512);
        float* ins[2] = {loud.left.data(), loud.right.data()};
        Stereo out(512);
        float* outs[2] = {out.left.data(), out.right.data()};
        engine->process(ins, nullptr, outs, 512, 0.0, false, trace.data());
        ASSERT_EQ(trace.back(), 1.0f);
        engine->reset();   // a reset keeps the gate's state
        Stereo quiet(512, 0.01f);
        float* quietIns[2] = {quiet.left.data(), quiet.right.data()};
        engine->process(quietIns, nullptr, outs, 512, 0.0, starts, trace.data());
        EXPECT_NEAR(trace[0], starts ? 0.0f : 1.0f, 1e-12f);
        EXPECT_NEAR(out.left[0], starts ? 0.0f : 0.01f, 1e-12f);
    }
}

TEST(libFXQuietorTest, SideChainKeysTheGate)
{
    // A quiet main signal; the key is loud from frame 1000 on.
    Stereo main(4000, 0.02f);
    Stereo key(4000);
    std::fill(key.left.begin() + 1000, key.left.end(), 0.5f);
    struct Case
    {
        const char* what;
        bool sideChainOn;
        const Stereo* side;
        const Stereo* mainInput;
        float lastGain;
    };
    const Stereo loudMain(4000, 0.5f);
    const Case cases[] = {
        {"keyed by the side chain", true, &key, &main, 1.0f},
        {"side chain off: the key does nothing", false, &key, &main, 0.0f},
        {"side chain on, none connected: the main input keys (quiet)", true, nullptr, &main, 0.0f},
        {"side chain on, none connected: the main input keys (loud)", true, nullptr, &loudMain, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = makeEngine(Settings());
        engine->setParameter(libFXQuietor::kSidechain, c.sideChainOn ? 1.0f : 0.0f);
        std::vector<float> trace;
        render(*engine, *c.mainInput, trace, c.side);
        EXPECT_NEAR(trace[900], c.mainInput == &loudMain ? 1.0f : 0.0f, 1e-12f);
        EXPECT_NEAR(trace.back(), c.lastGain, 1e-12f);
    }
}

TEST(libFXQuietorTest, OddInputAndValuesNeverStick)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        auto engine = makeEngine(Settings());
        engine->setParameter(libFXQuietor::kRelease, nan);
        engine->setParameter(libFXQuietor::kThreshold, inf);
        Stereo in = burst(8000, 1000, 100);
        in.left[500] = bad;
        in.right[3000] = bad;
        std::vector<float> trace;
        const Stereo out = render(*engine, in, trace);
        for (size_t i = 0; i < trace.size(); ++i) {
            ASSERT_TRUE(std::isfinite(trace[i])) << i;
        }
        for (size_t i = 3001; i < out.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        }
        EXPECT_EQ(trace[1050], 1.0f);              // the burst still opens the gate
        EXPECT_NEAR(trace.back(), 0.0f, 1e-12f);   // and it closes again
    }
    auto engine = makeEngine(Settings());
    engine->setBypass(true);
    Stereo in(600, 0.01f);
    std::vector<float> trace;
    EXPECT_EQ(render(*engine, in, trace).left, in.left);
}
