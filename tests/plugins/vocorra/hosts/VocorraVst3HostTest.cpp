// The Quarvo Vocorra bundle through our VST 3 test host: parameters, the dry path at Mix 0, and
// the state.
#include "CVst3Plugin.h"
#include "VocorraTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisTestHost;
using namespace VocorraTest;

namespace {

// The largest difference between out and in delayed by latency samples.
float distanceFromDelayed(const std::vector<float>& out, const std::vector<float>& in, size_t latency)
{
    float largest = 0.0f;
    for (size_t i = latency; i < out.size(); ++i) {
        largest = std::max(largest, std::fabs(out[i] - in[i - latency]));
    }
    return largest;
}

}   // namespace

TEST(VocorraVst3HostTest, LoadsPlaysDryAtMixZeroAndRestoresItsState)
{
    CVst3Module module(TARSIS_VOCORRA_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qvcr"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    // The automatable rows in table order, then the shell's; the lengths and Time Offset stay off.
    std::vector<int64_t> tags;
    for (const char* title :
         {"Mix", "Speed", "Speed Synced", "Sync", "Formant", "Offset", "Robotize", "Env1 -> Mix",
          "Env2 -> Vowel", "Folwr1 Boost", "Folwr1 -> Robotize", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    EXPECT_EQ(plugin.findParameter("Time Offset"), -1);
    EXPECT_EQ(plugin.findParameter("Sync Length"), -1);

    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const uint32 latency = plugin.processor()->getLatencySamples();   // the limiter's look-ahead
    const std::vector<float> input = noise(9600, 5u, 0.25f);
    const std::vector<float> wet = plugin.renderLeft(input, 512);
    EXPECT_TRUE(allFinite(wet));
    EXPECT_GT(distanceFromDelayed(wet, input, latency), 0.05f);

    // Host automation: Mix at 0 leaves the input, only delayed.
    CParameterChanges changes;
    const auto mix = static_cast<ParamID>(tags[0]);
    changes.add(mix, 0, 0.0);
    plugin.renderLeft(input, 512, &changes);
    EXPECT_LT(distanceFromDelayed(plugin.renderLeft(input, 512), input, latency), 1e-6f);

    ASSERT_EQ(plugin.controller()->setParamNormalized(mix, 0.7), kResultOk);
    CParameterChanges more;
    more.add(mix, 0, 0.7);
    more.add(static_cast<ParamID>(tags[7]), 0, 0.9);   // Env1 -> Mix
    plugin.renderLeft(std::vector<float>(512), 512, &more);
    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qvcr"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    for (const int64_t tag : tags) {
        EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(ParamID(tag)),
                         plugin.controller()->getParamNormalized(ParamID(tag)))
            << tag;
    }
    EXPECT_EQ(second.saveState(), state);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
