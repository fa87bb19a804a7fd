// libFX::libFXSibilo: band limits, ramp half-lives, the settled cut, solos, side chain, odd input.
#include "libFXSibilo.h"

#include "../../support/TestTones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using libFX::libFXSibilo;
using namespace TestTones;

namespace {

constexpr double kRate = 48000.0;

// An engine at rate with a 6..8 kHz band, detection at unity, a threshold of -20 dB, Range -12 dB,
// Processing Width 0.5 and Speed 0.8, reset so that every glide starts at its target.
std::unique_ptr<libFXSibilo> makeEngine(double rate = kRate)
{
    auto engine = std::make_unique<libFXSibilo>();
    engine->setSampleRate(float(rate));
    engine->setBlockSize(512);
    engine->setParameter(libFXSibilo::kDetectionGain, 1.0f);
    engine->setParameter(libFXSibilo::kLowFrequency, 6000.0f);
    engine->setParameter(libFXSibilo::kHighFrequency, 8000.0f);
    engine->setParameter(libFXSibilo::kThreshold, fromDb(-20.0f));
    engine->setParameter(libFXSibilo::kRange, fromDb(-12.0f));
    engine->setParameter(libFXSibilo::kProcessWidth, 0.5f);
    engine->setParameter(libFXSibilo::kSpeed, 0.8f);
    engine->reset();
    return engine;
}

Stereo renderEngine(libFXSibilo& engine, const Stereo& in, const Stereo* side = nullptr, int block = 512,
                    std::vector<float>* trace = nullptr)
{
    return renderBlocks(
        [&engine](float** ins, float** sides, float** outs, int n, float* traceAt) {
            engine.process(ins, sides, outs, n, 0.0, traceAt, nullptr);
        },
        in, side, block, trace);
}

// The first frame at or after from where the trace crosses level (upwards or downwards).
size_t crossing(const std::vector<float>& trace, float level, size_t from, bool upwards)
{
    for (size_t i = from; i < trace.size(); ++i) {
        if (upwards ? trace[i] >= level : trace[i] <= level) {
            return i;
        }
    }
    return trace.size();
}

}   // namespace

TEST(libFXSibiloTest, BandEdgesKeepTheirOrderAndLimits)
{
    struct Case
    {
        const char* what;
        int parameter;
        float value;
        float lowHz, highHz;
    };
    // From Low 6000 and High 8000 (set in this order).
    const Case cases[] = {
        {"High 7000, then Low 9000: Low stops at High", -1, 0.0f, 7000.0f, 7000.0f},
        {"Low below the band's floor", libFXSibilo::kLowFrequency, 3000.0f, 4000.0f, 8000.0f},
        {"High above the band's ceiling", libFXSibilo::kHighFrequency, 13000.0f, 6000.0f, 12000.0f},
        {"High below Low stops at Low", libFXSibilo::kHighFrequency, 5000.0f, 6000.0f, 6000.0f},
        {"Low inside the band", libFXSibilo::kLowFrequency, 7000.0f, 7000.0f, 8000.0f},
        {"a value that is not finite", libFXSibilo::kLowFrequency, std::numeric_limits<float>::quiet_NaN(),
         6000.0f, 8000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = makeEngine();
        if (c.parameter < 0) {
            engine->setParameter(libFXSibilo::kHighFrequency, 7000.0f);
            engine->setParameter(libFXSibilo::kLowFrequency, 9000.0f);
        } else {
            engine->setParameter(c.parameter, c.value);
        }
        EXPECT_EQ(engine->getLowTargetHz(), c.lowHz);
        EXPECT_EQ(engine->getHighTargetHz(), c.highHz);
    }
}

TEST(libFXSibiloTest, ReductionRampsWithTheHalfLivesOfSpeed)
{
    struct Case
    {
        float speed;
        double rate;
        double attackMs, releaseMs;
    };
    const Case cases[] = {
        {1.0f, 48000.0, 1.0, 10.0},    {0.8f, 48000.0, 5.8, 18.0},
        {0.01f, 48000.0, 24.76, 49.6},   // the parameter's minimum
        {0.0f, 48000.0, 25.0, 50.0},     // only the engine takes Speed 0
        {0.01f, 96000.0, 24.76, 49.6},   // the half-lives hold at another rate
        {1.0f, 22050.0, 1.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " at " << c.rate);
        auto engine = makeEngine(c.rate);
        engine->setParameter(libFXSibilo::kSpeed, c.speed);
        const size_t toneFrames = size_t(0.4 * c.rate);
        Stereo in(size_t(0.8 * c.rate));
        addTone(in, 7000.0, 0.5, c.rate, 0, toneFrames);
        std::vector<float> trace;
        renderEngine(*engine, in, nullptr, 512, &trace);

        // The remaining distance to the target halves once between these two crossings.
        const size_t up20 = crossing(trace, 0.2f, 0, true);
        const size_t up60 = crossing(trace, 0.6f, up20, true);
        EXPECT_NEAR(double(up60 - up20) * 1000.0 / c.rate, c.attackMs, c.attackMs * 0.02 + 0.05);
        EXPECT_GT(trace[toneFrames - 1], 0.99f);   // settled at the full Range
        const size_t down80 = crossing(trace, 0.8f, toneFrames, false);
        const size_t down40 = crossing(trace, 0.4f, down80, false);
        EXPECT_NEAR(double(down40 - down80) * 1000.0 / c.rate, c.releaseMs, c.releaseMs * 0.02 + 0.05);
    }
}

TEST(libFXSibiloTest, SettledCutLowersTheBandByRangeAndSparesTheRest)
{
    struct Case
    {
        float rangeDb;
        float width;
        double atBandDb;   // 7 kHz, the equaliser's centre
        double at1kDb;
        double tolerance1kDb;
    };
    const Case cases[] = {
        {-12.0f, 0.1f, -12.0, 0.0, 0.1},  {-24.0f, 0.1f, -24.0, 0.0, 0.25},
        {12.0f, 0.1f, 12.0, 0.0, 0.1},      // a positive Range boosts the band instead
        {-12.0f, 1.0f, -12.0, -4.0, 2.0},   // the widest cut reaches down to 1 kHz
        {0.0f, 1.0f, 0.0, 0.0, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rangeDb << " dB, width " << c.width);
        auto engine = makeEngine();
        engine->setParameter(libFXSibilo::kRange, fromDb(c.rangeDb));
        engine->setParameter(libFXSibilo::kProcessWidth, c.width);
        engine->reset();
        Stereo in(size_t(0.5 * kRate));
        addTone(in, 7000.0, 0.5, kRate);
        addTone(in, 1000.0, 0.2, kRate);
        const Stereo out = renderEngine(*engine, in);
        const size_t from = size_t(0.4 * kRate), count = size_t(0.1 * kRate);
        EXPECT_NEAR(toDb(toneAmplitude(out.left, 7000.0, kRate, from, count) / 0.5), c.atBandDb, 0.1);
        EXPECT_NEAR(toDb(toneAmplitude(out.right, 1000.0, kRate, from, count) / 0.2), c.at1kDb,
                    c.tolerance1kDb);
        EXPECT_EQ(engine->getEQGain(), c.rangeDb);   // arrived, not standing just short of it
    }
}

TEST(libFXSibiloTest, RangeZeroPassesTheInputUnchanged)
{
    auto engine = makeEngine();
    engine->setParameter(libFXSibilo::kRange, 1.0f);
    engine->setParameter(libFXSibilo::kThreshold, fromDb(-60.0f));
    engine->reset();
    Stereo in(24000);
    addTone(in, 7000.0, 0.6, kRate);
    for (size_t i = 0; i < in.size(); ++i) {
        in.right[i] += 0.3f * std::sin(0.37f * float(i * i % 1013));
    }
    std::vector<float> trace;
    const Stereo out = renderEngine(*engine, in, nullptr, 333, &trace);
    EXPECT_GT(trace.back(), 0.99f);   // the detector fires all the same
    for (size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(out.left[i], in.left[i], 1e-5f) << i;
        ASSERT_NEAR(out.right[i], in.right[i], 1e-5f) << i;
    }
}

TEST(libFXSibiloTest, ProcessingSoloHoldsFiftyMillisecondsThenMutes)
{
    auto engine = makeEngine();
    engine->setParameter(libFXSibilo::kProcessingSolo, 1.0f);
    engine->reset();
    const size_t burst = size_t(0.2 * kRate);
    Stereo in(size_t(0.6 * kRate));
    addTone(in, 7000.0, 0.5, kRate, 0, burst);
    addTone(in, 500.0, 0.2, kRate);   // outside the band: heard only while the reduction is active
    std::vector<float> trace;
    const Stereo out = renderEngine(*engine, in, nullptr, 256, &trace);

    // The detector lets go where the trace starts falling; the hold keeps the output 50 ms longer.
    size_t letGo = burst;
    while (letGo + 1 < trace.size() && !(trace[letGo + 1] < trace[letGo])) {
        ++letGo;
    }
    ASSERT_LT(letGo, burst + size_t(0.05 * kRate));
    const size_t hold = size_t(0.05 * kRate);
    const size_t window = 480;   // 10 ms, five cycles of 500 Hz
    EXPECT_NEAR(toneAmplitude(out.left, 500.0, kRate, letGo + 480, window), 0.2, 0.01);
    EXPECT_NEAR(toneAmplitude(out.left, 500.0, kRate, letGo + hold - window - 48, window), 0.2, 0.01);
    float after = 0.0f;
    for (size_t i = letGo + hold + 96; i < out.size(); ++i) {
        after = std::max(after, std::fabs(out.left[i]));
    }
    EXPECT_EQ(after, 0.0f);
    // The mute ramps over a millisecond instead of cutting the wave.
    for (size_t i = letGo + hold - 48; i < letGo + hold + 96; ++i) {
        ASSERT_LT(std::fabs(out.left[i] - out.left[i - 1]), 0.05f) << i - letGo;
    }
}

TEST(libFXSibiloTest, DetectionSoloOutputsTheBandThatTheDetectorHears)
{
    auto engine = makeEngine();
    engine->setParameter(libFXSibilo::kHighFrequency, 12000.0f);
    engine->setParameter(libFXSibilo::kLowFrequency, 4000.0f);
    engine->setParameter(libFXSibilo::kDetectionGain, fromDb(6.0f));
    engine->setParameter(libFXSibilo::kDetectionSolo, 1.0f);
    engine->reset();
    EXPECT_TRUE(engine->isDetectionSolo());
    Stereo in(size_t(0.3 * kRate));
    addTone(in, 7000.0, 0.2, kRate);
    addTone(in, 1000.0, 0.4, kRate);
    const Stereo out = renderEngine(*engine, in);
    const size_t from = size_t(0.2 * kRate), count = size_t(0.1 * kRate);
    // In the widest band, with the detection gain; the 1 kHz tone more than 80 dB down.
    EXPECT_NEAR(toDb(toneAmplitude(out.left, 7000.0, kRate, from, count) / 0.2), 6.0, 0.5);
    EXPECT_LT(toDb(toneAmplitude(out.right, 1000.0, kRate, from, count) / 0.4), -80.0);

    // The solos exclude each other.
    engine->setParameter(libFXSibilo::kProcessingSolo, 1.0f);
    EXPECT_FALSE(engine->isDetectionSolo());
    EXPECT_TRUE(engine->isProcessingSolo());
    engine->setParameter(libFXSibilo::kDetectionSolo, 1.0f);
    EXPECT_FALSE(engine->isProcessingSolo());
}

TEST(libFXSibiloTest, SoloSwitchFadesInsteadOfStepping)
{
    auto engine = makeEngine();
    Stereo in(size_t(0.2 * kRate));
    addTone(in, 1000.0, 0.8, kRate);
    Stereo out(in.size());
    for (size_t at = 0; at < in.size(); at += 128) {
        if (at == 128 * 40) {
            engine->setParameter(libFXSibilo::kDetectionSolo, 1.0f);   // 1 kHz is outside the band
        }
        float* ins[2] = {in.left.data() + at, in.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        engine->process(ins, nullptr, outs, 128, 0.0, nullptr, nullptr);
    }
    float largestStep = 0.0f;
    for (size_t i = 1; i < out.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(out.left[i] - out.left[i - 1]));
    }
    // A 0.8 sine at 1 kHz moves at most 0.105 per frame at 48 kHz.
    EXPECT_LT(largestStep, 0.11f);
    EXPECT_LT(toneAmplitude(out.left, 1000.0, kRate, in.size() - 2400, 2400), 1e-3);
}

TEST(libFXSibiloTest, SideChainKeysTheCutAndAMissingOneKeysNothing)
{
    Stereo main(size_t(0.4 * kRate));
    addTone(main, 7000.0, 0.05, kRate);   // below the threshold by itself
    Stereo key(main.size());
    addTone(key, 7000.0, 0.5, kRate);
    const size_t from = size_t(0.3 * kRate), count = size_t(0.1 * kRate);
    struct Case
    {
        const char* what;
        bool sideChainOn;
        const Stereo* side;
        double bandDb;
    };
    const Case cases[] = {
        {"keyed by the side chain", true, &key, -12.0},
        {"side chain on, none connected", true, nullptr, 0.0},
        {"side chain off: the quiet main input keys nothing", false, &key, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = makeEngine();
        engine->setParameter(libFXSibilo::kSidechain, c.sideChainOn ? 1.0f : 0.0f);
        const Stereo out = renderEngine(*engine, main, c.side);
        EXPECT_NEAR(toDb(toneAmplitude(out.left, 7000.0, kRate, from, count) / 0.05), c.bandDb, 0.1);
    }
    // A side chain with one channel missing: the detector hears the other.
    auto engine = makeEngine();
    engine->setParameter(libFXSibilo::kSidechain, 1.0f);
    Stereo out(main.size());
    for (size_t at = 0; at < main.size(); at += 512) {
        float* ins[2] = {main.left.data() + at, main.right.data() + at};
        float* sides[2] = {nullptr, key.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        engine->process(ins, sides, outs, int(std::min<size_t>(512, main.size() - at)), 0.0, nullptr,
                        nullptr);
    }
    EXPECT_NEAR(toDb(toneAmplitude(out.left, 7000.0, kRate, from, count) / 0.05), -12.0, 0.1);
}

TEST(libFXSibiloTest, ShortBlocksStillMoveTheBandAndTheEqualiser)
{
    // The control counter runs on across blocks: every block size moves the band and the
    // equaliser alike, blocks of 44 frames or fewer too.
    struct Glide
    {
        float lowHz, highHz, centreHz, bandwidth;
    };
    auto glideAfterOneSecond = [](int block) {
        auto engine = makeEngine();
        engine->setParameter(libFXSibilo::kHighFrequency, 12000.0f);
        engine->setParameter(libFXSibilo::kLowFrequency, 10000.0f);
        engine->setParameter(libFXSibilo::kProcessWidth, 0.1f);
        const Stereo in(static_cast<size_t>(kRate));
        renderEngine(*engine, in, nullptr, block);
        return Glide{engine->getSmoothedLowHz(), engine->getSmoothedHighHz(), engine->getEqualiserCentreHz(),
                     engine->getEqualiserBandwidthOctaves()};
    };
    const Glide reference = glideAfterOneSecond(512);
    // From 6..8 kHz towards 10..12 kHz: 1000 updates of 0.385 % leave 2 % of the way.
    EXPECT_NEAR(reference.lowHz, 10000.0f, 100.0f);
    EXPECT_NEAR(reference.highHz, 12000.0f, 100.0f);
    EXPECT_NEAR(reference.centreHz, 11000.0f, 150.0f);
    EXPECT_FLOAT_EQ(reference.bandwidth, 0.5f);
    for (int block : {32, 44, 1, 1000}) {
        SCOPED_TRACE(block);
        const Glide glide = glideAfterOneSecond(block);
        EXPECT_EQ(glide.lowHz, reference.lowHz);
        EXPECT_EQ(glide.highHz, reference.highHz);
        EXPECT_EQ(glide.centreHz, reference.centreHz);
        EXPECT_EQ(glide.bandwidth, reference.bandwidth);
    }
}

TEST(libFXSibiloTest, RangeMovesWithoutSteppingTheCut)
{
    auto engine = makeEngine();
    engine->setParameter(libFXSibilo::kRange, 1.0f);
    engine->reset();
    Stereo in(size_t(0.4 * kRate));
    addTone(in, 7000.0, 0.5, kRate);
    Stereo out(in.size());
    for (size_t at = 0; at < in.size(); at += 256) {
        if (at == 256 * 40) {
            engine->setParameter(libFXSibilo::kRange, fromDb(-24.0f));   // while fully engaged
        }
        float* ins[2] = {in.left.data() + at, in.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        engine->process(ins, nullptr, outs, int(std::min<size_t>(256, in.size() - at)), 0.0, nullptr,
                        nullptr);
    }
    // Millisecond by millisecond the 7 kHz amplitude falls by less than half (a step to -24 dB would
    // take it down to a sixteenth at once): a glide.
    const size_t change = 256 * 40;
    double previous = toneAmplitude(out.left, 7000.0, kRate, change - 48, 48);
    for (size_t at = change; at < change + 960; at += 48) {
        const double now = toneAmplitude(out.left, 7000.0, kRate, at, 48);
        EXPECT_GT(now, 0.5 * previous) << at - change;
        previous = now;
    }
    EXPECT_NEAR(toDb(toneAmplitude(out.left, 7000.0, kRate, in.size() - 4800, 4800) / 0.5), -24.0, 0.1);
}

TEST(libFXSibiloTest, OddInputNeverSticksAndBypassPassesTheInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        auto engine = makeEngine();
        engine->setParameter(libFXSibilo::kSidechain, 1.0f);
        Stereo in(size_t(0.3 * kRate));
        addTone(in, 7000.0, 0.5, kRate);
        Stereo key = in;
        in.left[1000] = bad;
        key.right[3000] = bad;
        std::vector<float> trace;
        const Stereo out = renderEngine(*engine, in, &key, 512, &trace);
        for (float state : trace) {
            ASSERT_TRUE(std::isfinite(state));
        }
        for (size_t i = 2048; i < out.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        }
        // The cut still works once the bad samples have passed.
        EXPECT_NEAR(toDb(toneAmplitude(out.left, 7000.0, kRate, out.size() - 4800, 4800) / 0.5), -12.0, 0.2);
    }

    // Full scale and silence, in a block longer than the work buffer.
    auto engine = makeEngine();
    engine->setBlockSize(64);
    Stereo loud(5000);
    std::fill(loud.left.begin(), loud.left.begin() + 2500, 1.0f);
    std::fill(loud.right.begin(), loud.right.begin() + 2500, -1.0f);
    const Stereo out = renderEngine(*engine, loud, nullptr, 5000);
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::fabs(out.left[i]) < 4.0f) << i;
    }

    engine->setBypass(true);
    Stereo in(1000);
    addTone(in, 7000.0, 0.5, kRate);
    const Stereo passed = renderEngine(*engine, in, nullptr, 1000);
    EXPECT_EQ(passed.left, in.left);
    EXPECT_EQ(passed.right, in.right);
}
