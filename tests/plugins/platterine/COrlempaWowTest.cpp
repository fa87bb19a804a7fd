// Turntable wow on a 1 kHz tone: the modulation rate of each speed, and a clean start and stop.
#include "COrlempaWow.h"
#include "OrlempaTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using libFX::COrlempaWow;

namespace {

constexpr double kRate = 44100.0;

// Runs the tone through the wow in 512-frame blocks with the target of each block from targetAt.
template <typename Target>
std::vector<float> wowOn(const std::vector<float>& tone, bool isFast, Target targetAt)
{
    COrlempaWow wow;
    wow.setSampleRate(float(kRate));
    std::vector<float> left = tone, right = tone;
    for (size_t at = 0; at < tone.size(); at += 512) {
        const int n = int(std::min<size_t>(512, tone.size() - at));
        float* io[2] = {left.data() + at, right.data() + at};
        wow.process(io, n, targetAt(at), isFast);
    }
    return left;
}

// The rate at which the tone's period swings: the periods between rising zero crossings, searched
// for their strongest frequency between 0.3 and 1.2 Hz.
double modulationHz(const std::vector<float>& out, size_t from)
{
    std::vector<double> times, periods;
    double last = -1.0;
    for (size_t i = from + 1; i < out.size(); ++i) {
        if (out[i - 1] < 0.0f && out[i] >= 0.0f) {
            const double crossing = double(i - 1) + out[i - 1] / double(out[i - 1] - out[i]);
            if (last >= 0.0) {
                times.push_back(crossing / kRate);
                periods.push_back(crossing - last);
            }
            last = crossing;
        }
    }
    double mean = 0.0;
    for (double p : periods) {
        mean += p;
    }
    mean /= double(periods.size());
    auto strength = [&](double hz) {
        std::complex<double> sum;
        for (size_t k = 0; k < periods.size(); ++k) {
            sum += (periods[k] - mean) * std::polar(1.0, -2.0 * M_PI * hz * times[k]);
        }
        return std::abs(sum);
    };
    // A coarse search, then a fine one around its best.
    double bestHz = 0.3;
    for (double hz = 0.3; hz <= 1.2; hz += 0.01) {
        bestHz = strength(hz) > strength(bestHz) ? hz : bestHz;
    }
    const double coarse = bestHz;
    for (double hz = coarse - 0.01; hz <= coarse + 0.01; hz += 0.001) {
        bestHz = strength(hz) > strength(bestHz) ? hz : bestHz;
    }
    return bestHz;
}

float largestStep(const std::vector<float>& samples, size_t from = 1)
{
    float step = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i < samples.size(); ++i) {
        step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    }
    return step;
}

}   // namespace

TEST(COrlempaWowTest, ModulatesAtThePlattersTurningRate)
{
    const std::vector<float> tone = PlatterineTest::sine(6 * 44100, 1000.0, kRate, 0.5f);
    struct Case
    {
        bool isFast;
        double hz;
    };
    for (const Case& c : {Case{false, 0.55}, Case{true, 0.75}}) {
        SCOPED_TRACE(c.hz);
        const std::vector<float> out = wowOn(tone, c.isFast, [](size_t) { return 0.5f; });
        EXPECT_NEAR(modulationHz(out, 44100 * 3 / 2), c.hz, 0.02);
    }
}

TEST(COrlempaWowTest, StartsAndStopsWithoutAStep)
{
    // Off, on for two seconds, off again, on again: the tone never steps, and once the wow has
    // settled back it passes unchanged.
    const std::vector<float> tone = PlatterineTest::sine(7 * 44100, 1000.0, kRate, 0.5f);
    const std::vector<float> out = wowOn(tone, false, [](size_t at) {
        return (at >= 2048 && at < 2 * 44100) || at >= 6 * 44100 ? 0.5f : 0.0f;
    });
    EXPECT_LT(largestStep(out), largestStep(tone) * 1.1f);
    bool isUnchanged = true;
    for (size_t i = 5 * 44100; i < 6 * 44100; ++i) {
        isUnchanged = isUnchanged && out[i] == tone[i];
    }
    EXPECT_TRUE(isUnchanged);
    EXPECT_NE(out.back(), tone.back());
}
