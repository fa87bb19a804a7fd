// The sliding-window maximum against the plain form it stands for: a ring of the last levels, the
// whole ring rescanned on every second step that brings no new maximum.
#include "CBufferMAxEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

class RescanningRing
{
public:
    explicit RescanningRing(int length) : mRing(size_t(length), 0.0f) {}

    float step(float level)
    {
        mRing[mWrite] = level;
        mWrite = (mWrite + 1) % mRing.size();
        int age = mAge;
        if (level > mMaximum) {
            mMaximum = level;
            age = 0;
        }
        mAge = age + 1;
        if (age > 0) {
            mMaximum = *std::max_element(mRing.begin(), mRing.end());
            mAge = 0;
        }
        return mMaximum;
    }

private:
    std::vector<float> mRing;
    size_t mWrite = 0;
    int mAge = 0;
    float mMaximum = 0.0f;
};

// Noise with runs that rise and fall steadily and a few lone peaks: every path of the age rule.
std::vector<float> levels(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::vector<float> out(static_cast<size_t>(count));
    float ramp = 0.5f;
    for (int i = 0; i < count; ++i) {
        const int phase = (i / 700) % 4;
        if (phase == 0) {
            out[size_t(i)] = uniform(generator);
        } else if (phase == 1) {
            ramp = std::min(1.0f, ramp + 0.001f);
            out[size_t(i)] = ramp;
        } else if (phase == 2) {
            ramp = std::max(0.0f, ramp - 0.002f);
            out[size_t(i)] = ramp;
        } else {
            out[size_t(i)] = uniform(generator) < 0.01f ? 2.0f : 0.1f * uniform(generator);
        }
    }
    return out;
}

}   // namespace

TEST(CBufferMAxEnvelopeTest, AnswersExactlyWhatRescanningTheRingAnswers)
{
    // Window lengths in samples: 1 ms at these rates, then the detector's 10 and 20 ms.
    struct Case
    {
        float windowMs;
        float rate;
    };
    const Case cases[] = {
        {1.0f, 1000.0f}, {1.0f, 2000.0f}, {1.0f, 7000.0f}, {10.0f, 44100.0f}, {20.0f, 48000.0f}};
    for (const Case& c : cases) {
        libFX::CBufferMAxEnvelope window(c.windowMs);
        window.setSampleRate(c.rate);
        SCOPED_TRACE(window.getRingLength());
        RescanningRing reference(window.getRingLength());
        const std::vector<float> input = levels(6000, 7u);
        for (size_t i = 0; i < input.size(); ++i) {
            ASSERT_EQ(window.step(input[i]), reference.step(input[i])) << "step " << i;
        }
        // After a reset the window is empty again.
        window.reset();
        RescanningRing fresh(window.getRingLength());
        for (size_t i = 0; i < 2000; ++i) {
            ASSERT_EQ(window.step(input[i]), fresh.step(input[i])) << "after reset, step " << i;
        }
    }
}

TEST(CBufferMAxEnvelopeTest, WindowLengthFollowsTheRateInWholeMilliseconds)
{
    struct Case
    {
        float windowMs;
        float rate;
        int expectedLength;
    };
    const Case cases[] = {
        {10.0f, 44100.0f, 441}, {20.0f, 44100.0f, 882},
        {20.0f, 48000.0f, 960}, {10.7f, 48000.0f, 480},   // cut to 10 ms
        {10.0f, 50.0f, 1},                                // never empty
    };
    for (const Case& c : cases) {
        libFX::CBufferMAxEnvelope window(c.windowMs);
        window.setSampleRate(c.rate);
        EXPECT_EQ(window.getRingLength(), c.expectedLength) << c.windowMs << " ms at " << c.rate;
        window.setSampleRate(0.0f);   // ignored
        EXPECT_EQ(window.getRingLength(), c.expectedLength);
    }
}
