// The Quarvo Centrix library through our VST 2 test host.
#include "CVst2Host.h"
#include "Vst2StereoWidth.h"

#include <gtest/gtest.h>

#include <algorithm>

using Vst2TestHost::CVst2Host;

// The switch under test is parameter 4, checked by its name before its value is set. The second
// instance must return the same chunk bytes before it has rendered anything, then read 0 for that
// parameter and render without width although nobody set it there by hand.
TEST(CentrixVst2HostTest, LoadsProcessesAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_CENTRIX_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'c', 'n', 'x'));
    EXPECT_EQ(effect->numParams, 10);   // five rows and the shell's five
    host.start(48000.0f, 512);
    EXPECT_EQ(host.text(effGetParamName, 4), "Stereo Level");
    host.setParameter(4, 0.0f);
    EXPECT_LT(renderWidth(host, 24000, 12000), 1e-6f);

    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    // A separate instance starts from its own settings, so the zero width below can only come from
    // the chunk.
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_CENTRIX_LIBRARY)), nullptr);
    second.start(48000.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_EQ(second.chunk(false), chunk);
    EXPECT_EQ(second.getParameter(4), 0.0f);
    EXPECT_LT(renderWidth(second, 8192, 0), 1e-6f);
}
