// The reverb engine at 44.1 kHz: delay lengths, decay, onset and taps, stereo, long runs, mute.
#include "Verb.h"

#include "HalloraTestSignals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Hallora;
using HalloraTest::impulse;

namespace {

struct Stereo
{
    std::vector<float> left, right;
};

// The engine as the effect sets it up: wet only (mix 1), width 1.
std::unique_ptr<Verb> makeVerb()
{
    auto verb = std::make_unique<Verb>();
    verb->setMix(1.0f);
    verb->setWidth(1.0f);
    return verb;
}

Stereo silence(int length);
Stereo run(Verb& verb, Stereo signal, int block = 512);

// A quarter second of silence: the levels glide from their construction values to their targets,
// and the pre-delay to its own.
void settle(Verb& verb)
{
    run(verb, silence(44100 / 4));
}

Stereo run(Verb& verb, Stereo signal, int block)
{
    for (size_t at = 0; at < signal.left.size(); at += size_t(block)) {
        const int n = int(std::min(size_t(block), signal.left.size() - at));
        verb.process(signal.left.data() + at, signal.right.data() + at, n);
    }
    return signal;
}

Stereo silence(int length)
{
    return {std::vector<float>(size_t(length), 0.0f), std::vector<float>(size_t(length), 0.0f)};
}

}   // namespace

TEST(VerbTest, DelayLengthsAreScaledSpreadAndRaisedToPrimes)
{
    struct Case
    {
        float size, diffusion, width;
        int entry;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0, 683.0f},    // the base length, prime already
        {1.0f, 1.0f, 1.0f, 1, 719.0f},    // 717 = 3 x 239 becomes 719
        {0.0f, 1.0f, 1.0f, 0, 103.0f},    // 683 x 0.15 = 102.45: 102, odd 103, prime
        {1.0f, 0.0f, 1.0f, 0, 2053.0f},   // no diffusion triples: 2049 = 3 x 683, then 2053
        {1.0f, 1.0f, 0.0f, 0, 701.0f},    // width 0: both channels take the mean 700, then 701
        {1.0f, 1.0f, 0.0f, 1, 701.0f},
        {1.0f, 1.0f, 1.0f, 37, 197.0f},   // the right nested all-pass of the second late all-pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.diffusion << " " << c.width << " " << c.entry);
        auto verb = makeVerb();
        verb->setSize(c.size);
        verb->setDiffusion(c.diffusion);
        verb->setWidth(c.width);
        verb->mute();   // the new lengths without a cross-fade
        EXPECT_EQ(verb->getDelayTime(c.entry) > 0.0f, true);
        // The stored lengths are the scaled ones; the delays take their primes.
        const int tap = c.entry < 12 ? verb->getTaps(c.entry % 2).getTime(c.entry / 2) : -1;
        if (tap >= 0) {
            EXPECT_EQ(tap, int(c.expected));
        } else {
            EXPECT_EQ(Verb::nextPrime(int(verb->getDelayTime(c.entry))), int(c.expected));
        }
    }
}

TEST(VerbTest, NextPrime)
{
    const std::pair<int, int> cases[] = {{-5, -5}, {0, 0},       {1, 3},   {2, 2},   {3, 3},    {4, 5},
                                         {9, 11},  {23, 29 - 6}, {24, 29}, {33, 37}, {102, 103}};
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(Verb::nextPrime(n), expected) << n;
    }
}

TEST(VerbTest, DecayLaw)
{
    // D = (2d - d^2) x s x 0.999 x (0.5 + 0.5 diffusion), s = 0.97 + 0.03 (1 - size).
    struct Case
    {
        float decay, size, diffusion, expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.969031f},
        {1.0f, 0.0f, 1.0f, 0.999f},
        {0.5f, 1.0f, 1.0f, 0.726773f},
        {1.0f, 1.0f, 0.0f, 0.4845155f},   // no diffusion halves it
    };
    for (const Case& c : cases) {
        auto verb = makeVerb();
        verb->setDecay(c.decay);
        verb->setSize(c.size);
        verb->setDiffusion(c.diffusion);
        EXPECT_NEAR(verb->getNetworkDecay(), c.expected, 1e-5f);
    }
}

TEST(VerbTest, ReverberationTimeGrowsWithDecay)
{
    // Schroeder integration of the left impulse response of the tail (early level 0), 6 s long.
    const float decays[] = {0.1f, 0.5f, 0.9f};
    for (float size : {0.0f, 1.0f}) {
        for (float diffusion : {0.0f, 1.0f}) {
            double previous = 0.0;
            for (float decay : decays) {
                auto verb = makeVerb();
                verb->setSize(size);
                verb->setDiffusion(diffusion);
                verb->setDecay(decay);
                verb->setPredelay(0.0f);
                verb->setEarly(0.0f, true);
                settle(*verb);
                Stereo response = run(*verb, {impulse(6 * 44100), impulse(6 * 44100)});
                const double rt60 = HalloraTest::rt60Seconds(response.left, 44100.0);
                std::printf("RT60 size %.0f diffusion %.0f decay %.1f: %.2f s\n", size, diffusion, decay,
                            rt60);
                EXPECT_GT(rt60, previous) << size << " " << diffusion << " " << decay;
                previous = rt60;
            }
        }
    }
}

TEST(VerbTest, OnsetFollowsThePreDelayAndTheFirstTapsFollowIt)
{
    // Early part only: the late level stays at 0. 35 ms are 1543.5 samples; the target adds one.
    auto verb = makeVerb();
    verb->setSize(1.0f);
    verb->setDiffusion(1.0f);
    verb->setLate(0.0f);
    verb->setPredelay(Verb::normalize_pre_delay(35.0f));
    settle(*verb);
    Stereo response = run(*verb, {impulse(4000), impulse(4000)});
    const int onset = 1544;
    EXPECT_EQ(HalloraTest::firstAbove(response.left, 1e-6f), onset);
    EXPECT_EQ(HalloraTest::firstAbove(response.right, 1e-6f), onset);
    // After the early all-pass's first echoes have faded, the first tap is the next sound.
    EXPECT_EQ(HalloraTest::firstAbove(response.left, 1e-4f, onset + 560), onset + 683);
    EXPECT_EQ(HalloraTest::firstAbove(response.right, 1e-4f, onset + 560), onset + 719);
}

TEST(VerbTest, ATargetBeyondOneSecondReadsOneSecondBack)
{
    auto verb = makeVerb();
    verb->setLate(0.0f);
    verb->setPredelay(5.0f);
    EXPECT_FLOAT_EQ(Verb::normalize_pre_delay(5000.0f), 1.0f);
    EXPECT_FLOAT_EQ(Verb::normalize_pre_delay(-3.0f), 0.0f);
    run(*verb, silence(Verb::kPreDelayLength * 4));
    Stereo response = run(*verb, {impulse(Verb::kPreDelayLength + 10), impulse(Verb::kPreDelayLength + 10)});
    EXPECT_EQ(HalloraTest::firstAbove(response.left, 1e-6f), Verb::kPreDelayLength);
}

TEST(VerbTest, WithoutWidthAndModulationBothChannelsSoundAlike)
{
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        auto verb = makeVerb();
        verb->setWidth(0.0f);
        verb->setMod(0.0f);
        verb->setModulationType(type);
        verb->mute();   // the new lengths without a cross-fade from the wide ones
        const std::vector<float> noise = DspTest::whiteNoise(30000);
        Stereo out = run(*verb, {noise, noise}, 300);
        EXPECT_EQ(out.left, out.right);
        Stereo wide = run(*makeVerb(), {noise, noise}, 300);
        EXPECT_GT(HalloraTest::largestDifference(wide.left, wide.right), 0.01f);
    }
}

TEST(VerbTest, LongNoiseStaysFiniteAndBounded)
{
    // A minute of full-scale noise at the settings' extremes, in both modulation types.
    struct Case
    {
        float decay, size, diffusion, damping, modulation;
    };
    const Case cases[] = {{1.0f, 1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        for (int type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.size << " " << type);
            auto verb = makeVerb();
            verb->setDecay(c.decay);
            verb->setSize(c.size);
            verb->setDiffusion(c.diffusion);
            verb->setDamp(c.damping);
            verb->setMod(c.modulation);
            verb->setModulationType(type);
            float peak = 0.0f;
            bool finite = true;
            for (int second = 0; second < 60; ++second) {
                Stereo out = run(*verb, {DspTest::whiteNoise(44100, 7u + second),
                                         DspTest::whiteNoise(44100, 91u + second)});
                finite = finite && HalloraTest::allFinite(out.left) && HalloraTest::allFinite(out.right);
                peak = std::max({peak, HalloraTest::peakOf(out.left), HalloraTest::peakOf(out.right)});
            }
            EXPECT_TRUE(finite);
            EXPECT_LT(peak, 40.0f);
        }
    }
}

TEST(VerbTest, MuteSilencesAndKeepsTheSettings)
{
    auto verb = makeVerb();
    verb->setDecay(0.9f);
    verb->setLowcut(0.5f);
    run(*verb, {DspTest::whiteNoise(20000), DspTest::whiteNoise(20000, 3u)});
    const float networkDecay = verb->getNetworkDecay();
    verb->mute();
    Stereo out = run(*verb, silence(44100));
    // Only the output filters' own decay is left after the first samples.
    EXPECT_LT(HalloraTest::peakOf(out.left, 2000), 1e-6f);
    EXPECT_LT(HalloraTest::peakOf(out.right, 2000), 1e-6f);
    EXPECT_EQ(verb->getNetworkDecay(), networkDecay);
    EXPECT_FLOAT_EQ(verb->getLowcutTarget(), 1.0f - 0.125f);
}

TEST(VerbTest, EarlyAndLateLevelsAtZeroSilenceTheWetSide)
{
    auto verb = makeVerb();
    verb->setEarly(0.0f, true);
    verb->setLate(0.0f);
    Stereo out = run(*verb, {DspTest::whiteNoise(60000), DspTest::whiteNoise(60000, 5u)});
    // The late level glides down from where construction left it (0), so nothing ever sounds.
    EXPECT_LT(HalloraTest::peakOf(out.left), 1e-6f);
}

TEST(VerbTest, SwitchingTheModulationTypeRestartsTheOscillators)
{
    auto verb = makeVerb();
    run(*verb, silence(1000));
    EXPECT_NE(verb->getModulator(0).getPhase(), 0.0f);
    verb->setModulationType(1);
    EXPECT_EQ(verb->getModulator(0).getPhase(), 0.0f);
    EXPECT_EQ(verb->getModulator(1).getPhase(), 0.5f);
    EXPECT_EQ(verb->getModulator(0).getHeight(), 125.0f);
    verb->setMod(0.5f);
    EXPECT_EQ(verb->getModulator(1).getHeight(), 62.5f);
}

TEST(VerbTest, ValuesThatAreNoNumberAreIgnored)
{
    auto verb = makeVerb();
    verb->setDecay(0.5f);
    const float decay = verb->getNetworkDecay();
    const float tap = verb->getDelayTime(0);
    verb->setDecay(NAN);
    verb->setSize(INFINITY);
    verb->setDiffusion(NAN);
    verb->setPredelay(NAN);
    verb->setMix(NAN);
    EXPECT_EQ(verb->getNetworkDecay(), decay);
    EXPECT_EQ(verb->getDelayTime(0), tap);
    Stereo out = run(*verb, {DspTest::whiteNoise(5000), DspTest::whiteNoise(5000, 9u)});
    EXPECT_TRUE(HalloraTest::allFinite(out.left));
}
