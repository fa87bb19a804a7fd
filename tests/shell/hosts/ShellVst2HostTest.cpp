// The shell test bundle through our VST 2 test host: the shell runs the test effect end to end.
#include "CVst2Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using Vst2TestHost::CVst2Host;
using Vst2TestHost::EntryFunction;

namespace {

using Channels = std::vector<std::vector<float>>;

// Runs a mono signal on every input channel through the effect in blocks; answers the outputs.
Channels render(CVst2Host& host, const std::vector<float>& signal, VstInt32 block)
{
    AEffect* effect = host.effect();
    Channels result(static_cast<size_t>(effect->numOutputs), std::vector<float>(signal.size()));
    for (size_t at = 0; at < signal.size(); at += static_cast<size_t>(block)) {
        const auto frames =
            static_cast<VstInt32>(std::min<size_t>(static_cast<size_t>(block), signal.size() - at));
        Channels in(static_cast<size_t>(effect->numInputs),
                    std::vector<float>(signal.begin() + static_cast<long>(at),
                                       signal.begin() + static_cast<long>(at) + frames));
        Channels out(static_cast<size_t>(effect->numOutputs),
                     std::vector<float>(static_cast<size_t>(frames)));
        host.process(in, out, frames);
        for (size_t c = 0; c < out.size(); ++c) {
            std::copy(out[c].begin(), out[c].end(), result[c].begin() + static_cast<long>(at));
        }
    }
    return result;
}

size_t peakIndex(const std::vector<float>& signal)
{
    size_t best = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        if (std::fabs(signal[i]) > std::fabs(signal[best])) {
            best = i;
        }
    }
    return best;
}

float absMaxFrom(const std::vector<float>& signal, size_t from)
{
    float largest = 0.0f;
    for (size_t i = from; i < signal.size(); ++i) {
        largest = std::max(largest, std::fabs(signal[i]));
    }
    return largest;
}

std::vector<float> impulse(size_t frames)
{
    std::vector<float> s(frames, 0.0f);
    s[0] = 1.0f;
    return s;
}

}   // namespace

TEST(ShellVst2HostTest, ShellRunsTheTestEffectEndToEnd)
{
    CVst2Host host;
    EntryFunction entry = host.loadEntry(TARSIS_SHELL_TEST_LIBRARY);
    ASSERT_NE(entry, nullptr) << host.error();
    AEffect* effect = host.create(entry);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 's', 'T', 's'));
    ASSERT_EQ(effect->numInputs, 2);
    ASSERT_EQ(effect->numOutputs, 2);

    // The effect's automatable parameters, then the shell's five, by their short names.
    const char* names[] = {
        "Gain", "Mix", "Input Gain", "Output Gain", "Output Limiter", "Output Limiter RLS", "Bypass"};
    ASSERT_EQ(effect->numParams, 7);
    for (VstInt32 i = 0; i < 7; ++i) {
        EXPECT_EQ(host.text(effGetParamName, i), names[i]) << i;
    }

    host.time.tempo = 0.0;   // a host without a transport: the effect keeps its tempo
    host.start(44100.0f, 512);
    EXPECT_EQ(effect->initialDelay, 89);
    Channels out = render(host, impulse(2048), 512);
    EXPECT_EQ(peakIndex(out[0]), 89u);
    EXPECT_FLOAT_EQ(out[0][89], 1.0f);
    EXPECT_FLOAT_EQ(out[1][89], 1.0f);

    // A longer block than announced: the adapter raises the block size on the audio thread.
    out = render(host, impulse(4096), 4096);
    EXPECT_EQ(peakIndex(out[0]), 89u);

    // Input gain to +6 dB with the limiter off: the test effect passes the doubled signal on.
    host.setParameter(2, 1.0f);
    host.setParameter(4, 0.0f);
    std::vector<float> sine(44100);
    for (size_t i = 0; i < sine.size(); ++i) {
        sine[i] = 0.25f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0));
    }
    out = render(host, sine, 512);
    EXPECT_NEAR(absMaxFrom(out[0], 22050), 0.5f, 3e-3f);

    // The program chunk restores the shell's settings in a new instance, which keeps the latency.
    host.setParameter(6, 1.0f);
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    host.close();

    CVst2Host second;
    AEffect* restored = second.create(second.loadEntry(TARSIS_SHELL_TEST_LIBRARY));
    ASSERT_NE(restored, nullptr);
    second.start(48000.0f, 256);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(2), 1.0f);
    EXPECT_FLOAT_EQ(second.getParameter(4), 0.0f);
    EXPECT_FLOAT_EQ(second.getParameter(6), 1.0f);
    EXPECT_EQ(restored->initialDelay, 97);
    out = render(second, impulse(1024), 256);
    EXPECT_EQ(peakIndex(out[0]), 97u);
    EXPECT_FLOAT_EQ(out[0][97], 1.0f);   // bypassed: no input gain
}

// A host may hand effGetChunk's pointer straight back to effSetChunk: the shell reads the very
// blob it handed out (the sanitizer build sees any read of freed memory).
TEST(ShellVst2HostTest, ChunkHandedBackByTheSamePointerLoads)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_SHELL_TEST_LIBRARY));
    ASSERT_NE(effect, nullptr);
    host.start(44100.0f, 512);
    host.setParameter(2, 0.75f);
    for (const VstIntPtr isPreset : {0, 1}) {
        SCOPED_TRACE(isPreset);
        void* data = nullptr;
        const VstIntPtr length = host.dispatch(effGetChunk, static_cast<VstInt32>(isPreset), 0, &data);
        ASSERT_GT(length, 0);
        ASSERT_NE(data, nullptr);
        host.setParameter(2, 0.1f);
        EXPECT_EQ(host.dispatch(effSetChunk, static_cast<VstInt32>(isPreset), length, data), length);
        EXPECT_FLOAT_EQ(host.getParameter(2), 0.75f);
    }
}
