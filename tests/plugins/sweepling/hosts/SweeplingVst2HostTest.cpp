// The Quarvo Sweepling library through our VST 2 test host.
#include "CVst2Host.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;
using Vst2TestHost::EntryFunction;
using namespace SweeplingHostTest;

namespace {

using Channels = std::vector<std::vector<float>>;

}   // namespace

TEST(SweeplingVst2HostTest, LoadsProcessesAndRestoresItsChunk)
{
    CVst2Host host;
    EntryFunction entry = host.loadEntry(TARSIS_SWEEPLING_LIBRARY);
    ASSERT_NE(entry, nullptr) << host.error();
    AEffect* effect = host.create(entry);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 's', 'w', 'p'));
    EXPECT_EQ(effect->numParams, 75);   // 70 automatable rows and the shell's five
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    host.start(48000.0f, 512);

    const std::vector<float> pulse = impulse(4096);
    Channels out = host.render(pulse, 512);
    EXPECT_GT(effect->initialDelay, 0);
    EXPECT_EQ(peakIndex(out[0]), size_t(effect->initialDelay));
    EXPECT_EQ(peakIndex(out[1]), size_t(effect->initialDelay));

    const int cutoff = host.parameterIndex("LPCutoff");
    ASSERT_GE(cutoff, 0);
    host.setParameter(cutoff, 0.1f);
    out = host.render(sine(48000, 8000.0, 48000.0), 512);
    EXPECT_LT(absMaxFrom(out[0], 24000), 0.01f);
    const int mix = host.parameterIndex("Mix");
    ASSERT_GE(mix, 0);
    host.setParameter(mix, 0.6f);

    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    AEffect* other = second.create(second.loadEntry(TARSIS_SWEEPLING_LIBRARY));
    ASSERT_NE(other, nullptr);
    second.start(48000.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(mix), 0.6f);
    EXPECT_FLOAT_EQ(second.getParameter(cutoff), host.getParameter(cutoff));
    // Saved again, the same bytes; and the restored instance filters as the first one did.
    EXPECT_EQ(second.chunk(false), chunk);
    // Mix 0.6: the wet part is damped, 40 % of the dry sine remains.
    out = second.render(sine(48000, 8000.0, 48000.0), 512);
    EXPECT_NEAR(absMaxFrom(out[0], 24000), 0.1f, 0.015f);
}
