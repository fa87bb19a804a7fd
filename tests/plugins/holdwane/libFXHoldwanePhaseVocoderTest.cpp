// The spectral freeze on signals: the pass-through gain, the first frame, silence and the hold.
#include "libFXHoldwanePhaseVocoder.h"
#include "SignalHelpers.h"
#include "libFXSimpleFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives the phase vocoder frame by frame with known signals and compares the joined output hops
// with the input or with expected levels. A helper makes a two-tone signal, another cuts it into
// overlapping frames and collects one hop per call. The vocoder keeps state between calls, so each
// case builds its own and feeds its frames in order. The transform is tested separately for its
// scaling.
constexpr int kFrame = 4096;
// A quarter of the frame, matching the 4 given to the vocoder's constructor. Changing one means
// changing the other.
constexpr int kHop = 1024;

std::vector<float> tones(size_t frames)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        // The amplitudes add up to at most 0.5, which the first-hop bound below relies on.
        samples[i] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * 440.0 * t) +
                                        0.2 * std::sin(2.0 * M_PI * 3150.0 * t + 1.0));
    }
    return samples;
}

// Feeds frames of the signal that start hopIn samples apart; answers the output hops in a row.
std::vector<float> run(libFX::libFXHoldwanePhaseVocoder& vocoder, const std::vector<float>& signal,
                       int frames, int hopIn, bool keepPhases)
{
    std::vector<float> left(kFrame), right(kFrame), outLeft(kFrame), outRight(kFrame);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    std::vector<float> result;
    for (int f = 0; f < frames; ++f) {
        const size_t start = static_cast<size_t>(f) * static_cast<size_t>(hopIn);
        for (int i = 0; i < kFrame; ++i) {
            // Both channels get the same samples, and frames reaching past the end are filled with
            // zeros.
            left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] =
                start + i < signal.size() ? signal[start + static_cast<size_t>(i)] : 0.0f;
        }
        vocoder.process(in, out, true, false, keepPhases);
        // Each call adds one hop of output, so the result holds frames x 1024 samples, and with
        // hopIn equal to kHop output sample i lines up with signal sample i.
        result.insert(result.end(), outLeft.begin(), outLeft.begin() + kHop);
    }
    return result;
}

}   // namespace

TEST(libFXSimpleFFTTest, ForwardDividesByNAndInverseRestores)
{
    for (int size : {4096, 1000}) {
        libFX::libFXSimpleFFT transform(size);
        ASSERT_TRUE(transform.isReady());
        const int n = size == 1000 ? 1024 : size;   // the next power of two
        std::vector<float> re(static_cast<size_t>(n), 0.0f), im(static_cast<size_t>(n), 0.0f);
        re[0] = 1.0f;
        std::vector<float> spectrumRe(re.size()), spectrumIm(re.size());
        transform.forward(re.data(), im.data(), spectrumRe.data(), spectrumIm.data());
        // A unit impulse has a flat spectrum, so any bin shows the forward scaling: 1/4096 for the
        // first size.
        EXPECT_FLOAT_EQ(spectrumRe[7], 1.0f / static_cast<float>(n));
        // Runs in place, with the same arrays as input and output.
        transform.inverse(spectrumRe.data(), spectrumIm.data(), spectrumRe.data(), spectrumIm.data());
        EXPECT_NEAR(spectrumRe[0], 1.0f, 1e-6f);
        EXPECT_NEAR(spectrumRe[1], 0.0f, 1e-6f);
    }
}

TEST(libFXHoldwanePhaseVocoderTest, KeptPhasesPassTheSignalInvertedAndOneAndAHalfTimesLouder)
{
    libFX::libFXHoldwanePhaseVocoder vocoder(kFrame, 4);
    // The twelfth frame ends at sample 15360 of 16384, so no frame is padded with zeros.
    const std::vector<float> signal = tones(kHop * 12 + kFrame);
    const std::vector<float> out = run(vocoder, signal, 12, kHop, true);
    // The first hop holds one frame's overlap only: its window has not yet risen.
    for (int i = 0; i < kHop; ++i) {
        // Gain 1.5 times peak 0.5 times 0.17, the largest share of the full overlap one frame may
        // reach here, gives about 0.13.
        ASSERT_LE(std::fabs(out[static_cast<size_t>(i)]), 1.5f * 0.5f * 0.17f) << i;
    }
    // From the fourth hop on, four frames overlap: -1.5 times the input.
    for (size_t i = 3 * kHop; i < out.size(); ++i) {
        ASSERT_NEAR(out[i], -1.5f * signal[i], 2e-3f) << i;
    }
}

TEST(libFXHoldwanePhaseVocoderTest, SilenceBelowTheFloorStaysExactlySilent)
{
    libFX::libFXHoldwanePhaseVocoder vocoder(kFrame, 4);
    std::vector<float> whisper(kFrame * 3);
    for (size_t i = 0; i < whisper.size(); ++i) {
        whisper[i] = i % 2 ? 5e-12f : -5e-12f;
    }
    // Compared with exact zero, since even a tiny residue would mean the floor did not apply.
    for (float sample : run(vocoder, whisper, 6, kHop, false)) {
        ASSERT_EQ(sample, 0.0f);
    }
}

TEST(libFXHoldwanePhaseVocoderTest, TheHoldCoefficientDecidesHowLongASpectrumRings)
{
    struct Case
    {
        float coefficient;
        bool rings;
    };
    const Case cases[] = {{1.0f, false}, {0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coefficient);
        libFX::libFXHoldwanePhaseVocoder vocoder(kFrame, 4);
        vocoder.setHoldCoefficient(c.coefficient);
        std::vector<float> signal = tones(kHop * 40);
        // The tones stop at hop 12, so frame 12 is the first to see nothing but zeros.
        std::fill(signal.begin() + kHop * 12, signal.end(), 0.0f);
        const std::vector<float> out = run(vocoder, signal, 36, kHop, false);
        const double sounding = HoldwaneTest::rmsDb(out, 6 * kHop, 10 * kHop);
        // Hops 24 to 36 are built from frames 21 and later, all of them silent input, so any level
        // here comes from the held spectrum.
        const double after = HoldwaneTest::rmsDb(out, 24 * kHop, 36 * kHop);
        if (c.rings) {
            EXPECT_NEAR(after, sounding, 1.5);
        } else {
            EXPECT_LT(after, -200.0);
        }
    }
}
