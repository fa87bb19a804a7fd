// The Quarvo Velumbra library through our VST 2 test host.
#include "CVst2Host.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;
using Vst2TestHost::EntryFunction;
using namespace SweeplingHostTest;

namespace {

std::vector<float> renderLeft(CVst2Host& host, const std::vector<float>& signal, VstInt32 block)
{
    std::vector<float> left(signal.size());
    for (size_t at = 0; at < signal.size(); at += size_t(block)) {
        const auto frames = VstInt32(std::min<size_t>(size_t(block), signal.size() - at));
        std::vector<std::vector<float>> in(
            2, std::vector<float>(signal.begin() + long(at), signal.begin() + long(at) + frames));
        std::vector<std::vector<float>> out(2, std::vector<float>(size_t(frames)));
        host.process(in, out, frames);
        std::copy(out[0].begin(), out[0].end(), left.begin() + long(at));
    }
    return left;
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

    const int mix = indexOf(host, "Mix");
    const int split = indexOf(host, "SplitFrequency");
    ASSERT_GE(mix, 0);
    ASSERT_GE(split, 0);
    host.setParameter(mix, 0.0f);
    const std::vector<float> out = renderLeft(host, impulse(8192), 512);
    EXPECT_GT(effect->initialDelay, 4096);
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
    EXPECT_FLOAT_EQ(second.getParameter(split), host.getParameter(split));
    EXPECT_EQ(second.chunk(false), chunk);
}
