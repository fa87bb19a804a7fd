// The fuzz engine on signals: the clip at unity and full fuzz, the equalisers' levels once glided in
// any block size, the mix glide and its null, the rate, and input that is not finite.
#include "GrizzleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace GrizzleTest;

TEST(libFXGrizzleTest, UnityFuzzPassesWhatFitsAndClipsTheRest)
{
    auto engine = makeEngine(44100.0f);
    settle(*engine, 44100);
    // Noise up to 2: half of it within +-1, the rest beyond.
    const Stereo in = noise(8192, 2.0f, 7u);
    const Stereo out = render(*engine, in, 512);
    for (size_t i = 0; i < in.size(); ++i) {
        for (const auto& [x, y] :
             {std::pair{in.left[i], out.left[i]}, std::pair{in.right[i], out.right[i]}}) {
            ASSERT_NEAR(y, std::clamp(x, -1.0f, 1.0f), 2e-5f) << i << " in " << x;
        }
    }
}

TEST(libFXGrizzleTest, FullFuzzMakesAQuietSineAHalfScaleSquare)
{
    auto engine = makeEngine(44100.0f, {.fuzz = 500.0f, .normalisedFuzz = 1.0f});
    settle(*engine, 44100);
    const Stereo out = render(*engine, sine(200.0, 0.01, 44100.0, 4410), 512);
    const auto [low, high] = std::minmax_element(out.left.begin(), out.left.end());
    EXPECT_NEAR(*high, 0.5f, 1e-5f);
    EXPECT_NEAR(*low, -0.5f, 1e-5f);
    // 0.01 x 501 clips wherever the sine is above a fifth of its peak: nearly everywhere.
    const auto flat = std::count_if(out.left.begin(), out.left.end(),
                                    [](float y) { return std::fabs(std::fabs(y) - 0.5f) < 1e-5f; });
    EXPECT_GT(double(flat) / double(out.left.size()), 0.85);
    EXPECT_EQ(out.left, out.right);
}

TEST(libFXGrizzleTest, EqualiserLevelOnceGlidedInAnyBlockSize)
{
    struct Case
    {
        float rate;
        int block;
        Settings settings;
        double hz;
        double expectedDb;
    };
    const Case cases[] = {
        {44100.0f, 512, {.eq1Db = 12.0f}, 500.0, 12.0},
        {44100.0f, 44, {.eq1Db = 12.0f}, 500.0, 12.0},   // blocks no longer than a glide interval
        {44100.0f, 32, {.eq1Db = 12.0f}, 500.0, 12.0},
        {44100.0f, 1, {.eq1Db = 12.0f}, 500.0, 12.0},
        {44100.0f, 32, {.eq1Db = 12.0f}, 10000.0, 0.0},   // far from the peak
        {44100.0f, 512, {.eq2Db = -6.0f}, 5000.0, -6.0},
        {48000.0f, 64, {.eq1Hz = 40.0f, .eq1Db = -24.0f}, 40.0, -24.0},
        {48000.0f, 64, {.eq2Hz = 16000.0f, .eq2Db = 24.0f}, 16000.0, 24.0},
        {96000.0f, 512, {.eq1Db = 12.0f}, 500.0, 12.0},   // designed at the rate it runs at
        {96000.0f, 40, {.eq1Hz = 8000.0f, .eq1Db = 9.0f, .eq2Hz = 8000.0f, .eq2Db = -3.0f}, 8000.0, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, block " << c.block << ", " << c.hz << " Hz");
        auto engine = makeEngine(c.rate, c.settings);
        settle(*engine, size_t(c.rate / 2), c.block);
        // A quiet sine, far from the clip; whole cycles measured once the start has died away (a
        // deep cut at 40 Hz rings for a while).
        const auto tenth = size_t(c.rate / 10);
        const Stereo out = render(*engine, sine(c.hz, 0.01, c.rate, 4 * tenth), c.block);
        const double amplitude = TestTones::toneAmplitude(out.left, c.hz, c.rate, 3 * tenth, tenth);
        EXPECT_NEAR(TestTones::toDb(amplitude / 0.01), c.expectedDb, 0.1);
    }
}

TEST(libFXGrizzleTest, RendersAreTheSameInEveryBlockSize)
{
    const Settings settings{.mix = 0.7f,
                            .fuzz = 200.0f,
                            .normalisedFuzz = 0.8f,
                            .eq1Hz = 800.0f,
                            .eq1Db = 6.0f,
                            .eq2Hz = 3000.0f,
                            .eq2Db = -9.0f};
    const Stereo in = noise(6000, 0.05f, 11u);
    auto reference = makeEngine(44100.0f, settings);
    const Stereo expected = render(*reference, in, 512);
    for (int block : {1, 7, 32, 44, 45, 46, 4096}) {
        SCOPED_TRACE(block);
        auto engine = makeEngine(44100.0f, settings);
        const Stereo out = render(*engine, in, block);
        EXPECT_EQ(out.left, expected.left);
        EXPECT_EQ(out.right, expected.right);
    }
}

TEST(libFXGrizzleTest, TheEqualisersGlideEveryIntervalAcrossShortBlocks)
{
    // 2 % of the way to 40 Hz after sample 45, again after sample 90, in blocks of 5 frames.
    auto engine = makeEngine(44100.0f, {.eq1Hz = 40.0f});
    struct Step
    {
        size_t frames;
        float expectedHz;
    };
    const Step steps[] = {{44, 0.0f}, {1, 0.8f}, {44, 0.8f}, {1, 0.8f + 39.2f * 0.02f}};
    for (const Step& s : steps) {
        settle(*engine, s.frames, 5);
        EXPECT_NEAR(engine->getCurrentEQFreq(0), s.expectedHz, 1e-6f);
    }
}

TEST(libFXGrizzleTest, TheRateSetsFiltersAndGlideIntervalAndNonsenseIsIgnored)
{
    struct Case
    {
        float rate;
        float expectedRate;
        int expectedInterval;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {44100.0f, 44100.0f, 44},  {96000.0f, 96000.0f, 96}, {0.0f, 48000.0f, 48},
        {-44100.0f, 48000.0f, 48}, {nan, 48000.0f, 48},      {0.5f, 48000.0f, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto engine = makeEngine(48000.0f);
        engine->setSampleRate(c.rate);
        EXPECT_EQ(engine->getSampleRate(), c.expectedRate);
        EXPECT_EQ(engine->getGlideInterval(), c.expectedInterval);
        for (int k = 0; k < libFX::libFXGrizzle::kNumEQs; ++k) {
            EXPECT_EQ(engine->getEQ(k).getSampleRate(), c.expectedRate);
        }
    }
}

TEST(libFXGrizzleTest, MixAndFuzzGlidePerSample)
{
    // A steady input that stays clipped; after a jump of the setting the output moves from where it
    // was toward the new level by 0.005 of the distance per sample, never at once.
    struct Case
    {
        const char* what;
        Settings before, after;
        float input;
        double from, to;
    };
    const Case cases[] = {
        // 0.1 clipped to 1 and turned down to 0.55, then the dry 0.1.
        {"mix 1 to 0",
         {.fuzz = 300.0f, .normalisedFuzz = 0.9f},
         {.mix = 0.0f, .fuzz = 300.0f, .normalisedFuzz = 0.9f},
         0.1f,
         0.55,
         0.1},
        {"mix 0 to 1",
         {.mix = 0.0f, .fuzz = 300.0f, .normalisedFuzz = 0.9f},
         {.fuzz = 300.0f, .normalisedFuzz = 0.9f},
         0.1f,
         0.1,
         0.55},
        // 2 clipped to 1, then turned down to a half as the fuzz comes in.
        {"fuzz 0 to 500", {}, {.fuzz = 500.0f, .normalisedFuzz = 1.0f}, 2.0f, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = makeEngine(44100.0f, c.before);
        render(*engine, Stereo(44100, c.input), 512);
        apply(*engine, c.after);
        const Stereo out = render(*engine, Stereo(2000, c.input), 512);
        for (size_t n : {size_t(0), size_t(138), size_t(999), size_t(1999)}) {
            const double moved = 1.0 - std::pow(0.995, double(n + 1));
            EXPECT_NEAR(out.left[n], c.from + (c.to - c.from) * moved, 2e-4) << n;
        }
    }
}

TEST(libFXGrizzleTest, MixZeroNullsOnceGlided)
{
    auto engine =
        makeEngine(44100.0f, {.fuzz = 300.0f, .normalisedFuzz = 0.9f, .eq1Db = 10.0f, .eq2Db = -10.0f});
    settle(*engine, 44100);
    apply(*engine, {.mix = 0.0f, .fuzz = 300.0f, .normalisedFuzz = 0.9f, .eq1Db = 10.0f, .eq2Db = -10.0f});
    settle(*engine, 44100);
    const Stereo in = noise(4096, 0.8f, 5u);
    const Stereo out = render(*engine, in, 512);
    for (size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(out.left[i], in.left[i], 1e-30f) << i;
        ASSERT_NEAR(out.right[i], in.right[i], 1e-30f) << i;
    }
}

TEST(libFXGrizzleTest, InputAndSettingsThatAreNotFiniteAreIgnored)
{
    const Settings settings{.mix = 0.8f, .fuzz = 50.0f, .normalisedFuzz = 0.5f, .eq1Db = 12.0f};
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Stereo in = noise(3000, 0.3f, 9u);
    Stereo silenced = in;
    for (size_t at : {size_t(100), size_t(700), size_t(701), size_t(2047)}) {
        in.left[at] = at % 2 == 0 ? nan : inf;
        in.right[at] = at % 2 == 0 ? -inf : nan;
        silenced.left[at] = silenced.right[at] = 0.0f;
    }
    auto reference = makeEngine(44100.0f, settings);
    const Stereo expected = render(*reference, silenced, 256);

    auto engine = makeEngine(44100.0f, settings);
    for (int index = 0; index < libFX::libFXGrizzle::kNumParameters; ++index) {
        engine->setParameter(index, nan);
        engine->setParameter(index, inf);
    }
    engine->setNormalisedFuzz(nan);
    const Stereo out = render(*engine, in, 256);
    EXPECT_EQ(out.left, expected.left);
    EXPECT_EQ(out.right, expected.right);
}

TEST(libFXGrizzleTest, TheBypassFlagCopiesTheInput)
{
    auto engine = makeEngine(44100.0f, {.fuzz = 500.0f, .normalisedFuzz = 1.0f});
    engine->setBypass(true);
    const Stereo in = noise(300, 0.5f, 3u);
    Stereo inPlace = in;
    float* io[2] = {inPlace.left.data(), inPlace.right.data()};
    engine->process(io, io, 300, 0.0);
    EXPECT_EQ(inPlace.left, in.left);
    EXPECT_EQ(render(*engine, in, 64).right, in.right);
}
