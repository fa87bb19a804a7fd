// The Quarvo Platterine library through our VST 2 test host.
#include "CVst2Host.h"

#include "../OrlempaTestSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;

// Sets two parameters in one host, checks that silence in gives sound out, and moves the chunk to
// a second host. The parameter indexes found by name in the first host are reused in the second,
// which works because both load the same library.
TEST(PlatterineVst2HostTest, LoadsProcessesAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_PLATTERINE_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'p', 'l', 't'));
    EXPECT_EQ(effect->numParams, 33);   // 28 rows and the shell's five
    host.start(44100.0f, 512);
    const int rumble = host.parameterIndex("Rumble");
    const int age = host.parameterIndex("Age");
    ASSERT_GE(rumble, 0);
    ASSERT_GE(age, 0);
    host.setParameter(rumble, 1.0f);
    host.setParameter(age, 0.25f);
    const std::vector<std::vector<float>> out = host.render(std::vector<float>(22050, 0.0f), 512);
    // Measures only the second half of the half-second render, leaving out the start.
    EXPECT_GT(PlatterineTest::rms(out[0], 11025), 1e-3);

    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_PLATTERINE_LIBRARY)), nullptr);
    second.start(44100.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(age), 0.25f);
    EXPECT_FLOAT_EQ(second.getParameter(rumble), 1.0f);
    // Saving again must give the same bytes, a stricter check than the two values above.
    EXPECT_EQ(second.chunk(false), chunk);
}
