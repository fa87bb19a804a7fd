// The modulation delay line: a setting comes back its length later, written in runs.
#include "libFXModulationDelay.h"

#include <gtest/gtest.h>

#include <vector>

TEST(libFXModulationDelayTest, ValuesComeBackOneLengthLater)
{
    struct Case
    {
        std::vector<int> runs;   // sub-block lengths, each writing its index + 1
        std::vector<float> expected;
    };
    // A line of 5 starting at 0.5.
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 2.0f}},
        {{3, 3, 3}, {0.5f, 1.0f, 2.0f}},   // the last write of each run answers
        {{2, 7, 1}, {0.5f, 2.0f, 2.0f}},   // a run longer than the line answers itself
        {{5, 5}, {0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        libFX::libFXModulationDelay<5> line;
        line.fill(0.5f);
        std::vector<float> answers;
        for (size_t i = 0; i < c.runs.size(); ++i) {
            answers.push_back(line.write(static_cast<float>(i + 1), c.runs[i]));
        }
        EXPECT_EQ(answers, c.expected);
    }
}

TEST(libFXModulationDelayTest, RampsComeBackSampleForSample)
{
    libFX::libFXModulationDelay<4> line;
    line.fill(0.0f);
    float first[4] = {};
    line.writeRamp(0.0f, 1.0f, 4, first);   // 0.25, 0.5, 0.75, 1
    EXPECT_EQ(std::vector<float>(first, first + 4), std::vector<float>(4, 0.0f));
    float second[3] = {};
    line.writeRamp(1.0f, 1.0f, 3, second);
    EXPECT_EQ(std::vector<float>(second, second + 3), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    float third[1] = {};
    line.write(2.0f, 1);   // runs and ramps share the line
    line.writeRamp(2.0f, 2.0f, 1, third);
    EXPECT_EQ(third[0], 1.0f);
}
