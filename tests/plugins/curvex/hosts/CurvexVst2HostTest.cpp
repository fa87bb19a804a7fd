// The Quarvo Curvex library through our VST 2 test host.
#include "CVst2Host.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;
using namespace SweeplingHostTest;

// Checks latency with the plugin bypassed, then saves one instance's state and loads it into a
// second, fresh one.
TEST(CurvexVst2HostTest, LoadsProcessesWithItsLatencyAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_CURVEX_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'c', 'r', 'v'));
    EXPECT_EQ(effect->numParams, 17);   // 12 automatable rows and the shell's five
    host.start(48000.0f, 512);
    // 2 ms at 48 kHz is 96 samples and the look-ahead counts one more, so the total is 105.
    EXPECT_EQ(effect->initialDelay, 8 + 97);   // the effect and 2 ms of limiter look-ahead at 48 kHz
    const int bypass = host.parameterIndex("Bypass");
    ASSERT_GE(bypass, 0);
    host.setParameter(bypass, 1.0f);
    // Silence goes first so that the switch to bypass has settled before the impulse is measured.
    host.render(std::vector<float>(8192, 0.0f), 512);
    const std::vector<std::vector<float>> out = host.render(impulse(4096), 512);
    // Bypass must delay the signal by the reported latency too, or a host that compensates for it
    // would shift the track.
    EXPECT_EQ(peakIndex(out[0]), size_t(effect->initialDelay));
    host.setParameter(bypass, 0.0f);

    const int mix = host.parameterIndex("Mix");
    const int filter = host.parameterIndex("Filter");
    ASSERT_GE(mix, 0);
    ASSERT_GE(filter, 0);
    host.setParameter(mix, 0.4f);
    host.setParameter(filter, 0.3f);
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_CURVEX_LIBRARY)), nullptr);
    second.start(48000.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(mix), 0.4f);
    // Compared with the first instance's own reading, so rounding of 0.3 inside the plugin does
    // not matter.
    EXPECT_FLOAT_EQ(second.getParameter(filter), host.getParameter(filter));
    // Saving again must give identical bytes, which also covers state the two parameter readings
    // miss.
    EXPECT_EQ(second.chunk(false), chunk);
}
