// measureConverterDelay: a tone through a scratch converter, its phase against the input's.
#include "libFXConverterDelay.h"

#include "libFXToolSampleRateConverter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <vector>

namespace libFX {

namespace {

constexpr double kProbeHz = 500.0;

// Correlates with one complex 500 Hz tone. The phase counts from sample 0, not from begin, so the
// angles of two signals taken over the same range can be subtracted.
std::complex<double> correlate(const std::vector<float>& samples, size_t begin, double rate)
{
    std::complex<double> sum;
    for (size_t i = begin; i < samples.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * kProbeHz * static_cast<double>(i) / rate;
        sum += static_cast<double>(samples[i]) * std::complex<double>(std::cos(phase), -std::sin(phase));
    }
    return sum;
}

}   // namespace

double measureConverterDelay(float hostRate)
{
    // Written as a negation so that NaN also returns 0 here.
    if (!(hostRate > 1.0f) || hostRate == libFXToolSampleRateConverter::kInnerSampleRate) {
        return 0.0;
    }
    const int block = std::max(1, static_cast<int>(hostRate * 0.001f));
    libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(hostRate);
    converter.setBlockSize(block);
    // Rounded down to whole blocks, so the loop below never runs past the buffers: at 22050 Hz a
    // block is 22 and 5512 frames become 5500.
    const size_t frames =
        static_cast<size_t>(hostRate / 4.0f) / static_cast<size_t>(block) * static_cast<size_t>(block);
    std::vector<float> input(frames), output(frames);
    for (size_t i = 0; i < frames; ++i) {
        input[i] = static_cast<float>(
            0.5 * std::sin(2.0 * std::numbers::pi * kProbeHz * static_cast<double>(i) / hostRate));
    }
    std::vector<float> inputRight = input, outputRight(frames);
    for (size_t at = 0; at < frames; at += static_cast<size_t>(block)) {
        float* in[2] = {input.data() + at, inputRight.data() + at};
        float* out[2] = {output.data() + at, outputRight.data() + at};
        const int inner = converter.processForward(in, block);
        float** engineIn = converter.getInputChannels();
        float** engineOut = converter.getOutputChannels();
        // The inner signal is passed on unchanged, so whatever lag the output shows comes from the
        // two conversions.
        for (int c = 0; c < 2; ++c) {
            std::memcpy(engineOut[c], engineIn[c], sizeof(float) * static_cast<size_t>(inner));
        }
        converter.processBackward(out);
    }
    // Half the tone lets every start-up pass; the phase lag of the rest is the delay.
    const size_t begin = frames / 2;
    double lag = std::arg(correlate(input, begin, hostRate)) - std::arg(correlate(output, begin, hostRate));
    // The difference of two angles lies between -2 pi and 2 pi; adding 4 pi keeps fmod's argument
    // positive and the lag in 0 to 2 pi. The result is therefore known only within one period of
    // the tone, 96 samples at 48 kHz.
    lag = std::fmod(lag + 4.0 * std::numbers::pi, 2.0 * std::numbers::pi);
    // Turns the angle into periods, then into host samples: a lag of pi/2 at 48 kHz is 0.25 x
    // 48000 / 500 = 24.
    return lag / (2.0 * std::numbers::pi) * hostRate / kProbeHz;
}

}   // namespace libFX
