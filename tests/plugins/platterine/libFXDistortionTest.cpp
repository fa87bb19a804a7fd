// libFX::libFXDistortion: the clean paths of each algorithm, clip bounds, the table, odd input.
#include "libFXDistortion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using libFX::libFXDistortion;

namespace {

// Sample i is amplitude * sin(2 pi hz i / rate), so the phase starts at zero; at 60 Hz and 44100
// Hz one cycle takes 735 samples.
std::vector<float> sine(double hz, double rate, int length, double amplitude)
{
    std::vector<float> samples(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
    }
    return samples;
}

// Runs the same signal on both channels in blocks of 256; returns the left output.
std::vector<float> render(libFXDistortion& distortion, const std::vector<float>& input)
{
    // process takes pointers to non-const float, so the const input is copied for each channel.
    // Nothing here resets the distortion: a second render continues from the state the first one
    // left.
    std::vector<float> left = input, right = input, out(input.size()), outRight(input.size());
    for (size_t start = 0; start < input.size(); start += 256) {
        const int frames = static_cast<int>(std::min<size_t>(256, input.size() - start));
        float* in[2] = {left.data() + start, right.data() + start};
        float* outs[2] = {out.data() + start, outRight.data() + start};
        distortion.process(in, outs, frames, 0.0);
    }
    // Bit for bit, so that NaN outputs compare too.
    EXPECT_EQ(std::memcmp(out.data(), outRight.data(), out.size() * sizeof(float)), 0);
    return out;
}

// Ten times the logarithm of the mean square is the RMS level in dB; a sine of amplitude 0.5 has a
// mean square of 0.125, about -9 dB. begin skips the settling of the filters and must lie below
// the size, or the mean divides by zero. Pure silence gives minus infinity.
double rmsDb(const std::vector<float>& samples, size_t begin)
{
    double sum = 0.0;
    for (size_t i = begin; i < samples.size(); ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return 10.0 * std::log10(sum / double(samples.size() - begin));
}

// The tests fill this with brace lists, so the field order matters: swapping two of the floats
// would still compile and silently change the cases.
struct Settings
{
    int algorithm;
    float drive;
    float asymmetry;
    float gainDb;
    float mix;
    float lowPassHz;
    float highPassHz;
};

void apply(libFXDistortion& distortion, const Settings& s)
{
    distortion.setParameter(libFXDistortion::kAlgorithm, float(s.algorithm));
    distortion.setParameter(libFXDistortion::kDrive, s.drive);
    distortion.setParameter(libFXDistortion::kAsymmetry, s.asymmetry);
    distortion.setParameter(libFXDistortion::kOutputGainDb, s.gainDb);
    distortion.setParameter(libFXDistortion::kMix, s.mix);
    distortion.setParameter(libFXDistortion::kLowPassHz, s.lowPassHz);
    distortion.setParameter(libFXDistortion::kHighPassHz, s.highPassHz);
}

}   // namespace

TEST(libFXDistortionTest, DigitalWithoutDriveIsTheLowPassedInputTimesGainBlendedByMix)
{
    // A low tone passes the one-pole low-pass, a high one is held back; mix blends with the input.
    struct Case
    {
        double hz;
        float mix;
        float lowPassHz;
        double expectedDb;
        double toleranceDb;
    };
    // -6.0206 dB is a factor of 0.5. At mix 0.5 that leaves 0.5 dry plus 0.5 * 0.5 wet = 0.75,
    // about -2.5 dB.
    const Case cases[] = {
        {50.0, 1.0f, 20000.0f, -6.0, 0.05},                                 // gain only
        {50.0, 0.5f, 20000.0f, 20.0 * std::log10(0.5 + 0.5 * 0.5), 0.05},   // half the gain, half dry
        {50.0, 0.0f, 20000.0f, 0.0, 1e-6},                                  // dry
        {12000.0, 1.0f, 300.0f, -46.9, 0.5},   // a one pole near 95 Hz, 6 dB lower by the gain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        libFXDistortion distortion;
        // A high-pass at 2000 Hz would remove most of a 50 Hz tone, so the expected -6 dB can be
        // met only if the digital algorithm leaves that parameter out.
        apply(distortion, {libFXDistortion::kDigital, 0.0f, 0.0f, -6.0206f, c.mix, c.lowPassHz, 2000.0f});
        const std::vector<float> input = sine(c.hz, 44100.0, 8192, 0.5);
        const std::vector<float> output = render(distortion, input);
        EXPECT_NEAR(rmsDb(output, 4096) - rmsDb(input, 4096), c.expectedDb, c.toleranceDb);
    }
}

TEST(libFXDistortionTest, FiltersAreFractionsOf22050HzAtEveryRate)
{
    // Both runs get the very same samples, with no resampling, and must agree exactly: a filter
    // coefficient computed from the sample rate would make the 96000 Hz run differ.
    const std::vector<float> input = sine(440.0, 44100.0, 2048, 0.7);
    std::vector<float> outputs[2];
    const float rates[] = {44100.0f, 96000.0f};
    for (int r = 0; r < 2; ++r) {
        libFXDistortion distortion;
        distortion.setSampleRate(rates[r]);
        apply(distortion, {libFXDistortion::kClip, 0.4f, 0.3f, 0.0f, 0.8f, 5000.0f, 200.0f});
        outputs[r] = render(distortion, input);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(libFXDistortionTest, LogicWithoutDriveLeavesTheInputUnchanged)
{
    libFXDistortion distortion;
    // Asymmetry, 12 dB of gain and both filters are set to values that would be heard; at drive 0
    // the logic algorithm must apply none of them.
    apply(distortion, {libFXDistortion::kLogic, 0.0f, 0.7f, 12.0f, 1.0f, 1000.0f, 500.0f});
    const std::vector<float> input = sine(1000.0, 44100.0, 1024, 0.9);
    EXPECT_EQ(render(distortion, input), input);
}

TEST(libFXDistortionTest, OutputGainIsSilentUntilSet)
{
    libFXDistortion distortion;
    distortion.setParameter(libFXDistortion::kMix, 1.0f);
    const std::vector<float> output = render(distortion, sine(200.0, 44100.0, 1024, 0.5));
    EXPECT_EQ(*std::max_element(output.begin(), output.end()), 0.0f);
}

TEST(libFXDistortionTest, ClipAndLogicBoundsFollowTheAsymmetry)
{
    // Full drive into an open low-pass at mix 1: the output sits on the bounds. Clip: e = 0.125 and
    // the asymmetric side reaches 3 |a| e + e, the other side e - |a| e. Logic: the bounds times the
    // make-up gain 1 + 2.981072 (1 - |a|).
    struct Case
    {
        int algorithm;
        float asymmetry;
        float expectedMax;
        float expectedMin;
    };
    // Clip at 0.5: the maximum is 3 * 0.5 * 0.125 + 0.125 = 0.3125 and the minimum -(0.125 -
    // 0.0625) = -0.0625. Logic at 0.5: the make-up gain is 1 + 2.981072 * 0.5 = 2.490536, which
    // scales the bounds to about 1.324 and -0.079. A negative asymmetry swaps the two sides.
    const Case cases[] = {
        {libFXDistortion::kClip, 0.0f, 0.125f, -0.125f},
        {libFXDistortion::kClip, 0.5f, 0.3125f, -0.0625f},
        {libFXDistortion::kClip, -0.5f, 0.0625f, -0.3125f},
        {libFXDistortion::kLogic, 0.0f, 0.063095726f * 3.981072f, -0.063095726f * 3.981072f},
        {libFXDistortion::kLogic, 0.5f, 0.53154785f * 2.490536f, -0.031547863f * 2.490536f},
        {libFXDistortion::kLogic, -0.5f, 0.031547863f * 2.490536f, -0.53154785f * 2.490536f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.algorithm << " " << c.asymmetry);
        libFXDistortion distortion;
        apply(distortion, {c.algorithm, 1.0f, c.asymmetry, 0.0f, 1.0f, 22050.0f, 20.0f});
        const std::vector<float> output = render(distortion, sine(60.0, 44100.0, 4410, 0.9));
        // One cycle of 60 Hz is 735 samples, so the 3410 samples after the first 1000 hold more
        // than four cycles and reach both bounds.
        EXPECT_NEAR(*std::max_element(output.begin() + 1000, output.end()), c.expectedMax, 1e-5);
        EXPECT_NEAR(*std::min_element(output.begin() + 1000, output.end()), c.expectedMin, 1e-5);
    }
}

TEST(libFXDistortionTest, ShapingTableEndsMatchTheirFormula)
{
    const float* table = libFXDistortion::getShapingTable();
    // Entry n stands for the input n / 32001, so the last one lies just below 1, where the formula
    // comes close to 161 / 161 * 0.28 = 0.28.
    const double x = 32000.0 / 32001.0;
    EXPECT_EQ(table[0], 0.0f);
    EXPECT_FLOAT_EQ(table[32000], float((160.0 + x) * x / (x * x + 1.0 + 159.0 * x) * 0.28));
    EXPECT_GT(table[32000], 0.27f);
}

TEST(libFXDistortionTest, LoudAndBrokenInputNeitherCrashesNorSticks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int algorithm : {libFXDistortion::kDigital, libFXDistortion::kClip, libFXDistortion::kLogic}) {
        SCOPED_TRACE(algorithm);
        libFXDistortion distortion;
        apply(distortion, {algorithm, 0.8f, 0.4f, 0.0f, 1.0f, 8000.0f, 100.0f});
        // 3e38 is near the largest float, so even a small gain overflows it to infinity. The list
        // is padded to 256 values, one block of render.
        std::vector<float> odd = {1e9f, -1e9f, 3e38f, -3e38f, nan, inf, -inf, 0.5f};
        odd.resize(256, 0.25f);
        render(distortion, odd);
        const std::vector<float> after = render(distortion, sine(300.0, 44100.0, 512, 0.5));
        for (float y : after) {
            ASSERT_TRUE(std::isfinite(y));
        }
        // Silence is finite too, so the level check makes sure that the distortion still plays.
        EXPECT_GT(rmsDb(after, 256), -40.0);
    }
}

TEST(libFXDistortionTest, NonFiniteParametersKeepTheLastValue)
{
    const std::vector<float> input = sine(300.0, 44100.0, 512, 0.5);
    libFXDistortion kept, reference;
    const Settings settings = {libFXDistortion::kDigital, 0.5f, 0.1f, -3.0f, 0.7f, 5000.0f, 50.0f};
    apply(kept, settings);
    apply(reference, settings);
    for (int index = 0; index <= 6; ++index) {
        kept.setParameter(index, std::numeric_limits<float>::quiet_NaN());
        kept.setParameter(index, std::numeric_limits<float>::infinity());
    }
    // 1e30 is finite, so the rule for non-finite values does not catch it, and converting it to
    // int is undefined in C++. Both objects run digital already, so falling back to digital keeps
    // them equal.
    kept.setParameter(libFXDistortion::kAlgorithm, 1e30f);   // out of the int range: digital
    EXPECT_EQ(render(kept, input), render(reference, input));
}

TEST(libFXDistortionTest, BypassCopiesTheInput)
{
    libFXDistortion distortion;
    apply(distortion, {libFXDistortion::kClip, 1.0f, 0.0f, 0.0f, 1.0f, 1000.0f, 100.0f});
    distortion.setBypass(true);
    const std::vector<float> input = sine(300.0, 44100.0, 512, 0.9);
    EXPECT_EQ(render(distortion, input), input);
}
