// The Quarvo Sibilo library through our VST 2 test host: four inputs (main and side chain), its
// chunk, and a cut keyed through inputs 3 and 4.
#include "CVst2Host.h"

#include "../../../support/TestTones.h"
#include "SibiloProgramChunk.h"

#include <gtest/gtest.h>

#include <vector>

using Vst2TestHost::CVst2Host;

namespace {

constexpr double kRate = 48000.0;

// A quiet 7 kHz tone on inputs 1 and 2, a loud one (or silence) on inputs 3 and 4; answers the 7 kHz
// level of the last 100 ms against the input, in dB.
double keyedBandDb(CVst2Host& host, double keyAmplitude)
{
    const size_t frames = size_t(0.4 * kRate);
    const std::vector<float> key = TestTones::tone(7000.0, keyAmplitude, kRate, frames);
    const std::vector<float> left = host.render(TestTones::tone(7000.0, 0.05, kRate, frames), 512, &key)[0];
    const size_t from = size_t(0.3 * kRate), count = size_t(0.1 * kRate);
    return TestTones::toDb(TestTones::toneAmplitude(left, 7000.0, kRate, from, count) / 0.05);
}

}   // namespace

TEST(SibiloVst2HostTest, TakesItsSideChainOnInputsThreeAndFour)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_SIBILO_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 's', 'i', 'b'));
    EXPECT_EQ(effect->numInputs, 4);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numParams, 12);   // seven automatable rows and the shell's five
    host.start(float(kRate), 512);
    EXPECT_EQ(host.parameterIndex("Sidechain"), -1);
    EXPECT_EQ(host.parameterIndex("Range"), 4);

    std::vector<char> chunk = SibiloHostTest::keyedProgramChunk();
    host.setChunk(chunk, false);
    EXPECT_NEAR(keyedBandDb(host, 0.5), -12.0, 0.15);
    EXPECT_NEAR(keyedBandDb(host, 0.0), 0.0, 0.15);   // no key: the quiet band stays

    std::vector<char> saved = host.chunk(false);
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_SIBILO_LIBRARY)), nullptr);
    second.start(float(kRate), 512);
    second.setChunk(saved, false);
    EXPECT_EQ(second.chunk(false), saved);
    EXPECT_NEAR(keyedBandDb(second, 0.5), -12.0, 0.15);
}
