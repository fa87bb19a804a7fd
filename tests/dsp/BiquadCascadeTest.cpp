// tavic2::BiquadCascade and BiquadCascadeStereo: stage counts, copying, all-pass conversion, reset.
#include "tavic2/BiquadCascade.h"
#include "tavic2/BiquadCascadeStereo.h"
#include "tavic2/CascadeDirectForm1.h"

#include "FilterResponse.h"

#include <gtest/gtest.h>

#include <vector>

using tavic2::BiquadCascade;
using tavic2::BiquadCascadeStereo;

namespace {

// The returned function holds the cascade by reference, so the cascade must outlive it, and each
// call advances the cascade's own history.
DspTest::SampleFilter runner(BiquadCascade& cascade)
{
    return [&cascade](double x) { return tavic2::runDirectForm1(cascade, x); };
}

// Writes into the coefficient arrays directly, leaving the active stage count and the history
// alone. The stage must lie below the cascade's maximum. The a values are those of the denominator
// 1 + a1 z^-1 + a2 z^-2, so feedback subtracts them.
void setStage(BiquadCascade& cascade, int stage, double b0, double b1, double b2, double a1, double a2)
{
    cascade.b0()[stage] = b0;
    cascade.b1()[stage] = b1;
    cascade.b2()[stage] = b2;
    cascade.a1()[stage] = a1;
    cascade.a2()[stage] = a2;
}

}   // namespace

TEST(BiquadCascadeTest, StartsAsPassThroughWithEveryStageActive)
{
    for (int requested : {4, 1, 0, -3}) {
        BiquadCascade cascade(requested);
        // A request below one stage falls back to the default maximum instead of giving an empty
        // cascade.
        const int expected = requested > 0 ? requested : BiquadCascade::kDefaultMaxStages;
        EXPECT_EQ(cascade.getMaxStages(), expected);
        EXPECT_EQ(cascade.getNumStages(), expected);
        EXPECT_TRUE(cascade.isCleared());
        // An untouched stage has b0 = 1 and zeros elsewhere, so the impulse must come out exactly
        // as it went in, through however many stages.
        const std::vector<double> ir = DspTest::impulseResponse(runner(cascade), 8);
        EXPECT_EQ(ir, std::vector<double>({1, 0, 0, 0, 0, 0, 0, 0}));
    }
}

TEST(BiquadCascadeTest, SetOrderGivesHalfTheOrderRoundedUp)
{
    struct Case
    {
        int order;
        int expectedStages;   // on a cascade of at most 4 stages that has 2 active
    };
    // Order 5 gives 2.5, rounded up to 3 stages. Order 9 would need 5 of the 4 available, so the 2
    // active stages stay. Order -1 rounds up from -0.5 to 0 and is accepted, while -2 gives -1 and
    // is refused.
    const Case cases[] = {
        {5, 3}, {8, 4}, {1, 1}, {0, 0}, {-1, 0}, {9, 2}, {10, 2}, {-2, 2}, {-5, 2},
    };
    for (const Case& c : cases) {
        BiquadCascade cascade(4);
        // Starting from 2 active stages makes a refused order visible: the count stays at 2
        // instead of changing to a limit.
        cascade.setOrder(4);
        cascade.setOrder(c.order);
        EXPECT_EQ(cascade.getNumStages(), c.expectedStages) << "order " << c.order;
    }
}

TEST(BiquadCascadeTest, CopySettingsTakesCountAndCoefficientsButNotState)
{
    BiquadCascade source(6);
    source.setOrder(5);
    for (int i = 0; i < 3; ++i) {
        setStage(source, i, 0.1 * (i + 1), 0.2, 0.3, -0.4, 0.05 * i);
    }
    // A history value that is not zero in the source shows whether the copy wrongly takes the
    // state along.
    source.x1()[0] = 7.0;

    BiquadCascade target(4);
    target.copySettingsFrom(&source);
    EXPECT_EQ(target.getNumStages(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target.b0()[i], source.b0()[i]);
        EXPECT_EQ(target.a2()[i], source.a2()[i]);
    }
    EXPECT_EQ(target.x1()[0], 0.0);
    EXPECT_EQ(target.b0()[3], 1.0);   // beyond the copied count nothing changes

    // A source with more stages than this maximum: the own count is kept and that many are copied.
    BiquadCascade wide(8);
    for (int i = 0; i < 8; ++i) {
        setStage(wide, i, 2.0, 0.0, 0.0, 0.0, 0.0);
    }
    BiquadCascade narrow(4);
    narrow.setOrder(3);
    // The source has 8 active stages, too many for a maximum of 4, so the count of 2 from order 3
    // stays. Stages 0 and 1 take b0 = 2 and stage 2 keeps its pass-through value of 1.
    narrow.copySettingsFrom(&wide);
    EXPECT_EQ(narrow.getNumStages(), 2);
    EXPECT_EQ(narrow.b0()[1], 2.0);
    EXPECT_EQ(narrow.b0()[2], 1.0);

    // A source smaller than our kept count: only the stages it has are copied.
    BiquadCascade small(2);
    setStage(small, 0, 3.0, 0.0, 0.0, 0.0, 0.0);
    setStage(small, 1, 3.0, 0.0, 0.0, 0.0, 0.0);
    small.setOrder(-7);   // ignored
    BiquadCascade large(6);
    // All 6 stages are active before the copy. The source's count of 2 fits, so it is adopted and
    // nothing beyond the source's second stage is needed.
    large.copySettingsFrom(&small);
    EXPECT_EQ(large.getNumStages(), 2);
    EXPECT_EQ(large.b0()[1], 3.0);

    // Copying a cascade onto itself must leave both count and coefficients as they are.
    large.copySettingsFrom(&large);
    EXPECT_EQ(large.getNumStages(), 2);
    EXPECT_EQ(large.b0()[0], 3.0);
}

TEST(BiquadCascadeTest, TurnIntoAllpassKeepsPolesAndPassesEveryFrequency)
{
    BiquadCascade cascade(3);
    cascade.setOrder(5);
    setStage(cascade, 0, 0.3, 0.6, 0.3, -0.5, 0.25);   // second-order
    setStage(cascade, 1, 0.1, 0.0, -0.1, 1.2, 0.6);    // second-order, poles in the left half
    setStage(cascade, 2, 0.5, 0.5, 0.0, -0.7, 0.0);    // first-order
    // Each numerator becomes the reversed denominator. Stage 0 with a1 = -0.5 and a2 = 0.25 gets b
    // = (0.25, -0.5, 1). Stage 2 has a2 = 0 and is reversed as first order, b = (-0.7, 1, 0); the
    // second-order form would give (0, -0.7, 1), which is also flat but one sample later.
    cascade.turnIntoAllpass();

    EXPECT_DOUBLE_EQ(cascade.b0()[0], 0.25);
    EXPECT_DOUBLE_EQ(cascade.b1()[0], -0.5);
    EXPECT_DOUBLE_EQ(cascade.b2()[0], 1.0);
    EXPECT_DOUBLE_EQ(cascade.b0()[2], -0.7);
    EXPECT_DOUBLE_EQ(cascade.b1()[2], 1.0);
    EXPECT_DOUBLE_EQ(cascade.b2()[2], 0.0);
    EXPECT_DOUBLE_EQ(cascade.a1()[0], -0.5);   // poles unchanged
    EXPECT_DOUBLE_EQ(cascade.a2()[1], 0.6);

    // The largest pole radius is the root of 0.6, about 0.775, so the response has died away long
    // before 4096 samples and cutting it there does not disturb the levels.
    const std::vector<double> ir = DspTest::impulseResponse(runner(cascade), 4096);
    for (double hz : {0.0, 50.0, 1000.0, 5000.0, 11025.0, 20000.0, 22050.0}) {
        EXPECT_NEAR(DspTest::magnitudeDbAt(ir, hz, 44100.0), 0.0, 1e-9) << hz;
    }
    // Turning an all-pass into an all-pass changes nothing.
    const double before[3] = {cascade.b0()[1], cascade.b1()[1], cascade.b2()[1]};
    cascade.turnIntoAllpass();
    EXPECT_NEAR(cascade.b0()[1], before[0], 1e-15);
    EXPECT_NEAR(cascade.b1()[1], before[1], 1e-15);
    EXPECT_NEAR(cascade.b2()[1], before[2], 1e-15);
}

TEST(BiquadCascadeTest, ResetClearsStateOverEveryStage)
{
    BiquadCascade cascade(5);
    cascade.setOrder(2);   // one active stage; reset still clears all five
    for (int i = 0; i < 5; ++i) {
        cascade.x1()[i] = cascade.x2()[i] = cascade.y1()[i] = cascade.y2()[i] = 1.0;
    }
    // Writing to the history arrays goes past the flag, so it is lowered by hand. Otherwise the
    // check after the reset could pass on the value from construction.
    cascade.setCleared(false);
    cascade.reset();
    EXPECT_TRUE(cascade.isCleared());
    for (int i = 0; i < 5; ++i) {
        // Each value is either still 1 or cleared, so the sum cannot reach zero by cancelling.
        EXPECT_EQ(cascade.x1()[i] + cascade.x2()[i] + cascade.y1()[i] + cascade.y2()[i], 0.0);
    }
}

TEST(BiquadCascadeTest, StereoSharesCoefficientsAndResetsBothChannels)
{
    BiquadCascadeStereo stereo(0);
    EXPECT_EQ(stereo.getMaxStages(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(stereo.x1Right()[i] + stereo.x2Right()[i] + stereo.y1Right()[i] + stereo.y2Right()[i], 0.0);
        stereo.x1()[i] = stereo.y2()[i] = 1.0;
        stereo.x1Right()[i] = stereo.x2Right()[i] = stereo.y1Right()[i] = stereo.y2Right()[i] = 1.0;
    }
    BiquadCascade source(2);
    source.setOrder(3);
    setStage(source, 0, 0.5, 0.0, 0.0, 0.1, 0.0);
    // The source is a plain one-channel cascade. Its count and coefficients are enough, because
    // both channels run on the same set.
    stereo.copySettingsFrom(&source);
    EXPECT_EQ(stereo.getNumStages(), 2);
    EXPECT_EQ(stereo.b0()[0], 0.5);

    BiquadCascade& base = stereo;
    base.reset();   // through the base: still clears the second channel
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(stereo.x1()[i] + stereo.y2()[i], 0.0);
        EXPECT_EQ(stereo.x1Right()[i] + stereo.x2Right()[i] + stereo.y1Right()[i] + stereo.y2Right()[i], 0.0);
    }
}

TEST(BiquadCascadeTest, PairRunnerGivesEachChannelTheSampleLoopsResult)
{
    // Stage after stage over a block, both channels side by side: bit for bit what the sample loop
    // gives each channel, with and without rounding between stages, block after block.
    for (int stages : {1, 2, 5}) {
        for (bool rounding : {false, true}) {
            SCOPED_TRACE(testing::Message() << stages << " stages, rounding " << rounding);
            // The twins get the same coefficients as their partners but keep their own history.
            // Both paths therefore start from equal state and carry it separately from block to
            // block.
            BiquadCascade left(6), right(6), leftTwin(6), rightTwin(6);
            for (BiquadCascade* c : {&left, &right, &leftTwin, &rightTwin}) {
                c->setOrder(2 * stages);
                for (int i = 0; i < stages; ++i) {
                    // Different coefficients for left and right reveal a runner that mixes up the
                    // channels.
                    const double pole = c == &right || c == &rightTwin ? 0.7 : 0.5;
                    setStage(*c, i, 0.2 + 0.1 * i, 0.3, 0.1, -pole, 0.2 - 0.05 * i);
                }
            }
            const std::vector<float> noise = DspTest::whiteNoise(600);
            std::vector<tavic2::SamplePair> block(noise.size());
            for (size_t i = 0; i < noise.size(); ++i) {
                block[i] = tavic2::SamplePair{noise[i], -0.5 * noise[i]};
            }
            // The block lengths are 1, 4, 13, 40, 121 and 364, then the remaining 57 of the 600
            // pairs. Short and long blocks thus follow each other on a running history.
            for (int start = 0, length = 1; start < int(block.size());
                 start += length, length = length * 3 + 1) {
                const int count = std::min(length, int(block.size()) - start);
                // The expected pairs are copied before the runner overwrites the block in place.
                std::vector<tavic2::SamplePair> expected(block.begin() + start,
                                                         block.begin() + start + count);
                for (tavic2::SamplePair& pair : expected) {
                    pair[0] = rounding ? tavic2::runDirectForm1RoundingStages(leftTwin, pair[0])
                                       : tavic2::runDirectForm1(leftTwin, pair[0]);
                    pair[1] = rounding ? tavic2::runDirectForm1RoundingStages(rightTwin, pair[1])
                                       : tavic2::runDirectForm1(rightTwin, pair[1]);
                }
                // Rounding is a template argument of the pair runner, so the runtime flag has to
                // choose between two fixed calls.
                if (rounding) {
                    tavic2::runDirectForm1PairStages<true>(left, right, block.data() + start, count);
                } else {
                    tavic2::runDirectForm1PairStages<false>(left, right, block.data() + start, count);
                }
                for (int i = 0; i < count; ++i) {
                    ASSERT_EQ(block[size_t(start + i)][0], expected[size_t(i)][0]) << start + i;
                    ASSERT_EQ(block[size_t(start + i)][1], expected[size_t(i)][1]) << start + i;
                }
            }
        }
    }
}
