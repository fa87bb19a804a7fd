// The Quarvo Quietor bundle through our VST 3 test host: its side-chain bus, its parameters (the
// side chain switch among them) and state, and the gate keyed through the side chain.
#include "CVst3Plugin.h"

#include <gtest/gtest.h>

#include "QuietorHostSignals.h"

#include <vector>

using namespace TarsisTestHost;

namespace {

constexpr double kRate = 48000.0;

// Parameter changes travel with the audio instead of being set beforehand, so the threshold
// settles during the first quarter, which expectKeyed leaves unchecked. Null changes render with
// the values the plugin already holds.
std::vector<float> renderKeyed(CVst3Plugin& plugin, CParameterChanges* changes)
{
    const size_t frames = size_t(0.4 * kRate);
    const std::vector<float> key = QuietorHostTest::keySignal(kRate, frames);
    return plugin.renderLeft(QuietorHostTest::mainSignal(kRate, frames), 512, changes, &key);
}

}   // namespace

TEST(QuietorVst3HostTest, KeyedThroughItsSideChainBus)
{
    CVst3Module module(TARSIS_QUIETOR_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qqtr"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    ASSERT_EQ(plugin.component()->getBusCount(kAudio, kInput), 2);
    BusInfo info{};
    ASSERT_EQ(plugin.component()->getBusInfo(kAudio, kInput, 1, info), kResultTrue);
    EXPECT_EQ(info.busType, kAux);

    std::vector<int64_t> tags;
    // The titles are listed in the order their tags must ascend, which the loop below checks pair
    // by pair; a reordered list fails there even when each title is found.
    for (const char* title : {"Threshold", "Mix", "Attack", "Hold", "Release", "Sidechain", "Attack Shape",
                              "Release Shape", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    // VST 3 expects setup and bus activation while the component is still inactive, so setActive
    // comes last.
    ASSERT_EQ(plugin.setup(kRate, 512), kResultOk);
    ASSERT_EQ(plugin.component()->activateBus(kAudio, kInput, 1, 1), kResultTrue);
    ASSERT_EQ(plugin.setActive(true), kResultOk);

    for (bool sideChain : {true, false}) {
        SCOPED_TRACE(sideChain ? "side chain on" : "side chain off");
        CParameterChanges changes;
        changes.add(static_cast<ParamID>(plugin.findParameter("Threshold")), 0, QuietorHostTest::kThreshold);
        changes.add(static_cast<ParamID>(plugin.findParameter("Sidechain")), 0, sideChain ? 1.0 : 0.0);
        QuietorHostTest::expectKeyed(renderKeyed(plugin, &changes), sideChain);
    }

    // The switch comes back with the state.
    CParameterChanges on;
    // The loop left the switch off. This render's output is dropped: it is there to deliver the
    // change to the processor before the state is saved. The threshold still holds from the loop.
    on.add(static_cast<ParamID>(plugin.findParameter("Sidechain")), 0, 1.0);
    renderKeyed(plugin, &on);
    const std::vector<uint8_t> state = plugin.saveState();
    CVst3Plugin second(module, classIdFor("Qqtr"));
    ASSERT_EQ(second.initialize(), kResultOk);
    // Loaded before setup and activation, then rendered without changes, so an open gate shows
    // that the saved switch reached the processor.
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(kRate, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    QuietorHostTest::expectKeyed(renderKeyed(second, nullptr), true);
    // Each plugin is deactivated before it is terminated, and the module, declared first, is
    // destroyed after both.
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
