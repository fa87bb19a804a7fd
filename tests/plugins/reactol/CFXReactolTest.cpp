// The Reactol effect on signals: latency, the pass at mix 0, boost and cut by the correction, auto
// gain, recording, resets, non-finite input, and moving parameters while it plays.
#include "ReactolTestSupport.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ReactolTest;
using Reactol::kBoostRange;
using Reactol::kFFTSize;
using Reactol::kFingerprintMix;
using Reactol::kNumBands;

namespace {

// One whole FFT frame of 16384 samples, the same number at both sample rates.
constexpr size_t kLatency = kFFTSize;
// From here on every frame that reaches the output saw only the steady input.
constexpr size_t kSteady = 2 * kFFTSize;
// 32768 + 8192 = 40960 samples, which leaves 8192 steady samples to measure.
constexpr size_t kLength = kSteady + 8192;

// Level in dB of the tone at hz in the output against the input's pass through the effect at mix 0.
double gainAtDb(CFXReactol& effect, double hz, float rate)
{
    // The tone has a peak of 0.25, which leaves room for a boost of 12 dB before it reaches 1.
    const std::vector<float> input = HoldwaneTest::sine(hz, rate, static_cast<int>(kLength), 0.25);
    const Stereo out = render(effect, input);
    // The input is measured one latency earlier, at samples 16384 to 24576, so that both levels
    // come from the same stretch of the tone as the output at 32768 to 40960.
    const double inputDb = HoldwaneTest::rmsDb(input, kSteady - kLatency, kLength - kLatency);
    // The effect's own pass gain is taken off as well, so 0 dB means the same level as at mix 0,
    // and a correction of 10 dB reads as 10.
    return HoldwaneTest::rmsDb(out.left, kSteady, kLength) - inputDb - 20.0 * std::log10(passGain());
}

// The tone at 1 kHz at half level, with every other sample missing.
std::vector<float> toneWithNonFinite(size_t frames, float rate, float bad)
{
    std::vector<float> tone = HoldwaneTest::sine(1000.0, rate, static_cast<int>(frames), 0.5);
    // Replaces 50 samples, at 4000, 4002 and so on up to 4098, with good samples left between
    // them.
    for (size_t i = 4000; i < 4100; i += 2) {
        tone[i] = bad;
    }
    return tone;
}

}   // namespace

TEST(CFXReactolTest, LatencyAndThePassAtMixZeroAtBothRates)
{
    const double gain = passGain();
    // About -0.06 dB. The other tests take this gain out of their results, so it is pinned to a
    // number here once.
    EXPECT_NEAR(gain, 0.99291, 5e-5);
    for (float rate : {44100.0f, 48000.0f}) {
        SCOPED_TRACE(rate);
        for (bool bypass : {false, true}) {
            SCOPED_TRACE(bypass);
            auto effect = makeEffect(rate);
            EXPECT_EQ(effect->getLatencySamples(), 16384);
            effect->setBypass(bypass);   // the shell's route is the bypass: the effect stays aligned
            // The pulse must come out at sample 16384, the latency that the effect reports. With a
            // wrong report the host would align the tracks wrongly.
            const Stereo pulse = render(*effect, SweeplingHostTest::impulse(kLength));
            EXPECT_EQ(SweeplingHostTest::peakIndex(pulse.left), kLatency);
            EXPECT_NEAR(pulse.left[kLatency], gain, 1e-4);
        }

        // Mix 0, auto gain on: the output is the input, delayed and scaled, to far below -80 dB.
        auto effect = makeEffect(rate);
        // Auto gain is on in a new effect, so the comparison below also proves that it adds
        // nothing while there is no target.
        ASSERT_TRUE(effect->getAutogain());
        // The channels get different noise, so a swap or a leak between them would leave a large
        // residual.
        const std::vector<float> left = whiteNoise(kLength, 3), right = whiteNoise(kLength, 4);
        const Stereo out = render(*effect, left, right);
        for (int c = 0; c < 2; ++c) {
            const std::vector<float>& in = c == 0 ? left : right;
            const std::vector<float>& o = c == 0 ? out.left : out.right;
            std::vector<float> residual(kLength - kLatency);
            for (size_t i = kLatency; i < kLength; ++i) {
                // Takes the expected output, the delayed input times the pass gain, from the real
                // one; what remains is the error alone.
                residual[i - kLatency] = o[i] - static_cast<float>(gain * in[i - kLatency]);
            }
            // The error is measured against the input's level, which makes the limit independent
            // of how loud the noise is.
            const double nullDb = HoldwaneTest::rmsDb(residual, 0, residual.size()) -
                                  HoldwaneTest::rmsDb(in, 0, kLength - kLatency);
            EXPECT_LT(nullDb, -80.0) << "channel " << c;
        }
    }
}

// Flat fingerprints make the correction the same at each bin that is scaled, so the gain of one
// tone is enough to read it. The steps traced are difference, range limit, mix and auto gain.
TEST(CFXReactolTest, CorrectionAndAutoGainOnTonesAtBothRates)
{
    struct Case
    {
        const char* what;
        float currentDb, targetDb;
        bool targetHasData;
        float mix, rangeDb;
        bool autoGain;
        // The gain of the tone relative to the pass at mix 0.
        double expectedDb;
    };
    // In the case of the mean boost, half the mix turns 3 dB into 1.5. Auto gain takes back the
    // mean over 8193 bins, of which 8192 are boosted: 1.5 x 8192 / 8193, leaving about 0.0002 dB.
    // With a range of 6, the boost of 10 and the auto gain of -10 are both held to 6 and cancel.
    const Case cases[] = {
        {"10 dB up within the range", 0, 10, true, 1.0f, 24, false, 10.0},
        {"10 dB up limited by the range", 0, 10, true, 1.0f, 6, false, 6.0},
        {"30 dB down limited by the range", 0, -30, true, 1.0f, 24, false, -24.0},
        {"half the mix", 0, 10, true, 0.5f, 24, false, 5.0},
        {"a target without data", 0, 10, false, 1.0f, 24, true, 0.0},
        {"the mean boost of 3 dB comes back off", 0, 3, true, 0.5f, 24, true, 1.5 - 1.5 * 8192.0 / 8193.0},
        {"a cut gets no auto gain", 3, 0, true, 1.0f, 24, true, -3.0},
        {"auto gain limited by the range", 0, 10, true, 1.0f, 6, true, 0.0},
        {"mix 0 with auto gain", 0, 10, true, 0.0f, 24, true, 0.0},
    };
    // The result must not depend on the rate, although the tone falls on other bins.
    for (float rate : {44100.0f, 48000.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(rate));
            auto effect = makeEffect(rate);
            useFlatFingerprints(*effect, c.currentDb, c.targetDb, c.targetHasData);
            set(*effect, kFingerprintMix, c.mix);
            set(*effect, kBoostRange, c.rangeDb);
            effect->setAutogain(c.autoGain);
            EXPECT_NEAR(gainAtDb(*effect, 1000.0, rate), c.expectedDb, 0.05);
        }
    }
    auto effect = makeEffect(44100.0f);
    useFlatFingerprints(*effect, 0.0f, 3.0f);
    // The mean is 3 x 8192 / 8193 = 2.9996 dB, which is why this is a near comparison and not an
    // exact one.
    EXPECT_NEAR(effect->getAutoGainLevelDb(), -3.0, 1e-3);
    useFlatFingerprints(*effect, 0.0f, 3.0f, false);
    // Without target data no mean is taken, so the level is exactly 0.
    EXPECT_EQ(effect->getAutoGainLevelDb(), 0.0f);
}

TEST(CFXReactolTest, TheNyquistBinIsNeverScaled)
{
    // A tone at Nyquist spreads into the bins below it through the window, so the frame is looked at
    // directly: every bin at 1, a correction of +10 dB.
    auto effect = makeEffect(44100.0f);
    useFlatFingerprints(*effect, 0.0f, 10.0f);
    set(*effect, kFingerprintMix, 1.0f);
    // Real and imaginary parts are both 1, so a scaling that missed one of them would show.
    std::vector<Ipp32fc> left(kFFTSize + 2, Ipp32fc{1.0f, 1.0f}), right = left;
    libFX::libFXFFTEffect::FFT_BufferList list{2, kFFTSize, {left.data(), right.data()}};
    // Calls the frame callback directly on the two spectra, without the window and overlap, so
    // each bin shows the gain that was applied to it alone.
    Reactol::libFXReactol::__static_call_process_fft(&list, effect->getEngine());
    // 10 dB as a factor is 10 to the power 10/20, about 3.162.
    const float boost = std::pow(10.0f, 0.5f);
    for (const auto* spectrum : {&left, &right}) {
        EXPECT_NEAR((*spectrum)[0].re, boost, 1e-4f);
        // Bin 8191 is the last one to be scaled. The next lines demand an exact 1 at bin 8192, so
        // an end of the loop that is off by one fails on either side.
        EXPECT_NEAR((*spectrum)[8191].im, boost, 1e-4f);
        EXPECT_EQ((*spectrum)[8192].re, 1.0f);
        EXPECT_EQ((*spectrum)[8192].im, 1.0f);
    }
}

// Records a tone and looks for its peak. The levels are relative to the loudest bin, so a tone at
// half level still ends at 0 dB.
TEST(CFXReactolTest, ARecordedToneIsNormalisedToItsBinAtAnyRate)
{
    struct Case
    {
        float rate;
        std::vector<int> bins;   // 1 kHz lies at 371.5 bins at 44.1 kHz, 341.3 at 48 kHz
    };
    const Case cases[] = {{44100.0f, {371, 372}}, {48000.0f, {341}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto effect = makeEffect(c.rate);
        effect->onRecordStart();
        render(*effect, HoldwaneTest::sine(1000.0, c.rate, 44100, 0.5));
        EXPECT_TRUE(effect->isRecording());
        effect->onRecordEnd();
        // The end takes effect with a frame, so some more input has to follow it.
        render(*effect, silence(2048));
        EXPECT_FALSE(effect->isRecording());

        auto current = fingerprintOf(*effect, CFXReactol::Fingerprint::kCurrent);
        EXPECT_TRUE(current->hasData);
        const float* levels = current->storedMagnitudes;
        const int loudest = static_cast<int>(std::max_element(levels, levels + 8192) - levels);
        // At 44.1 kHz the tone lies halfway between two bins, and either may win by a rounding
        // error.
        EXPECT_NE(std::find(c.bins.begin(), c.bins.end(), loudest), c.bins.end()) << loudest;
        EXPECT_FLOAT_EQ(levels[loudest], 0.0f);
        EXPECT_LT(levels[100], -50.0f);                  // the window's far side lobes
        EXPECT_FLOAT_EQ(levels[0], Reactol::kFloorDb);   // smoothing drops DC
    }
}

// With this target and full mix the tone would be changed by the correction and by auto gain.
// While a recording runs it must come out at 0 dB, which shows that both are off.
TEST(CFXReactolTest, RecordingPassesTheSignalUnmatchedAndWithoutAutoGain)
{
    auto effect = makeEffect(44100.0f);
    useFlatFingerprints(*effect, 0.0f, 10.0f);
    set(*effect, kFingerprintMix, 1.0f);
    effect->setAutogain(true);
    effect->onRecordStart();
    EXPECT_NEAR(gainAtDb(*effect, 1000.0, 44100.0f), 0.0, 0.05);
    EXPECT_TRUE(effect->isRecording());
}

// Starts a recording, causes one event and looks twice: right after the event, and again once more
// frames have passed.
TEST(CFXReactolTest, WhatEndsARecordingAndWhatDoesNot)
{
    struct Case
    {
        const char* what;
        void (*event)(CFXReactol&);
        bool recordingAfter;
    };
    const Case cases[] = {
        {"record button off", [](CFXReactol& e) { e.onRecordEnd(); }, false},
        {"a reset", [](CFXReactol& e) { e.reset(); }, false},
        {"bypass on", [](CFXReactol& e) { e.setBypass(true); }, false},
        {"Num Bands", [](CFXReactol& e) { set(e, kNumBands, 0.0f); }, false},
        {"Fingerprint Mix", [](CFXReactol& e) { set(e, kFingerprintMix, 0.7f); }, true},
        // An end pressed while idle is forgotten when the next recording starts.
        {"a stop left over from before",
         [](CFXReactol& e) {
             e.onRecordEnd();
             e.onRecordStart();
         },
         true},
    };
    for (float rate : {44100.0f, 48000.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(rate));
            auto effect = makeEffect(rate);
            effect->onRecordStart();
            // The recording must be under way before the event, so that the event meets a running
            // one.
            render(*effect, whiteNoise(4096, 1));
            c.event(*effect);
            EXPECT_TRUE(effect->isRecording());   // the end comes with the next frame
            // 6144 samples are enough for the next frame to come and act on the request. It is
            // noise, so silence cannot be what ends the recording.
            render(*effect, whiteNoise(3 * 2048, 2));
            EXPECT_EQ(effect->isRecording(), c.recordingAfter);
        }
    }
}

// A change of Num Bands during a recording ends it and smooths the new current with the new count,
// while the target keeps its old curve until the next change.
TEST(CFXReactolTest, NumBandsDuringARecordingSmoothsOnlyTheRecording)
{
    auto effect = makeEffect(44100.0f);
    std::vector<float> ramp(Reactol::kMagnitudeCount);
    for (size_t k = 0; k < ramp.size(); ++k) {
        // The target slopes down, because a flat one would look much the same at any band count
        // and prove nothing.
        ramp[k] = -0.01f * static_cast<float>(k);
    }
    const std::string folder = freshFolder("NumBandsDuringARecording");
    writeFile(folder + "/ramp.fingerprint", fingerprintBlob(ramp));
    ASSERT_TRUE(effect->loadFingerprint((folder + "/ramp.fingerprint").c_str()));
    // The target's curve at the starting band count, kept as the reference for the checks below.
    auto target16 = fingerprintOf(*effect, CFXReactol::Fingerprint::kTarget);

    effect->onRecordStart();
    render(*effect, whiteNoise(8192, 5));
    set(*effect, kNumBands, 0.0f);   // 4 bands
    render(*effect, silence(2048));
    ASSERT_FALSE(effect->isRecording());

    auto current = fingerprintOf(*effect, CFXReactol::Fingerprint::kCurrent);
    // Smooths a copy again with 4 bands. An unchanged curve proves that the effect had already
    // used 4 for the recording.
    auto resmoothed = std::make_unique<fingerprint_t>(*current);
    Reactol::processResolutionFilter(resmoothed.get(), 4);
    EXPECT_EQ(std::memcmp(current->bandCurve, resmoothed->bandCurve, sizeof(current->bandCurve)), 0);
    auto target = fingerprintOf(*effect, CFXReactol::Fingerprint::kTarget);
    EXPECT_EQ(std::memcmp(target->bandCurve, target16->bandCurve, sizeof(target->bandCurve)), 0);
    // The count is already the new one although the curve is still the old one, so the two do not
    // match until the next change.
    EXPECT_EQ(target->bandCount, 4);

    // The next change smooths both.
    set(*effect, kNumBands, 1.0f);
    target = fingerprintOf(*effect, CFXReactol::Fingerprint::kTarget);
    auto target8 = std::make_unique<fingerprint_t>(*target16);
    // The expected curve is made outside the effect, from the stored levels with 8 bands.
    Reactol::processResolutionFilter(target8.get(), 8);
    EXPECT_EQ(std::memcmp(target->bandCurve, target8->bandCurve, sizeof(target->bandCurve)), 0);
}

// One FFT length of noise fills the engine, and because of the latency none of it has come out in
// full. Without the reset it would follow in the next render, so the output of silence must be
// exactly 0.
TEST(CFXReactolTest, AResetClearsWhatTheEngineHeld)
{
    auto effect = makeEffect(44100.0f);
    render(*effect, whiteNoise(kFFTSize, 6));
    effect->reset();
    const Stereo after = render(*effect, silence(kLength));
    EXPECT_EQ(SweeplingHostTest::absMaxFrom(after.left, 0), 0.0f);
    EXPECT_EQ(SweeplingHostTest::absMaxFrom(after.right, 0), 0.0f);
}

// Sends bad samples through both states, first while recording and then while matching, since each
// has its own way to spread or keep a value that is not finite.
TEST(CFXReactolTest, NonFiniteInputNeitherSticksNorReachesTheFingerprints)
{
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        auto effect = makeEffect(44100.0f);
        useFlatFingerprints(*effect, 0.0f, 6.0f);
        set(*effect, kFingerprintMix, 1.0f);
        effect->onRecordStart();
        const Stereo recorded = render(*effect, toneWithNonFinite(kLength, 44100.0f, bad));
        // No silence is rendered here; the end is handled within the next render, which goes on
        // with matching.
        effect->onRecordEnd();
        const Stereo matched = render(*effect, toneWithNonFinite(kLength, 44100.0f, bad));
        for (const Stereo* out : {&recorded, &matched}) {
            for (size_t i = 0; i < kLength; ++i) {
                ASSERT_TRUE(std::isfinite(out->left[i]) && std::isfinite(out->right[i])) << i;
            }
        }
        // The missing samples are a short gap in the tone, not a lasting fault.
        EXPECT_GT(HoldwaneTest::rmsDb(matched.left, kSteady, kLength), -12.0);
        auto current = fingerprintOf(*effect, CFXReactol::Fingerprint::kCurrent);
        // One bad sample in a frame would reach all its bins through the transform, so each stored
        // level and each point of the curve is looked at.
        for (int k = 0; k < Reactol::kMagnitudeCount; ++k) {
            ASSERT_TRUE(std::isfinite(current->storedMagnitudes[k]) && std::isfinite(current->bandCurve[k]))
                << k;
        }
    }
}

// Changes both parameters at fixed points during a steady tone and compares the largest jump
// between neighbouring samples with the slope that the tone can have by itself.
TEST(CFXReactolTest, MovingMixAndRangeWhilePlayingMakesNoStep)
{
    // A low tone, so a step in the gain would stand far out of its slope.
    const float rate = 44100.0f;
    auto effect = makeEffect(rate);
    useFlatFingerprints(*effect, 0.0f, 12.0f);
    effect->setAutogain(true);
    const std::vector<float> tone = HoldwaneTest::sine(100.0, rate, static_cast<int>(kLength), 0.25);
    std::vector<float> out;
    for (size_t at = 0; at < kLength; at += 64) {
        // Mix changes every 4096 samples and range every 8192, which gives 0 with 24 dB, 1 with 24
        // dB, 0 with 3 dB, 1 with 3 dB, and then the same again.
        if (at % 4096 == 0) {
            set(*effect, kFingerprintMix, (at / 4096) % 2 ? 1.0f : 0.0f);
            set(*effect, kBoostRange, (at / 8192) % 2 ? 3.0f : 24.0f);
        }
        std::vector<float> piece(tone.begin() + static_cast<long>(at),
                                 tone.begin() + static_cast<long>(at) + 64);
        const Stereo rendered = render(*effect, piece, 64);
        out.insert(out.end(), rendered.left.begin(), rendered.left.end());
    }
    // The steepest slope of a 100 Hz tone at up to 0.25 x 4 (12 dB) of level.
    const double slope = 2.0 * M_PI * 100.0 / rate * 0.25 * 4.0;
    double largestStep = 0.0;
    // Starts after the latency, where the output has begun, and looks back one sample each time.
    for (size_t i = kLatency + 1; i < out.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(double(out[i]) - double(out[i - 1])));
    }
    // The slope is about 0.0142 per sample, so the limit lies near 0.0157; the extra tenth allows
    // for the gain moving during the tone.
    EXPECT_LT(largestStep, 1.1 * slope);
}
