// The phase vocoder's per-bin kernels: four-lane paths against the per-bin formulas and the library's
// atan2, sine and cosine, over lengths that hit the tails, with guards around the outputs.
#include "TessivarBinKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Velumbra;

namespace {

// Remainders after groups of four: 1, 5 and 17 leave one bin over, 3 and 15 leave three, and 4,
// 16, 64 and 1000 leave none. Length 0 must write nothing at all.
const int kLengths[] = {0, 1, 3, 4, 5, 15, 16, 17, 64, 1000};
// A whole number that float holds exactly, so the guards can be compared with EXPECT_EQ, and far
// outside the values these tests produce.
constexpr float kGuard = -12345.0f;

// A vector with one guard value on each side of count values; data() + 1 is the first value.
std::vector<float> guarded(int count, float fill = 0.0f)
{
    // With count 0 the two guards are neighbours and data() + 1 points at the back one, so even a
    // single stray write shows up.
    std::vector<float> v(static_cast<size_t>(count + 2), fill);
    v.front() = v.back() = kGuard;
    return v;
}

void expectGuards(const std::vector<float>& v)
{
    EXPECT_EQ(v.front(), kGuard);
    EXPECT_EQ(v.back(), kGuard);
}

}   // namespace

// Two checks per bin: the array overload must equal the single-bin overload bit for bit, and that
// result must lie close to the library's. The first keeps a bin's value independent of whether it
// falls in a lane or in the tail.
TEST(TessivarBinKernelsTest, PolarMatchesTheLibraryAtEveryLength)
{
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (int count : kLengths) {
        for (int offset : {0, 1}) {   // a start that is not 16-byte aligned
            SCOPED_TRACE(testing::Message() << count << " bins from " << offset);
            // The spare element keeps bins.data() + offset inside the vector's storage when count
            // is 0.
            std::vector<Ipp32fc> bins(static_cast<size_t>(count + offset + 1));
            for (Ipp32fc& bin : bins) {
                bin = {value(generator), value(generator)};
            }
            std::vector<float> magnitudes = guarded(count);
            std::vector<float> phases = guarded(count);
            computeBinPolar(bins.data() + offset, count, magnitudes.data() + 1, phases.data() + 1);
            expectGuards(magnitudes);
            expectGuards(phases);
            for (int j = 0; j < count; ++j) {
                const Ipp32fc& bin = bins[static_cast<size_t>(j + offset)];
                float magnitude = 0.0f;
                float phase = 0.0f;
                computeBinPolar(bin.re, bin.im, magnitude, phase);
                // The lanes and the tail give the same numbers.
                ASSERT_EQ(magnitudes[static_cast<size_t>(j + 1)], magnitude) << j;
                ASSERT_EQ(phases[static_cast<size_t>(j + 1)], phase) << j;
                // The tolerance is little more than one float step near pi (about 2.4e-7).
                ASSERT_NEAR(phase, std::atan2(bin.im, bin.re), 3e-7f) << j;
                // The kernel's magnitude is twice the bin's absolute value, so the reference is
                // doubled too.
                ASSERT_NEAR(magnitude, 2.0f * std::hypot(bin.re, bin.im), 1e-6f * (1.0f + magnitude)) << j;
            }
        }
    }
}

TEST(TessivarBinKernelsTest, PolarOnAxesDiagonalsAndZero)
{
    const float pi = 3.14159265358979f;
    struct Case
    {
        float re, im, phase, magnitude;
    };
    // The small pair squares to about 1e-36 and the large one sums to 2.5e31, both still within
    // float's normal range. The point (-1, 0) has a positive zero as imaginary part, so its phase
    // is +pi, not -pi.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.0f, 2.0f},
        {0.0f, 1.0f, pi / 2, 2.0f},
        {-1.0f, 0.0f, pi, 2.0f},
        {0.0f, -1.0f, -pi / 2, 2.0f},
        {1.0f, 1.0f, pi / 4, 2.0f * std::sqrt(2.0f)},
        {-1.0f, -1.0f, -3 * pi / 4, 2.0f * std::sqrt(2.0f)},
        {1e-18f, 1e-18f, pi / 4, 2.0f * std::hypot(1e-18f, 1e-18f)},
        {3e15f, -4e15f, std::atan2(-4e15f, 3e15f), 1e16f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.re << ", " << c.im);
        // Each case in every lane of a group of four, and in the tail.
        std::vector<Ipp32fc> bins(5, Ipp32fc{c.re, c.im});
        std::vector<float> magnitudes(5), phases(5);
        computeBinPolar(bins.data(), 5, magnitudes.data(), phases.data());
        for (int j = 0; j < 5; ++j) {
            EXPECT_NEAR(phases[static_cast<size_t>(j)], c.phase, 3e-7f);
            // The tolerance is purely relative, so the zero bin must give exactly 0.
            EXPECT_NEAR(magnitudes[static_cast<size_t>(j)], c.magnitude, 1e-6f * c.magnitude);
        }
    }
}

TEST(TessivarBinKernelsTest, FrequenciesFollowThePerBinFormula)
{
    // The formula in double precision: d = phase - last - j x 2 pi hop / N, brought into -pi .. pi by
    // even multiples of pi rounded away from zero, frequency = (d x O / 2 pi + j) x bin width.
    std::mt19937 generator(8);
    std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
    const BinFrame frames[] = {
        {512, 64, 44100.0f / 512}, {4096, 128, 44100.0f / 4096}, {128, 32, 44100.0f / 128}};
    for (const BinFrame& frame : frames) {
        for (int count : kLengths) {
            // A frame has only fftSize / 2 bins below Nyquist: N 128 stops at 64 and N 512 skips
            // 1000, while N 4096 runs every length.
            if (count > frame.fftSize / 2) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "N " << frame.fftSize << ", " << count << " bins");
            std::vector<float> phases = guarded(count);
            std::vector<float> last = guarded(count);
            for (int j = 1; j <= count; ++j) {
                phases[static_cast<size_t>(j)] = angle(generator);
                last[static_cast<size_t>(j)] = angle(generator);
            }
            // The kernel works in place: phases turn into frequencies and last takes over the
            // incoming phases. Both inputs must be copied before the call for the reference below.
            const std::vector<float> before = phases;
            const std::vector<float> lastBefore = last;
            computeBinFrequencies(phases.data() + 1, last.data() + 1, count, frame);
            expectGuards(phases);
            expectGuards(last);
            const double overlap = static_cast<double>(frame.fftSize) / frame.hop;
            for (int j = 0; j < count; ++j) {
                const size_t at = static_cast<size_t>(j + 1);
                EXPECT_EQ(last[at], before[at]);
                // The fmod removes whole turns from the expected advance, which the folding would
                // remove anyway. With N 512 and hop 64, bin 9 gives 576 mod 512 = 64, an eighth of
                // a turn.
                double d =
                    static_cast<double>(before[at]) - lastBefore[at] -
                    2.0 * M_PI * std::fmod(static_cast<double>(j) * frame.hop, frame.fftSize) / frame.fftSize;
                // The cast truncates towards zero, then an odd q moves one further out. For d = 4,
                // q goes from 1 to 2 and d becomes -2.283; for d = -4, q goes from -1 to -2 and d
                // becomes 2.283.
                long q = static_cast<long>(d / M_PI);
                q += q >= 0 ? (q & 1) : -(q & 1);
                d -= static_cast<double>(q) * M_PI;
                // At overlap 8 a leftover of pi / 4 is one bin width, so bin 10 would then read 11
                // x binHz.
                const double expected = (d * overlap / (2.0 * M_PI) + j) * frame.binHz;
                ASSERT_NEAR(phases[at], expected, 2e-5 * frame.binHz * (1.0 + j)) << j;
            }
        }
    }
}

TEST(TessivarBinKernelsTest, SynthesisTurnsEachBinByItsFrequency)
{
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const BinFrame frame{1024, 128, 44100.0f / 1024};
    for (int count : kLengths) {
        SCOPED_TRACE(count);
        std::vector<float> running(static_cast<size_t>(count) + 2, kGuard);
        std::vector<float> magnitudes(static_cast<size_t>(count)), frequencies(static_cast<size_t>(count));
        // Frequencies reach two bin widths to either side of j, so the lowest bins can also get
        // negative ones, which turn the phase backwards.
        for (int j = 0; j < count; ++j) {
            running[static_cast<size_t>(j + 1)] = 6.0f * unit(generator) - 3.0f;
            magnitudes[static_cast<size_t>(j)] = unit(generator);
            // Near the bin's own frequency, as a shifted tone gives.
            frequencies[static_cast<size_t>(j)] =
                (static_cast<float>(j) + 4.0f * unit(generator) - 2.0f) * frame.binHz;
        }
        // synthesiseBins advances the running phases in place, so the starting values are kept for
        // the expected sum.
        const std::vector<float> before = running;
        std::vector<Ipp32fc> bins(static_cast<size_t>(count) + 2, Ipp32fc{kGuard, kGuard});
        synthesiseBins(running.data() + 1, magnitudes.data(), frequencies.data(), count, frame,
                       bins.data() + 1);
        EXPECT_EQ(bins.front().re, kGuard);
        EXPECT_EQ(bins.back().im, kGuard);
        EXPECT_EQ(running.front(), kGuard);
        EXPECT_EQ(running.back(), kGuard);
        for (int j = 0; j < count; ++j) {
            const size_t at = static_cast<size_t>(j + 1);
            // Hop 128 of 1024 is an eighth of a turn per bin width: a frequency of 10 bin widths
            // advances 7.854 rad, which wraps to 1.571.
            const double advance =
                2.0 * M_PI * frame.hop / frame.fftSize * frequencies[static_cast<size_t>(j)] / frame.binHz;
            const double expected = std::remainder(static_cast<double>(before[at]) + advance, 2.0 * M_PI);
            // The stored phase itself must be wrapped, with the bound just above pi to leave room
            // for rounding. The next check takes the difference modulo a turn, so values near pi
            // and -pi count as equal.
            EXPECT_LE(std::fabs(running[at]), 3.1416f);
            // Single precision holds frequency / bin width to some 6e-8 of it, which grows with j.
            ASSERT_NEAR(std::remainder(running[at] - expected, 2.0 * M_PI), 0.0, 1e-6 + 1e-7 * j) << j;
            // The bins are built from the phase after the advance, and the magnitude goes in
            // unscaled, without undoing the doubling of computeBinPolar.
            const double m = magnitudes[static_cast<size_t>(j)];
            ASSERT_NEAR(bins[at].re, m * std::cos(running[at]), 3e-7) << j;
            ASSERT_NEAR(bins[at].im, m * std::sin(running[at]), 3e-7) << j;
        }
    }
}
