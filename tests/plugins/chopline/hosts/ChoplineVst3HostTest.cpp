// The Quarvo Chopline bundle through our VST 3 test host: parameters, the gate on the host's
// transport, Offset's range news from the main thread, and the state.
#include "CHostPlugFrame.h"
#include "CVst3Plugin.h"
#include "ChoplineHostSignals.h"

using namespace TarsisTestHost;
using namespace ChoplineHostTest;

namespace {

// Renders the signal on both channels in host blocks with the transport playing from the start;
// every block must be taken.
std::vector<float> renderPlaying(CVst3Plugin& plugin, const std::vector<float>& signal, int32 block,
                                 CParameterChanges* changes = nullptr)
{
    ProcessContext transport{};
    transport.state =
        ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
    transport.sampleRate = kRate;
    transport.tempo = 120.0;
    const CVst3Plugin::Rendered out = plugin.render(signal, block, changes, nullptr, &transport);
    EXPECT_EQ(out.result, kResultOk);
    return out.left;
}

}   // namespace

TEST(ChoplineVst3HostTest, GatesOnTheTransportTellsOfOffsetsRangeFromTheMainThreadAndRestores)
{
    CVst3Module module(TARSIS_CHOPLINE_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostPlugFrame hostLoop;
    CVst3Plugin plugin(module, classIdFor("Qchl"));
    ASSERT_TRUE(plugin.isValid());
    plugin.application.runLoop = &hostLoop;
    ASSERT_EQ(plugin.initialize(), kResultOk);

    // The automatable rows in table order, then the shell's; Free Run is not automatable.
    std::vector<int64_t> tags;
    for (const char* title : {"Mix", "Speed", "Length", "Offset", "Shuffle", "Mode", "Stereo Width", "Gate",
                              "Decay", "Contour", "Input Gain", "Bypass"}) {
        tags.push_back(plugin.findParameter(title));
        ASSERT_GE(tags.back(), 0) << title;
    }
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    EXPECT_EQ(plugin.findParameter("Free Run"), -1);
    const auto length = static_cast<ParamID>(tags[2]);
    const auto offset = static_cast<ParamID>(tags[3]);
    EXPECT_DOUBLE_EQ(plugin.controller()->normalizedParamToPlain(offset, 1.0), 8.0);

    ASSERT_EQ(plugin.setup(kRate, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const uint32 latency = plugin.processor()->getLatencySamples();
    EXPECT_GT(latency, 0u);   // the output limiter's look-ahead
    expectBuiltInGate(renderPlaying(plugin, sine(size_t(kTickAt120 * 6)), 512), latency, 5);

    // Length automated inside a block narrows Offset: the host hears of it from the run loop's
    // timer afterwards, never from inside process.
    CParameterChanges changes;
    changes.add(length, 0, (15.0 - 2.0) / 30.0);
    plugin.handler.calls.clear();
    renderPlaying(plugin, sine(1024), 512, &changes);
    for (const CComponentHandler::Call& call : plugin.handler.calls) {
        EXPECT_NE(call.what, "restart");
    }
    EXPECT_GE(hostLoop.fireTimers(), 1);
    const bool restarted =
        std::any_of(plugin.handler.calls.begin(), plugin.handler.calls.end(), [](const auto& call) {
            return call.what == "restart" && (call.id & kParamTitlesChanged) != 0;
        });
    EXPECT_TRUE(restarted);
    EXPECT_DOUBLE_EQ(plugin.controller()->normalizedParamToPlain(offset, 1.0), 7.0);
    EXPECT_DOUBLE_EQ(plugin.controller()->normalizedParamToPlain(offset, 0.0), -7.0);

    // The state of a second instance: the same settings, the same sound.
    ASSERT_EQ(plugin.controller()->setParamNormalized(offset, 0.0), kResultOk);
    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qchl"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    for (const int64_t tag : tags) {
        EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(ParamID(tag)),
                         plugin.controller()->getParamNormalized(ParamID(tag)))
            << tag;
    }
    EXPECT_DOUBLE_EQ(second.controller()->normalizedParamToPlain(offset, 1.0), 7.0);
    ASSERT_EQ(second.setup(kRate, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    plugin.setActive(false);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const std::vector<float> signal = sine(size_t(kTickAt120 * 8));
    EXPECT_EQ(renderPlaying(second, signal, 512), renderPlaying(plugin, signal, 512));
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
