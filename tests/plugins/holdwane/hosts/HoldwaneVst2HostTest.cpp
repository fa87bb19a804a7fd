// The Quarvo Holdwane library through our VST 2 test host.
#include "CVst2Host.h"
#include "HoldwaneTestEngine.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;
using namespace HoldwaneTest;

namespace {

using Channels = std::vector<std::vector<float>>;

Channels render(CVst2Host& host, const std::vector<float>& signal, VstInt32 block)
{
    Channels result(2, std::vector<float>(signal.size()));
    for (size_t at = 0; at < signal.size(); at += size_t(block)) {
        const auto frames = VstInt32(std::min<size_t>(size_t(block), signal.size() - at));
        Channels in(2, std::vector<float>(signal.begin() + long(at), signal.begin() + long(at) + frames));
        Channels out(2, std::vector<float>(size_t(frames)));
        host.process(in, out, frames);
        for (size_t c = 0; c < 2; ++c) {
            std::copy(out[c].begin(), out[c].end(), result[c].begin() + long(at));
        }
    }
    return result;
}

int indexOf(CVst2Host& host, const char* shortName)
{
    for (VstInt32 i = 0; i < host.effect()->numParams; ++i) {
        if (host.text(effGetParamName, i) == shortName) {
            return i;
        }
    }
    return -1;
}

}   // namespace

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
    Channels out = render(host, pulse, 512);
    EXPECT_EQ(peakIndex(out[0]), size_t(effect->initialDelay));

    const int speed = indexOf(host, "Speed");
    const int grainSize = indexOf(host, "GrainSize");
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
    EXPECT_FLOAT_EQ(second.getParameter(grainSize), host.getParameter(grainSize));
    EXPECT_EQ(second.chunk(false), chunk);
}
