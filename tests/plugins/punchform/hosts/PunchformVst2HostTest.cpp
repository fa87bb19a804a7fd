// The Quarvo Punchform library through our VST 2 test host.
#include "CVst2Host.h"
#include "PunchformTestSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;

// Raises the start of a quiet drum hit through one host, then carries that host's chunk into a
// second one and compares the parameter and the chunk saved back.
TEST(PunchformVst2HostTest, LoadsShapesAHitAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_PUNCHFORM_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'p', 'n', 'f'));
    EXPECT_EQ(effect->numParams, 16);   // eleven rows and the shell's five
    host.start(44100.0f, 512);
    const int attack = host.parameterIndex("B1 Attack Boost");
    ASSERT_GE(attack, 0);
    host.setParameter(attack, 1.0f);   // +1: the hit's start 12 dB up
    const std::vector<float> hit = PunchformTest::drumHits(22050, 44100.0, 11025, 100000, 40.0).left;
    std::vector<float> quiet(hit.size());
    // The boost multiplies the start by about 4, so the hit is scaled down first: a sample of 1.0
    // goes in at 0.1 and comes out near 0.4, still below full scale.
    std::transform(hit.begin(), hit.end(), quiet.begin(), [](float x) { return 0.1f * x; });
    const std::vector<std::vector<float>> out = host.render(quiet, 512);
    EXPECT_NEAR(PunchformTest::onsetChangeDb(quiet, out[0], 11025, size_t(effect->initialDelay)), 12.04,
                0.05);

    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_PUNCHFORM_LIBRARY)), nullptr);
    second.start(44100.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_EQ(second.getParameter(attack), 1.0f);
    // This needs saving to be repeatable: equal settings must give equal bytes.
    EXPECT_EQ(second.chunk(false), chunk);
}
