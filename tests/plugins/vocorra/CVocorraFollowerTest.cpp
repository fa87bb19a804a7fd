// Vocorra::CVocorraFollower: attack and release times, the limit of the detector input, the
// band-pass switched by the area, and non-finite input.
#include "CVocorraFollower.h"
#include "VocorraTestSignals.h"

#include <gtest/gtest.h>

#include <limits>

using Vocorra::CVocorraFollower;
using namespace VocorraTest;

namespace {

// The level after each frame, the signal fed in blocks of 44 frames on both channels.
std::vector<float> levels(CVocorraFollower& follower, const std::vector<float>& signal)
{
    // The follower keeps its state between calls, so a second call carries on from the level the
    // first one ended at; the falling and the damaged-input tests rely on this.
    std::vector<float> out;
    for (size_t at = 0; at < signal.size(); at += 44) {
        const int n = int(std::min<size_t>(44, signal.size() - at));
        follower.process(signal.data() + at, signal.data() + at, n);
        // Channel 2 of the working buffer holds the smoothed level per frame. It has to be copied
        // before the next block is processed, which writes to the same buffer.
        const float* level = follower.getBuffer().getChannel(2);
        out.insert(out.end(), level, level + n);
    }
    return out;
}

}   // namespace

TEST(CVocorraFollowerTest, LevelCoversHalfAStepInTheAttackOrReleaseTime)
{
    struct Case
    {
        float attackMs;
        float releaseMs;
        float rate;
        bool rising;
        // The tested time in samples: 10 ms at 44100 Hz is 441, and 200 ms at 96000 Hz is 19200.
        size_t halfWaySamples;
    };
    const Case cases[] = {
        {10.0f, 50.0f, 44100.0f, true, 441},
        {10.0f, 50.0f, 44100.0f, false, 2205},
        {200.0f, 1.0f, 48000.0f, true, 9600},
        {1.0f, 200.0f, 96000.0f, false, 19200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attackMs << "/" << c.releaseMs << " ms at " << c.rate
                                        << (c.rising ? " rising" : " falling"));
        CVocorraFollower follower;
        follower.setSampleRate(c.rate);
        follower.setAttackMs(c.attackMs);
        follower.setReleaseMs(c.releaseMs);
        // At 100 Hz the band-pass is out of the path; it would not let a constant input through.
        follower.setAreaHz(100.0f);
        // A fall has to start from exactly 1. With no attack time one short block gets there, and
        // the attack under test is put back before the step is fed.
        if (!c.rising) {
            follower.setAttackMs(0.0f);   // a time of 0: the level jumps
            levels(follower, std::vector<float>(44, 1.0f));
            ASSERT_EQ(follower.getLevel(), 1.0f);
            follower.setAttackMs(c.attackMs);
        }
        const std::vector<float> step(c.halfWaySamples + 100, c.rising ? 1.0f : 0.0f);
        const std::vector<float> level = levels(follower, step);
        // The level after n samples stands at index n - 1.
        EXPECT_NEAR(level[c.halfWaySamples - 1], 0.5f, 0.001f);
    }
}

TEST(CVocorraFollowerTest, BoostedFullScaleIsLimitedToOneBeforeSmoothing)
{
    CVocorraFollower follower;
    follower.setAttackMs(1.0f);
    follower.setReleaseMs(200.0f);
    follower.setAreaHz(100.0f);
    // A gain of about 12 dB, taking the full-scale tone to nearly 4 before the limit.
    follower.setBoost(3.9810719f);
    const std::vector<float> full = tone(440.0, 1.0f, 44100.0, 8820);
    const std::vector<float> level = levels(follower, full);
    EXPECT_LE(absMax(level), 1.0f);
    // The release of 200 ms is long against the tone's period of 2.3 ms, so the level hardly sinks
    // between peaks and ends close to the limit.
    EXPECT_GT(level.back(), 0.95f);
    // The detector input itself keeps the boost.
    EXPECT_GT(absMax(std::vector<float>(follower.getBuffer().getChannel(0),
                                        follower.getBuffer().getChannel(0) + 44)),
              3.0f);
}

TEST(CVocorraFollowerTest, AreaAbove100HzListensThroughTheBandPass)
{
    struct Case
    {
        float areaHz;
        double toneHz;
        float minLevel;
        float maxLevel;
    };
    // The tone's amplitude is 0.5, so an unfiltered level settles just below that. At 27 dB down
    // it is 0.5 x 0.045, about 0.022. The first two rows differ by 1 Hz in area and show the
    // filter switching in just above 100.
    const Case cases[] = {
        {100.0f, 1000.0, 0.45f, 0.5f},      // "all": unfiltered
        {101.0f, 1000.0, 0.0f, 0.01f},      // a tenth of an octave around 101 Hz
        {1000.0f, 1000.0, 0.45f, 0.5f},     // 0 dB at its centre
        {2000.0f, 1000.0, 0.02f, 0.025f},   // an octave below: 27 dB down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.areaHz << ", tone " << c.toneHz);
        CVocorraFollower follower;
        follower.setAttackMs(1.0f);
        follower.setReleaseMs(200.0f);
        follower.setAreaHz(c.areaHz);
        const std::vector<float> level = levels(follower, tone(c.toneHz, 0.5f, 44100.0, 22050));
        // The first quarter second is left out so that the attack and the filter's onset do not
        // count; the maximum of the rest allows for the ripple between peaks.
        const float settled = *std::max_element(level.begin() + 11025, level.end());
        EXPECT_GE(settled, c.minLevel);
        EXPECT_LE(settled, c.maxLevel);
    }
}

TEST(CVocorraFollowerTest, NonFiniteInputNeverReachesTheLevel)
{
    CVocorraFollower follower;
    follower.setAttackMs(1.0f);
    follower.setReleaseMs(10.0f);
    // Above 100 Hz the band-pass is active, and its feedback is where a bad sample could live on
    // after the input is clean again.
    follower.setAreaHz(800.0f);
    std::vector<float> damaged = tone(800.0, 0.5, 44100.0, 440);
    damaged[5] = std::numeric_limits<float>::quiet_NaN();
    damaged[100] = std::numeric_limits<float>::infinity();
    // The bad samples fall into the first and the third block of 44, so the level is checked
    // during the damage and in the blocks after it.
    EXPECT_TRUE(allFinite(levels(follower, damaged)));
    const std::vector<float> level = levels(follower, tone(800.0, 0.5, 44100.0, 8820));
    EXPECT_TRUE(allFinite(level));
    EXPECT_GT(level.back(), 0.4f);   // the band-pass plays again
}

TEST(CVocorraFollowerTest, WorkingBufferFollowsTheBlockSize)
{
    CVocorraFollower follower;
    EXPECT_EQ(follower.getMaxFrames(), CVocorraFollower::kDefaultFrames);
    follower.setMaxFrames(4096);
    EXPECT_EQ(follower.getMaxFrames(), 4096);
    // A size of 0 is ignored and the previous size stays, leaving a usable buffer.
    follower.setMaxFrames(0);
    EXPECT_EQ(follower.getMaxFrames(), 4096);
    EXPECT_EQ(follower.getBuffer().getChannelCount(), 3u);
}
