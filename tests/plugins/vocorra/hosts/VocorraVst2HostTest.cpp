// The Quarvo Vocorra library through our VST 2 test host.
#include "CVst2Host.h"
#include "VocorraTestSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;

TEST(VocorraVst2HostTest, LoadsPlaysAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_VOCORRA_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'v', 'c', 'r'));
    EXPECT_EQ(effect->numParams, 31);   // 26 automatable rows and the shell's five
    host.start(44100.0f, 512);
    const std::vector<std::vector<float>> out = host.render(VocorraTest::noise(4410), 512);
    EXPECT_TRUE(VocorraTest::allFinite(out[0]) && VocorraTest::allFinite(out[1]));
    EXPECT_GT(VocorraTest::absMax(out[0]), 0.05f);

    // The positions are looked up by title in the first instance and reused for the second, which
    // relies on both listing their parameters in the same order.
    const int formant = host.parameterIndex("Formant");
    const int robotize = host.parameterIndex("Robotize");
    ASSERT_GE(formant, 0);
    ASSERT_GE(robotize, 0);
    host.setParameter(formant, 0.25f);
    host.setParameter(robotize, 0.8f);
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_VOCORRA_LIBRARY)), nullptr);
    second.start(44100.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(formant), 0.25f);
    // Robotize is compared with what the first instance reads back, not with 0.8, so rounding in
    // the parameter's own scale cannot fail the test.
    EXPECT_FLOAT_EQ(second.getParameter(robotize), host.getParameter(robotize));
    // Saving again must give the same bytes, which covers everything the chunk holds beyond the
    // two values checked above.
    EXPECT_EQ(second.chunk(false), chunk);
}
