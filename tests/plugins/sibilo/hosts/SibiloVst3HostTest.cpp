// The Quarvo Sibilo bundle through our VST 3 test host: its side-chain bus, parameters and state,
// and a cut keyed through the side chain.
#include "CVst3Plugin.h"

#include "../../../support/TestTones.h"
#include "SibiloProgramChunk.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TarsisTestHost;

namespace {

constexpr double kRate = 48000.0;

// The component state as hosts store it: 32-bit size and program number, then the chunk.
std::vector<uint8_t> componentState(const std::vector<char>& chunk)
{
    std::vector<uint8_t> state;
    for (uint32_t word : {uint32_t(chunk.size()), 0u}) {
        for (int shift = 0; shift < 32; shift += 8) {
            state.push_back(uint8_t(word >> shift));
        }
    }
    state.insert(state.end(), chunk.begin(), chunk.end());
    return state;
}

// A quiet 7 kHz tone on the main bus, a loud one on the side chain when there is one; answers the
// 7 kHz level of the last 100 ms against the input, in dB.
double keyedBandDb(CVst3Plugin& plugin, bool withSideChainBus)
{
    const size_t frames = size_t(0.4 * kRate);
    const std::vector<float> key = TestTones::tone(7000.0, 0.5, kRate, frames);
    const std::vector<float> left = plugin.renderLeft(TestTones::tone(7000.0, 0.05, kRate, frames), 512,
                                                      nullptr, withSideChainBus ? &key : nullptr);
    const size_t from = size_t(0.3 * kRate), count = size_t(0.1 * kRate);
    return TestTones::toDb(TestTones::toneAmplitude(left, 7000.0, kRate, from, count) / 0.05);
}

}   // namespace

TEST(SibiloVst3HostTest, DeclaresItsSideChainAndIsKeyedThroughIt)
{
    CVst3Module module(TARSIS_SIBILO_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qsib"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);

    ASSERT_EQ(plugin.component()->getBusCount(kAudio, kInput), 2);
    BusInfo info{};
    ASSERT_EQ(plugin.component()->getBusInfo(kAudio, kInput, 1, info), kResultTrue);
    EXPECT_EQ(info.busType, kAux);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(plugin.component()->getBusCount(kAudio, kOutput), 1);

    // The automatable rows in table order, then the shell's; the switches are not host parameters.
    std::vector<int64_t> tags;
    for (const char* title : {"Detection Gain", "Low Frequency", "High Frequency", "Threshold", "Range",
                              "Processing Width", "Speed", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    for (const char* title : {"Sidechain", "Detection Solo", "Processing Solo"}) {
        EXPECT_EQ(plugin.findParameter(title), -1) << title;
    }

    // The side chain is switched on by the state a host restores.
    ASSERT_EQ(plugin.loadState(componentState(SibiloHostTest::keyedProgramChunk())), kResultOk);
    ASSERT_EQ(plugin.setup(kRate, 512), kResultOk);
    ASSERT_EQ(plugin.component()->activateBus(kAudio, kInput, 1, 1), kResultTrue);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    EXPECT_NEAR(keyedBandDb(plugin, true), -12.0, 0.15);

    // Saved and restored: the second instance is keyed as well; a host that leaves the side-chain
    // bus out keys nothing.
    const std::vector<uint8_t> state = plugin.saveState();
    CVst3Plugin second(module, classIdFor("Qsib"));
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(kRate, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    EXPECT_NEAR(keyedBandDb(second, true), -12.0, 0.15);
    EXPECT_NEAR(keyedBandDb(second, false), 0.0, 0.15);
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
