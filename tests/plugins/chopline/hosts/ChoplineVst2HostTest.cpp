// The Quarvo Chopline library through our VST 2 test host.
#include "CVst2Host.h"
#include "ChoplineHostSignals.h"

using Vst2TestHost::CVst2Host;
using namespace ChoplineHostTest;

namespace {

using Channels = std::vector<std::vector<float>>;

// Renders the signal on both channels with the host's transport playing from the start.
std::vector<float> renderPlaying(CVst2Host& host, const std::vector<float>& signal, VstInt32 block)
{
    std::vector<float> left(signal.size());
    host.time.flags = kVstTempoValid | kVstPpqPosValid | kVstTransportPlaying;
    host.time.tempo = 120.0;
    host.time.sampleRate = kRate;
    for (size_t at = 0; at < signal.size(); at += size_t(block)) {
        // The last block is shorter when the signal is no multiple of the block size: 18000
        // samples in blocks of 512 end with one of 80.
        const auto frames = VstInt32(std::min<size_t>(size_t(block), signal.size() - at));
        host.time.samplePos = double(at);
        // 120 bpm is two quarter notes a second, so the position is the time in seconds times 2:
        // sample 3000 gives 0.125, one "1/32" tick. The factor and the tempo above must change
        // together.
        host.time.ppqPos = double(at) * 2.0 / kRate;
        Channels in(2, std::vector<float>(signal.begin() + long(at), signal.begin() + long(at) + frames));
        Channels out(2, std::vector<float>(size_t(frames)));
        host.process(in, out, frames);
        std::copy(out[0].begin(), out[0].end(), left.begin() + long(at));
    }
    return left;
}

}   // namespace

TEST(ChoplineVst2HostTest, GatesOnTheTransportAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_CHOPLINE_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'c', 'h', 'l'));
    EXPECT_EQ(effect->numParams, 15);   // ten automatable rows and the shell's five
    EXPECT_EQ(host.text(effGetEffectName), "Quarvo Chopline");
    host.start(float(kRate), 512);
    // Six ticks are rendered but five checked: the gate comes out late by the latency, and the
    // last window must still lie inside the output.
    expectBuiltInGate(renderPlaying(host, sine(size_t(kTickAt120 * 6)), 512), size_t(effect->initialDelay),
                      5);

    host.setParameter(0, 0.5f);   // Mix: the closed ticks keep half the sound
    // Half of the range 2 to 32: 2 + 0.5 * 30 = 17.
    host.setParameter(2, 0.5f);   // Length 17
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_CHOPLINE_LIBRARY)), nullptr);
    second.start(float(kRate), 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(0), 0.5f);
    EXPECT_FLOAT_EQ(second.getParameter(2), host.getParameter(2));
    // Saving again must give the same bytes, which also covers what is not read back by itself
    // above.
    EXPECT_EQ(second.chunk(false), chunk);
    const std::vector<float> out = renderPlaying(second, sine(size_t(kTickAt120 * 4)), 512);
    // Tick 1 is closed, so half of the amplitude 0.25 remains. The window stops at sample 6000,
    // before the delayed tick 2 can open.
    EXPECT_NEAR(peakBetween(out, size_t(kTickAt120) + 200, size_t(2 * kTickAt120)), 0.125f, 0.01f);
}
