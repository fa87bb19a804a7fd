// Buffer peak and complex FFT set-up.
#include "CoreVectorHelpers.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CoreVectorHelpersTest, BufferAbsMaxTakesTheLargerMagnitude)
{
    struct Case
    {
        std::vector<float> samples;
        float expected;
    };
    const std::vector<Case> cases = {
        {{0.1f, -0.7f, 0.5f}, 0.7f},
        {{0.1f, -0.2f, 0.9f}, 0.9f},
        {{-0.25f}, 0.25f},
        {{0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        float peak = -1.0f;
        Core::BufferAbsMax_32f(c.samples.data(), static_cast<int>(c.samples.size()), &peak);
        EXPECT_FLOAT_EQ(peak, c.expected);
    }
    float peak = -1.0f;
    Core::BufferAbsMax_32f(nullptr, 4, &peak);
    EXPECT_EQ(peak, 0.0f);
    peak = -1.0f;
    Core::BufferAbsMax_32f(cases[0].samples.data(), 0, &peak);
    EXPECT_EQ(peak, 0.0f);
}
