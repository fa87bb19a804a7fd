// The Hallora effect on signals: reverberation time across rates, mix laws, send mode, pre-delay
// synchronisation, mid and side levels, shelves, latency, pieces, reset and input that is no number.
#include "CFXHallora.h"
#include "HalloraTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace Hallora;
using namespace HalloraTest;

TEST(CFXHalloraTest, ReverberationTimeInSecondsIsTheSameAtEveryRate)
{
    // Wet only; the engine runs at 44.1 kHz whatever the host's rate.
    double reference = 0.0;
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        auto effect = makeEffect(rate);
        set(*effect, {{kMix, 1.0f}, {kDecay, 2.0f}});
        settle(*effect, rate);
        const Stereo response = render(*effect, impulse(int(5.0f * rate)));
        const double rt60 = rt60Seconds(response.left, rate);
        std::printf("RT60 at %.0f Hz: %.3f s\n", rate, rt60);
        if (reference == 0.0) {
            reference = rt60;
            EXPECT_GT(rt60, 1.0);
        } else {
            EXPECT_NEAR(rt60, reference, 0.03 * reference);
        }
    }
}

TEST(CFXHalloraTest, MixLaws)
{
    // The dry gain is the first output sample (the wet part starts after the pre-delay); the wet
    // gain is the wet part's level against wet only.
    struct Case
    {
        float mixMode, mix, dry, wet;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 0.5f, 0.5f},    {1.0f, 0.5f, 1.0f, 1.0f}, {1.0f, 0.25f, 1.0f, 0.5f},
        {0.0f, 0.25f, 0.75f, 0.25f}, {1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
    };
    const auto wetPart = [](float mixMode, float mix) {
        auto effect = makeEffect();
        set(*effect, {{kMixMode, mixMode}, {kMix, mix}});
        settle(*effect, 44100.0f);
        return render(*effect, impulse(20000)).left;
    };
    const std::vector<float> wetOnly = wetPart(0.0f, 1.0f);
    const double wetLevel = rms(wetOnly, 1000, 20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mixMode << " " << c.mix);
        const std::vector<float> out = wetPart(c.mixMode, c.mix);
        EXPECT_NEAR(out[0], c.dry, 1e-5f);
        EXPECT_NEAR(rms(out, 1000, 20000) / wetLevel, c.wet, 1e-4);
    }
}

TEST(CFXHalloraTest, SendModeGivesWetOnlyAndMixComesBack)
{
    auto effect = makeEffect();
    set(*effect, {{kMix, 0.3f}});
    Tarsis::ParameterProperty* send = effect->getSendModeProperty();
    send->setValue(1.0f);
    EXPECT_TRUE(effect->isSendModeOn());
    EXPECT_FLOAT_EQ(valueOf(*effect, kMix), 1.0f);
    settle(*effect, 44100.0f);
    const Stereo out = render(*effect, impulse(4000));
    EXPECT_LT(std::fabs(out.left[0]), 1e-6f);   // no dry signal
    EXPECT_GT(peakOf(out.left, 1000), 0.01f);   // but the reverb
    // Mix moved by hand while sending does not become the mix to return to.
    send->setValue(0.0f);
    EXPECT_FLOAT_EQ(valueOf(*effect, kMix), 0.3f);
    effect->reset();
    settle(*effect, 44100.0f);
    EXPECT_NEAR(render(*effect, impulse(10)).left[0], 1.0f, 1e-5f);   // law B at 0.3: dry 1
}

TEST(CFXHalloraTest, SynchronisedPreDelayFollowsTheTempo)
{
    // At 120 bpm, 35 ms lies nearest to "1/32T" (41.7 ms; "1/32" is 62.5 ms).
    auto effect = makeEffect();
    effect->setTempo(120.0f);
    set(*effect, {{kMix, 1.0f}, {kPreDelay, 35.0f}, {kERMix, -1.0f}});
    set(*effect, {{kPreDelaySync, 1.0f}});
    EXPECT_EQ(valueOf(*effect, kPreDelaySynced), 4.0f);
    EXPECT_NEAR(effect->getPreDelayMs(), 41.667f, 0.01f);
    settle(*effect, 44100.0f);
    std::vector<float> out = render(*effect, impulse(8000)).left;
    EXPECT_NEAR(firstAbove(out, 1e-4f), 0.041667 * 44100.0, 1.0);

    // A new tempo moves it at once: 1/32T at 60 bpm is 83.3 ms.
    effect->setTempo(60.0f);
    EXPECT_NEAR(effect->getPreDelayMs(), 83.333f, 0.01f);
    settle(*effect, 44100.0f);
    out = render(*effect, impulse(8000)).left;
    EXPECT_NEAR(firstAbove(out, 1e-4f), 0.083333 * 44100.0, 1.0);
}

TEST(CFXHalloraTest, SyncOffGivesTheEngineWhatThePreDelayRowHolds)
{
    // "1/4" at 60 bpm is a second; the row holds at most 600 ms, and so does the engine, so a
    // saved project sounds the same when it comes back.
    auto effect = makeEffect();
    effect->setTempo(60.0f);
    set(*effect, {{kMix, 1.0f}, {kERMix, -1.0f}, {kPreDelaySync, 1.0f}, {kPreDelaySynced, 3.0f}});
    EXPECT_NEAR(effect->getPreDelayMs(), 1000.0f, 0.01f);
    set(*effect, {{kPreDelaySync, 0.0f}});
    EXPECT_EQ(valueOf(*effect, kPreDelay), 600.0f);
    EXPECT_EQ(effect->getPreDelayMs(), 600.0f);
    settle(*effect, 44100.0f);
    const std::vector<float> out = render(*effect, impulse(30000)).left;
    EXPECT_NEAR(firstAbove(out, 1e-4f), 0.6 * 44100.0, 1.0);

    // Sending "off" again (hosts and program loads do) leaves the pre-delay alone.
    set(*effect, {{kPreDelay, 35.0f}});
    set(*effect, {{kPreDelaySync, 0.0f}});
    EXPECT_EQ(valueOf(*effect, kPreDelay), 35.0f);
    EXPECT_EQ(effect->getPreDelayMs(), 35.0f);
}

TEST(CFXHalloraTest, MidAndSideLevels)
{
    // Mono level 0 leaves the side part only: left and right are opposite. Stereo level 200
    // doubles it.
    const auto wet = [](float mono, float stereo) {
        auto effect = makeEffect();
        set(*effect, {{kMix, 1.0f}, {kMonoLevel, mono}, {kStereoLevel, stereo}});
        settle(*effect, 44100.0f);
        return render(*effect, DspTest::whiteNoise(20000), DspTest::whiteNoise(20000, 77u));
    };
    const Stereo side = wet(0.0f, 100.0f);
    for (size_t i = 0; i < side.left.size(); ++i) {
        ASSERT_NEAR(side.left[i], -side.right[i], 1e-6f) << i;
    }
    EXPECT_GT(rms(side.left, 5000, 20000), 0.01);
    const Stereo doubled = wet(0.0f, 200.0f);
    EXPECT_NEAR(rms(doubled.left, 5000, 20000) / rms(side.left, 5000, 20000), 2.0, 1e-3);
    // Stereo level 0: both channels carry the same mid signal.
    const Stereo mid = wet(100.0f, 0.0f);
    EXPECT_LT(largestDifference(mid.left, mid.right), 1e-6f);
}

TEST(CFXHalloraTest, SmoothShelvesCutTwelveDecibels)
{
    // The reverb is linear without modulation: with the shelf as the only difference, a tone
    // well inside the shelf comes out 12 dB lower.
    struct Case
    {
        int row;
        float cornerHz, toneHz;
    };
    const Case cases[] = {{kLowCut, 3000.0f, 100.0f}, {kHighCut, 1000.0f, 12000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toneHz);
        const auto level = [&](bool shelf) {
            auto effect = makeEffect();
            set(*effect, {{kMix, 1.0f}, {kFilterMode, 1.0f}});
            if (shelf) {
                set(*effect, {{c.row, c.cornerHz}});
            }
            settle(*effect, 44100.0f);
            const Stereo out = render(*effect, sine(44100, c.toneHz, 44100.0));
            return amplitudeAt(out.left, 22050, 44100, c.toneHz, 44100.0);
        };
        EXPECT_NEAR(20.0 * std::log10(level(true) / level(false)), -12.0, 0.5);
    }
}

TEST(CFXHalloraTest, MovingSizeDiffusionDecayOrModulationTypeNeverClicks)
{
    // A low tone through the wet path bends smoothly; a jump of the delays would bend it hundreds
    // of times more sharply for a sample. The changes are heard through a cross-fade (the decay
    // through a glide) instead.
    struct Case
    {
        const char* name;
        int row;
        float from, to;
    };
    const Case cases[] = {{"size", kSize, 0.9f, 0.3f},
                          {"diffusion", kDiffusion, 1.0f, 0.2f},
                          {"decay", kDecay, 3.5f, 12.0f},
                          {"mode B to A", kModType, 1.0f, 0.0f},
                          {"mode A to B", kModType, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto effect = makeEffect(44100.0f, 256);
        set(*effect, {{kMix, 1.0f}, {c.row, c.from}});
        render(*effect, std::vector<float>(44100, 0.0f), 256);
        const std::vector<float> tone = sine(3 * 44100, 220.0, 44100.0, 0.5f);
        const std::vector<float> before(tone.begin(), tone.begin() + 2 * 44100);
        const std::vector<float> after(tone.begin() + 2 * 44100, tone.end());
        const std::vector<float> first = render(*effect, before, 256).left;
        set(*effect, {{c.row, c.to}});
        const std::vector<float> second = render(*effect, after, 256).left;
        const float toneBend = largestBend(first, 44100, first.size());
        EXPECT_LT(largestBend(second, 0, 4000), 15.0f * toneBend);
    }
}

TEST(CFXHalloraTest, SwitchingTheMixModeWhilePlayingNeverClicks)
{
    // Law A at half mix gives the dry tone at 0.5, law B at 1: the switch must glide there even when
    // the host hands over one sample at a time or a few.
    for (int block : {1, 16, 512}) {
        for (float to : {1.0f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << "block " << block << " to " << to);
            auto effect = makeEffect(44100.0f, block);
            set(*effect, {{kMix, 0.5f}, {kMixMode, 1.0f - to}});
            render(*effect, std::vector<float>(4410, 0.0f), block);
            const std::vector<float> tone = sine(44100, 220.0, 44100.0, 0.25f);
            const std::vector<float> before(tone.begin(), tone.begin() + 22050);
            const std::vector<float> after(tone.begin() + 22050, tone.end());
            const std::vector<float> still = render(*effect, before, block).left;
            set(*effect, {{kMixMode, to}});
            const std::vector<float> moved = render(*effect, after, block).left;
            const float stillBend = largestBend(still, 11025, still.size());
            EXPECT_LT(largestBend(moved, 0, 2000), 2.0f * stillBend + 0.002f) << "still " << stillBend;
        }
    }
}

TEST(CFXHalloraTest, CutModeHandsTheEngineItsOwnFilters)
{
    auto effect = makeEffect();
    set(*effect, {{kFilterMode, 0.0f}});
    effect->applyPendingSettings();
    EXPECT_EQ(effect->getEngine().getLowcutTarget(), 1.0f);    // LowCut 0: open
    EXPECT_EQ(effect->getEngine().getHighcutTarget(), 1.0f);   // HighCut 22050: open
    set(*effect, {{kLowCut, 22050.0f}, {kHighCut, 0.0f}});
    effect->applyPendingSettings();
    EXPECT_EQ(effect->getEngine().getLowcutTarget(), 0.0f);
    EXPECT_EQ(effect->getEngine().getHighcutTarget(), 0.0f);
    // Smooth opens them and keeps the values for the next switch to "Cut".
    set(*effect, {{kFilterMode, 1.0f}});
    effect->applyPendingSettings();
    EXPECT_EQ(effect->getEngine().getLowcutTarget(), 1.0f);
    EXPECT_EQ(effect->getEngine().getHighcutTarget(), 1.0f);
    set(*effect, {{kFilterMode, 0.0f}});
    effect->applyPendingSettings();
    EXPECT_EQ(effect->getEngine().getLowcutTarget(), 0.0f);
}

TEST(CFXHalloraTest, LatencyByImpulseIsTheReportedLatency)
{
    // Dry only (law A at mix 0): the converter's round trip is all that delays the signal.
    for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        auto effect = makeEffect(rate, 256);
        set(*effect, {{kMixMode, 0.0f}, {kMix, 0.0f}});
        settle(*effect, rate, 256);
        std::vector<float> input(8192, 0.0f);
        input[1000] = 1.0f;
        const Stereo out = render(*effect, input, 256);
        const double measured = impulseCentroid(out.left) - 1000.0;
        if (rate == 44100.0f) {
            EXPECT_EQ(effect->getLatencySamples(), 0);
        }
        EXPECT_NEAR(measured, effect->getLatencySamples(), 0.6);
    }
}

TEST(CFXHalloraTest, LongerBlocksThanAnnouncedRunInPieces)
{
    for (float rate : {44100.0f, 48000.0f}) {
        SCOPED_TRACE(rate);
        auto pieces = makeEffect(rate, 64);
        auto whole = makeEffect(rate, 64);
        const std::vector<float> noise = DspTest::whiteNoise(8000);
        const Stereo expected = render(*pieces, noise, 64);
        // Ten announced blocks at once split as the host's blocks would. Other lengths split
        // differently, which changes only the rounding (the shelves near 22 kHz magnify it).
        const Stereo got = render(*whole, noise, 640);
        EXPECT_EQ(got.left, expected.left);
        EXPECT_EQ(got.right, expected.right);
        auto uneven = makeEffect(rate, 64);
        EXPECT_LT(largestDifference(render(*uneven, noise, 1000).left, expected.left), 1e-2f);
    }
}

TEST(CFXHalloraTest, ResetCutsTheTail)
{
    for (float rate : {44100.0f, 48000.0f}) {
        SCOPED_TRACE(rate);
        auto effect = makeEffect(rate);
        set(*effect, {{kMix, 1.0f}, {kDecay, 10.0f}});
        render(*effect, DspTest::whiteNoise(20000));
        effect->reset();
        const Stereo out = render(*effect, std::vector<float>(20000, 0.0f));
        EXPECT_LT(peakOf(out.left, 200), 1e-5f);
        EXPECT_LT(peakOf(out.right, 200), 1e-5f);
    }
}

TEST(CFXHalloraTest, InputThatIsNoNumberNeverSilencesTheEffect)
{
    for (float rate : {44100.0f, 48000.0f}) {
        SCOPED_TRACE(rate);
        auto effect = makeEffect(rate);
        set(*effect, {{kMix, 0.5f}});
        std::vector<float> input = DspTest::whiteNoise(4000);
        input[100] = NAN;
        input[101] = INFINITY;
        input[2000] = -INFINITY;
        const Stereo out = render(*effect, input);
        EXPECT_TRUE(allFinite(out.left));
        EXPECT_TRUE(allFinite(out.right));
        const Stereo after = render(*effect, DspTest::whiteNoise(20000, 4u));
        EXPECT_TRUE(allFinite(after.left));
        EXPECT_GT(rms(after.left, 10000, 20000), 0.05);
    }
}

TEST(CFXHalloraTest, SettingsReachTheEngineAtTheNextBlock)
{
    auto effect = makeEffect();
    render(*effect, std::vector<float>(512, 0.0f));
    const float before = effect->getEngine().getNetworkDecay();
    set(*effect, {{kDecay, 18.0f}});
    EXPECT_EQ(effect->getEngine().getNetworkDecay(), before);
    render(*effect, std::vector<float>(512, 0.0f));
    EXPECT_GT(effect->getEngine().getNetworkDecay(), before);
}
