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
