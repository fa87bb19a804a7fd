// The converter's measured round-trip delay against the delay of a low sine through the converter.
#include "SampleRateConverterDelay.h"
#include "SignalHelpers.h"
#include "libFXToolSampleRateConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Runs one second of a 100 Hz sine through a mono converter and back, at several host rates
// against 44100 Hz. The phase shift of the result gives a delay in host samples, which must agree
// with the measuring function to a tenth of a sample.
TEST(SampleRateConverterDelayTest, MatchesTheDelayOfALowSine)
{
    const float hostRates[] = {22050.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f};
    for (float hostRate : hostRates) {
        SCOPED_TRACE(hostRate);
        const double measured = libFX::measureSampleRateConverterDelay(hostRate, 44100.0f);

        libFX::libFXToolSampleRateConverter converter(1);
        converter.setSampleRate(hostRate);
        const int block = 100;
        converter.setBlockSize(block);
        const double hz = 100.0;
        const std::vector<float> input = HoldwaneTest::sine(hz, hostRate, static_cast<int>(hostRate));
        std::vector<float> output(input.size(), 0.0f);
        for (size_t start = 0; start + block <= input.size(); start += block) {
            float* in[1] = {const_cast<float*>(input.data() + start)};
            const int m = converter.processForward(in, block);
            // The converted samples are handed back unchanged, so the only delay is that of the
            // two conversions.
            std::copy(converter.getInputChannels()[0], converter.getInputChannels()[0] + m,
                      converter.getOutputChannels()[0]);
            float* out[1] = {output.data() + start};
            converter.processBackward(out);
        }
        // Only whole blocks are processed: at 22050 Hz end is 22000 and the last 50 outputs stay
        // zero. Starting at end / 4 keeps the converter's start-up out of the correlation.
        const size_t end = input.size() / block * block;
        const double sineDelay = HoldwaneTest::delayByCorrelation(input, output, end / 4, end, hz, hostRate);
        EXPECT_GT(measured, 5.0);
        EXPECT_NEAR(measured, sineDelay, 0.1);
    }
    EXPECT_EQ(libFX::measureSampleRateConverterDelay(44100.0f, 44100.0f), 0.0);
    EXPECT_EQ(libFX::measureSampleRateConverterDelay(96000.0f, 96000.0f), 0.0);
}
