// Fixed-rate sample-rate converter against recorded renders: the same signal cut into the same
// blocks must come back as it did when the references were made, within -120 dB of full scale.
#include "ReferenceRender.h"
#include "libFXToolSampleRateConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using libFX::libFXToolSampleRateConverter;

namespace {

constexpr int kLength = 3000;

struct Case
{
    float hostRate;
    int hostBlock;
    const char* file;
};

// Host rates above and below the inner rate, so both directions run the low-pass and both
// interpolate up and down; blocks of one millisecond cut into varying pieces.
const Case kCases[] = {
    {48000.0f, 48, "converter-48000.f32"},
    {96000.0f, 96, "converter-96000.f32"},
    {192000.0f, 192, "converter-192000.f32"},
    {32000.0f, 32, "converter-32000.f32"},
};

// The reference signal at the host rate, there and back, with an engine that keeps its input.
ReferenceRender::Stereo render(const Case& c)
{
    const ReferenceRender::Stereo input = ReferenceRender::signal(kLength, c.hostRate);
    ReferenceRender::Stereo output{std::vector<float>(kLength), std::vector<float>(kLength)};
    libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(c.hostRate);
    converter.setBlockSize(c.hostBlock);
    const int pieces[] = {c.hostBlock, 17, c.hostBlock, 1, c.hostBlock / 3, c.hostBlock - 1};
    int start = 0;
    for (int piece = 0; start < kLength; ++piece) {
        const int n = std::min(pieces[piece % 6], kLength - start);
        float* in[2] = {const_cast<float*>(input.left.data()) + start,
                        const_cast<float*>(input.right.data()) + start};
        const int m = converter.processForward(in, n);
        for (int channel = 0; channel < 2; ++channel) {
            std::memcpy(converter.getOutputChannels()[channel], converter.getInputChannels()[channel],
                        static_cast<size_t>(m) * sizeof(float));
        }
        float* out[2] = {output.left.data() + start, output.right.data() + start};
        converter.processBackward(out);
        start += n;
    }
    return output;
}

std::string fixturePath(const char* file)
{
    return std::string(TARSIS_TEST_SOURCE_DIR) + "/fixtures/" + file;
}

}   // namespace

TEST(libFXToolSampleRateConverterReferenceTest, RoundTripsMatchTheRecordedRenders)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hostRate);
        const ReferenceRender::Stereo reference = ReferenceRender::read(fixturePath(c.file), kLength);
        ASSERT_EQ(reference.left.size(), static_cast<size_t>(kLength)) << "missing fixture " << c.file;
        const double differenceDb = ReferenceRender::largestDifferenceDb(render(c), reference);
        std::printf("%s: largest difference %.1f dB\n", c.file, differenceDb);
        EXPECT_LE(differenceDb, -120.0);
    }
}
