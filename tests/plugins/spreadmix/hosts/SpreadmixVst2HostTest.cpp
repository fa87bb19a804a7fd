// The Quarvo Spreadmix library through our VST 2 test host.
#include "CVst2Host.h"
#include "Vst2StereoWidth.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;

TEST(SpreadmixVst2HostTest, LoadsProcessesAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_SPREADMIX_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 's', 'p', 'X'));
    EXPECT_EQ(effect->numParams, 22);   // 17 automatable rows and the shell's five
    host.start(48000.0f, 512);
    EXPECT_EQ(host.parameterIndex("BandCount"), -1);
    for (const char* side : {"SideLvl B1", "SideLvl B2", "SideLvl B3", "SideLvl B4"}) {
        const int index = host.parameterIndex(side);
        ASSERT_GE(index, 0) << side;
        host.setParameter(index, 0.0f);
    }
    EXPECT_LT(renderWidth(host, 24000, 12000), 1e-6f);

    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_SPREADMIX_LIBRARY)), nullptr);
    second.start(48000.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_EQ(second.chunk(false), chunk);
    // The reader leaves the engine to glide to the loaded levels.
    EXPECT_LT(renderWidth(second, 24000, 12000), 1e-6f);
}
