// Our test host loading the built bundles through their exported entry points.
#include "CVst3Plugin.h"
#include "CWavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <sys/wait.h>

using namespace TarsisTestHost;

namespace {
// Runs the built VST 3 bundles from the host's side: exports, class and bus data, processing,
// programs, bypass, state and the command-line renderer. The probe fixture creates, initialises,
// sets up and activates a plug-in for each of its tests; run() then sends the shared input through
// it and deviation() compares the output with the scaled input. Parameter values reach the plug-in
// in the change list of a process call or through its controller. The render test instead starts a
// separate program and measures the WAV file it writes.
constexpr ParamID kProgramChangeTag = 0x506C7374;   // 'Plst'
}

TEST(Vst3HostTest, BundleExportsOnlyTheEntryPoints)
{
    CVst3Module module(TARSIS_PROBE_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    // ModuleEntry and ModuleExit are the Linux names, bundleEntry and bundleExit the macOS ones;
    // the library is expected to export both pairs beside the factory.
    for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "bundleEntry", "bundleExit"}) {
        EXPECT_NE(module.symbol(name), nullptr) << name;
    }
    // InitModule is listed plain and C++-mangled, since either linkage would make it visible under
    // a different name.
    for (const char* name : {"InitModule", "_Z10InitModulev", "_Z13getPluginNamev",
                             "_Z18getTarsisPluginListRN6Tarsis16TarsisPluginListE"}) {
        EXPECT_EQ(module.symbol(name), nullptr) << name;
    }
}

namespace {

// The probe bundle, loaded, its class created by id, initialised and set up for 48 kHz.
class Vst3ProbeHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs,
        // possibly without a plug-in.
        ASSERT_TRUE(module.isLoaded()) << module.error();
        plugin = std::make_unique<CVst3Plugin>(module, classIdFor("Tprb"));
        ASSERT_TRUE(plugin->isValid());
        ASSERT_EQ(plugin->initialize(), kResultOk);
        // Rate and maximum block size have to be set before activation. The longest block run with
        // this limit is 1100 frames.
        ASSERT_EQ(plugin->setup(48000.0, 2048), kResultOk);
        ASSERT_EQ(plugin->setActive(true), kResultOk);
        for (std::size_t i = 0; i < input[0].size(); ++i) {
            // Sine on the left and cosine on the right, so swapped channels show up as a
            // deviation.
            input[0][i] = std::sin(0.01f * i);
            input[1][i] = std::cos(0.01f * i);
        }
    }

    void TearDown() override
    {
        if (plugin) {
            plugin->setActive(false);
            // Releases the plug-in while the module that holds its code is still loaded.
            plugin.reset();
        }
    }

    // Each run starts again at the first input sample and overwrites the output from index 0;
    // frames may be at most 4096, the buffer size.
    tresult run(int32 frames, IParameterChanges* changes = nullptr)
    {
        float* in[2] = {input[0].data(), input[1].data()};
        float* out[2] = {output[0].data(), output[1].data()};
        return plugin->process(in, out, frames, changes);
    }

    // Largest |output - input x gain| over [from, to).
    float deviation(int from, int to, float gain) const
    {
        float worst = 0.0f;
        for (int c = 0; c < 2; ++c) {
            for (int i = from; i < to; ++i) {
                worst = std::max(worst, std::fabs(output[c][i] - input[c][i] * gain));
            }
        }
        return worst;
    }

    // Declared before plugin, so it is also destroyed after it.
    CVst3Module module{TARSIS_PROBE_BUNDLE};
    std::unique_ptr<CVst3Plugin> plugin;
    std::vector<float> input[2] = {std::vector<float>(4096), std::vector<float>(4096)};
    std::vector<float> output[2] = {std::vector<float>(4096), std::vector<float>(4096)};
};

}   // namespace

TEST_F(Vst3ProbeHostTest, FindsTheClassAndItsBuses)
{
    void* face = nullptr;
    ASSERT_EQ(module.factory()->queryInterface(IPluginFactory2::iid.bytes, &face), kResultOk);
    auto* factory2 = static_cast<IPluginFactory2*>(face);
    PClassInfo2 info{};
    ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
    // The class id is 16 raw bytes without a terminator, hence the explicit length. Its last four
    // are the "Tprb" that the fixture passes to classIdFor().
    EXPECT_EQ(std::string(info.cid, 16), "qAudOSDRWRPRTprb");
    EXPECT_STREQ(info.subCategories, "Fx|Ostrander");
    // Balances the reference added by queryInterface().
    factory2->release();

    CVst3Plugin unknown(module, classIdFor("Nope"));
    EXPECT_FALSE(unknown.isValid());

    BusInfo bus{};
    ASSERT_EQ(plugin->component()->getBusInfo(kAudio, kInput, 0, bus), kResultOk);
    EXPECT_EQ(utf16ToUtf8(bus.name), "Stereo In");
    EXPECT_EQ(bus.channelCount, 2);
    ASSERT_EQ(plugin->component()->getBusInfo(kAudio, kOutput, 0, bus), kResultOk);
    EXPECT_EQ(utf16ToUtf8(bus.name), "Tarsis Probe Stereo Out 1");
    EXPECT_EQ(plugin->component()->getBusCount(kEvent, kInput), 0);
}

TEST_F(Vst3ProbeHostTest, ProcessesInDesiredSubBlocksAndAutomationAtItsOffset)
{
    // Block size 512 (normalised over 0..2048) arrives by automation first.
    CParameterChanges blockSize;
    blockSize.add(static_cast<ParamID>(plugin->findParameter("Block Size")), 0, 0.25);
    // The new block size is delivered in a short run of its own, so it is already in force for the
    // 1100 frames that follow.
    ASSERT_EQ(run(64, &blockSize), kResultOk);

    ASSERT_EQ(run(1100), kResultOk);   // 512, 512, 76: every sample lands where it belongs
    // Gain is still at its default, 0.5 normalised or 1.0 plain, so the output must equal the
    // input exactly.
    EXPECT_EQ(deviation(0, 1100, 1.0f), 0.0f);

    CParameterChanges gain;
    gain.add(static_cast<ParamID>(plugin->findParameter("Gain")), 100, 0.25);   // plain 0.5
    ASSERT_EQ(run(512, &gain), kResultOk);
    // The change sits at offset 100 inside one block: samples 0 to 99 keep gain 1.0, and from
    // sample 100 on the gain is 0.5.
    EXPECT_EQ(deviation(0, 100, 1.0f), 0.0f);
    EXPECT_LT(deviation(100, 512, 0.5f), 1e-7f);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(0), 0.25);
}

TEST_F(Vst3ProbeHostTest, RefusesABlockLongerThanTheMaximumCleanly)
{
    ASSERT_EQ(plugin->setup(48000.0, 512), kResultOk);
    // 3.0 lies outside the input's range of -1 to 1, so finding it at both ends afterwards shows
    // that the refused block wrote nothing there.
    std::fill(output[0].begin(), output[0].end(), 3.0f);
    EXPECT_EQ(run(1100), kResultFalse);
    EXPECT_EQ(output[0][0], 3.0f);
    EXPECT_EQ(output[0][1099], 3.0f);
    // A block of exactly the maximum must work, and the earlier refusal must not have left the
    // plug-in unusable.
    EXPECT_EQ(run(512), kResultOk);
    EXPECT_EQ(deviation(0, 512, 1.0f), 0.0f);
}

TEST_F(Vst3ProbeHostTest, ProgramSwitchAndBypass)
{
    ASSERT_EQ(plugin->controller()->setParamNormalized(kProgramChangeTag, 1.0), kResultOk);
    ASSERT_FALSE(plugin->handler.calls.empty());
    // The switch has to be reported to the host through restartComponent(), which the handler
    // records under this name.
    EXPECT_EQ(plugin->handler.calls.back().what, "restart");
    ASSERT_EQ(run(256), kResultOk);
    EXPECT_LT(deviation(0, 256, 0.25f), 1e-7f);   // program 1 sets the gain to 0.25

    const auto bypassTag = static_cast<ParamID>(plugin->findParameter("Bypass"));
    CParameterChanges on;
    on.add(bypassTag, 0, 1.0);
    ASSERT_EQ(run(256, &on), kResultOk);
    // Bypass must give back the input exactly. Switching it off must bring back gain 0.25, so
    // bypass may not touch the gain itself.
    EXPECT_EQ(deviation(0, 256, 1.0f), 0.0f);
    CParameterChanges off;
    off.add(bypassTag, 0, 0.0);
    ASSERT_EQ(run(256, &off), kResultOk);
    EXPECT_LT(deviation(0, 256, 0.25f), 1e-7f);
}

TEST_F(Vst3ProbeHostTest, StateSavedByOneInstanceRestoresAnother)
{
    CParameterChanges gain;
    gain.add(static_cast<ParamID>(plugin->findParameter("Gain")), 0, 0.75);   // plain 1.5
    // The change is only handed over with a process call, so a block has to run before the state
    // is saved.
    ASSERT_EQ(run(64, &gain), kResultOk);
    const std::vector<uint8_t> state = plugin->saveState();
    // The damage loop below starts at byte 8 and needs something beyond it to change.
    ASSERT_GT(state.size(), 8u);

    CVst3Plugin other(module, classIdFor("Tprb"));
    ASSERT_TRUE(other.isValid());
    ASSERT_EQ(other.initialize(), kResultOk);
    ASSERT_EQ(other.setup(48000.0, 2048), kResultOk);
    // The second instance must still be at its default, which shows that the 0.75 read later comes
    // from the loaded state and not from shared data.
    EXPECT_DOUBLE_EQ(other.controller()->getParamNormalized(0), 0.5);
    ASSERT_EQ(other.loadState(state), kResultOk);
    EXPECT_DOUBLE_EQ(other.controller()->getParamNormalized(0), 0.75);
    String128 text;
    ASSERT_EQ(other.controller()->getParamStringByValue(0, 0.75, text), kResultOk);
    EXPECT_NE(utf16ToUtf8(text).find("1.5"), std::string::npos) << utf16ToUtf8(text);

    // A damaged state changes nothing, crashes nothing, and the host learns that it was refused.
    std::vector<uint8_t> damaged = state;
    for (std::size_t i = 8; i < damaged.size(); i += 3) {
        // XOR with a non-zero value changes every byte it touches. The first eight stay intact, so
        // the damage lies behind the start of the state.
        damaged[i] ^= 0x5A;
    }
    EXPECT_EQ(other.loadState(damaged), kResultFalse);
    // Two cut-off states follow, one with only four bytes and one missing just its last byte; both
    // must be refused as a whole.
    EXPECT_EQ(other.loadState(std::vector<uint8_t>(state.begin(), state.begin() + 4)), kResultFalse);
    EXPECT_EQ(other.loadState(std::vector<uint8_t>(state.begin(), state.end() - 1)), kResultFalse);
    EXPECT_DOUBLE_EQ(other.controller()->getParamNormalized(0), 0.75);
}

TEST(Vst3HostRenderTest, RendersAWavThroughAnyBundle)
{
    struct Case
    {
        const char* bundle;
        const char* setting;
        float expectedPeak;
    };
    // The unchanged signal peaks at 0.5. For the probe, Gain 1 means plain 2, so 0.5 x 2 = 1.0. A
    // block of 300 does not divide the 22050 frames: 73 blocks leave 150 over.
    const Case cases[] = {
        {TARSIS_PASSTHROUGH_BUNDLE, "", 0.5f},
        {TARSIS_PASSTHROUGH_BUNDLE, "--set 'Gain=0.25'", 0.25f},
        {TARSIS_PROBE_BUNDLE, "--block 300 --set 'Gain=1'", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        const std::string wav = std::string(TARSIS_TEST_BINARY_DIR) + "/render.wav";
        // Paths are quoted because they may contain spaces; the setting is not, so that the shell
        // splits it into separate arguments.
        const std::string command = std::string("'") + TARSIS_VST3_RENDER + "' '" + c.bundle +
                                    "' sine:440:0.5 '" + wav + "' " + c.setting + " > /dev/null";
        // The cases share one output file, so stopping on a failed run keeps the result of an
        // earlier case from being measured.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        CWavFile rendered;
        std::string error;
        ASSERT_TRUE(rendered.read(wav, error)) << error;
        ASSERT_EQ(rendered.channels.size(), 2u);
        // The length must match the source and not be rounded up to whole blocks.
        EXPECT_EQ(rendered.frames(), 22050u);
        float peak = 0.0f;
        for (float v : rendered.channels[1]) {
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_NEAR(peak, c.expectedPeak, 0.01f);
    }
    const std::string missing =
        std::string("'") + TARSIS_VST3_RENDER + "' /nonexistent.vst3 sine:440:1 /dev/null 2> /dev/null";
    EXPECT_NE(std::system(missing.c_str()), 0);
}
