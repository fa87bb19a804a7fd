// Measuring the converter's round-trip delay with impulses.
#include "SampleRateConverterDelay.h"

#include "libFXToolSampleRateConverter.h"

#include <algorithm>
#include <vector>

namespace libFX {

namespace {

constexpr int kBlock = 64;
constexpr int kImpulseCount = 8;
constexpr int kImpulseSpacing = 1013;   // not a multiple of the block: the impulses land everywhere
constexpr int kResponseLength = 600;    // the response has died away well before the next impulse

}   // namespace

double measureSampleRateConverterDelay(float hostRate, float innerRate)
{
    libFXToolSampleRateConverter converter(1);
    converter.setInnerSampleRate(innerRate);
    converter.setSampleRate(hostRate);
    converter.setBlockSize(kBlock);
    // Compares the rates the converter holds after the setters, not the arguments.
    if (converter.getHostSampleRate() == converter.getInnerSampleRate()) {
        return 0.0;
    }

    // One spacing more than there are impulses: 9117 samples, with the last impulse at 8104. The
    // loop below converts whole blocks only, 142 x 64 = 9088 samples, which still covers that
    // impulse's 600-sample response.
    const int length = kImpulseSpacing * (kImpulseCount + 1);
    std::vector<float> input(static_cast<size_t>(length), 0.0f);
    std::vector<float> output(static_cast<size_t>(length), 0.0f);
    // Starting at 1 leaves 1013 silent samples ahead of the first impulse. Impulse 1 falls at
    // offset 53 of its block, impulse 2 at offset 42.
    for (int k = 1; k <= kImpulseCount; ++k) {
        input[static_cast<size_t>(k * kImpulseSpacing)] = 1.0f;
    }
    for (int start = 0; start + kBlock <= length; start += kBlock) {
        float* in[1] = {input.data() + start};
        const int m = converter.processForward(in, kBlock);
        // Stands in for the effect at the inner rate: a plain copy, so the measured delay comes
        // from the two conversions alone.
        std::copy(converter.getInputChannels()[0], converter.getInputChannels()[0] + m,
                  converter.getOutputChannels()[0]);
        float* out[1] = {output.data() + start};
        converter.processBackward(out);
    }

    double delaySum = 0.0;
    for (int k = 1; k <= kImpulseCount; ++k) {
        double moment = 0.0;
        double area = 0.0;
        const int at = k * kImpulseSpacing;
        // Centroid relative to the impulse: a response of 0, 0.5, 0.5 gives moment 1.5 and area 1,
        // a delay of 1.5 samples.
        for (int i = 0; i < kResponseLength && at + i < length; ++i) {
            const double sample = output[static_cast<size_t>(at + i)];
            moment += i * sample;
            area += sample;
        }
        delaySum += area != 0.0 ? moment / area : 0.0;
    }
    return delaySum / kImpulseCount;
}

}   // namespace libFX
