// Short-time Fourier engine against recorded renders: the same signal through the same engine and
// callback must come out as it did when the references were made, within -120 dB of full scale.
#include "libFXFFTEffect.h"

#include "ReferenceRender.h"
#include "StftTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using libFX::libFXFFTEffect;

namespace {

constexpr int kLength = 3072;

struct Case
{
    int fftSize;
    int overlap;
    int block;
    libFXFFTEffect::WindowTypes window;
    bool filters;   // the callback shapes and turns both spectra; else no callback
    const char* file;
};

const Case kCases[] = {
    {256, 4, 37, libFXFFTEffect::kWindowBlackmanHarris, true, "stft-256-4.f32"},
    {1024, 8, 64, libFXFFTEffect::kWindowHann, true, "stft-1024-8.f32"},
    {512, 2, 100, libFXFFTEffect::kWindowSine, false, "stft-512-2.f32"},
    // A hop that does not divide the frame: the rings wrap inside a hop.
    {1024, 3, 50, libFXFFTEffect::kWindowHamming, true, "stft-1024-3.f32"},
};

// A gain that falls with the bin and a phase turn that grows with it, different per channel, and a
// DC and Nyquist bin whose imaginary parts the inverse must ignore.
void shapeSpectra(libFXFFTEffect::FFT_BufferList* list, void*)
{
    const int bins = list->fftSize / 2 + 1;
    for (int channel = 0; channel < list->channelCount; ++channel) {
        Ipp32fc* spectrum = list->spectra[channel];
        for (int k = 0; k < bins; ++k) {
            const float gain = 1.0f / (1.0f + 0.02f * static_cast<float>(k));
            const float turn = 0.01f * static_cast<float>(k * (channel + 1));
            const Ipp32fc x = spectrum[k];
            spectrum[k].re = gain * (x.re * std::cos(turn) - x.im * std::sin(turn));
            spectrum[k].im = gain * (x.re * std::sin(turn) + x.im * std::cos(turn));
        }
        spectrum[0].im = 0.25f;
        spectrum[bins - 1].im = -0.25f;
    }
}

ReferenceRender::Stereo render(const Case& c)
{
    const ReferenceRender::Stereo input = ReferenceRender::signal(kLength, 44100.0);
    libFXFFTEffect engine(c.fftSize, c.overlap, c.block);
    engine.setWindowFunction(c.window);
    if (c.filters) {
        engine.setFFTProcessFunction(shapeSpectra, nullptr);
    }
    const StftTest::Stereo output = StftTest::run(engine, StftTest::Stereo{input.left, input.right}, c.block);
    return ReferenceRender::Stereo{output.left, output.right};
}

std::string fixturePath(const char* file)
{
    return std::string(TARSIS_TEST_SOURCE_DIR) + "/fixtures/" + file;
}

}   // namespace

TEST(libFXFFTEffectReferenceTest, RendersMatchTheRecordedOnes)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const ReferenceRender::Stereo reference = ReferenceRender::read(fixturePath(c.file), kLength);
        ASSERT_EQ(reference.left.size(), static_cast<size_t>(kLength)) << "missing fixture " << c.file;
        const double differenceDb = ReferenceRender::largestDifferenceDb(render(c), reference);
        std::printf("%s: largest difference %.1f dB\n", c.file, differenceDb);
        EXPECT_LE(differenceDb, -120.0);
    }
}
