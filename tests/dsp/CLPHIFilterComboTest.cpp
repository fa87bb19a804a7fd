// libFX::CLPHIFilterCombo: gliding frequencies, slopes, resonance peaks, the dry path and stability.
#include "CLPHIFilterCombo.h"

#include "FilterResponse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <memory>
#include <thread>
#include <vector>

using libFX::CLPHIFilterCombo;

namespace {

// Response of one run as doubles for the frequency analysis, taken from the left channel of each
// pair.
struct StereoResponse
{
    std::vector<double> wet;
    std::vector<double> dry;
};

// An impulse on both channels (and on the dry pair) through processBigBlock.
StereoResponse impulseResponseOf(CLPHIFilterCombo& combo, int length = 1 << 15)
{
    // The other three buffers are copies of left, which works because left is declared, and so
    // initialised, first.
    std::vector<float> left(static_cast<size_t>(length), 0.0f), right(left), dryLeft(left), dryRight(left);
    left[0] = right[0] = dryLeft[0] = dryRight[0] = 1.0f;
    float* io[2] = {left.data(), right.data()};
    float* dry[2] = {dryLeft.data(), dryRight.data()};
    combo.processBigBlock(io, io, dry, length);
    // Both channels got the same input, so they must match bit for bit; after that the left one
    // can stand for both.
    EXPECT_EQ(left, right);
    return {std::vector<double>(left.begin(), left.end()),
            std::vector<double>(dryLeft.begin(), dryLeft.end())};
}

// Moves the glides on by length samples and throws the output away. The null dry pair runs the
// filters without the dry path.
void processSilence(CLPHIFilterCombo& combo, int length)
{
    std::vector<float> left(static_cast<size_t>(length), 0.0f), right(left);
    float* io[2] = {left.data(), right.data()};
    combo.processBigBlock(io, io, nullptr, length);
}

// Finds the frequency whose tangent-warped value is ratio times that of hz, which is where a
// filter made by the bilinear transform shows the analogue response at that ratio. For 1000 Hz,
// ratio 2 and rate 44100 this is about 1990 Hz, not 2000.
double warpedHz(double hz, double ratio, double rate)
{
    return rate / M_PI * std::atan(ratio * std::tan(M_PI * hz / rate));
}

}   // namespace

TEST(CLPHIFilterComboTest, StartsWideOpen)
{
    auto combo = std::make_unique<CLPHIFilterCombo>();
    EXPECT_EQ(combo->getLowPassFrequency(), 22050.0f);
    EXPECT_EQ(combo->getHighPassFrequency(), 20.0f);
    EXPECT_EQ(combo->getSmoothingChunk(), 44);
    const StereoResponse response = impulseResponseOf(*combo);
    // 12 dB per octave on both sides: a squared first-order Butterworth high-pass at 20 Hz and
    // low-pass at 22000 Hz. Near 20 Hz the zero-gain resonance band, running in 32-bit floats with
    // poles close to z = 1, adds a little rounding error of its own.
    const double rate = 44100.0;
    // Maps a frequency to the analogue scale of the bilinear transform. It grows without limit
    // towards half the rate, so 22050 Hz would give no usable cut-off here.
    auto warped = [rate](double hz) { return std::tan(M_PI * hz / rate); };
    for (double hz : {20.0, 40.0, 200.0, 1000.0, 5000.0, 15000.0}) {
        const double highX = warped(hz) / warped(20.0);
        const double lowX = warped(hz) / warped(22000.0);
        // A squared first-order section has the magnitude 1 / (1 + x * x), hence 20 * log10 rather
        // than 10. At 20 Hz highX is 1, so the high-pass alone gives -6.02 dB.
        const double expectedDb =
            -20.0 * std::log10(1.0 + 1.0 / (highX * highX)) - 20.0 * std::log10(1.0 + lowX * lowX);
        EXPECT_NEAR(DspTest::magnitudeDbAt(response.wet, hz, rate), expectedDb, hz < 30.0 ? 0.3 : 0.05) << hz;
    }
}

TEST(CLPHIFilterComboTest, SmoothingChunkIsOneMillisecond)
{
    struct Case
    {
        float rate;
        int chunk;
    };
    // The chunk is the rate divided by 1000 with the fraction dropped: 44.1 gives 44 and 22.05
    // gives 22. At 500 Hz that would be 0, so it is held at 1 sample.
    const Case cases[] = {{44100.0f, 44}, {48000.0f, 48}, {96000.0f, 96}, {22050.0f, 22}, {500.0f, 1}};
    auto combo = std::make_unique<CLPHIFilterCombo>();
    for (const Case& c : cases) {
        combo->setSampleRate(c.rate);
        EXPECT_EQ(combo->getSmoothingChunk(), c.chunk) << c.rate;
    }
    combo->setSampleRate(0.0f);   // ignored
    EXPECT_EQ(combo->getSmoothingChunk(), 1);
}

TEST(CLPHIFilterComboTest, FrequencyGlidesByAtMostTheRatioPerChunk)
{
    struct Case
    {
        int order;
        float ratio;
    };
    // The largest step depends on the slope: the two gentle orders may move by a factor of 8.05
    // per chunk, the two steep ones by only 1.0405. From 22050 Hz down to 100 Hz, full steps take
    // 3 chunks in the first case and about 136 in the second.
    const Case cases[] = {{1, 8.05f}, {2, 8.05f}, {3, 1.0405f}, {4, 1.0405f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order);
        auto combo = std::make_unique<CLPHIFilterCombo>();
        combo->setLowPassOrder(c.order);
        combo->setLowPassFrequency(100.0f);
        float previous = combo->getLowPassFrequency();
        int chunks = 0;
        // The glide counts as arrived within 1 Hz, since a difference that small no longer moves
        // the frequency. The cap of 1000 chunks ends the loop if it never gets there.
        while (std::fabs(combo->getLowPassFrequency() - 100.0f) > 1.0f && chunks < 1000) {
            // Exactly one chunk per call gives one glide step per reading; a longer block would
            // take several steps and exceed the ratio checked below.
            processSilence(*combo, combo->getSmoothingChunk());
            const float current = combo->getLowPassFrequency();
            // The factor 1.0001 leaves room for float rounding in the step itself.
            EXPECT_GE(current * c.ratio * 1.0001f, previous);
            EXPECT_LT(current, previous);
            previous = current;
            ++chunks;
        }
        EXPECT_LT(chunks, 1000);
        // Upwards the same limit holds.
        combo->setLowPassFrequency(20000.0f);
        processSilence(*combo, combo->getSmoothingChunk());
        // From about 100 Hz one chunk may reach roughly 805 Hz with the ratio 8.05, or 104 Hz with
        // 1.0405, both far short of 20000.
        EXPECT_LE(combo->getLowPassFrequency(), previous * c.ratio * 1.0001f);
        EXPECT_GT(combo->getLowPassFrequency(), previous);
    }
}

TEST(CLPHIFilterComboTest, TargetWithinOneHertzLeavesTheFrequency)
{
    auto combo = std::make_unique<CLPHIFilterCombo>();
    // The distance of 0.9 Hz is below the 1 Hz needed to start a glide, so ten chunks leave the
    // frequency at exactly 20.
    combo->setHighPassFrequency(20.9f);
    processSilence(*combo, 44 * 10);
    EXPECT_EQ(combo->getHighPassFrequency(), 20.0f);
    // A non-positive target means 0 Hz; below 20 Hz a chunk moves from 20 Hz, so the glide settles
    // at 20 / 8.05 Hz (the filter itself stops at 10 Hz).
    combo->setHighPassFrequency(-50.0f);
    processSilence(*combo, 44 * 200);
    EXPECT_NEAR(combo->getHighPassFrequency(), 20.0f / 8.05f, 0.001f);
}

TEST(CLPHIFilterComboTest, OrderSelectsTheSlopeAtTheNextBlock)
{
    struct Case
    {
        int order;
        int slope;
    };
    // Each order doubles the slope, from 12 to 96 dB per octave. Values outside 1 to 4 take the
    // nearest end: 0 acts as 1 and 7 as 4.
    const Case cases[] = {{0, 12}, {1, 12}, {2, 24}, {3, 48}, {4, 96}, {7, 96}};
    const double rate = 44100.0;
    const double hz = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order);
        auto combo = std::make_unique<CLPHIFilterCombo>();
        combo->setLowPassFrequency(static_cast<float>(hz));
        // Keeps the high-pass far below the measured frequencies, so that it adds next to nothing
        // to the low-pass curve.
        combo->setHighPassFrequency(10.0f);
        combo->setLowPassOrder(c.order);
        // Puts the cut-off at its target at once; without it the impulse would pass through a
        // filter still gliding down from 22050 Hz.
        combo->reset();
        const StereoResponse response = impulseResponseOf(*combo);
        // The filter is a squared Butterworth, so order n falls by 12 * n dB per octave: 96 dB
        // comes from order 8.
        const int butterworthOrder = c.slope / 12;
        // At the cut-off each Butterworth half gives -3.01 dB whatever its order, so the squared
        // filter is at -6.02 dB for every slope.
        EXPECT_NEAR(DspTest::magnitudeDbAt(response.wet, hz, rate), -6.02, 0.02);
        // At twice the warped cut-off the expected level is -20 * log10(1 + 4^n): about -13.98 dB
        // for n = 1 and -96.3 dB for n = 8.
        const double x2n = std::pow(2.0, 2.0 * butterworthOrder);
        EXPECT_NEAR(DspTest::magnitudeDbAt(response.wet, warpedHz(hz, 2.0, rate), rate),
                    -20.0 * std::log10(1.0 + x2n), 0.05);
    }
}

TEST(CLPHIFilterComboTest, ResonancePeakFollowsAmountAndTaper)
{
    struct Case
    {
        bool isLowPass;
        float hz;
        float expectedDb;   // resonance gain plus the -6.02 dB of the filter at its cut-off
    };
    // Full resonance adds 24 dB in mid-range and less towards the ends. At 18000 Hz the taper is
    // (1 - 0.4255)^2 = 0.33, so 7.92 - 6.02 leaves about 1.9 dB. At 70 Hz the factor 0.65 gives
    // 15.6 - 6.02 = 9.58 dB.
    const Case cases[] = {
        {true, 1000.0f, 24.0f - 6.02f},
        {true, 18000.0f, 24.0f * std::pow(1.0f - 3000.0f / 7050.0f, 2.0f) - 6.02f},
        {false, 70.0f, 24.0f * 0.65f - 6.02f},
        {false, 400.0f, 24.0f - 6.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isLowPass ? "low-pass " : "high-pass ") << c.hz);
        auto combo = std::make_unique<CLPHIFilterCombo>();
        // Only one side is moved and made resonant per case; the other keeps its wide-open default
        // and barely touches the level at the peak.
        if (c.isLowPass) {
            combo->setLowPassFrequency(c.hz);
            combo->setLowPassQ(1.0f);
        } else {
            combo->setHighPassFrequency(c.hz);
            combo->setHighPassQ(1.0f);
        }
        combo->reset();
        const StereoResponse response = impulseResponseOf(*combo);
        EXPECT_NEAR(DspTest::magnitudeDbAt(response.wet, c.hz, 44100.0), c.expectedDb, 0.05);
    }
}

TEST(CLPHIFilterComboTest, DryPathKeepsThePhaseOfTheFilteredPath)
{
    const double rate = 48000.0;
    for (int order : {1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        auto combo = std::make_unique<CLPHIFilterCombo>();
        combo->setSampleRate(static_cast<float>(rate));
        combo->setLowPassOrder(order);
        combo->setHighPassOrder(order);
        combo->setLowPassFrequency(6000.0f);
        combo->setHighPassFrequency(150.0f);
        combo->reset();
        const StereoResponse response = impulseResponseOf(*combo);
        // The points cover both cut-offs, the band between them and the slopes outside it, where
        // the phase turns as well.
        for (double hz : {40.0, 150.0, 500.0, 2000.0, 6000.0, 9000.0}) {
            const std::complex<double> wet = DspTest::responseAt(response.wet, hz, rate);
            const std::complex<double> dry = DspTest::responseAt(response.dry, hz, rate);
            EXPECT_NEAR(std::abs(dry), 1.0, 1e-4) << hz;   // the dry path is an all-pass
            // Below -40 dB, a hundredth of the input, rounding error weighs too much for a phase
            // comparison. At 40 Hz the order 4 high-pass alone is down by more than 180 dB.
            if (DspTest::toDb(std::abs(wet)) > -40.0) {
                // The angle of the quotient is the phase difference itself, so a wrap at plus or
                // minus pi in either response does no harm.
                EXPECT_NEAR(std::arg(wet / dry), 0.0, 0.002) << hz;
            }
        }
    }
}

TEST(CLPHIFilterComboTest, InPlaceMatchesSeparateBuffers)
{
    const std::vector<float> noise = DspTest::whiteNoise(3000);
    auto inPlace = std::make_unique<CLPHIFilterCombo>();
    auto separate = std::make_unique<CLPHIFilterCombo>();
    // Both instances get identical settings and no reset, so the block also covers the stretch in
    // which the frequencies are still gliding.
    for (CLPHIFilterCombo* combo : {inPlace.get(), separate.get()}) {
        combo->setLowPassFrequency(3000.0f);
        combo->setHighPassFrequency(300.0f);
        combo->setLowPassQ(0.5f);
        combo->setHighPassQWidth(1.0f);
        combo->setHighPassOrder(3);
    }
    std::vector<float> left = noise, right = noise;
    float* io[2] = {left.data(), right.data()};
    inPlace->processBigBlock(io, io, nullptr, 3000);
    std::vector<float> inLeft = noise, inRight = noise, outLeft(3000), outRight(3000);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    separate->processBigBlock(in, out, nullptr, 3000);
    // Exact equality is required: the arithmetic must be the same whether or not the output
    // overwrites the input.
    EXPECT_EQ(left, outLeft);
    EXPECT_EQ(right, outRight);
    // With separate buffers the input must come back unchanged.
    EXPECT_EQ(inLeft, noise);
}

TEST(CLPHIFilterComboTest, StableAtEveryRateWhileEverythingMoves)
{
    const int block = 256;
    for (double rate : DspTest::testSampleRates()) {
        for (int order = 1; order <= 4; ++order) {
            SCOPED_TRACE(testing::Message() << "rate " << rate << " order " << order);
            auto combo = std::make_unique<CLPHIFilterCombo>();
            combo->setSampleRate(static_cast<float>(rate));
            combo->setLowPassOrder(order);
            // Pairs the steepest slope on one side with the gentlest on the other: low-pass order
            // 1 runs with high-pass order 4, and so on.
            combo->setHighPassOrder(5 - order);
            combo->setLowPassQ(1.0f);
            combo->setHighPassQ(1.0f);
            // The two resonance widths are set to opposite ends, 0 and 1, so each run covers both.
            combo->setLowPassQWidth(0.0f);
            combo->setHighPassQWidth(1.0f);
            combo->reset();
            // Feeds noise through the shared combo in blocks, calling setTargets with the block
            // index before each one, and returns the four complete signals. The channels use
            // neighbouring seeds and so carry different noise. The filter state stays in the combo
            // from one call of run to the next.
            auto run = [&](int blocks, uint32_t seed, auto setTargets) {
                std::vector<float> left = DspTest::whiteNoise(block * blocks, seed);
                std::vector<float> right = DspTest::whiteNoise(block * blocks, seed + 1);
                std::vector<float> dryLeft = left, dryRight = right;
                for (int b = 0; b < blocks; ++b) {
                    setTargets(b);
                    const size_t offset = static_cast<size_t>(b * block);
                    float* io[2] = {left.data() + offset, right.data() + offset};
                    float* dry[2] = {dryLeft.data() + offset, dryRight.data() + offset};
                    combo->processBigBlock(io, io, dry, block);
                }
                return std::vector<std::vector<float>>{left, right, dryLeft, dryRight};
            };

            // Jumps across the whole range (and beyond it) every block: the switching transients of
            // filters whose poles sit near z = 1 or z = -1 can be loud, but stay finite.
            const float targets[] = {5.0f, 30.0f, 22050.0f, 400.0f, 30000.0f, 12000.0f, 60.0f, 0.0f};
            // The high-pass reads the table three places ahead, so the two cut-offs differ in
            // every block and often cross: block 0 has the low-pass at 5 Hz and the high-pass at
            // 400 Hz.
            const auto moving = run(120, 7u, [&](int b) {
                combo->setLowPassFrequency(targets[b % 8]);
                combo->setHighPassFrequency(targets[(b + 3) % 8]);
            });
            for (const std::vector<float>& signal : moving) {
                for (float sample : signal) {
                    ASSERT_TRUE(std::isfinite(sample));
                    ASSERT_LT(std::fabs(sample), 1.0e5f);
                }
            }

            // Then the targets hold still and every path settles: no growth.
            const auto settled = run(120, 11u, [&](int) {
                combo->setLowPassFrequency(5000.0f);
                combo->setHighPassFrequency(100.0f);
            });
            // 120 blocks of 256 are 30720 samples, so a quarter is 7680. The first quarter is left
            // out because the glides and old transients die away there.
            const size_t quarter = settled[0].size() / 4;
            for (const std::vector<float>& signal : settled) {
                double secondQuarter = 0.0, lastQuarter = 0.0;
                for (size_t i = quarter; i < 2 * quarter; ++i) {
                    secondQuarter += signal[i] * signal[i];
                    // The same index shifted by two quarters runs through the last quarter, so
                    // both sums cover equally many samples.
                    lastQuarter += signal[i + 2 * quarter] * signal[i + 2 * quarter];
                }
                // The noise differs between the quarters, so some spread is allowed; energy that
                // kept building up would pass the factor of 1.5.
                EXPECT_LT(lastQuarter, 1.5 * secondQuarter);
                for (size_t i = 3 * quarter; i < signal.size(); ++i) {
                    ASSERT_LT(std::fabs(signal[i]), 200.0f);
                }
            }
        }
    }
}

TEST(CLPHIFilterComboTest, SettersFromAnotherThreadWhileProcessing)
{
    auto combo = std::make_unique<CLPHIFilterCombo>();
    std::atomic<bool> done{false};
    std::thread ui([&] {
        // Keeps changing settings until the main thread sets done. The orders run through 1 to 4
        // in opposite directions and the cut-off wanders between 200 and 15199 Hz.
        for (int i = 0; !done.load(); ++i) {
            combo->setLowPassOrder(1 + i % 4);
            combo->setHighPassOrder(4 - i % 4);
            combo->setLowPassFrequency(static_cast<float>(200 + (i * 37) % 15000));
            combo->setHighPassQ(static_cast<float>(i % 10) / 10.0f);
            std::this_thread::yield();
        }
    });
    std::vector<float> left = DspTest::whiteNoise(512), right = left;
    for (int block = 0; block < 300; ++block) {
        float* io[2] = {left.data(), right.data()};
        combo->processBigBlock(io, io, nullptr, 512);
        // Which settings a block meets depends on thread timing, so no exact output can be
        // expected, only finite samples.
        for (float sample : left) {
            ASSERT_TRUE(std::isfinite(sample));
        }
        left = DspTest::whiteNoise(512, static_cast<uint32_t>(block));
        right = left;
    }
    // Must come before the join, which would otherwise wait for a loop that never ends.
    done = true;
    ui.join();
}

TEST(CLPHIFilterComboTest, SettledOutputDoesNotDependOnHowTheBlocksAreCut)
{
    // With the frequencies and resonance settled, the wet and dry output of a stretch of noise is
    // the same whether it comes in one block or in blocks of any length: every pass carries its
    // state on exactly. Slopes of one stage per filter and of several.
    for (int order : {1, 2, 3, 4}) {
        SCOPED_TRACE(order);
        // Builds a fresh combo with the same history each time, so that the later runs differ only
        // in how the noise is cut.
        auto settled = [order] {
            auto combo = std::make_unique<CLPHIFilterCombo>();
            combo->setSampleRate(48000.0f);
            combo->setLowPassFrequency(4000.0f);
            combo->setHighPassFrequency(150.0f);
            combo->setLowPassQ(0.6f);
            combo->setHighPassQ(0.4f);
            combo->setLowPassOrder(order);
            combo->setHighPassOrder(order);
            combo->reset();
            // One second is 1000 chunks of 48 samples at this rate.
            processSilence(*combo, 48000);   // the resonance amounts glide to their targets
            return combo;
        };
        const std::vector<float> noise = DspTest::whiteNoise(4800, 9u);
        std::vector<std::vector<float>> results;
        // One whole block, blocks of exactly one 48-sample chunk, and two lengths that do not line
        // up with the chunks. The first entry is the reference for the others.
        for (int block : {4800, 48, 37, 500}) {
            auto combo = settled();
            std::vector<float> left = noise, right = noise, dryLeft = noise, dryRight = noise;
            for (int start = 0; start < int(noise.size()); start += block) {
                // The last block takes what is left: 27 samples after 129 blocks of 37, or 300
                // after nine blocks of 500.
                const int count = std::min(block, int(noise.size()) - start);
                float* io[2] = {left.data() + start, right.data() + start};
                float* dry[2] = {dryLeft.data() + start, dryRight.data() + start};
                combo->processBigBlock(io, io, dry, count);
            }
            // Joins the left wet and the right dry output into one vector of 9600 samples, so a
            // single comparison covers both paths and one channel of each.
            left.insert(left.end(), dryRight.begin(), dryRight.end());
            results.push_back(left);
        }
        for (size_t i = 1; i < results.size(); ++i) {
            // Compared bit for bit, so even a rounding difference at a block boundary would fail.
            EXPECT_EQ(results[i], results[0]) << "cut " << i;
        }
    }
}
