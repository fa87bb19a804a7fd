// The Velumbra engine on signals at 44.1, 48 and 96 kHz: pitch, split, solo, level, EQ, vibrato,
// latency, resets, bad input and long blocks.
#include "VelumbraTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace Velumbra;
using namespace VelumbraTest;
using HoldwaneTest::averagedFftPeakHz;
using HoldwaneTest::rmsDb;
using HoldwaneTest::sine;

namespace {

const float kRates[] = {44100.0f, 48000.0f, 96000.0f};

// The row values of the FFT size and overlap tables.
float sizeRow(int size)
{
    return static_cast<float>(std::log2(size) - 7.0);
}

float overlapRow(int overlap)
{
    return static_cast<float>(std::log2(overlap) - 2.0);
}

// From where a render holds the settled wet signal: the latency, the largest FFT and some margin.
size_t settledFrom(float rate)
{
    return static_cast<size_t>(rate * 0.15f);
}

}   // namespace

// One program run per rate, so the three run side by side.
class libFXTessivarPitchTest : public testing::TestWithParam<float>
{};

TEST_P(libFXTessivarPitchTest, PitchOfA440HzSine)
{
    struct Shift
    {
        float transpose;
        float fine;
        double ratio;
    };
    const Shift shifts[] = {{12.0f, 0.0f, 2.0},
                            {7.0f, 0.0f, std::pow(2.0, 7.0 / 12.0)},
                            {-12.0f, 0.0f, 0.5},
                            {0.0f, 1.0f, std::pow(2.0, 1.0 / 12.0)}};
    const float rate = GetParam();
    for (int size : {1024, 2048, 4096}) {
        for (int overlap : {4, 8, 32}) {
            auto effect = makeEffect(rate);
            set(*effect, {{kFFTSize, sizeRow(size)}, {kFFTOversample, overlapRow(overlap)}});
            for (const Shift& shift : shifts) {
                SCOPED_TRACE(testing::Message() << rate << " Hz, N " << size << ", overlap " << overlap
                                                << ", shift " << shift.transpose << " + " << shift.fine);
                set(*effect, {{kB1Transpose, shift.transpose},
                              {kB1Fine, shift.fine},
                              {kB2Transpose, shift.transpose},
                              {kB2Fine, shift.fine}});
                const int length = static_cast<int>(rate * 0.45f);
                const Stereo out = render(*effect, sine(440.0, rate, length));
                const double peak = averagedFftPeakHz(out.left, settledFrom(rate), out.left.size(), 13, rate);
                EXPECT_NEAR(peak / (440.0 * shift.ratio), 1.0, 0.005) << peak;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, libFXTessivarPitchTest, testing::ValuesIn(kRates));

TEST(libFXTessivarTest, SplitPartsTheBandsAtTwiceTheSplitFrequency)
{
    for (float rate : kRates) {
        SCOPED_TRACE(rate);
        const size_t begin = settledFrom(rate);
        const int length = static_cast<int>(rate * 0.45f);
        const size_t end = static_cast<size_t>(length);

        // 300 Hz + 3 kHz, split 500 Hz, lower band up an octave: the bands part at 1 kHz (twice the
        // split frequency, which saved presets rely on), so 300 Hz becomes 600 Hz and 3 kHz stays.
        auto effect = makeEffect(rate);
        set(*effect, {{kSplitFreq, 500.0f}, {kB1Transpose, 12.0f}, {kFFTSize, 3.0f}});
        const std::vector<float> chord =
            sum(sine(300.0, rate, length, 0.25), sine(3000.0, rate, length, 0.25));
        Stereo out = render(*effect, chord);
        EXPECT_GT(levelAtDb(out.left, begin, end, 600.0, rate), -18.0);
        EXPECT_GT(levelAtDb(out.left, begin, end, 3000.0, rate), -15.0);
        EXPECT_LT(levelAtDb(out.left, begin, end, 300.0, rate), -40.0);

        // 700 Hz shifted up an octave lands above the 1 kHz threshold. "Pre" decides on 700 Hz: the
        // lower band takes it to 1400 Hz. "Post" decides on the shifted 1400 Hz, which the lower band
        // refuses, and the upper band (not shifted) finds 700 Hz below the threshold: the tone is gone.
        const std::vector<float> tone = sine(700.0, rate, length, 0.5);
        set(*effect, {{kSplitMode, 1.0f}});
        out = render(*effect, tone);
        EXPECT_GT(levelAtDb(out.left, begin, end, 1400.0, rate), -15.0);
        set(*effect, {{kSplitMode, 0.0f}});
        out = render(*effect, tone);
        EXPECT_LT(rmsDb(out.left, begin, end), -45.0);

        // Split 0: everything is the upper band's; split 22050: everything the lower band's.
        set(*effect, {{kSplitFreq, 0.0f}, {kB1Transpose, 0.0f}, {kB2Transpose, -12.0f}});
        out = render(*effect, tone);
        EXPECT_GT(levelAtDb(out.left, begin, end, 350.0, rate), -15.0);
        set(*effect, {{kSplitFreq, 22050.0f}, {kB1Transpose, 7.0f}});
        out = render(*effect, tone);
        EXPECT_NEAR(averagedFftPeakHz(out.left, begin, end, 13, rate) / (700.0 * std::pow(2.0, 7.0 / 12.0)),
                    1.0, 0.005);
    }
}

TEST(libFXTessivarTest, SoloPlaysOneBandAloneWithoutDry)
{
    const float rate = 48000.0f;
    const size_t begin = settledFrom(rate);
    const int length = static_cast<int>(rate * 0.45f);
    const size_t end = static_cast<size_t>(length);
    const std::vector<float> chord = sum(sine(300.0, rate, length, 0.25), sine(3000.0, rate, length, 0.25));
    struct Case
    {
        int soloRow;
        float mix;
        bool lowHeard, highHeard;
    };
    // The mix is ignored while a band is soloed; the dry path is silent.
    const Case cases[] = {
        {kB1Solo, 0.0f, true, false},
        {kB2Solo, 0.0f, false, true},
        {kB2Solo, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "solo row " << c.soloRow << ", mix " << c.mix);
        auto effect = makeEffect(rate);
        // The lower band moves 300 Hz to 600 Hz, so any dry 300 Hz would show.
        set(*effect, {{kSplitFreq, 500.0f}, {kB1Transpose, 12.0f}, {kMix, c.mix}, {c.soloRow, 1.0f}});
        const Stereo out = render(*effect, chord);
        EXPECT_EQ(levelAtDb(out.left, begin, end, 600.0, rate) > -25.0, c.lowHeard);
        EXPECT_EQ(levelAtDb(out.left, begin, end, 3000.0, rate) > -25.0, c.highHeard);
        EXPECT_LT(levelAtDb(out.left, begin, end, 300.0, rate), -40.0);
    }
}

TEST(libFXTessivarTest, TransposeZeroKeepsTheLevelAtEveryOverlap)
{
    for (float rate : kRates) {
        for (int overlap : {4, 8, 16, 32}) {
            for (int size : {128, 512, 4096}) {
                SCOPED_TRACE(testing::Message() << rate << " Hz, overlap " << overlap << ", N " << size);
                auto effect = makeEffect(rate);
                set(*effect, {{kFFTSize, sizeRow(size)}, {kFFTOversample, overlapRow(overlap)}});
                const int length = static_cast<int>(rate * 0.3f);
                const std::vector<float> input = sine(1000.0, rate, length);
                const Stereo out = render(*effect, input);
                const size_t begin = settledFrom(rate);
                EXPECT_NEAR(rmsDb(out.left, begin, input.size()) - rmsDb(input, begin, input.size()), 0.0,
                            0.1);
                EXPECT_NEAR(rmsDb(out.right, begin, input.size()) - rmsDb(input, begin, input.size()), 0.0,
                            0.1);
            }
        }
    }
}

TEST(libFXTessivarTest, EqualiserBoostsAt1kHzAtEveryRate)
{
    for (float rate : kRates) {
        SCOPED_TRACE(rate);
        // Against the same effect with both EQs flat, so the converter's own response drops out.
        auto flat = makeEffect(rate);
        auto effect = makeEffect(rate);
        set(*effect,
            {{kEQ1Frequency, 1000.0f}, {kEQ1Gain, 15.0f}, {kEQ2Frequency, 8000.0f}, {kEQ2Gain, -15.0f}});
        const int length = static_cast<int>(rate * 0.3f);
        const size_t begin = settledFrom(rate);
        struct Case
        {
            double hz;
            double gainDb;
            double toleranceDb;
        };
        // The EQs run at 44.1 kHz with the rest of the engine, so 1 kHz stays 1 kHz at 96 kHz.
        const Case cases[] = {{1000.0, 15.0, 0.2}, {8000.0, -15.0, 0.2}, {100.0, 0.0, 0.3}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.hz);
            const std::vector<float> input = sine(c.hz, rate, length, 0.05);
            const Stereo out = render(*effect, input);
            const Stereo reference = render(*flat, input);
            EXPECT_NEAR(rmsDb(out.left, begin, input.size()) - rmsDb(reference.left, begin, input.size()),
                        c.gainDb, c.toleranceDb);
            EXPECT_NEAR(rmsDb(out.right, begin, input.size()) - rmsDb(reference.right, begin, input.size()),
                        c.gainDb, c.toleranceDb);
        }
    }
}

TEST(libFXTessivarTest, VibratoRateAndDepthFromTheInstantaneousFrequency)
{
    for (float rate : kRates) {
        SCOPED_TRACE(rate);
        auto effect = makeEffect(rate);
        // Amount 0.5: the vibrato's depth is 0.25, a centre delay of trunc(0.05 x 44100 x 0.0625) / 2 =
        // 68.5 inner samples swinging at 5 Hz: a frequency swing of 68.5 x 2 pi x 5 / 44100 = 4.88 %.
        set(*effect, {{kVibratoAmount, 0.5f}, {kVibratoRate, 5.0f}});
        const int length = static_cast<int>(rate * 1.2f);
        const Stereo out = render(*effect, sine(1000.0, rate, length));
        // Instantaneous frequency from the rising zero crossings, interpolated.
        std::vector<double> times;
        for (size_t i = static_cast<size_t>(rate * 0.4f); i < out.left.size(); ++i) {
            if (out.left[i - 1] < 0.0f && out.left[i] >= 0.0f) {
                times.push_back(static_cast<double>(i - 1) +
                                out.left[i - 1] / (out.left[i - 1] - out.left[i]));
            }
        }
        ASSERT_GT(times.size(), 500u);
        double lowest = 1e9;
        double highest = 0.0;
        std::vector<double> frequency;
        for (size_t k = 1; k < times.size(); ++k) {
            frequency.push_back(rate / (times[k] - times[k - 1]));
            lowest = std::min(lowest, frequency.back());
            highest = std::max(highest, frequency.back());
        }
        EXPECT_NEAR(highest / 1000.0 - 1.0, 0.0488, 0.004);
        EXPECT_NEAR(1.0 - lowest / 1000.0, 0.0488, 0.004);
        // The swing's rate: upward crossings of 1 kHz over the measured stretch.
        int swings = 0;
        for (size_t k = 1; k < frequency.size(); ++k) {
            swings += frequency[k - 1] < 1000.0 && frequency[k] >= 1000.0;
        }
        const double seconds = (times.back() - times.front()) / rate;
        EXPECT_NEAR(swings / seconds, 5.0, 0.8);
    }
}

TEST(libFXTessivarTest, LatencyByImpulseEqualsTheReportedValue)
{
    for (float rate : kRates) {
        SCOPED_TRACE(rate);
        auto effect = makeEffect(rate);
        const int reported = effect->getLatencySamples();
        EXPECT_GE(reported, std::lround(4096.0 * rate / 44100.0));
        set(*effect, {{kMix, 0.0f}});
        std::vector<float> pulse(static_cast<size_t>(reported + rate * 0.05f), 0.0f);
        pulse[0] = 1.0f;
        const Stereo out = render(*effect, pulse);
        // The converter smears the impulse over a few samples at other rates than 44.1 kHz.
        EXPECT_NEAR(impulseCentroid(out.left), reported, rate == 44100.0f ? 1e-9 : 0.6);
        EXPECT_NEAR(impulseCentroid(out.right), reported, rate == 44100.0f ? 1e-9 : 0.6);
    }

    // The wet path lies one sample later: the vibrato reads one sample behind even at depth 0, and
    // saved sound relies on it.
    auto effect = makeEffect(44100.0f);
    EXPECT_EQ(effect->getLatencySamples(), 4096);
    std::vector<float> pulse(8192, 0.0f);
    pulse[0] = 1.0f;
    const Stereo out = render(*effect, pulse);
    EXPECT_EQ(SweeplingHostTest::peakIndex(out.left), 4097u);
}

TEST(libFXTessivarTest, NonFiniteInputNeverSilencesTheEffect)
{
    for (float rate : {44100.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        auto effect = makeEffect(rate);
        set(*effect, {{kB1Transpose, 7.0f}, {kVibratoAmount, 0.5f}, {kEQ1Gain, 12.0f}, {kMix, 0.5f}});
        const int length = static_cast<int>(rate * 0.8f);
        std::vector<float> input = sine(440.0, rate, length);
        input[1000] = std::nanf("");
        input[1001] = INFINITY;
        input[5000] = -INFINITY;
        const Stereo out = render(*effect, input);
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        }
        EXPECT_GT(rmsDb(out.left, out.left.size() / 2, out.left.size()), -20.0);
    }
}

TEST(libFXTessivarTest, SilenceFullScaleAndLongBlocks)
{
    const float rate = 48000.0f;
    auto effect = makeEffect(rate, 256);
    set(*effect, {{kB2Transpose, -3.0f}, {kVibratoAmount, 1.0f}});
    // Silence gives silence (the EQs' 1e-24 against denormals aside).
    const Stereo quiet = render(*effect, std::vector<float>(24000, 0.0f), 256);
    for (float v : quiet.left) {
        ASSERT_LT(std::fabs(v), 1e-20f);
    }
    // Full-scale square waves stay finite and within a sane range.
    std::vector<float> square(48000);
    for (size_t i = 0; i < square.size(); ++i) {
        square[i] = (i / 60) % 2 ? 1.0f : -1.0f;
    }
    const Stereo loud = render(*effect, square, 256);
    for (float v : loud.left) {
        ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 8.0f);
    }

    // Blocks longer than announced run in pieces: the result equals that of announced blocks.
    auto pieces = makeEffect(rate, 256);
    auto whole = makeEffect(rate, 256);
    set(*pieces, {{kB2Transpose, -3.0f}, {kVibratoAmount, 1.0f}});
    set(*whole, {{kB2Transpose, -3.0f}, {kVibratoAmount, 1.0f}});
    const std::vector<float> input = sine(440.0, rate, 24576);
    const Stereo a = render(*pieces, input, 4096);
    const Stereo b = render(*whole, input, 256);
    EXPECT_EQ(a.left, b.left);
}

TEST(libFXTessivarTest, ResetReplaysNoOldAudio)
{
    const float rate = 44100.0f;
    auto effect = makeEffect(rate);
    set(*effect, {{kMix, 0.5f}, {kVibratoAmount, 1.0f}});
    render(*effect, sine(440.0, rate, 8192));
    // Silence after a reset: the alignment delays, the vibrato and the converter hold nothing.
    effect->reset();
    const Stereo after = render(*effect, std::vector<float>(12000, 0.0f));
    for (size_t i = 0; i < after.left.size(); ++i) {
        ASSERT_LT(std::fabs(after.left[i]), 1e-20f) << i;
        ASSERT_LT(std::fabs(after.right[i]), 1e-20f) << i;
    }
}

TEST(libFXTessivarTest, ChangesWhilePlayingDoNotClick)
{
    // Every parameter moved while a tone plays: the output stays finite and never jumps by more than
    // a tone of its level can between two samples (a click would).
    const float rate = 48000.0f;
    auto effect = makeEffect(rate, 128);
    const std::vector<float> input = sine(220.0, rate, static_cast<int>(rate * 1.5f), 0.3);
    Stereo out{std::vector<float>(input.size()), std::vector<float>(input.size())};
    std::vector<float> in = input;
    std::mt19937 generator(4);
    for (size_t at = 0; at + 128 <= input.size(); at += 128) {
        if (at % 2048 == 0) {
            const int row = static_cast<int>(generator() % 23);
            if (row != kFFTSize && row != kFFTOversample && row != kB1Solo && row != kB2Solo && row != kMix &&
                row != kSplitFreq && row != kSplitMode) {
                Tarsis::ParameterProperty* p = effect->getParameterProperty(row);
                const float position = static_cast<float>(generator() % 1000) / 1000.0f;
                effect->getParameterProperty(row)->setValue(
                    p->getCurrentValue() * 0.5f +
                    0.5f * (p->getMin() + position * (p->getMax() - p->getMin())));
            }
        }
        float* ins[2] = {in.data() + at, in.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        Tarsis::CHostTimeInfo time;
        effect->process(ins, outs, time, 128);
    }
    float largestStep = 0.0f;
    for (size_t i = static_cast<size_t>(rate * 0.2f); i + 1 < out.left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]));
        largestStep = std::max(largestStep, std::fabs(out.left[i + 1] - out.left[i]));
    }
    // A 0.3 sine of 220 Hz, moved up two octaves and boosted by 15 dB, steps by at most about 0.6.
    EXPECT_LT(largestStep, 0.8f);
}

TEST(libFXTessivarTest, LateFFTChangeAfterABurstLeavesNoGap)
{
    // The worker may swap a new engine in long after the change was asked for, here 430 ms later and
    // after a full-scale burst. The wet signal (mix 1, nothing dry) goes on through the change: the
    // last engine plays until the new one's output has come through the alignment.
    const float rate = 48000.0f;
    const int block = 64;
    const int burstAt = 2400;
    const int burstLength = 960;
    const int swapAt = 20608;   // a block boundary
    const int after = 9600;
    for (float burst : {1.0f, -1.0f}) {
        SCOPED_TRACE(burst);
        auto effect = makeEffect(rate, block);
        std::vector<float> input = sine(997.0, rate, swapAt + after, 0.25);
        std::fill(input.begin() + burstAt, input.begin() + burstAt + burstLength, burst);
        const std::vector<float> first(input.begin(), input.begin() + swapAt);
        const std::vector<float> second(input.begin() + swapAt, input.end());
        const Stereo before = render(*effect, first, block);
        effect->getParameterProperty(kFFTSize)->setValue(3.0f);
        effect->getParameterProperty(kFFTOversample)->setValue(2.0f);
        effect->getEngine()->waitForRebuild();   // swapped in at the next block
        const Stereo out = render(*effect, second, block);
        ASSERT_EQ(effect->getEngine()->getSTFTEngine()->getFFTSize(), 1024);
        for (const auto* channels : {&before.left, &before.right}) {
            const std::vector<float>& changed = channels == &before.left ? out.left : out.right;
            const double steady = rmsDb(*channels, swapAt - 4800, swapAt);
            EXPECT_GT(steady, -16.0);
            double quietest = 0.0;
            size_t where = 0;
            for (size_t from = 0; from + 240 <= changed.size(); from += 240) {
                const double level = rmsDb(changed, from, from + 240) - steady;
                if (level < quietest) {
                    quietest = level;
                    where = from;
                }
            }
            EXPECT_GT(quietest, -3.0) << "a gap " << where << " samples after the change";
        }
    }
}

TEST(libFXTessivarTest, FFTChangeWhilePlayingDoesNotClick)
{
    // A new FFT size or overlap restarts the spectral engine; the wet signal fades out and in again
    // instead of stopping dead or replaying old audio. Changes far apart each cross-fade from the
    // last engine; changes in quick succession replace an engine still fading out.
    const float rate = 48000.0f;
    const std::pair<int, float> changes[] = {{kFFTSize, 5.0f}, {kFFTOversample, 0.0f}, {kFFTSize, 0.0f}};
    for (const size_t spacing : {size_t(24576), size_t(1024), size_t(4608)}) {
        SCOPED_TRACE(spacing);
        auto effect = makeEffect(rate, 256);
        const std::vector<float> input = sine(220.0, rate, static_cast<int>(rate * 2.0f), 0.3);
        Stereo out{std::vector<float>(input.size()), std::vector<float>(input.size())};
        std::vector<float> in = input;
        size_t next = 0;
        for (size_t at = 0; at + 256 <= input.size(); at += 256) {
            if (at >= 24576 && (at - 24576) % spacing == 0 && next < std::size(changes)) {
                effect->getParameterProperty(changes[next].first)->setValue(changes[next].second);
                effect->getEngine()->waitForRebuild();   // swapped in at the next block
                ++next;
            }
            float* ins[2] = {in.data() + at, in.data() + at};
            float* outs[2] = {out.left.data() + at, out.right.data() + at};
            Tarsis::CHostTimeInfo time;
            effect->process(ins, outs, time, 256);
        }
        ASSERT_EQ(next, std::size(changes));
        EXPECT_EQ(effect->getEngine()->getSTFTEngine()->getFFTSize(), 128);
        // A 0.3 sine of 220 Hz moves by at most 0.009 between samples; a click by far more.
        float largestStep = 0.0f;
        size_t where = 0;
        for (size_t i = 1; i < out.left.size(); ++i) {
            if (std::fabs(out.left[i] - out.left[i - 1]) > largestStep) {
                largestStep = std::fabs(out.left[i] - out.left[i - 1]);
                where = i;
            }
        }
        EXPECT_LT(largestStep, 0.03f) << where;
    }
}
