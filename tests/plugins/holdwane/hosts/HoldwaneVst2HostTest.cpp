// The Quarvo Holdwane library through our VST 2 test host.
#include "CVst2Host.h"
#include "HoldwaneTestEngine.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;
using namespace HoldwaneTest;

// Checks the library's identity and latency in one host, then carries its chunk to a second host
// and compares the two. The start call comes before the latency is read and before the chunk is
// set.
TEST(HoldwaneVst2HostTest, LoadsProcessesWithItsLatencyAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_HOLDWANE_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'h', 'l', 'd'));
    EXPECT_EQ(effect->numParams, 77);
    host.start(44100.0f, 512);
    EXPECT_EQ(effect->initialDelay, 7708 + 89);
    std::vector<float> pulse(12000, 0.0f);
    pulse[0] = 0.5f;
    const std::vector<std::vector<float>> out = host.render(pulse, 512);
    // The delay is 7797 samples, so the pulse comes out within the 12000 rendered.
    EXPECT_EQ(peakIndex(out[0]), size_t(effect->initialDelay));

    const int speed = host.parameterIndex("Speed");
    const int grainSize = host.parameterIndex("GrainSize");
    ASSERT_GE(speed, 0);
    ASSERT_GE(grainSize, 0);
    host.setParameter(speed, 0.5f);
    host.setParameter(grainSize, 0.25f);
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_HOLDWANE_LIBRARY)), nullptr);
    second.start(44100.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(speed), 0.5f);
    // Compared with the first host's own reading rather than 0.25, so a value adjusted on being
    // set still passes.
    EXPECT_FLOAT_EQ(second.getParameter(grainSize), host.getParameter(grainSize));
    // Saving again after loading must give the same bytes.
    EXPECT_EQ(second.chunk(false), chunk);
}
