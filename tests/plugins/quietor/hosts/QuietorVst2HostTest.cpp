// The Quarvo Quietor library through our VST 2 test host: four inputs, the gate keyed through inputs
// 3 and 4, and its chunk.
#include "CVst2Host.h"

#include <gtest/gtest.h>

#include "QuietorHostSignals.h"

#include <vector>

using Vst2TestHost::CVst2Host;

namespace {

constexpr double kRate = 48000.0;

// Plays 19200 frames with the key silent up to 9600. A host rendered twice keeps its gate state,
// so the first quarter, which expectKeyed skips, gives a gate left open by the previous run 4800
// frames, or 100 ms, to close.
std::vector<float> renderKeyed(CVst2Host& host)
{
    const size_t frames = size_t(0.4 * kRate);
    const std::vector<float> key = QuietorHostTest::keySignal(kRate, frames);
    return host.render(QuietorHostTest::mainSignal(kRate, frames), 512, &key)[0];
}

}   // namespace

TEST(QuietorVst2HostTest, KeyedThroughInputsThreeAndFour)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_QUIETOR_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'q', 't', 'r'));
    EXPECT_EQ(effect->numInputs, 4);
    EXPECT_EQ(effect->numParams, 13);   // eight rows and the shell's five
    host.start(float(kRate), 512);
    const VstInt32 sideChain = host.parameterIndex("Sidechain");
    // Fatal on a mismatch because the index is reused below, on the second host too.
    ASSERT_EQ(sideChain, 5);
    host.setParameter(host.parameterIndex("Threshold"), QuietorHostTest::kThreshold);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "side chain on" : "side chain off");
        host.setParameter(sideChain, on ? 1.0f : 0.0f);
        QuietorHostTest::expectKeyed(renderKeyed(host), on);
    }

    // The loop ended with the switch off; the chunk has to carry it on for the restored gate to
    // open.
    host.setParameter(sideChain, 1.0f);
    std::vector<char> chunk = host.chunk(false);
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_QUIETOR_LIBRARY)), nullptr);
    second.start(float(kRate), 512);
    // No setParameter call reaches this host, so its settings are its defaults overwritten by the
    // chunk.
    second.setChunk(chunk, false);
    EXPECT_EQ(second.chunk(false), chunk);
    EXPECT_EQ(second.getParameter(sideChain), 1.0f);
    QuietorHostTest::expectKeyed(renderKeyed(second), true);
}
