// The Sweepling engine on rendered signals: filter and EQ responses, the dry path, modulation
// timing against the song position, unclamped modulation sums, and thread safety of order changes.
#include "SweeplingTestEngine.h"

#include "CLPHIFilterCombo.h"
#include "ParameterProperty.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace SweeplingTest;
using libFX::libFXSweepling;

namespace {

constexpr double kRate = 48000.0;

// Gain in dB of a sine at hz through an engine set up by configure, measured after it settled.
template <typename Configure> double sineGainDb(double hz, Configure configure, bool leftChannel = true)
{
    auto engine = makeEngine(float(kRate), 120.0f, false);
    configure(*engine);
    const int frames = int(kRate * 0.6);
    const Stereo input = sine(hz, kRate, frames, 0.1f);
    const Stereo output = render(*engine, input);
    return gainDbAt(leftChannel ? input.left : input.right, leftChannel ? output.left : output.right, hz,
                    kRate, size_t(kRate * 0.3));
}

}   // namespace

TEST(libFXSweeplingTest, SubBlocksEndAtEachMillisecondAndCycleStart)
{
    // A matrix source with a callback sees every sub-block: the matrices run once in each.
    struct Case
    {
        const char* name;
        bool lfoOn;
        double startSample;
        std::vector<int> firstSubBlocks;
    };
    const Case cases[] = {
        {"plain milliseconds", false, 0.0, {44, 44, 44, 44, 44, 44, 44, 44, 44, 44, 44, 28}},
        // A 2 Hz LFO restarts every 22050 samples: the sub-block before ends there, and the one
        // starting exactly there is one sample long.
        {"cycle start", true, 22000.0, {44, 6, 1, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = makeEngine(44100.0f, 120.0f, false);
        static std::vector<int> seen;
        seen.clear();
        float probe = 0.0f;
        libFX::CModHandler* matrix = engine->getModHandler(0);
        matrix->registerModSource(
            libFX::createModSourceInfo("Probe", "Probe", &probe, nullptr, -1,
                                       [](int frames, void*) { seen.push_back(frames); }),
            nullptr);
        matrix->assignSourceToSlot(0, 6);
        matrix->assignTargetToSlot(0, 1);
        ASSERT_STREQ(matrix->getSlotSourceID(0), "Probe");
        if (c.lfoOn) {
            setParam(*engine, kLFO1State, 1.0f);
            setParam(*engine, kLFO1Sync, 0.0f);
            setParam(*engine, kLFO1Rate, 2.0f);
        }
        render(*engine, Stereo{std::vector<float>(512), std::vector<float>(512)}, 512, true, c.startSample);
        ASSERT_GE(seen.size(), c.firstSubBlocks.size());
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + long(c.firstSubBlocks.size())),
                  c.firstSubBlocks);
        int total = 0;
        for (int n : seen) {
            total += n;
        }
        EXPECT_EQ(total, 512);
    }
}

TEST(libFXSweeplingTest, FilterResponsesAtCutoffAndSlopes)
{
    // Each filter is a squared Butterworth: -6 dB at its cut-off; the slope decides the roll-off far
    // from it: 12 dB per octave at the first setting, 24 at the second.
    struct Case
    {
        const char* name;
        int cutoffId;
        int slopeId;
        float slope;
        double cutoffHz;
        double farHz;      // an octave pair well into the stop band: farHz and farHz * 2 (or / 2)
        double octaveDb;   // measured level difference over that octave
    };
    const Case cases[] = {
        {"low-pass 12", kLPCutoff, kLPSlope, 0.0f, 200.0, 1600.0, 12.0},
        {"low-pass 24", kLPCutoff, kLPSlope, 1.0f, 200.0, 1600.0, 24.0},
        {"high-pass 12", kHPCutoff, kHPSlope, 0.0f, 4000.0, 500.0, 12.0},
        {"high-pass 24", kHPCutoff, kHPSlope, 1.0f, 4000.0, 500.0, 24.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto configure = [&](libFXSweepling& e) {
            setParam(e, kEQState, 0.0f);
            setParam(e, c.cutoffId, float(c.cutoffHz));
            setParam(e, c.slopeId, c.slope);
        };
        EXPECT_NEAR(sineGainDb(c.cutoffHz, configure), -6.02, 0.1);
        const bool isLowPass = c.cutoffId == kLPCutoff;
        const double nearDb = sineGainDb(c.farHz, configure);
        const double fartherDb = sineGainDb(isLowPass ? c.farHz * 2.0 : c.farHz / 2.0, configure);
        EXPECT_NEAR(nearDb - fartherDb, c.octaveDb, 0.5);
    }
}

TEST(libFXSweeplingTest, ResonancePeakAtTheCutoff)
{
    struct Case
    {
        int cutoffId;
        int resonanceId;
        float amount;
        double expectedDb;   // the peak's gain plus the -6.02 dB of the filter at its cut-off
    };
    const Case cases[] = {
        {kLPCutoff, kLPResonance, 1.0f, 24.0 - 6.02},
        {kLPCutoff, kLPResonance, 0.0f, -6.02},
        {kHPCutoff, kHPResonance, 1.0f, 24.0 - 6.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cutoffId << " amount " << c.amount);
        const double db = sineGainDb(1000.0, [&](libFXSweepling& e) {
            setParam(e, kEQState, 0.0f);
            setParam(e, c.cutoffId, 1000.0f);
            setParam(e, c.resonanceId, c.amount);
        });
        EXPECT_NEAR(db, c.expectedDb, 0.3);
    }
}

TEST(libFXSweeplingTest, EQBandsGainAndBandwidth)
{
    // Bandwidth mode: Q 0..1 gives 0.1..4.1 octaves between the half-gain frequencies.
    struct Case
    {
        int band;   // 0 or 1
        float hz;
        float gainDb;
        float q;
    };
    const Case cases[] = {{0, 1000.0f, 12.0f, 0.5f}, {1, 4000.0f, -9.0f, 0.25f}, {0, 300.0f, 15.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "band " << c.band << " at " << c.hz);
        const int first = c.band == 0 ? kEQ1Frequency : kEQ2Frequency;
        auto withEQ = [&](bool on) {
            return [&, on](libFXSweepling& e) {
                setParam(e, kEQState, on ? 1.0f : 0.0f);
                setParam(e, first, c.hz);
                setParam(e, first + 1, c.gainDb);
                setParam(e, first + 2, c.q);
            };
        };
        auto eqDb = [&](double hz) { return sineGainDb(hz, withEQ(true)) - sineGainDb(hz, withEQ(false)); };
        EXPECT_NEAR(eqDb(c.hz), c.gainDb, 0.1);
        const double halfOctaves = (4.0 * c.q + 0.1) / 2.0;
        EXPECT_NEAR(eqDb(c.hz * std::pow(2.0, halfOctaves)), c.gainDb / 2.0, 0.3);
        EXPECT_NEAR(eqDb(c.hz / std::pow(2.0, halfOctaves)), c.gainDb / 2.0, 0.3);
    }
    // With the switch off a gain does nothing.
    EXPECT_NEAR(sineGainDb(1000.0,
                           [](libFXSweepling& e) {
                               setParam(e, kEQState, 0.0f);
                               setParam(e, kEQ1Frequency, 1000.0f);
                               setParam(e, kEQ1Gain, 12.0f);
                           }),
                0.0, 0.05);
}

TEST(libFXSweeplingTest, MixZeroIsTheAllPassedDryPath)
{
    auto configure = [](libFXSweepling& e) {
        setParam(e, kMix, 0.0f);
        setParam(e, kLPCutoff, 700.0f);
        setParam(e, kLPSlope, 1.0f);
        setParam(e, kHPCutoff, 150.0f);
        setParam(e, kHPSlope, 0.0f);
        setParam(e, kLPResonance, 0.6f);
    };
    // Flat in magnitude.
    for (double hz : {40.0, 150.0, 700.0, 3000.0, 15000.0}) {
        EXPECT_NEAR(sineGainDb(hz, configure), 0.0, 0.02) << hz;
    }

    // Sample for sample the input sent through the filter pair's own all-pass cascades.
    auto engine = makeEngine(float(kRate), 120.0f, false);
    configure(*engine);
    const int frames = 24000;
    const Stereo input = noise(frames);
    const Stereo output = render(*engine, input, 480);

    auto reference = std::make_unique<libFX::CLPHIFilterCombo>();
    reference->setSampleRate(float(kRate));
    // The same history as the engine's: built at 22050 and 0 Hz and reset there.
    reference->setHighPassFrequency(0.0f);
    reference->reset();
    reference->setLowPassQWidth(0.9f);
    reference->setHighPassQWidth(0.9f);
    reference->setLowPassOrder(2);
    reference->setHighPassOrder(1);
    reference->setLowPassFrequency(700.0f);
    reference->setHighPassFrequency(150.0f);
    reference->setLowPassQ(0.6f);
    Stereo wet = input;
    Stereo dry = input;
    for (int start = 0; start < frames; start += 48) {
        float* w[2] = {wet.left.data() + start, wet.right.data() + start};
        float* d[2] = {dry.left.data() + start, dry.right.data() + start};
        reference->processBigBlock(w, w, d, 48);
    }
    double worst = 0.0;
    for (int i = 0; i < frames; ++i) {
        worst = std::max({worst, std::fabs(double(output.left[i]) - dry.left[i]),
                          std::fabs(double(output.right[i]) - dry.right[i])});
    }
    EXPECT_LT(worst, 1e-6);
}

TEST(libFXSweeplingTest, SyncedLFOMovesTheCutoffWithItsDivision)
{
    // At 120 bpm a quarter is 24000 samples at 48 kHz.
    struct Case
    {
        float position;   // in the synced-rate list
        double periodSamples;
    };
    const Case cases[] = {{6.0f, 24000.0}, {7.0f, 12000.0}, {4.0f, 96000.0}, {14.0f, 16000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        auto engine = makeEngine(float(kRate), 120.0f, false);
        setParam(*engine, kLFO1State, 1.0f);
        setParam(*engine, kLFO1Sync, 1.0f);
        setParam(*engine, kLFO1RateSynced, c.position);
        setParam(*engine, kLFO1ToLPCut, 0.8f);
        setParam(*engine, kLPCutoff, 1000.0f);
        std::vector<float> cutoff;
        const int block = 480;
        render(*engine,
               Stereo{std::vector<float>(size_t(c.periodSamples * 3)),
                      std::vector<float>(size_t(c.periodSamples * 3))},
               block, true, 0.0,
               [&](libFXSweepling& e, int) { cutoff.push_back(e.getEffectiveValue(kLPCutoff)); });
        EXPECT_NEAR(meanPeriod(cutoff, block), c.periodSamples, block);
        EXPECT_GT(*std::max_element(cutoff.begin(), cutoff.end()), 3000.0f);
        EXPECT_LT(*std::min_element(cutoff.begin(), cutoff.end()), 300.0f);
    }
}

TEST(libFXSweeplingTest, EnvelopeLengthsFollowTheTempoAndTheTimeOffset)
{
    // The default envelope rises from 0 to 1 over its length; it drives the wet volume here.
    struct Case
    {
        float lengthPosition;
        float tempo;
        double cycleSamples;
    };
    const Case cases[] = {
        {4.0f, 120.0f, 96000.0}, {2.0f, 120.0f, 24000.0}, {4.0f, 60.0f, 192000.0}, {9.0f, 120.0f, 8000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lengthPosition << " at " << c.tempo);
        auto trace = [&](float timeOffset) {
            auto engine = makeEngine(float(kRate), c.tempo, false);
            setParam(*engine, kEnv1State, 1.0f);
            setParam(*engine, kEnv1Length, c.lengthPosition);
            setParam(*engine, kVolume, 0.0f);
            setParam(*engine, kEnv1ToVolume, 1.0f);
            setParam(*engine, kTimeOffset, timeOffset);
            std::vector<float> volume;
            const int frames = int(c.cycleSamples * 2.5);
            render(*engine, Stereo{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))},
                   48, true, 0.0,
                   [&](libFXSweepling& e, int) { volume.push_back(e.getEffectiveValue(kVolume)); });
            return volume;
        };
        const std::vector<float> volume = trace(0.0f);
        // The value falls back to the start level exactly once per cycle.
        std::vector<size_t> restarts;
        for (size_t i = 1; i < volume.size(); ++i) {
            if (volume[i] < volume[i - 1] - 0.5f) {
                restarts.push_back(i * 48);
            }
        }
        ASSERT_EQ(restarts.size(), 2u);
        EXPECT_NEAR(double(restarts[0]), c.cycleSamples, 48.0);
        EXPECT_NEAR(double(restarts[1]), 2.0 * c.cycleSamples, 48.0);
        EXPECT_NEAR(volume[restarts[0] / 48 - 1], 2.0f, 0.05f);   // the volume's whole range

        // A time offset of -1 shifts the envelope by one sixteenth later in the song.
        const std::vector<float> shifted = trace(-1.0f);
        const size_t sixteenth = size_t(60.0 / c.tempo * kRate / 4.0 / 48.0);
        for (size_t i = sixteenth + 10; i < shifted.size(); i += 37) {
            EXPECT_NEAR(shifted[i], volume[i - sixteenth], 1e-3f) << i;
        }
    }
}

TEST(libFXSweeplingTest, SameSongPositionGivesTheSameOutput)
{
    auto engine = makeEngine(float(kRate), 120.0f, true);
    setParam(*engine, kLFO1ToLPCut, 0.7f);
    setParam(*engine, kLFO1Shape, 1.0f);   // triangle
    setParam(*engine, kLFO2ToPan, 0.5f);
    setParam(*engine, kLFO2Sync, 0.0f);
    setParam(*engine, kLFO2Rate, 3.3f);
    setParam(*engine, kEnv1ToHPCut, 0.4f);
    setParam(*engine, kEnv2ToEQ1Gain, 0.8f);
    setParam(*engine, kEQ1Gain, 6.0f);
    setParam(*engine, kLPResonance, 0.5f);
    const Stereo input = noise(48000);
    const double loopStart = 5.0 * kRate;
    const Stereo first = render(*engine, input, 256, true, loopStart);
    render(*engine, noise(30000, 3), 256, true, 11.0 * kRate);   // elsewhere in the song
    const Stereo second = render(*engine, input, 256, true, loopStart);
    // Filter states carry a little of the past: compare once that has died away.
    double worst = 0.0;
    for (size_t i = 4800; i < input.left.size(); ++i) {
        worst = std::max({worst, std::fabs(double(first.left[i]) - second.left[i]),
                          std::fabs(double(first.right[i]) - second.right[i])});
    }
    EXPECT_LT(worst, 1e-4);
}

namespace {

// An engine whose envelope 1 holds 1 throughout and whose LFO 1 is a square offset to 0..1 at 2 Hz.
std::unique_ptr<libFXSweepling> engineWithFullSources()
{
    auto engine = makeEngine(float(kRate), 120.0f, false);
    DSP::CNPointEnvelope* envelope = engine->getEnvelope(0);
    envelope->clearPoints();
    envelope->addPoint(-1, DSP::CNPointEnvelope::ENV_POINT{0, 1000.0, 1.0f, 0.0f, 1});
    envelope->setStartLevel(1.0f, true);
    setParam(*engine, kEnv1State, 1.0f);
    setParam(*engine, kLFO1State, 1.0f);
    setParam(*engine, kLFO1Shape, 4.0f);   // square
    setParam(*engine, kLFO1Offset, 1.0f);
    setParam(*engine, kLFO1Sync, 0.0f);
    setParam(*engine, kLFO1Rate, 2.0f);
    return engine;
}

}   // namespace

TEST(libFXSweeplingTest, ModulationSumsAreNotClampedButCurvedRowsHoldAtTheirEnds)
{
    // Saved presets rely on sums beyond the range: the low-pass sum reaches 2. The cut-off's curve has
    // a pole just past the top of its range, so the moved value holds at the top (22050 Hz) instead
    // of coming back as a negative frequency.
    {
        auto engine = engineWithFullSources();
        setParam(*engine, kEnv1ToLPCut, 1.0f);
        setParam(*engine, kLFO1ToLPCut, 1.0f);
        setParam(*engine, kEnv1ToHPCut, -1.0f);
        setParam(*engine, kLFO1ToHPCut, -1.0f);
        Tarsis::ParameterProperty cutoff;
        cutoff.setup(&gSweeplingParams[kLPCutoff]);
        const float halfway = float(cutoff.denormalize(0.5));
        setParam(*engine, kLPCutoff, halfway);
        setParam(*engine, kHPCutoff, halfway);
        // The EQ sums alone are clamped to +-1.
        setParam(*engine, kEnv2State, 1.0f);
        setParam(*engine, kLFO1ToEQ1Gain, 1.0f);
        float sumMax = 0.0f, eqSumMax = 0.0f, effectiveAtMax = 0.0f, highPassLowest = 1e9f;
        render(*engine, noise(24000), 480, true, 0.0, [&](libFXSweepling& e, int) {
            if (*e.getModValPtr(kLPCutoff) > sumMax) {
                sumMax = *e.getModValPtr(kLPCutoff);
                effectiveAtMax = e.getEffectiveValue(kLPCutoff);
            }
            eqSumMax = std::max(eqSumMax, *e.getModValPtr(kEQ1Gain));
            highPassLowest = std::min(highPassLowest, e.getEffectiveValue(kHPCutoff));
        });
        EXPECT_FLOAT_EQ(sumMax, 2.0f);
        EXPECT_FLOAT_EQ(effectiveAtMax, 22050.0f);
        EXPECT_FLOAT_EQ(highPassLowest, 20.0f);   // -2 holds at the bottom of the range
        EXPECT_FLOAT_EQ(eqSumMax, 1.0f);
    }

    // On the signal: volume 1 is half its range; a sum of 2 carries it to 1.5 of the range, a gain of 3.
    auto engine = engineWithFullSources();
    setParam(*engine, kEnv1ToVolume, 1.0f);
    setParam(*engine, kLFO1ToVolume, 1.0f);
    setParam(*engine, kVolume, 1.0f);
    const Stereo input = sine(1000.0, kRate, 48000, 0.1f);
    float gainMax = 0.0f, gainMin = 10.0f;
    const Stereo output = render(*engine, input, 480, true, 0.0, [&](libFXSweepling& e, int) {
        gainMax = std::max(gainMax, e.getEffectiveValue(kVolume));
        gainMin = std::min(gainMin, e.getEffectiveValue(kVolume));
    });
    EXPECT_NEAR(gainMax, 3.0f, 1e-5f);
    EXPECT_NEAR(gainMin, 2.0f, 1e-5f);
    float outputPeak = 0.0f;
    for (size_t i = 4800; i < output.left.size(); ++i) {
        outputPeak = std::max(outputPeak, std::fabs(output.left[i]));
    }
    EXPECT_NEAR(outputPeak, 0.3f, 0.005f);
}

TEST(libFXSweeplingTest, CutoffModulatedPastTheTopNeverShutsTheFilter)
{
    // Envelope 1 and LFO 1 both drive the cut-off at 0.8, a sum of 0.8 .. 1.6: past the top the
    // low-pass stays wide open and the high-pass at its top. Neither cut-off leaves its range, and
    // no stretch of the low-passed output falls silent.
    struct Case
    {
        const char* name;
        int cutoff, envelopeAmount, lfoAmount;
        float cutoffHz;
    };
    const Case cases[] = {
        {"low-pass", kLPCutoff, kEnv1ToLPCut, kLFO1ToLPCut, 1500.0f},
        {"high-pass", kHPCutoff, kEnv1ToHPCut, kLFO1ToHPCut, 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = engineWithFullSources();
        setParam(*engine, kLFO1Shape, 0.0f);   // sine, offset to 0..1
        setParam(*engine, c.cutoff, c.cutoffHz);
        setParam(*engine, c.envelopeAmount, 0.8f);
        setParam(*engine, c.lfoAmount, 0.8f);
        const Stereo input = noise(48000);
        float lowest = 1e9f, highest = 0.0f;
        const Stereo output = render(*engine, input, 480, true, 0.0, [&](libFXSweepling& e, int) {
            lowest = std::min(lowest, e.getEffectiveValue(c.cutoff));
            highest = std::max(highest, e.getEffectiveValue(c.cutoff));
        });
        EXPECT_GT(lowest, c.cutoffHz);
        EXPECT_FLOAT_EQ(highest, 22050.0f);
        if (c.cutoff != kLPCutoff) {
            continue;
        }
        double quietest = 1.0;
        for (size_t from = 4800; from + 480 <= output.left.size(); from += 480) {
            double in = 0.0, out = 0.0;
            for (size_t i = from; i < from + 480; ++i) {
                in += double(input.left[i]) * input.left[i];
                out += double(output.left[i]) * output.left[i];
            }
            quietest = std::min(quietest, std::sqrt(out / in));
        }
        EXPECT_GT(quietest, 0.3);   // a shut filter gave 0.0003
    }
}

TEST(libFXSweeplingTest, NonFiniteInputCostsAtMostOneBlock)
{
    // A patch that runs every filter: both slopes steep, resonance, EQ on, and the dry path mixed in.
    auto patch = [] {
        auto engine = makeEngine(float(kRate), 120.0f, false);
        setParam(*engine, kLPSlope, 1.0f);
        setParam(*engine, kHPSlope, 1.0f);
        setParam(*engine, kLPCutoff, 5000.0f);
        setParam(*engine, kLPResonance, 0.7f);
        setParam(*engine, kHPCutoff, 150.0f);
        setParam(*engine, kHPResonance, 0.5f);
        setParam(*engine, kEQState, 1.0f);
        setParam(*engine, kEQ1Gain, 9.0f);
        setParam(*engine, kEQ2Gain, -6.0f);
        setParam(*engine, kMix, 0.5f);
        return engine;
    };
    const int block = 256;
    const int badBlock = 20;
    const Stereo clean = sine(700.0, kRate, 48 * block, 0.3f);
    const Stereo twin = render(*patch(), clean, block);
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float value : bad) {
        SCOPED_TRACE(value);
        Stereo input = clean;
        input.left[size_t(badBlock * block + 100)] = value;
        input.right[size_t(badBlock * block + block - 1)] = value;
        auto engine = patch();
        const Stereo output = render(*engine, input, block);
        for (size_t i = size_t(badBlock + 1) * block; i < output.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(output.left[i]) && std::isfinite(output.right[i])) << i;
        }
        // One block of clean signal later the output is the twin's level again.
        for (int b = badBlock + 2; b < int(output.left.size()) / block; ++b) {
            double hit = 0.0, expected = 0.0;
            for (size_t i = size_t(b) * block; i < size_t(b + 1) * block; ++i) {
                hit += double(output.left[i]) * output.left[i] + double(output.right[i]) * output.right[i];
                expected += double(twin.left[i]) * twin.left[i] + double(twin.right[i]) * twin.right[i];
            }
            ASSERT_NEAR(std::sqrt(hit / expected), 1.0, 0.05) << "block " << b;
        }
        // A reset clears every filter state, the dry path's included: afterwards the engine sounds
        // exactly like one that never saw the bad sample, reset at the same point.
        auto other = patch();
        render(*other, clean, block);
        for (libFXSweepling* e : {engine.get(), other.get()}) {
            e->reset();
        }
        const Stereo afterReset = render(*engine, clean, block);
        const Stereo otherAfterReset = render(*other, clean, block);
        EXPECT_EQ(afterReset.left, otherAfterReset.left);
        EXPECT_EQ(afterReset.right, otherAfterReset.right);
    }

    // Parameters that are not finite keep the last valid value.
    auto engine = patch();
    for (int id : {kLPResonance, kEQ1Gain, kVolume, kMix, kLPCutoff}) {
        engine->setParameter(id, std::numeric_limits<float>::quiet_NaN());
        engine->setParameter(id, std::numeric_limits<float>::infinity());
    }
    const Stereo output = render(*engine, clean, block);
    EXPECT_EQ(output.left, twin.left);
}

TEST(libFXSweeplingTest, ModulatedSyncedLFOStaysOnADivision)
{
    auto engine = makeEngine(float(kRate), 120.0f, false);
    setParam(*engine, kLFO1State, 1.0f);
    setParam(*engine, kLFO1Sync, 1.0f);
    setParam(*engine, kLFO1RateSynced, 6.0f);   // 1/4
    setParam(*engine, kLFO1ToLPCut, 0.8f);
    setParam(*engine, kLPCutoff, 1000.0f);
    setParam(*engine, kAutomation1, 0.3f);
    libFX::CModHandler* matrix = engine->getModHandler(0);
    matrix->assignSourceToSlot(0, 4);   // "Aut 1"
    matrix->assignTargetToSlot(0, 1);   // "LFO Speed"
    matrix->setSlotStrength(0, 1.0f);
    ASSERT_STREQ(matrix->getSlotSourceID(0), "Aut 1");
    ASSERT_STREQ(matrix->getSlotTargetID(0), "LFO Speed");
    std::vector<float> cutoff;
    render(*engine, Stereo{std::vector<float>(96000), std::vector<float>(96000)}, 48, true, 0.0,
           [&](libFXSweepling& e, int) { cutoff.push_back(e.getEffectiveValue(kLPCutoff)); });
    const double period = meanPeriod(cutoff, 48);
    ASSERT_GT(period, 0.0);
    double nearest = 1e9;
    for (int d = 0; d < libFX::kSyncTimeCount; ++d) {
        nearest = std::min(
            nearest, std::fabs(kRate / libFXSweepling::getHzFromSyncTime(d, 120, float(kRate)) - period));
    }
    EXPECT_LT(nearest, 60.0);
    EXPECT_LT(period, 24000.0 - 1000.0);   // faster than the unmodulated quarter
}

TEST(libFXSweeplingTest, IndependentPlayOffHoldsTheFiltersWhileStopped)
{
    const Stereo input = noise(9600);
    auto stoppedRender = [&](bool independent, float cutoff) {
        auto engine = makeEngine(float(kRate), 120.0f, false);
        engine->setIndependentPlayState(independent);
        setParam(*engine, kLPCutoff, cutoff);
        return render(*engine, input, 480, false);
    };
    const Stereo open = stoppedRender(false, 22050.0f);
    const Stereo held = stoppedRender(false, 200.0f);
    const Stereo running = stoppedRender(true, 200.0f);
    EXPECT_EQ(open.left, held.left);
    EXPECT_NE(held.left, running.left);
}

TEST(libFXSweeplingTest, BadHostTempoNeverReachesADivision)
{
    auto engine = makeEngine(float(kRate), 120.0f, false);
    setParam(*engine, kLFO1State, 1.0f);
    setParam(*engine, kLFO1Sync, 1.0f);
    setParam(*engine, kLFO1ToLPCut, 0.8f);
    setParam(*engine, kLPCutoff, 1000.0f);
    for (float tempo :
         {0.0f, -20.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        engine->setTempo(tempo);
    }
    EXPECT_EQ(engine->getTempo(), 120.0f);
    std::vector<float> cutoff;
    const Stereo output = render(*engine, noise(72000), 480, true, 0.0, [&](libFXSweepling& e, int) {
        cutoff.push_back(e.getEffectiveValue(kLPCutoff));
    });
    EXPECT_NEAR(meanPeriod(cutoff, 480), 24000.0, 480.0);
    for (float v : output.left) {
        ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(libFXSweeplingTest, SlopeChangesWhileProcessing)
{
    // The slope setters run on another thread than processing; the redesign happens on the audio side.
    auto engine = makeEngine(float(kRate), 120.0f, true);
    setParam(*engine, kLPCutoff, 2000.0f);
    setParam(*engine, kHPCutoff, 200.0f);
    std::atomic<bool> done{false};
    std::thread editor([&] {
        for (int i = 0; !done.load(); ++i) {
            setParam(*engine, kLPSlope, float(i & 1));
            setParam(*engine, kHPSlope, float((i >> 1) & 1));
            std::this_thread::yield();
        }
    });
    const Stereo output = render(*engine, noise(48000), 64);
    done = true;
    editor.join();
    for (size_t i = 0; i < output.left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(output.left[i]) && std::fabs(output.left[i]) < 4.0f) << i;
    }
}

TEST(libFXSweeplingTest, BlocksLongerThanAnnouncedStayInsideTheBuffers)
{
    // 96 kHz sub-blocks are 96 frames; the host announced 16 and delivers 512 at once.
    auto engine = makeEngine(96000.0f, 120.0f, true);
    engine->setBlockSize(16);
    setParam(*engine, kLPCutoff, 3000.0f);
    const Stereo input = noise(4096);
    const Stereo output = render(*engine, input, 512);
    // Shorter sub-blocks only move the modulation more often: the level stays the same.
    auto reference = makeEngine(96000.0f, 120.0f, true);
    setParam(*reference, kLPCutoff, 3000.0f);
    const Stereo expected = render(*reference, input, 512);
    double energy = 0.0, expectedEnergy = 0.0;
    for (size_t i = 0; i < input.left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(output.left[i]));
        energy += double(output.left[i]) * output.left[i];
        expectedEnergy += double(expected.left[i]) * expected.left[i];
    }
    EXPECT_NEAR(10.0 * std::log10(energy / expectedEnergy), 0.0, 0.5);
}

TEST(libFXSweeplingTest, EnvelopeEdits)
{
    auto engine = makeEngine();
    DSP::CNPointEnvelope* envelope = engine->getEnvelope(1);
    ASSERT_NE(envelope, nullptr);
    envelope->clearPoints();
    envelope->addPoint(-1, DSP::CNPointEnvelope::ENV_POINT{0, 1000.0, 1.0f, 2.0f, 1});
    envelope->setStartLevel(0.0f, true);
    engine->reverseEnvelope(1);
    ASSERT_EQ(envelope->getNumPoints(), 1);
    EXPECT_EQ(envelope->getStartLevel(), 1.0f);
    EXPECT_EQ(envelope->getPoint(0)->level, 0.0f);
    EXPECT_EQ(envelope->getPoint(0)->curve, -2.0f);
    EXPECT_DOUBLE_EQ(envelope->getPoint(0)->timeMs, 1000.0);

    // Three segments keep their durations and run backwards.
    envelope->clearPoints();
    envelope->setStartLevel(0.2f, true);
    envelope->addPoint(-1, {0, 100.0, 0.5f, 1.0f, 0});
    envelope->addPoint(-1, {0, 300.0, 0.9f, 3.0f, 0});
    envelope->addPoint(-1, {0, 600.0, 0.1f, -4.0f, 0});
    engine->reverseEnvelope(1);
    ASSERT_EQ(envelope->getNumPoints(), 3);
    EXPECT_FLOAT_EQ(envelope->getStartLevel(), 0.1f);
    const float levels[] = {0.9f, 0.5f, 0.2f};
    const double times[] = {600.0, 300.0, 100.0};
    const float curves[] = {4.0f, -3.0f, -1.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(envelope->getPoint(i)->level, levels[i]) << i;
        EXPECT_DOUBLE_EQ(envelope->getPoint(i)->timeMs, times[i]) << i;
        EXPECT_FLOAT_EQ(envelope->getPoint(i)->curve, curves[i]) << i;
    }

    engine->invertEnvelope(1);
    EXPECT_FLOAT_EQ(envelope->getStartLevel(), 0.9f);
    EXPECT_FLOAT_EQ(envelope->getPoint(0)->level, 0.1f);
    engine->__load_envelope_defaults(1);
    EXPECT_EQ(envelope->getNumPoints(), 1);
    EXPECT_EQ(envelope->getStartLevel(), 0.0f);

    EXPECT_EQ(engine->getEnvelope(2), nullptr);
    EXPECT_EQ(engine->getEnvelopeLength(2), 5);
    engine->invertEnvelope(-1);   // ignored
    EXPECT_EQ(engine->getModHandler(9), engine->getModHandler(1));
}

TEST(libFXSweeplingTest, MatricesStartWithSixEmptyRows)
{
    auto engine = makeEngine();
    for (int k = 0; k < 2; ++k) {
        libFX::CModHandler* matrix = engine->getModHandler(k);
        // Slot 5 got the empty records too, but an empty last row is trimmed down to the minimum of 5.
        EXPECT_EQ(matrix->getSlotCount(), 5);
        EXPECT_EQ(matrix->getNumSlots(), 6);
        EXPECT_STREQ(matrix->getSlotSourceID(5), "empty");
        EXPECT_STREQ(matrix->getSourceGroupItemID(0, 1), k == 0 ? "LFO 2" : "LFO 1");
        EXPECT_STREQ(matrix->getTargetGroupItemID(0, 3), "LFO To LPF Cut");
        EXPECT_STREQ(matrix->getTargetGroupItemID(0, 14), "LFO To EQ2 Q");
        EXPECT_EQ(matrix->getTargetGroupItemCount(0), 15);
        EXPECT_EQ(matrix->getSourceGroupItemCount(0), 6);
    }
}
