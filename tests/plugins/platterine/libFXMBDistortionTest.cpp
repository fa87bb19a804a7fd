// libFX::libFXMBDistortion: the clean band sum, split glides, band shaping, solo and mute rules.
#include "libFXMBDistortion.h"

#include "libFXDistortion.h"
#include "shared/CrossoverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using libFX::libFXMBDistortion;

namespace {

// Gain 0 is unity. The drives are set even at 0 because a band shaper stays silent until its drive
// is set. No reset is done here: without one from the caller, the splits glide up from zero.
void setUp(libFXMBDistortion& distortion, float mix, float lowerHz, float middleHz, float drive)
{
    distortion.setSampleRate(48000.0f);
    distortion.setParameter(libFXMBDistortion::kMix, mix);
    distortion.setParameter(libFXMBDistortion::kLowerSplitHz, lowerHz);
    distortion.setParameter(libFXMBDistortion::kMiddleSplitHz, middleHz);
    for (int b = 0; b < libFXMBDistortion::kBands; ++b) {
        distortion.setParameter(libFXMBDistortion::kDriveBand1 + b, drive);
        distortion.setParameter(libFXMBDistortion::kGainBand1 + b, 0.0f);
    }
}

// Left channel in, its negation on the right; returns both outputs.
struct Output
{
    // left and right take the mixed output, sumLeft and sumRight the extra output of process, the
    // sum of the bands before shaping.
    std::vector<float> left, right, sumLeft, sumRight;
};

Output render(libFXMBDistortion& distortion, const std::vector<float>& input, int block = 256)
{
    std::vector<float> inL = input, inR(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        inR[i] = -input[i];
    }
    Output o;
    o.left.resize(input.size());
    o.right.resize(input.size());
    o.sumLeft.resize(input.size());
    o.sumRight.resize(input.size());
    for (size_t start = 0; start < input.size(); start += size_t(block)) {
        const int frames = static_cast<int>(std::min<size_t>(size_t(block), input.size() - start));
        float* in[2] = {inL.data() + start, inR.data() + start};
        float* out[2] = {o.left.data() + start, o.right.data() + start};
        float* sum[2] = {o.sumLeft.data() + start, o.sumRight.data() + start};
        distortion.process(in, out, frames, 0.0, sum);
    }
    return o;
}

}   // namespace

TEST(libFXMBDistortionTest, MixZeroGivesTheBandSumThatIsTheAllpassedInput)
{
    libFXMBDistortion distortion;
    // At mix 0 the drive of 0.6 must not be heard, so the output equals the band sum exactly.
    // Without the reset below, the splits would still be gliding and could not match the fixed
    // splits of the reference.
    setUp(distortion, 0.0f, 4726.3f, 6616.8f, 0.6f);
    distortion.reset();
    const std::vector<float> input = CrossoverTest::impulseThenNoise(2048, 2048);
    const Output o = render(distortion, input);
    CrossoverTest::ReferenceChain reference;
    reference.add(48000.0, 4726.3f, 1);
    reference.add(48000.0, 6616.8f, 1);
    double largest = 0.0;
    for (size_t i = 0; i < input.size(); ++i) {
        largest = std::max(largest, std::fabs(o.left[i] - reference(input[i])));
        ASSERT_EQ(o.left[i], o.sumLeft[i]);
        ASSERT_EQ(o.right[i], o.sumRight[i]);
    }
    EXPECT_LT(largest, 2e-6);
}

TEST(libFXMBDistortionTest, SplitsGlideUpFromZeroUntilAReset)
{
    libFXMBDistortion fresh;
    setUp(fresh, 1.0f, 1000.0f, 5000.0f, 0.0f);
    tavic2::CrossOver4Way& crossover = fresh.getCrossover();
    render(fresh, std::vector<float>(1, 0.0f));
    // One frame moves a split by 0.7 % of its distance from zero: 0.007 * 1000 = 7 Hz and 0.007 *
    // 5000 = 35 Hz.
    EXPECT_NEAR(crossover.lowerSplit().left().getCrossoverFrequency(), 7.0, 1e-3);
    EXPECT_NEAR(crossover.middleSplit().right().getCrossoverFrequency(), 35.0, 1e-3);
    render(fresh, std::vector<float>(2000, 0.0f));
    // Redesigns stop once the glide is within sqrt(0.5) Hz; the split rests where the last one was.
    EXPECT_NEAR(crossover.lowerSplit().left().getCrossoverFrequency(), 1000.0, 0.72);
    EXPECT_NEAR(crossover.middleSplit().left().getCrossoverFrequency(), 5000.0, 0.72);

    libFXMBDistortion snapped;
    setUp(snapped, 1.0f, 1000.0f, 5000.0f, 0.0f);
    snapped.reset();
    render(snapped, std::vector<float>(10, 0.0f));
    // After a reset the splits stand exactly on their targets, hence the exact comparison in place
    // of the 0.72 Hz tolerance above.
    EXPECT_EQ(snapped.getCrossover().lowerSplit().left().getCrossoverFrequency(), 1000.0);
    EXPECT_EQ(snapped.getCrossover().middleSplit().left().getCrossoverFrequency(), 5000.0);
    EXPECT_FALSE(snapped.getCrossover().upperSplit().isActive());
}

TEST(libFXMBDistortionTest, DriveShapesTheBandLikeTheShapingTable)
{
    // A constant input settles into band 1 alone; at mix 1 the output is then its shaped level.
    const float* table = libFX::libFXDistortion::getShapingTable();
    struct Case
    {
        float drive;
        int level;   // input = level / 32001, so drive 1 must give table[level]
    };
    const Case cases[] = {{1.0f, 32},    {1.0f, 320}, {1.0f, 3200}, {1.0f, 16000},
                          {1.0f, 30000}, {0.0f, 320}, {0.0f, 30000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drive << " " << c.level);
        libFXMBDistortion distortion;
        setUp(distortion, 1.0f, 200.0f, 2000.0f, c.drive);
        distortion.reset();
        const float x = float(c.level / 32001.0);
        // 4800 frames are 0.1 s at 48000 Hz, 20 periods of the 200 Hz split, which lets the
        // filters settle on the constant before the last sample is read.
        const Output o = render(distortion, std::vector<float>(4800, x));
        // Drive 1 is the table itself and drive 0 passes the level unchanged: level 320 goes in as
        // about 0.01 and must come out as table[320] at drive 1 and as 0.01 at drive 0.
        const float expected = c.drive == 1.0f ? table[c.level] : x;
        EXPECT_NEAR(o.left.back(), expected, 2e-6 + 1e-5 * expected);
        EXPECT_NEAR(o.right.back(), -expected, 2e-6 + 1e-5 * expected);
    }
}

TEST(libFXMBDistortionTest, BandShapersAreSilentUntilTheirDriveIsSet)
{
    libFXMBDistortion distortion;
    distortion.setParameter(libFXMBDistortion::kLowerSplitHz, 200.0f);
    distortion.setParameter(libFXMBDistortion::kMiddleSplitHz, 2000.0f);
    for (int b = 0; b < 3; ++b) {
        distortion.setParameter(libFXMBDistortion::kGainBand1 + b, 0.0f);
    }
    // All three gains are set, so the missing drive alone keeps bands 1 and 3 silent. Band 1 holds
    // the constant, which is why the output must end near zero.
    distortion.setParameter(libFXMBDistortion::kDriveBand1 + 1, 0.0f);   // band 2 only
    distortion.reset();
    const Output o = render(distortion, std::vector<float>(4800, 0.5f));
    // Only band 2 (200 .. 2000 Hz) speaks, and a constant has nothing there once settled.
    EXPECT_NEAR(o.left.back(), 0.0f, 1e-4);
    EXPECT_NEAR(o.sumLeft.back(), 0.5f, 1e-4);
}

TEST(libFXMBDistortionTest, SoloAndMuteFollowTheBandRules)
{
    struct Action
    {
        int parameter;   // kSoloBand1 + band or kMuteBand1 + band
        float value;
    };
    struct Case
    {
        const char* name;
        std::vector<Action> actions;
        const char* expected;   // per band: 'S' soloed, 'M' muted, '-' plain
    };
    const int solo = libFXMBDistortion::kSoloBand1;
    const int mute = libFXMBDistortion::kMuteBand1;
    // Actions run in order. In the case that unsolos with another left, solo 2 gives MSM, solo 3
    // turns this into MSS, and taking solo 3 back mutes band 3 again because solo 2 remains. With
    // three solos the states are MSM, then SSM, and the third solo would make the set full, which
    // collapses to no solo and no mute.
    const Case cases[] = {
        {"solo 2 mutes 1 and 3", {{solo + 1, 1}}, "MSM"},
        {"unsolo the only solo clears all", {{solo + 1, 1}, {solo + 1, 0}}, "---"},
        {"second solo joins", {{solo + 1, 1}, {solo + 2, 1}}, "MSS"},
        {"unsolo with another left mutes it", {{solo + 1, 1}, {solo + 2, 1}, {solo + 2, 0}}, "MSM"},
        {"unmute during a solo adds the band", {{solo + 1, 1}, {mute + 0, 0}}, "SSM"},
        {"three solos clear every solo", {{solo + 1, 1}, {solo + 0, 1}, {solo + 2, 1}}, "---"},
        {"mute clears the band's solo", {{solo + 1, 1}, {solo + 2, 1}, {mute + 2, 1}}, "MSM"},
        {"mute alone", {{mute + 0, 1}}, "M--"},
        {"unsolo without solos clears mutes", {{mute + 0, 1}, {solo + 2, 0}}, "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        libFXMBDistortion distortion;
        for (const Action& a : c.actions) {
            // No audio is processed and no reset called, so the rules have to take effect inside
            // setParameter itself.
            distortion.setParameter(a.parameter, a.value);
        }
        for (int b = 0; b < 3; ++b) {
            const char state = distortion.isSoloed(b) ? 'S' : (distortion.isMuted(b) ? 'M' : '-');
            EXPECT_EQ(state, c.expected[b]) << "band " << b + 1;
            // The letter above tests for solo first, so a band both soloed and muted would pass as
            // S; this check catches it.
            EXPECT_FALSE(distortion.isSoloed(b) && distortion.isMuted(b));
        }
    }
}

TEST(libFXMBDistortionTest, MutedBandsLeaveTheWetSignal)
{
    // Constant input lives in band 1; soloing band 3 gates it out of the wet sum.
    libFXMBDistortion distortion;
    setUp(distortion, 1.0f, 200.0f, 2000.0f, 0.0f);
    distortion.setParameter(libFXMBDistortion::kSoloBand1 + 2, 1.0f);
    distortion.reset();
    const Output o = render(distortion, std::vector<float>(4800, 0.5f));
    EXPECT_NEAR(o.left.back(), 0.0f, 1e-4);
    distortion.setParameter(libFXMBDistortion::kSoloBand1 + 2, 0.0f);
    // Ending the last solo clears the mutes. There is no reset in between: the crossover goes on
    // from its settled state, so 256 frames are enough to be back at 0.5.
    const Output back = render(distortion, std::vector<float>(256, 0.5f));
    EXPECT_NEAR(back.left.back(), 0.5f, 1e-4);
}

TEST(libFXMBDistortionTest, NonFiniteInputIsForgottenAtTheNextBlock)
{
    libFXMBDistortion distortion;
    setUp(distortion, 1.0f, 300.0f, 3000.0f, 0.5f);
    distortion.reset();
    std::vector<float> odd = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -1e30f};
    // The bad values and the padding fill exactly one block of 64, so the noise starts on a block
    // boundary and must be finite from its first sample.
    odd.resize(64, 0.1f);
    render(distortion, odd, 64);
    // A mix of NaN, if stored, would turn the output into NaN, so it has to be ignored.
    distortion.setParameter(libFXMBDistortion::kMix, std::numeric_limits<float>::quiet_NaN());
    const Output o = render(distortion, DspTest::whiteNoise(512), 64);
    for (float y : o.left) {
        ASSERT_TRUE(std::isfinite(y));
    }
}
