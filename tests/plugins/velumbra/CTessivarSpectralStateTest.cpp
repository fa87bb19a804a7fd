// The phase vocoder's frame: the seeded restart, true bin frequencies, band mapping and its limits,
// and running phases that stay precise however long a tone plays.
#include "CTessivarSpectralState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using Velumbra::CTessivarSpectralState;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Packed half spectrum of one channel, N + 2 complex values.
struct Spectrum
{
    explicit Spectrum(int size) : bins(static_cast<size_t>(size) + 2, Ipp32fc{0.0f, 0.0f}) {}
    std::vector<Ipp32fc> bins;
};

// The spectrum a steady tone at hz gives in frame k: each bin near it rotates by the tone's phase
// advance per hop. Magnitude 1 in bin `centre`, half in its neighbours.
void toneFrame(Spectrum& s, int centre, double hz, double binHz, int hop, double rate, int frame)
{
    std::fill(s.bins.begin(), s.bins.end(), Ipp32fc{0.0f, 0.0f});
    const double phase = kTwoPi * hz * hop * frame / rate;
    for (int j = centre - 1; j <= centre + 1; ++j) {
        const double magnitude = j == centre ? 1.0 : 0.5;
        // Neighbouring bins of a Hann-windowed tone are in opposite phase.
        const double binPhase = phase + (j == centre ? 0.0 : M_PI);
        s.bins[static_cast<size_t>(j)] = {static_cast<float>(magnitude * std::cos(binPhase)),
                                          static_cast<float>(magnitude * std::sin(binPhase))};
    }
    (void)binHz;
}

CTessivarSpectralState::FrameSettings settingsFor(float split, float lowerFactor, float upperFactor,
                                                  bool pre = false)
{
    CTessivarSpectralState::FrameSettings settings;
    settings.overlap = 4;
    settings.splitHz = split;
    settings.splitBeforeShift = pre;
    settings.pitchFactor[0] = lowerFactor;
    settings.pitchFactor[1] = upperFactor;
    return settings;
}

// Runs frames of a tone at hz through both channels; answers the magnitudes of the last frame.
std::vector<float> runTone(CTessivarSpectralState& state,
                           const CTessivarSpectralState::FrameSettings& settings, double hz, int frames,
                           int size = 512)
{
    const double binHz = settings.sampleRate / size;
    const int hop = size / settings.overlap;
    const int centre = static_cast<int>(std::lround(hz / binHz));
    Spectrum left(size), right(size);
    for (int k = 0; k < frames; ++k) {
        toneFrame(left, centre, hz, binHz, hop, settings.sampleRate, k);
        toneFrame(right, centre, hz, binHz, hop, settings.sampleRate, k);
        Ipp32fc* spectra[2] = {left.bins.data(), right.bins.data()};
        state.processFrame(spectra, size, settings);
    }
    std::vector<float> magnitudes(static_cast<size_t>(size / 2 + 1));
    for (size_t j = 0; j < magnitudes.size(); ++j) {
        magnitudes[j] = std::abs(std::complex<float>(left.bins[j].re, left.bins[j].im));
    }
    return magnitudes;
}

}   // namespace

TEST(CTessivarSpectralStateTest, RestartSeedsTheSamePhasesEveryTime)
{
    CTessivarSpectralState state;
    state.restart(512);
    // The first values of the fixed sequence (seed 1, x 1103515245 + 12345, bits 16 .. 30).
    const float expected[] = {3.2286460633f, 1.1040826720f, 1.9391434634f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(state.getLastPhases(0)[i], expected[i]);
        EXPECT_FLOAT_EQ(state.getLastPhases(1)[i], expected[i]);
        // The running phases start at the same values, so the first frame gives back each bin's phase.
        EXPECT_FLOAT_EQ(state.getPhaseSums(0)[i], expected[i]);
    }
    const std::vector<float> seeded(state.getLastPhases(0), state.getLastPhases(0) + 520);

    runTone(state, settingsFor(22050.0f, 1.5f, 1.0f), 1000.0, 20);
    EXPECT_NE(std::vector<float>(state.getLastPhases(0), state.getLastPhases(0) + 520), seeded);
    state.restart(512);
    EXPECT_EQ(std::vector<float>(state.getLastPhases(0), state.getLastPhases(0) + 520), seeded);
    EXPECT_EQ(std::vector<float>(state.getPhaseSums(1), state.getPhaseSums(1) + 520), seeded);
    for (int i = 0; i < 520; ++i) {
        ASSERT_EQ(state.getAnalysisMagnitudes(0)[i], 0.0f);
        ASSERT_EQ(state.getAnalysisFrequencies(1)[i], 0.0f);
    }
}

TEST(CTessivarSpectralStateTest, TrueFrequencyOfASteadyTone)
{
    // A tone between bins: every bin of it measures the tone's frequency from its phase advance.
    CTessivarSpectralState state;
    for (double hz : {1000.0, 1234.5, 5000.0}) {
        SCOPED_TRACE(hz);
        state.restart(512);
        runTone(state, settingsFor(22050.0f, 1.0f, 1.0f), hz, 8);
        const int centre = static_cast<int>(std::lround(hz / (44100.0 / 512)));
        for (int j = centre - 1; j <= centre + 1; ++j) {
            EXPECT_NEAR(state.getAnalysisFrequencies(0)[j], hz, 0.05);
        }
    }
}

TEST(CTessivarSpectralStateTest, BandMappingAndItsLimits)
{
    const float binHz = 44100.0f / 512;
    struct Case
    {
        const char* what;
        float split;
        float lowerFactor, upperFactor;
        bool pre;
        double hz;
        int expectedBin;   // -1: nothing heard
    };
    // A tone at bin 12 (1033.6 Hz).
    const double tone = 12 * binHz;
    const Case cases[] = {
        {"split 0: all bins belong to the upper band", 0.0f, 2.0f, 0.5f, false, tone, 6},
        {"split 22050: all bins belong to the lower band", 22050.0f, 2.0f, 0.5f, false, tone, 24},
        {"factor 1: each bin stays", 22050.0f, 1.0f, 1.0f, false, tone, 12},
        // Post: the lower band compares its shifted 2067 Hz with twice 1000 Hz and refuses; the
        // upper band compares its unshifted 1034 Hz and refuses too.
        {"post, shifted across twice the split", 1000.0f, 2.0f, 1.0f, false, tone, -1},
        {"pre, decided before the shift", 1000.0f, 2.0f, 1.0f, true, tone, 24},
        {"shifted past the top bin: dropped", 22050.0f, 30.0f, 1.0f, false, tone, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTessivarSpectralState state;
        state.restart(512);
        const std::vector<float> magnitudes =
            runTone(state, settingsFor(c.split, c.lowerFactor, c.upperFactor, c.pre), c.hz, 6);
        size_t loudest = 0;
        for (size_t j = 0; j < magnitudes.size(); ++j) {
            loudest = magnitudes[j] > magnitudes[loudest] ? j : loudest;
        }
        if (c.expectedBin < 0) {
            EXPECT_LT(magnitudes[loudest], 1e-6f);
        } else {
            EXPECT_EQ(static_cast<int>(loudest), c.expectedBin);
            EXPECT_GT(magnitudes[loudest], 1.0f);
        }
    }

    // Shifting down lands several bins on one: their magnitudes add up (2 x 0.5 + 2 x 1 + 2 x 0.5
    // from bins 11, 12 and 13 onto bins 5 and 6).
    CTessivarSpectralState state;
    state.restart(512);
    const std::vector<float> down = runTone(state, settingsFor(22050.0f, 0.5f, 1.0f), tone, 6);
    EXPECT_NEAR(down[5] + down[6], 2.0 * (0.5 + 1.0 + 0.5), 1e-4);
    EXPECT_EQ(down[256], 0.0f);   // the Nyquist bin stays silent
}

TEST(CTessivarSpectralStateTest, RunningPhasesStayPreciseOverLongRuns)
{
    // N 128 at overlap 32 runs 11025 frames a second; a high tone turns its bin by some 11 rad per
    // frame. Unwrapped, single precision would hold the phase to 0.03 rad after four seconds and to
    // 0.25 rad after a minute.
    CTessivarSpectralState state;
    CTessivarSpectralState::FrameSettings settings = settingsFor(22050.0f, 1.0f, 1.0f);
    settings.overlap = 32;
    const int size = 128;
    const double hz = 20000.0;
    const int frames = 40000;   // 3.6 s of frames
    runTone(state, settings, hz, frames, size);
    const int bin = static_cast<int>(std::lround(hz / (44100.0 / size)));
    for (int j = bin - 1; j <= bin + 1; ++j) {
        EXPECT_LE(std::fabs(state.getPhaseSums(0)[j]), 3.1416f);
    }
    // And the output still turns by exactly the tone's advance per hop.
    Spectrum left(size), right(size);
    const int hop = size / settings.overlap;
    double previous = 0.0;
    for (int k = 0; k < 2; ++k) {
        toneFrame(left, bin, hz, 0.0, hop, 44100.0, frames + k);
        toneFrame(right, bin, hz, 0.0, hop, 44100.0, frames + k);
        Ipp32fc* spectra[2] = {left.bins.data(), right.bins.data()};
        state.processFrame(spectra, size, settings);
        const double phase = std::arg(std::complex<float>(left.bins[bin].re, left.bins[bin].im));
        if (k == 1) {
            const double advance = std::remainder(phase - previous, kTwoPi);
            EXPECT_NEAR(advance, std::remainder(kTwoPi * hz * hop / 44100.0, kTwoPi), 1e-3);
        }
        previous = phase;
    }
}
