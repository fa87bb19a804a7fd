// The Quarvo Velumbra library through our VST 2 test host.
#include "CVst2Host.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;
using Vst2TestHost::EntryFunction;
using namespace SweeplingHostTest;

namespace {}   // namespace

// Takes the library through a VST 2 session: load the entry, create the effect, start it at 44100
// Hz in blocks of 512, render an impulse, then carry the chunk into a second host. The parameter
// indices are looked up on the first host and used on both, since both load the same library.
TEST(VelumbraVst2HostTest, LoadsProcessesAndRestoresItsChunk)
{
    CVst2Host host;
    EntryFunction entry = host.loadEntry(TARSIS_VELUMBRA_LIBRARY);
    ASSERT_NE(entry, nullptr) << host.error();
    AEffect* effect = host.create(entry);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'v', 'l', 'b'));
    EXPECT_EQ(effect->numParams, 28);   // 23 rows and the shell's five
    host.start(44100.0f, 512);

    const int mix = host.parameterIndex("Mix");
    const int split = host.parameterIndex("SplitFrequency");
    ASSERT_GE(mix, 0);
    ASSERT_GE(split, 0);
    host.setParameter(mix, 0.0f);
    const std::vector<float> out = host.render(impulse(8192), 512)[0];
    EXPECT_GT(effect->initialDelay, 4096);
    // At mix 0 the peak must fall exactly on the reported delay.
    EXPECT_EQ(peakIndex(out), size_t(effect->initialDelay));

    host.setParameter(mix, 0.4f);
    host.setParameter(split, 0.3f);
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_VELUMBRA_LIBRARY)), nullptr);
    second.start(44100.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(mix), 0.4f);
    // Compared with the first host's reading, not with 0.3, so a value adjusted on setting still
    // matches.
    EXPECT_FLOAT_EQ(second.getParameter(split), host.getParameter(split));
    EXPECT_EQ(second.chunk(false), chunk);
}
