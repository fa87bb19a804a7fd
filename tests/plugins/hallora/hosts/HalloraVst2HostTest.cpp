// The Quarvo Hallora library through our VST 2 test host.
#include "CVst2Host.h"
#include "Vst2StereoWidth.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;

TEST(HalloraVst2HostTest, LoadsProcessesAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_HALLORA_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'H', 'l', 'r'));
    EXPECT_EQ(effect->numParams, 23);   // the 18 rows and the shell's five
    host.start(48000.0f, 512);
    const int mix = host.parameterIndex("Mix");
    const int stereo = host.parameterIndex("StereoLevel");
    ASSERT_GE(mix, 0);
    ASSERT_GE(stereo, 0);
    // The reverb widens a stereo input; without its side part it is mono.
    host.setParameter(mix, 1.0f);
    EXPECT_GT(renderWidth(host, 24000, 12000), 0.05f);
    host.setParameter(stereo, 0.0f);
    EXPECT_LT(renderWidth(host, 24000, 12000), 1e-5f);

    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_HALLORA_LIBRARY)), nullptr);
    second.start(48000.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_EQ(second.chunk(false), chunk);
    EXPECT_LT(renderWidth(second, 24000, 12000), 1e-5f);
}
