// One pass for two channels gives what each channel gives on its own: through the tool (a pair and
// a channel left over) and between converters that cannot share a pass.
#include "CSampleRateConvert_32.h"
#include "ReferenceRender.h"
#include "libFXToolSampleRateConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using libFX::CSampleRateConvert_32;
using libFX::libFXToolSampleRateConverter;

namespace {

// Runs the channels through a tool of that many channels and back, one-millisecond blocks, with an
// engine that keeps its input.
std::vector<std::vector<float>> roundTrip(const std::vector<const std::vector<float>*>& channels,
                                          float hostRate)
{
    const int count = static_cast<int>(channels.size());
    const int block = static_cast<int>(hostRate * 0.001f);
    const int length = static_cast<int>(channels[0]->size()) / block * block;
    libFXToolSampleRateConverter converter(count);
    converter.setSampleRate(hostRate);
    converter.setBlockSize(block);
    std::vector<std::vector<float>> outputs(static_cast<size_t>(count), std::vector<float>(length));
    std::vector<float*> in(static_cast<size_t>(count)), out(static_cast<size_t>(count));
    for (int start = 0; start < length; start += block) {
        for (int channel = 0; channel < count; ++channel) {
            in[channel] = const_cast<float*>(channels[channel]->data()) + start;
            out[channel] = outputs[channel].data() + start;
        }
        const int m = converter.processForward(in.data(), block);
        for (int channel = 0; channel < count; ++channel) {
            std::memcpy(converter.getOutputChannels()[channel], converter.getInputChannels()[channel],
                        static_cast<size_t>(m) * sizeof(float));
        }
        converter.processBackward(out.data());
    }
    return outputs;
}

}   // namespace

TEST(CSampleRateConvert_32Test, PairedChannelsMatchChannelsConvertedAlone)
{
    // Three channels: 0 and 1 go through one pass, 2 alone; each must equal a one-channel tool.
    for (float hostRate : {48000.0f, 96000.0f, 32000.0f, 22050.0f}) {
        SCOPED_TRACE(hostRate);
        const ReferenceRender::Stereo input =
            ReferenceRender::signal(static_cast<int>(hostRate / 25), hostRate);
        std::vector<float> third(input.left.size());
        std::transform(input.left.begin(), input.left.end(), third.begin(),
                       [](float x) { return -0.5f * x; });
        const auto together = roundTrip({&input.left, &input.right, &third}, hostRate);
        EXPECT_EQ(together[0], roundTrip({&input.left}, hostRate)[0]);
        EXPECT_EQ(together[1], roundTrip({&input.right}, hostRate)[0]);
        EXPECT_EQ(together[2], roundTrip({&third}, hostRate)[0]);
    }
}

TEST(CSampleRateConvert_32Test, ConvertersInDifferentStatesAreConvertedOneAfterTheOther)
{
    // A pair that cannot share a pass (other rates, or one further on) gives each converter's own result.
    struct Case
    {
        float secondSource;
        int secondWarmUpBlocks;
    };
    const Case cases[] = {{96000.0f, 0}, {48000.0f, 3}};
    const ReferenceRender::Stereo input = ReferenceRender::signal(480, 48000.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondSource);
        CSampleRateConvert_32 first, second, firstAlone, secondAlone;
        for (CSampleRateConvert_32* converter : {&first, &firstAlone}) {
            converter->setRates(48000.0f, 44100.0f);
            converter->setBlockSizes(48, 80);
        }
        for (CSampleRateConvert_32* converter : {&second, &secondAlone}) {
            converter->setRates(c.secondSource, 44100.0f);
            converter->setBlockSizes(48, 80);
            std::vector<float> scratch(80);
            for (int b = 0; b < c.secondWarmUpBlocks; ++b) {
                converter->convertBlock(input.right.data(), 48, scratch.data(), 80);
            }
        }
        std::vector<float> pairFirst(80), pairSecond(80), aloneFirst(80), aloneSecond(80);
        for (int start = 0; start + 48 <= 480; start += 48) {
            const int count = CSampleRateConvert_32::convertPair(first, second, input.left.data() + start,
                                                                 input.right.data() + start, pairFirst.data(),
                                                                 pairSecond.data(), 48, 80);
            EXPECT_EQ(count, firstAlone.convertBlock(input.left.data() + start, 48, aloneFirst.data(), 80));
            secondAlone.convertBlock(input.right.data() + start, 48, aloneSecond.data(), 80);
            ASSERT_EQ(pairFirst, aloneFirst) << start;
            ASSERT_EQ(pairSecond, aloneSecond) << start;
        }
    }
}
