// The record simulator engine on signals: the flat path, phase-matched dry, auto-off and its
// re-arming, the age band, the kept 48 kHz hold, bad input, long blocks and parameter changes.
#include "libFXOrlempa.h"
#include "OrlempaTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using libFX::libFXOrlempa;
using PlatterineTest::Stereo;

namespace {

std::unique_ptr<libFXOrlempa> makeEngine(float rate, int block = 512)
{
    auto engine = std::make_unique<libFXOrlempa>();
    engine->setSampleRate(rate);
    engine->setBlockSize(block);
    engine->reset();
    return engine;
}

// The engine's response to an impulse of 0.5 (loud enough for auto-off), left channel.
std::vector<double> impulseResponse(libFXOrlempa& engine, int length)
{
    Stereo in{size_t(length)};
    in.left[0] = in.right[0] = 0.5f;
    const Stereo out = PlatterineTest::render(engine, in, 512);
    std::vector<double> response(out.left.begin(), out.left.end());
    for (double& x : response) {
        x *= 2.0;
    }
    return response;
}

// The level of a sine at hz through the engine, relative to the input sine, measured on its last
// half (the fundamental only).
double sineGainDb(libFXOrlempa& engine, double hz, double rate, float amplitude, int frames)
{
    const Stereo out = PlatterineTest::render(
        engine, Stereo::of(PlatterineTest::sine(size_t(frames), hz, rate, amplitude)), 512);
    return PlatterineTest::toneLevelDb(out.left, size_t(frames / 2), size_t(frames / 2), hz, rate) -
           DspTest::toDb(amplitude);
}

}   // namespace

TEST(libFXOrlempaTest, AllAmountsZeroIsFlatAndTheDryKeepsThePhase)
{
    for (float mix : {1.0f, 0.5f}) {
        SCOPED_TRACE(mix);
        auto engine = makeEngine(44100.0f);
        engine->setParameter(libFXOrlempa::kMix, mix);
        engine->reset();
        const std::vector<double> response = impulseResponse(*engine, 16384);
        // Wet and dry pass the same all-passes: any blend of them stays flat.
        for (double hz = 40.0; hz <= 16000.0; hz *= 1.25) {
            EXPECT_NEAR(DspTest::magnitudeDbAt(response, hz, 44100.0), 0.0, 0.1) << hz;
        }
    }
}

TEST(libFXOrlempaTest, AgeTargetsAndBandEdges)
{
    struct Case
    {
        float age;
        float offset;
        float low;
        float high;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 22050.0f},
        {1.0f, 0.0f, 329.9f, 2590.6f},
        {1.0f, 1.0f, 694.8f, 3320.3f},
        {1.0f, -1.0f, 82.5f, 2095.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << ", offset " << c.offset);
        auto engine = makeEngine(44100.0f);
        engine->setParameter(libFXOrlempa::kAge, c.age);
        engine->setParameter(libFXOrlempa::kAgeOffset, c.offset);
        EXPECT_NEAR(engine->getAgeTargets().lowCutHz, c.low, 0.1f);
        EXPECT_NEAR(engine->getAgeTargets().highCutHz, c.high, 0.1f);
        if (c.age == 0.0f) {
            continue;
        }
        // The age distortion comes before the band and has no memory: it shapes a sine's fundamental
        // alike at every frequency, so each edge lies 6 dB below the middle of the band.
        engine->reset();
        const double middle = std::sqrt(double(c.low) * c.high);
        const double reference = sineGainDb(*engine, middle, 44100.0, 0.05f, 16384);
        for (double edge : {double(c.low), double(c.high)}) {
            engine->reset();
            EXPECT_NEAR(sineGainDb(*engine, edge, 44100.0, 0.05f, 16384) - reference, -6.0, 1.0) << edge;
        }
    }
}

TEST(libFXOrlempaTest, AtFortyEightKilohertzTheHoldRepeatsSamplesEvenAtAgeZero)
{
    // The hold of the age stage is scaled by 44100 / rate (kept: saved sound relies on it): at 48 kHz
    // about every twelfth sample is held, which shows as sidebands around a tone; at 44.1 kHz none.
    struct Case
    {
        float rate;
        double minimumDb;
        double maximumDb;
    };
    const Case cases[] = {{44100.0f, -300.0, -90.0}, {48000.0f, -60.0, -10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto engine = makeEngine(c.rate);
        const int frames = 24000;
        const Stereo out = PlatterineTest::render(
            *engine, Stereo::of(PlatterineTest::sine(size_t(frames), 1000.0, c.rate, 0.5f)), 512);
        // The sideband of the hold pattern (about rate / 12.3) below the tone.
        const double pattern = c.rate * (1.0 - 44100.0 / c.rate);
        const double sideband = pattern > 1.0 ? pattern - 1000.0 : 2900.0;
        const double level =
            PlatterineTest::toneLevelDb(out.left, size_t(frames / 2), size_t(frames / 2), sideband, c.rate);
        EXPECT_GT(level, c.minimumDb);
        EXPECT_LT(level, c.maximumDb);
    }
}

TEST(libFXOrlempaTest, BadInputLongBlocksAndBadValuesLeaveItPlaying)
{
    auto engine = makeEngine(48000.0f, 256);
    for (int row :
         {libFXOrlempa::kTone, libFXOrlempa::kHorn, libFXOrlempa::kDistortion, libFXOrlempa::kVintage,
          libFXOrlempa::kAge, libFXOrlempa::kEngine, libFXOrlempa::kNoiseAmount}) {
        engine->setParameter(row, 0.7f);
    }
    engine->setParameter(libFXOrlempa::kTone, NAN);   // ignored: the last value stays
    EXPECT_EQ(engine->getParameterValue(libFXOrlempa::kTone), 0.7f);
    engine->setParameter(99, 1.0f);
    engine->setParameter(-1, 1.0f);

    Stereo in = Stereo::of(PlatterineTest::sine(4096, 440.0, 48000.0, 0.5f));
    in.left[100] = NAN;
    in.right[300] = INFINITY;
    // A block longer than the block size runs in pieces.
    Stereo out = PlatterineTest::render(*engine, in, 4096);
    for (size_t i = 0; i < out.frames(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
    }
    out = PlatterineTest::render(*engine, Stereo::of(PlatterineTest::sine(8192, 440.0, 48000.0, 0.5f)), 256);
    EXPECT_GT(PlatterineTest::rms(out.left, 4096), 0.05);
}
