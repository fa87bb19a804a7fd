// Fixed-rate sample-rate converter: round trips on sines, block counts, copying at 44100 Hz,
// restarts after a rate change, and the guard against oversized blocks.
#include "libFXToolSampleRateConverter.h"
#include "CBiQuad_32.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using libFX::CBiQuad_32;
using libFX::libFXToolSampleRateConverter;

namespace {

struct RoundTrip
{
    std::vector<float> input;
    std::vector<float> output;
    std::vector<int> innerCounts;
};

// Host blocks of blockSize through the converter and back, with an engine that copies its input.
RoundTrip roundTrip(libFXToolSampleRateConverter& converter, const std::vector<float>& input, int blockSize)
{
    RoundTrip result{input, std::vector<float>(input.size(), 0.0f), {}};
    std::vector<float> right(static_cast<size_t>(blockSize));
    std::vector<float> outRight(static_cast<size_t>(blockSize));
    for (size_t start = 0; start + static_cast<size_t>(blockSize) <= input.size();
         start += static_cast<size_t>(blockSize)) {
        float* in[2] = {const_cast<float*>(input.data() + start), right.data()};
        std::memcpy(right.data(), input.data() + start, static_cast<size_t>(blockSize) * sizeof(float));
        const int m = converter.processForward(in, blockSize);
        result.innerCounts.push_back(m);
        float** engineIn = converter.getInputChannels();
        float** engineOut = converter.getOutputChannels();
        for (int channel = 0; channel < 2; ++channel) {
            std::memcpy(engineOut[channel], engineIn[channel], static_cast<size_t>(m) * sizeof(float));
        }
        float* out[2] = {result.output.data() + start, outRight.data()};
        converter.processBackward(out);
    }
    return result;
}

// Delay of the converter's low-pass at hz, measured on a sine run through a filter of the same design.
double filterDelay(float sourceRate, float destinationRate, double hz)
{
    CBiQuad_32 filter;
    filter.design(sourceRate, destinationRate);
    const std::vector<float> input = HoldwaneTest::sine(hz, sourceRate, static_cast<int>(sourceRate));
    std::vector<float> output(input.size());
    filter.filterBlock(input.data(), output.data(), static_cast<int>(input.size()));
    return HoldwaneTest::delayByCorrelation(input, output, input.size() / 4, input.size(), hz, sourceRate);
}

}   // namespace

TEST(libFXToolSampleRateConverterTest, RoundTripKeepsLevelAndKnownDelay)
{
    struct Case
    {
        float hostRate;
        int ringLead;   // d + 1 at the host rate
    };
    const Case cases[] = {{48000.0f, 5}, {88200.0f, 8}, {96000.0f, 9}};
    std::printf("host Hz | block | level dB | delay measured | expected (2 + 2 R/44100 + lead + low-pass)\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostRate);
        const int block = static_cast<int>(c.hostRate * 0.001f);   // the effects' one-millisecond blocks
        libFXToolSampleRateConverter converter(2);
        converter.setSampleRate(c.hostRate);
        converter.setBlockSize(block);
        EXPECT_EQ(converter.getBackwardConverter(0)->getRingLead(), c.ringLead);

        const RoundTrip trip =
            roundTrip(converter, HoldwaneTest::sine(1000.0, c.hostRate, static_cast<int>(c.hostRate)), block);
        const size_t begin = static_cast<size_t>(c.hostRate / 4);
        const size_t end = begin + static_cast<size_t>(c.hostRate / 2);   // 500 whole periods
        const double levelDb =
            HoldwaneTest::rmsDb(trip.output, begin, end) - HoldwaneTest::rmsDb(trip.input, begin, end);
        const double delay =
            HoldwaneTest::delayByCorrelation(trip.input, trip.output, begin, end, 1000.0, c.hostRate);
        const double lowPass = filterDelay(c.hostRate, 44100.0f, 1000.0);
        const double expected = 2.0 + 2.0 * c.hostRate / 44100.0 + c.ringLead + lowPass;
        std::printf("%7.0f | %5d | %8.4f | %14.3f | %.3f (low-pass %.3f)\n", c.hostRate, block, levelDb,
                    delay, expected, lowPass);
        EXPECT_NEAR(levelDb, 0.0, 0.1);
        EXPECT_NEAR(delay, expected, 0.05);
    }
}

TEST(libFXToolSampleRateConverterTest, VaryingBlockSizesGiveTheSameResult)
{
    // Hosts send blocks of any length up to the announced size; the result must not depend on how
    // the signal was cut. Compared with the same signal in blocks of the full size.
    const float rate = 96000.0f;
    const std::vector<float> input = HoldwaneTest::sine(1000.0, rate, 48000);
    libFXToolSampleRateConverter whole(2);
    whole.setSampleRate(rate);
    whole.setBlockSize(512);
    const RoundTrip reference = roundTrip(whole, input, 512);

    libFXToolSampleRateConverter pieces(2);
    pieces.setSampleRate(rate);
    pieces.setBlockSize(512);
    std::vector<float> output(input.size(), 0.0f);
    std::vector<float> scratch(512);
    const int lengths[] = {1, 512, 7, 300, 64, 511, 2, 129};
    size_t start = 0;
    for (int piece = 0; start + 512 <= input.size(); ++piece) {
        const int n = lengths[piece % 8];
        float* in[2] = {const_cast<float*>(input.data() + start), const_cast<float*>(input.data() + start)};
        const int m = pieces.processForward(in, n);
        for (int channel = 0; channel < 2; ++channel) {
            std::memcpy(pieces.getOutputChannels()[channel], pieces.getInputChannels()[channel],
                        static_cast<size_t>(m) * sizeof(float));
        }
        float* out[2] = {output.data() + start, scratch.data()};
        pieces.processBackward(out);
        start += static_cast<size_t>(n);
    }
    const size_t end = std::min(start, input.size() / 512 * 512);   // where the reference stops
    ASSERT_GT(end, 40000u);
    for (size_t i = 1000; i < end; ++i) {
        ASSERT_NEAR(output[i], reference.output[i], 1e-5) << i;
    }
}

TEST(libFXToolSampleRateConverterTest, InnerCountsAt48kHz)
{
    libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(48000.0f);
    converter.setBlockSize(48);
    EXPECT_EQ(converter.getInnerBlockSize(), 76);
    const RoundTrip trip = roundTrip(converter, HoldwaneTest::sine(1000.0, 48000.0, 48000), 48);
    ASSERT_EQ(trip.innerCounts.size(), 1000u);
    int total = 0;
    for (int m : trip.innerCounts) {
        EXPECT_TRUE(m == 44 || m == 45) << m;
        total += m;
    }
    // One second of host audio gives one second at the inner rate, within a sample.
    EXPECT_NEAR(total, 44100, 1);
    EXPECT_EQ(converter.getLastHostFrameCount(), 48);
}

TEST(libFXToolSampleRateConverterTest, CopiesAt44100Hz)
{
    libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(44100.0f);
    converter.setBlockSize(64);
    std::vector<float> noise(64 * 20);
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<float>((i * 7919) % 1000) / 1000.0f - 0.5f;
    }
    const RoundTrip trip = roundTrip(converter, noise, 64);
    for (int m : trip.innerCounts) {
        EXPECT_EQ(m, 64);
    }
    for (size_t i = 0; i < noise.size(); ++i) {
        ASSERT_EQ(trip.output[i], noise[i]) << i;
    }
}

TEST(libFXToolSampleRateConverterTest, AntiAliasingFilterPlacement)
{
    struct Case
    {
        float hostRate;
        float forwardCutoff;    // 0: the forward direction does not filter
        float backwardCutoff;   // 0: the backward direction does not filter
    };
    const Case cases[] = {{22050.0f, 0.0f, 11025.0f}, {48000.0f, 22050.0f, 0.0f}, {96000.0f, 22050.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostRate);
        libFXToolSampleRateConverter converter(2);
        converter.setSampleRate(c.hostRate);
        const auto* forward = converter.getForwardConverter(0);
        const auto* backward = converter.getBackwardConverter(0);
        EXPECT_EQ(forward->getSourceRate() > forward->getDestinationRate(), c.forwardCutoff > 0.0f);
        EXPECT_EQ(backward->getSourceRate() > backward->getDestinationRate(), c.backwardCutoff > 0.0f);
        if (c.forwardCutoff > 0.0f) {
            EXPECT_FLOAT_EQ(forward->getFilter().getCutoffHz(), c.forwardCutoff);
        }
        if (c.backwardCutoff > 0.0f) {
            EXPECT_FLOAT_EQ(backward->getFilter().getCutoffHz(), c.backwardCutoff);
        }
    }
    // At 22050 Hz a 1 kHz sine still comes back at its level.
    libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(22050.0f);
    converter.setBlockSize(22);
    const RoundTrip trip = roundTrip(converter, HoldwaneTest::sine(1000.0, 22050.0, 22050), 22);
    EXPECT_NEAR(HoldwaneTest::rmsDb(trip.output, 5000, 20000) - HoldwaneTest::rmsDb(trip.input, 5000, 20000),
                0.0, 0.1);
}

TEST(libFXToolSampleRateConverterTest, RateChangeRestartsTheConversion)
{
    libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(48000.0f);
    converter.setBlockSize(48);
    roundTrip(converter, HoldwaneTest::sine(1000.0, 48000.0, 4800), 48);
    EXPECT_NE(converter.getForwardConverter(0)->getReadPosition(), 2.0);

    converter.setSampleRate(96000.0f);
    EXPECT_EQ(converter.getForwardConverter(0)->getReadPosition(), 2.0);
    EXPECT_EQ(converter.getBackwardConverter(1)->getReadPosition(), 2.0);
    EXPECT_EQ(converter.getHostBlockSize(), 48);   // the stored block size is kept
    // Silence after the change stays silent: no history or ring contents survive.
    const RoundTrip trip = roundTrip(converter, std::vector<float>(48 * 50, 0.0f), 48);
    for (float v : trip.output) {
        ASSERT_EQ(v, 0.0f);
    }
}

TEST(libFXToolSampleRateConverterTest, InvalidSettingsAndOversizedBlocks)
{
    libFXToolSampleRateConverter converter(0);   // 0 channels means 2
    EXPECT_EQ(converter.getChannelCount(), 2);
    converter.setSampleRate(96000.0f);
    converter.setBlockSize(64);
    converter.setSampleRate(0.0f);   // ignored: the rate stays
    converter.setSampleRate(1.0f);
    converter.setBlockSize(0);   // ignored: the size stays
    converter.setBlockSize(-5);
    EXPECT_EQ(converter.getHostSampleRate(), 96000.0f);
    EXPECT_EQ(converter.getHostBlockSize(), 64);

    // A block longer than announced is clamped rather than written past the buffers.
    std::vector<float> left(5000, 0.25f), right(5000, 0.25f);
    float* in[2] = {left.data(), right.data()};
    const int m = converter.processForward(in, 5000);
    EXPECT_EQ(converter.getLastHostFrameCount(), 64);
    EXPECT_LE(m, converter.getInnerBlockSize());
    std::vector<float> outLeft(5000, -9.0f), outRight(5000, -9.0f);
    float* out[2] = {outLeft.data(), outRight.data()};
    converter.processBackward(out);
    EXPECT_EQ(outLeft[64], -9.0f);   // only the clamped count is written
    EXPECT_EQ(converter.processForward(in, -3), 0);
}

TEST(CBiQuad_32Test, FirstBlockAfterADesignFadesFromTheOldFilter)
{
    // From a pass-through to the 96 kHz -> 44.1 kHz low-pass: the first ten samples are the old
    // (unfiltered) output, sample 40 on is the new filter alone.
    const std::vector<float> input = HoldwaneTest::sine(15000.0, 96000.0, 200, 1.0);
    CBiQuad_32 fading;
    fading.design(96000.0f, 44100.0f);
    std::vector<float> faded(input.size());
    fading.filterBlock(input.data(), faded.data(), static_cast<int>(input.size()));
    EXPECT_FALSE(fading.isCrossFadePending());

    CBiQuad_32 settled;
    settled.design(96000.0f, 44100.0f);
    std::vector<float> warmUp(1, 0.0f), discard(1);
    settled.filterBlock(warmUp.data(), discard.data(), 1);   // spends the fade on one silent sample
    settled.clearState();
    std::vector<float> filtered(input.size());
    settled.filterBlock(input.data(), filtered.data(), static_cast<int>(input.size()));

    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(faded[static_cast<size_t>(i)], input[static_cast<size_t>(i)]) << i;
    }
    for (size_t i = 40; i < input.size(); ++i) {
        EXPECT_FLOAT_EQ(faded[i], filtered[i]) << i;
    }
}

TEST(libFXToolSampleRateConverterTest, InnerRateSetsRatesFiltersAndCapacity)
{
    struct Case
    {
        float hostRate;
        float innerRate;
        int hostBlock;
        float forwardFilterRate;
        float forwardCutoff;
        float backwardFilterRate;
        float backwardCutoff;
        int innerCapacity;
    };
    const Case cases[] = {
        // Equal rates: both filters at 44100 Hz, cut-off min(0.499 x 44100, 22050).
        {44100.0f, 44100.0f, 512, 44100.0f, 22005.9f, 44100.0f, 22005.9f, 544},
        // A reverb at 44.1 kHz under a 48 kHz host: int(1024 x 0.91875 + 32) = 972.
        {48000.0f, 44100.0f, 1024, 48000.0f, 22050.0f, 48000.0f, 22050.0f, 972},
        // Oversampling by 4: both filters at the inner rate, cut-off at half the host rate.
        {48000.0f, 192000.0f, 64, 192000.0f, 24000.0f, 192000.0f, 24000.0f, 288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerRate);
        libFXToolSampleRateConverter converter(2);
        converter.setInnerSampleRate(c.innerRate);
        converter.setSampleRate(c.hostRate);
        converter.setBlockSize(c.hostBlock);
        EXPECT_EQ(converter.getInnerSampleRate(), c.innerRate);
        EXPECT_EQ(converter.getInnerBlockSize(), c.innerCapacity);
        EXPECT_GE(converter.getChannelBuffers().getChannelLength(),
                  static_cast<unsigned long>(c.innerCapacity));
        for (int channel = 0; channel < 2; ++channel) {
            const auto* forward = converter.getForwardConverter(channel);
            const auto* backward = converter.getBackwardConverter(channel);
            EXPECT_DOUBLE_EQ(forward->getStep(), static_cast<double>(c.hostRate) / c.innerRate);
            EXPECT_DOUBLE_EQ(backward->getStep(), static_cast<double>(c.innerRate) / c.hostRate);
            EXPECT_EQ(forward->getReadPosition(), 2.0);
            EXPECT_TRUE(forward->isReady() && backward->isReady());
            EXPECT_FLOAT_EQ(forward->getFilter().getSampleRate(), c.forwardFilterRate);
            EXPECT_NEAR(forward->getFilter().getCutoffHz(), c.forwardCutoff, 0.05f);
            EXPECT_FLOAT_EQ(backward->getFilter().getSampleRate(), c.backwardFilterRate);
            EXPECT_NEAR(backward->getFilter().getCutoffHz(), c.backwardCutoff, 0.05f);
        }
    }

    // A rate of 1 or less keeps the inner rate, but still restarts the conversion.
    libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(48000.0f);
    converter.setBlockSize(48);
    roundTrip(converter, HoldwaneTest::sine(1000.0, 48000.0, 4800), 48);
    for (float ignored : {0.0f, 1.0f, -44100.0f}) {
        converter.setInnerSampleRate(ignored);
        EXPECT_EQ(converter.getInnerSampleRate(), 44100.0f);
        EXPECT_EQ(converter.getForwardConverter(0)->getReadPosition(), 2.0);
    }
}

TEST(libFXToolSampleRateConverterTest, OversamplingRoundTripKeepsTheSine)
{
    // Curvex runs its shaper at a multiple of the host rate: a 1 kHz sine up by 4 and back down.
    libFXToolSampleRateConverter converter(2);
    converter.setInnerSampleRate(4.0f * 48000.0f);
    converter.setSampleRate(48000.0f);
    converter.setBlockSize(64);
    const RoundTrip trip = roundTrip(converter, HoldwaneTest::sine(1000.0, 48000.0, 24000), 64);
    int total = 0;
    for (int m : trip.innerCounts) {
        total += m;
    }
    EXPECT_NEAR(total, 4 * 24000, 4);
    EXPECT_NEAR(HoldwaneTest::rmsDb(trip.output, 6000, 18000) - HoldwaneTest::rmsDb(trip.input, 6000, 18000),
                0.0, 0.1);
}

TEST(libFXToolSampleRateConverterTest, MuteClearsSignalButKeepsThePosition)
{
    for (float hostRate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(hostRate);
        libFXToolSampleRateConverter converter(2);
        converter.setSampleRate(hostRate);
        const int block = 64;
        converter.setBlockSize(block);
        // Full-scale noise leaves signal in every history, ring and channel buffer.
        std::vector<float> noise(static_cast<size_t>(block) * 37);
        for (size_t i = 0; i < noise.size(); ++i) {
            noise[i] = (i * 2654435761u % 2001) / 1000.0f - 1.0f;
        }
        roundTrip(converter, noise, block);
        const double forwardPosition = converter.getForwardConverter(0)->getReadPosition();
        const double backwardPosition = converter.getBackwardConverter(1)->getReadPosition();
        const double forwardStep = converter.getForwardConverter(0)->getStep();

        converter.mute();
        EXPECT_EQ(converter.getForwardConverter(0)->getReadPosition(), forwardPosition);
        EXPECT_EQ(converter.getBackwardConverter(1)->getReadPosition(), backwardPosition);
        EXPECT_EQ(converter.getForwardConverter(0)->getStep(), forwardStep);
        for (unsigned long c = 0; c < converter.getChannelBuffers().getChannelCount(); ++c) {
            const float* channel = converter.getChannelBuffers().getChannel(c);
            for (unsigned long i = 0; i < converter.getChannelBuffers().getChannelLength(); ++i) {
                ASSERT_EQ(channel[i], 0.0f);
            }
        }
        // Silence in gives silence out from the first sample on: nothing old is replayed. The
        // filter state is kept and decays below any audible level within a few samples.
        const RoundTrip silent =
            roundTrip(converter, std::vector<float>(static_cast<size_t>(block) * 20, 0.0f), block);
        for (size_t i = 0; i < silent.output.size(); ++i) {
            ASSERT_LT(std::fabs(silent.output[i]), 1e-3f) << i;
        }
        EXPECT_LT(HoldwaneTest::rmsDb(silent.output, 0, silent.output.size()), -100.0);
    }
}

TEST(libFXToolSampleRateConverterTest, NonFiniteInputDoesNotSilenceTheConverter)
{
    libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(96000.0f);
    converter.setBlockSize(96);
    std::vector<float> input = HoldwaneTest::sine(1000.0, 96000.0, 96000);
    input[1000] = std::nanf("");
    input[5000] = INFINITY;
    const RoundTrip trip = roundTrip(converter, input, 96);
    for (size_t i = 7000; i < trip.output.size(); ++i) {
        ASSERT_TRUE(std::isfinite(trip.output[i])) << i;
    }
    EXPECT_NEAR(HoldwaneTest::rmsDb(trip.output, 48000, 96000) - HoldwaneTest::rmsDb(input, 48000, 96000),
                0.0, 0.1);
}

TEST(CBiQuad_32Test, SecondDesignBeforeTheFadeKeepsTheOldCoefficients)
{
    // Pass-through, then two designs before any block: the fade still starts from the pass-through.
    const std::vector<float> input = HoldwaneTest::sine(15000.0, 96000.0, 64, 1.0);
    CBiQuad_32 filter;
    filter.design(96000.0f, 44100.0f);
    filter.design(96000.0f, 22050.0f);
    std::vector<float> output(input.size());
    filter.filterBlock(input.data(), output.data(), static_cast<int>(input.size()));
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(output[static_cast<size_t>(i)], input[static_cast<size_t>(i)]) << i;
    }
}
