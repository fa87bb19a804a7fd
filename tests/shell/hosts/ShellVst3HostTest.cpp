// The shell test bundle through our VST 3 test host: the shell runs the test effect end to end.
#include "CVst3Plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

using namespace TarsisTestHost;

namespace {

struct Rendered
{
    std::vector<float> left;
    std::vector<float> right;
};

Rendered render(CVst3Plugin& plugin, std::vector<float> input, int32 block,
                CParameterChanges* changes = nullptr)
{
    Rendered out{std::vector<float>(input.size()), std::vector<float>(input.size())};
    std::vector<float> right = input;
    for (size_t at = 0; at < input.size(); at += static_cast<size_t>(block)) {
        const auto n = static_cast<int32>(std::min<size_t>(static_cast<size_t>(block), input.size() - at));
        float* in[2] = {input.data() + at, right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        EXPECT_EQ(plugin.process(in, outs, n, at == 0 ? changes : nullptr), kResultOk);
    }
    return out;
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

std::vector<float> sineSignal(size_t frames, float amplitude)
{
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0));
    }
    return s;
}

float absMaxFrom(const std::vector<float>& signal, size_t from)
{
    float largest = 0.0f;
    for (size_t i = from; i < signal.size(); ++i) {
        largest = std::max(largest, std::fabs(signal[i]));
    }
    return largest;
}

}   // namespace

TEST(ShellVst3HostTest, ShellRunsTheTestEffectEndToEnd)
{
    CVst3Module module(TARSIS_SHELL_TEST_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QsTs"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);

    // The effect's automatable parameters, then the shell's five.
    std::vector<int64_t> tags;
    for (const char* title : {"Gain", "Mix 0", "Input Gain", "Output Gain", "Output Limiter",
                              "Output Limiter Release", "Bypass"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    EXPECT_EQ(plugin.findParameter("Mode"), -1);   // not automatable

    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    EXPECT_EQ(plugin.processor()->getLatencySamples(), 89u);
    std::vector<float> impulse(2048, 0.0f);
    impulse[0] = 1.0f;
    Rendered out = render(plugin, impulse, 512);
    EXPECT_EQ(peakIndex(out.left), 89u);
    EXPECT_FLOAT_EQ(out.left[89], 1.0f);
    EXPECT_FLOAT_EQ(out.right[89], 1.0f);

    // Input gain to +6 dB through host automation: the test effect passes it on.
    CParameterChanges changes;
    changes.add(static_cast<ParamID>(plugin.findParameter("Input Gain")), 0, 1.0);
    changes.add(static_cast<ParamID>(plugin.findParameter("Output Limiter")), 0, 0.0);
    out = render(plugin, sineSignal(44100, 0.25f), 512, &changes);
    EXPECT_NEAR(absMaxFrom(out.left, 22050), 0.5f, 3e-3f);

    // Bypass through the host keeps the latency and passes the input untouched, once the switch
    // has faded from the processed route.
    CParameterChanges bypass;
    bypass.add(static_cast<ParamID>(plugin.findParameter("Bypass")), 0, 1.0);
    std::vector<float> lateImpulse(2048, 0.0f);
    lateImpulse[1024] = 1.0f;
    out = render(plugin, lateImpulse, 256, &bypass);
    EXPECT_EQ(peakIndex(out.left), 1024u + 89u);
    EXPECT_FLOAT_EQ(out.left[1024 + 89], 1.0f);

    // The state a host saves restores the shell's settings in a new instance.
    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    plugin.setActive(false);
    CVst3Plugin second(module, classIdFor("QsTs"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(48000.0, 1024), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    EXPECT_EQ(second.processor()->getLatencySamples(), 97u);
    out = render(second, impulse, 1024);
    EXPECT_EQ(peakIndex(out.left), 97u);
    EXPECT_FLOAT_EQ(out.left[97], 1.0f);   // still bypassed: no input gain
    second.setActive(false);
    second.terminate();
    plugin.terminate();
}

// A host whose audio thread runs with a control word of its own (here: round toward zero) gets
// it back from every process call, while the plug-in reads denormal input as zero inside: the
// processed route turns it into silence.
TEST(ShellVst3HostTest, ProcessFlushesDenormalsInsideAndLeavesTheHostsControlWordAlone)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the flush modes are set on x86-64 only";
#else
    CVst3Module module(TARSIS_SHELL_TEST_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QsTs"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    std::vector<float> input = sineSignal(4096, 0.5f);
    for (size_t i = 2048; i < input.size(); ++i) {
        input[i] = i % 2 ? 1e-40f : -5e-39f;
    }

    constexpr unsigned kHostWord = 0x1F80u | 0x6000u;
    const unsigned own = _mm_getcsr();
    _mm_setcsr(kHostWord);
    const Rendered out = render(plugin, input, 512);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(own);

    // The modes and masks: the adapter's own arithmetic around the block may raise sticky flags.
    constexpr unsigned kStatusFlags = 0x3Fu;
    EXPECT_EQ(after & ~kStatusFlags, kHostWord);
    EXPECT_GT(absMaxFrom(out.left, 0), 0.4f);
    EXPECT_EQ(absMaxFrom(out.left, 3072), 0.0f);
    EXPECT_EQ(absMaxFrom(out.right, 3072), 0.0f);
    plugin.setActive(false);
    plugin.terminate();
#endif
}

// A host sets a shell parameter through processing (in a block with audio, or in the parameter
// flush it sends while stopped: no samples, no buffers), saves the component state and loads it
// into a fresh instance (component, then controller side): the setting and the controller agree.
TEST(ShellVst3HostTest, ShellSettingsSetInProcessingSurviveTheStateRoundTrip)
{
    CVst3Module module(TARSIS_SHELL_TEST_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    struct Case
    {
        const char* title;
        double normalized;
    };
    const Case cases[] = {
        {"Bypass", 1.0},       {"Bypass", 0.0},         {"Input Gain", 0.75},
        {"Output Gain", 0.25}, {"Output Limiter", 0.0}, {"Output Limiter Release", 0.5},
    };
    for (const bool flush : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.title << " " << c.normalized << (flush ? ", flushed" : ""));
            CVst3Plugin first(module, classIdFor("QsTs"));
            ASSERT_EQ(first.initialize(), kResultOk);
            ASSERT_EQ(first.setup(44100.0, 512), kResultOk);
            ASSERT_EQ(first.setActive(true), kResultOk);
            const auto tag = static_cast<ParamID>(first.findParameter(c.title));
            // From the opposite value, so that the change is a real one either way.
            CParameterChanges away;
            away.add(tag, 0, c.normalized > 0.5 ? 0.0 : 1.0);
            render(first, std::vector<float>(512, 0.0f), 512, &away);
            CParameterChanges changes;
            changes.add(tag, 0, c.normalized);
            if (flush) {
                EXPECT_EQ(first.flushParameters(&changes), kResultOk);
            } else {
                render(first, std::vector<float>(512, 0.0f), 512, &changes);
            }
            EXPECT_DOUBLE_EQ(first.controller()->getParamNormalized(tag), c.normalized);
            const std::vector<uint8_t> state = first.saveState();
            ASSERT_FALSE(state.empty());
            first.setActive(false);
            first.terminate();

            CVst3Plugin second(module, classIdFor("QsTs"));
            ASSERT_EQ(second.initialize(), kResultOk);
            ASSERT_EQ(second.loadState(state), kResultOk);
            EXPECT_NEAR(second.controller()->getParamNormalized(tag), c.normalized, 1e-6);
            ASSERT_EQ(second.setup(44100.0, 512), kResultOk);
            ASSERT_EQ(second.setActive(true), kResultOk);
            if (std::string(c.title) == "Bypass") {
                // Bypassed, the input passes at unity through the latency whatever the gains.
                CParameterChanges gain;
                gain.add(static_cast<ParamID>(second.findParameter("Input Gain")), 0, 1.0);
                gain.add(static_cast<ParamID>(second.findParameter("Output Limiter")), 0, 0.0);
                const Rendered out = render(second, sineSignal(8192, 0.25f), 512, &gain);
                EXPECT_NEAR(absMaxFrom(out.left, 4096), c.normalized > 0.5 ? 0.25f : 0.5f, 3e-3f);
            }
            second.setActive(false);
            second.terminate();
        }
}
