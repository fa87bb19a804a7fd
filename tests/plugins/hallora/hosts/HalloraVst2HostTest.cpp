// The Quarvo Hallora library through our VST 2 test host.
#include "CVst2Host.h"

#include "../../../support/StereoWidth.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;

namespace {

float renderWidth(CVst2Host& host, int frames, int settle)
{
    return TestSignals::widestDifference(
        [&host](const float* inL, const float* inR, float* outL, float* outR, int n) {
            std::vector<std::vector<float>> in = {std::vector<float>(inL, inL + n),
                                                  std::vector<float>(inR, inR + n)};
            std::vector<std::vector<float>> out(2, std::vector<float>(size_t(n)));
            host.process(in, out, n);
            std::copy(out[0].begin(), out[0].end(), outL);
            std::copy(out[1].begin(), out[1].end(), outR);
        },
        frames, settle);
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

TEST(HalloraVst2HostTest, LoadsProcessesAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_HALLORA_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'H', 'l', 'r'));
    EXPECT_EQ(effect->numParams, 23);   // the 18 rows and the shell's five
    host.start(48000.0f, 512);
    const int mix = indexOf(host, "Mix");
    const int stereo = indexOf(host, "StereoLevel");
    ASSERT_GE(mix, 0);
    ASSERT_GE(stereo, 0);
    // The reverb widens a stereo input; without its side part it is mono.
    host.setParameter(mix, 1.0f);
    EXPECT_GT(renderWidth(host, 24000, 12000), 0.05f);
    host.setParameter(stereo, 0.0f);
    EXPECT_LT(renderWidth(host, 24000, 12000), 1e-5f);

    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_HALLORA_LIBRARY)), nullptr);
    second.start(48000.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_EQ(second.chunk(false), chunk);
    EXPECT_LT(renderWidth(second, 24000, 12000), 1e-5f);
}
