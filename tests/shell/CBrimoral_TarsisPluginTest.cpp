// The shell's audio path with the test effect inside: latency by impulse in every route, the
// limiter switch, gains, limiting, meters, tempo and the reset taken at the next block.
#include "ShellTestSupport.h"

#include "TarsisCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

using namespace ShellTest;

namespace {

class CLatencyCallback : public Tarsis::TarsisCallback
{
public:
    int CB_setOutputLatency(int samples) override
    {
        reported = samples;
        return 1;
    }
    void CB_parameterInfoChanged(const char* id) override { changedID = id; }

    int reported = -1;
    std::string changedID;
};

enum class Route
{
    kLimiterOn,
    kLimiterOff,
    kBypass
};

void selectRoute(CBrimoral_TarsisPlugin& shell, Route route)
{
    setParameter(shell, "_kLimiterEnable", route == Route::kLimiterOff ? 0.0f : 1.0f);
    setParameter(shell, "kBypass", route == Route::kBypass ? 1.0f : 0.0f);
}

}   // namespace

TEST(CBrimoral_TarsisPluginTest, LatencyReportedEqualsTheImpulseDelayInEveryRoute)
{
    struct Case
    {
        float rate;
        int effectLatency;
        int expected;
    };
    const Case cases[] = {
        {44100.0f, 0, 89}, {48000.0f, 0, 97}, {96000.0f, 0, 193}, {44100.0f, 7, 96}, {48000.0f, 100, 197},
    };
    for (const Case& c : cases) {
        for (Route route : {Route::kLimiterOn, Route::kLimiterOff, Route::kBypass}) {
            SCOPED_TRACE(testing::Message() << c.rate << " Hz, effect latency " << c.effectLatency
                                            << ", route " << static_cast<int>(route));
            auto shell = makeShell(c.effectLatency);
            shell->setSampleRate(c.rate);
            selectRoute(*shell, route);
            EXPECT_EQ(shell->getOutputLatency(), c.expected);
            const StereoSignal out = run(*shell, impulse(2048, 0));
            EXPECT_EQ(peakIndex(out.left), static_cast<size_t>(c.expected));
            EXPECT_FLOAT_EQ(out.left[c.expected], 1.0f);
            EXPECT_FLOAT_EQ(out.right[c.expected], 1.0f);
        }
    }
}

TEST(CBrimoral_TarsisPluginTest, BypassDelayFollowsAnEffectLatencyThatGrowsWithTheRate)
{
    // 8820 samples at 44.1 kHz is 200 ms: 38400 samples at 192 kHz. One instance goes through the
    // rates in turn, as a host that changes its rate with the plug-in loaded.
    struct Case
    {
        float rate;
        int expected;   // the effect's latency plus the limiter's look-ahead
    };
    const Case cases[] = {
        {44100.0f, 8820 + 89},   {192000.0f, 38400 + 385}, {48000.0f, 9600 + 97},
        {96000.0f, 19200 + 193}, {44100.0f, 8820 + 89},
    };
    auto shell = makeShell(8820, true);
    for (const Case& c : cases) {
        shell->setSampleRate(c.rate);
        EXPECT_EQ(shell->getOutputLatency(), c.expected) << c.rate;
        for (Route route : {Route::kLimiterOn, Route::kLimiterOff, Route::kBypass}) {
            SCOPED_TRACE(testing::Message() << c.rate << " Hz, route " << static_cast<int>(route));
            selectRoute(*shell, route);
            const StereoSignal out = run(*shell, impulse(static_cast<size_t>(c.expected) + 256, 0));
            EXPECT_EQ(peakIndex(out.left), static_cast<size_t>(c.expected));
            EXPECT_FLOAT_EQ(out.left[c.expected], 1.0f);
            EXPECT_FLOAT_EQ(out.right[c.expected], 1.0f);
        }
    }
}

TEST(CBrimoral_TarsisPluginTest, LatencyIsReportedToTheHostAtConstructionAndRateChanges)
{
    CLatencyCallback callback;
    CBrimoral_TarsisPlugin shell(&callback);
    EXPECT_EQ(callback.reported, 89);
    shell.setSampleRate(96000.0f);
    EXPECT_EQ(callback.reported, 193);
    for (float bad : {0.0f, -48000.0f, NAN, INFINITY}) {
        shell.setSampleRate(bad);
    }
    EXPECT_EQ(shell.getSampleRate(), 96000.0f);
    EXPECT_EQ(callback.reported, 193);
    // Above 287.5 kHz the look-ahead is shortened to what its delay line holds.
    shell.setSampleRate(384000.0f);
    EXPECT_EQ(callback.reported, CBrimoral_TarsisPlugin::kLookAheadDelayMaximum);
    const StereoSignal out = run(shell, impulse(2048, 0));
    EXPECT_EQ(peakIndex(out.left), static_cast<size_t>(CBrimoral_TarsisPlugin::kLookAheadDelayMaximum));

    shell.onParameterInfoChanged("kGain");
    EXPECT_EQ(callback.changedID, "kGain");
}

// The largest difference between neighbouring samples from index from on.
float largestStep(const std::vector<float>& signal, size_t from = 1)
{
    float largest = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i < signal.size(); ++i) {
        largest = std::max(largest, std::fabs(signal[i] - signal[i - 1]));
    }
    return largest;
}

// The longest run of exact zeros.
size_t longestSilence(const std::vector<float>& signal)
{
    size_t longest = 0, run = 0;
    for (float v : signal) {
        run = v == 0.0f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(CBrimoral_TarsisPluginTest, SwitchingBypassOrTheLimiterCrossFadesWithoutSilenceOrStep)
{
    // The two routes differ in level on purpose: the effect halves a 1.6 sine, the limiter holds
    // the unhalved one at full scale. A hard switch steps by up to 0.8; silence shows as zeros.
    struct Case
    {
        const char* name;
        const char* parameter;
        float from;
        float to;
        float effectGain;
    };
    const Case cases[] = {
        {"bypass on", "kBypass", 0.0f, 1.0f, 0.5f},
        {"bypass off", "kBypass", 1.0f, 0.0f, 0.5f},
        {"limiter on", "_kLimiterEnable", 0.0f, 1.0f, 1.0f},
        {"limiter off", "_kLimiterEnable", 1.0f, 0.0f, 1.0f},
    };
    for (float rate : {44100.0f, 96000.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << rate << " Hz");
            auto shell = makeShell();
            shell->setSampleRate(rate);
            const int latency = shell->getOutputLatency();
            setParameter(*shell, "kGain", c.effectGain);
            setParameter(*shell, "_kLimiterEnable", 1.0f);
            setParameter(*shell, c.parameter, c.from);
            shell->reset();   // start settled in the first route
            const StereoSignal before = run(*shell, sine(size_t(rate), 1000.0f, 1.6f, rate));
            const int resets = testEffectOf(*shell)->resetCount;
            setParameter(*shell, c.parameter, c.to);
            const StereoSignal after = run(*shell, sine(size_t(rate), 1000.0f, 1.6f, rate));
            EXPECT_EQ(shell->getOutputLatency(), latency);
            // Only leaving bypass resets the effect: it starts again from rest.
            const bool leavesBypass = std::string(c.parameter) == "kBypass" && c.to == 0.0f;
            EXPECT_EQ(testEffectOf(*shell)->resetCount, resets + (leavesBypass ? 1 : 0));

            // Across the switch: the end of the first run, then the second.
            std::vector<float> joined(before.left.end() - 4096, before.left.end());
            joined.insert(joined.end(), after.left.begin(), after.left.end());
            const float ownStep = largestStep(sine(4096, 1000.0f, 1.6f, rate).left);
            EXPECT_LE(largestStep(joined), 1.02f * ownStep);
            EXPECT_LE(longestSilence(joined), 1u);
            // Once faded, the second route alone: halved or limited, bypassed or unlimited.
            const float settled = absMax(after.left, size_t(rate / 2));
            const bool effectHeard = std::string(c.parameter) == "kBypass" ? c.to == 0.0f : true;
            const bool limited = std::string(c.parameter) == "_kLimiterEnable" ? c.to == 1.0f : true;
            float expected = 1.6f * (effectHeard ? c.effectGain : 1.0f);
            if (limited && effectHeard) {
                expected = std::min(expected, 1.0f);
            }
            EXPECT_NEAR(settled, expected, 0.01f);
        }
    }
}

TEST(CBrimoral_TarsisPluginTest, SwitchesFasterThanTheirFadesStayContinuous)
{
    // Bypass and limiter toggled every 300 samples, faster than hold and fade: each switch turns the
    // fade around where it is, and nothing that is still heard is ever reset.
    auto shell = makeShell();
    setParameter(*shell, "kGain", 0.5f);
    const StereoSignal input = sine(300 * 40, 1000.0f, 1.6f, 44100.0f);
    std::vector<float> output;
    for (int block = 0; block < 40; ++block) {
        if (block % 2 == 1) {
            setParameter(*shell, "kBypass", block % 4 == 1 ? 1.0f : 0.0f);
        } else if (block > 0) {
            setParameter(*shell, "_kLimiterEnable", block % 8 == 2 ? 0.0f : 1.0f);
        }
        StereoSignal part(300);
        std::copy_n(input.left.begin() + block * 300, 300, part.left.begin());
        std::copy_n(input.right.begin() + block * 300, 300, part.right.begin());
        const StereoSignal out = run(*shell, part, 300);
        output.insert(output.end(), out.left.begin(), out.left.end());
    }
    EXPECT_LE(largestStep(output, 200), 1.02f * largestStep(sine(4096, 1000.0f, 1.6f, 44100.0f).left));
    EXPECT_LE(longestSilence(std::vector<float>(output.begin() + 200, output.end())), 1u);
}

TEST(CBrimoral_TarsisPluginTest, OneBufferForBothChannelsKeepsTheLatencyInEveryRouteAndFade)
{
    // A mono host bus hands the same buffer for left and right, in and out. Every route, and the
    // fades between them, delay the signal once by the latency, never twice.
    auto runMono = [](CBrimoral_TarsisPlugin& shell, std::vector<float> signal, int blockSize) {
        for (size_t at = 0; at < signal.size(); at += size_t(blockSize)) {
            const int frames = int(std::min(size_t(blockSize), signal.size() - at));
            float* channels[2] = {signal.data() + at, signal.data() + at};
            Tarsis::AudioBusInformation buses(channels, 1, channels, 1, frames);
            buses.hostTime.tempo = 120.0f;
            shell.processAudio(buses);
        }
        return signal;
    };
    for (Route route : {Route::kLimiterOn, Route::kLimiterOff, Route::kBypass}) {
        SCOPED_TRACE(static_cast<int>(route));
        auto shell = makeShell();
        selectRoute(*shell, route);
        shell->reset();
        std::vector<float> pulse(2048, 0.0f);
        pulse[300] = 0.5f;
        const std::vector<float> out = runMono(*shell, pulse, 256);
        EXPECT_EQ(peakIndex(out), 300u + 89u);
        EXPECT_FLOAT_EQ(out[389], 0.5f);
        // Into another route while a sine plays: no doubled delay shows as a step or a gap.
        selectRoute(*shell, route == Route::kLimiterOn ? Route::kBypass : Route::kLimiterOn);
        const StereoSignal sineIn = sine(8192, 1000.0f, 0.5f, 44100.0f);
        const std::vector<float> faded = runMono(*shell, sineIn.left, 256);
        EXPECT_LE(largestStep(faded), 1.02f * largestStep(sineIn.left));
        EXPECT_NEAR(faded[8000], sineIn.left[8000 - 89], 1e-6f);
    }
}

TEST(CBrimoral_TarsisPluginTest, InputAndOutputGainsScaleTheSignalExceptInBypass)
{
    struct Case
    {
        float inputGain;
        float outputGain;
        bool bypass;
        float expected;
    };
    const Case cases[] = {
        {2.0f, 1.0f, false, 0.4f},  {1.0f, 0.5f, false, 0.1f}, {0.0f, 1.0f, false, 0.0f},
        {2.0f, 0.25f, false, 0.1f}, {2.0f, 0.5f, true, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputGain << " " << c.outputGain << " " << c.bypass);
        auto shell = makeShell();
        setParameter(*shell, "_kLimiterEnable", 0.0f);   // nothing may be limited here
        setParameter(*shell, "_kInputGain", c.inputGain);
        setParameter(*shell, "_kOutputGain", c.outputGain);
        setParameter(*shell, "kBypass", c.bypass ? 1.0f : 0.0f);
        const StereoSignal out = run(*shell, sine(44100, 1000.0f, 0.2f, 44100.0f));
        // Gains glide to a change: measure after they have settled.
        EXPECT_NEAR(absMax(out.left, 22050), c.expected, 2e-3f);
        EXPECT_NEAR(absMax(out.right, 22050), c.expected, 2e-3f);
    }
}

TEST(CBrimoral_TarsisPluginTest, InputGainReachesTheEffectAndBypassLeavesTheLimiterOut)
{
    auto shell = makeShell();
    setParameter(*shell, "_kInputGain", 2.0f);
    setParameter(*shell, "kBypass", 1.0f);
    // 0 dB in bypass stays 0 dB, though input gain and limiter would change it otherwise.
    StereoSignal out = run(*shell, sine(8192, 1000.0f, 1.0f, 44100.0f));
    EXPECT_NEAR(absMax(out.left, 1000), 1.0f, 3e-3f);
    setParameter(*shell, "kBypass", 0.0f);
    out = run(*shell, sine(44100, 1000.0f, 1.0f, 44100.0f));
    EXPECT_LE(absMax(out.left), 1.0f);   // +6 dB into the effect, held at full scale by the limiter
    float gain = 0.0f;
    shell->getLimiterGR(gain);
    EXPECT_NEAR(gain, 0.5f, 0.05f);
}

TEST(CBrimoral_TarsisPluginTest, LimiterKeepsABurstAtFullScaleWithAutomaticRelease)
{
    auto shell = makeShell();
    setParameter(*shell, "_kLimiterRelease", 0.9f);
    StereoSignal input = sine(44100, 500.0f, 0.25f, 44100.0f);
    const StereoSignal burst = sine(8820, 500.0f, 4.0f, 44100.0f);   // +12 dB over full scale
    std::copy(burst.left.begin(), burst.left.end(), input.left.begin() + 11025);
    std::copy(burst.right.begin(), burst.right.end(), input.right.begin() + 11025);
    const StereoSignal out = run(*shell, input);
    EXPECT_LE(absMax(out.left), 1.0f);
    EXPECT_LE(absMax(out.right), 1.0f);
    // After the burst the quiet signal comes back at its own level once the release has run.
    EXPECT_NEAR(absMax(out.left, 40000), 0.25f, 0.01f);
    float gain = 0.0f;
    shell->getLimiterGR(gain);
    EXPECT_GT(gain, 0.9f);
    setParameter(*shell, "_kLimiterEnable", 0.0f);
    shell->getLimiterGR(gain);
    EXPECT_EQ(gain, 1.0f);
}

TEST(CBrimoral_TarsisPluginTest, ResetAskedForOnTheMainThreadIsTakenAtTheNextBlock)
{
    auto shell = makeShell();
    CTestEffect* effect = testEffectOf(*shell);
    run(*shell, sine(1024, 100.0f, 0.5f, 44100.0f));
    const int before = effect->resetCount;
    shell->reset();
    setParameter(*shell, "kBypass", 1.0f);   // asks for no reset of its own
    EXPECT_EQ(effect->resetCount, before);
    run(*shell, StereoSignal(64));
    EXPECT_EQ(effect->resetCount, before + 1);   // every request, taken once
    run(*shell, StereoSignal(64));
    EXPECT_EQ(effect->resetCount, before + 1);

    // A chunk or preset load asks the effect alone for a reset: taken at the next block too.
    char* data = nullptr;
    long length = 0;
    effect->getDataChunk(&data, length);
    std::vector<char> chunk(data, data + length);
    effect->beginSetPreset();
    effect->setDataChunk(chunk.data(), length);
    effect->endSetPreset();
    EXPECT_EQ(effect->resetCount, before + 1);
    run(*shell, StereoSignal(64));
    EXPECT_EQ(effect->resetCount, before + 2);
}

TEST(CBrimoral_TarsisPluginTest, OnlyAValidHostTempoReachesTheEffect)
{
    auto shell = makeShell();
    CTestEffect* effect = testEffectOf(*shell);
    run(*shell, StereoSignal(64), 64, 140.0f);
    EXPECT_EQ(effect->getTempo(), 140.0f);
    const int changes = effect->tempoChanges;
    for (float bad : {0.0f, -120.0f, NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        run(*shell, StereoSignal(64), 64, bad);
        EXPECT_EQ(effect->getTempo(), 140.0f);
    }
    run(*shell, StereoSignal(64), 64, 140.0f);
    EXPECT_EQ(effect->tempoChanges, changes);   // an unchanged tempo is not passed again
}

TEST(CBrimoral_TarsisPluginTest, MetersHoldTheLargestPeakSinceTheLastRead)
{
    auto shell = makeShell();
    shell->setEditor(new COpenEditor());
    shell->onEditorOpen();
    setParameter(*shell, "_kOutputGain", 0.5f);
    shell->reset();   // the gain jumps to its target at the next block
    run(*shell, impulse(512, 100, 0.8f));
    run(*shell, impulse(512, 10, 0.4f));
    float in[2] = {0, 0};
    float out[2] = {0, 0};
    shell->getInputVUValues(in);
    shell->getOutputVUValues(out);
    EXPECT_FLOAT_EQ(in[0], 0.8f);
    EXPECT_FLOAT_EQ(in[1], 0.8f);
    EXPECT_FLOAT_EQ(out[0], 0.4f);   // the 0.8 impulse at half gain
    // A second read with no block between returns the same; the next block replaces them.
    shell->getInputVUValues(in);
    EXPECT_FLOAT_EQ(in[0], 0.8f);
    run(*shell, impulse(512, 10, 0.1f));
    shell->getInputVUValues(in);
    EXPECT_FLOAT_EQ(in[0], 0.1f);
    // In bypass both meters show the output (read once the switch has faded).
    setParameter(*shell, "kBypass", 1.0f);
    run(*shell, StereoSignal(2048));
    shell->getInputVUValues(in);
    shell->getOutputVUValues(out);
    run(*shell, impulse(512, 10, 0.3f));
    shell->getInputVUValues(in);
    shell->getOutputVUValues(out);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(in[0], 0.3f);
}

TEST(CBrimoral_TarsisPluginTest, LongerBlocksAfterABlockSizeChangeAndOversizedBlocksRunWhole)
{
    auto shell = makeShell();
    shell->setEditor(new COpenEditor());
    const StereoSignal input = impulse(4096, 3000);
    StereoSignal out = run(*shell, input, 256);
    EXPECT_EQ(peakIndex(out.left), 3089u);
    // The host raises the block size between blocks (on its audio thread, as VST 2 hosts do).
    shell->setBlockSize(2048);
    out = run(*shell, input, 2048);
    EXPECT_EQ(peakIndex(out.left), 3089u);
    // A block above the block size is run in pieces rather than overrun the buffers.
    out = run(*shell, input, 4096);
    EXPECT_EQ(peakIndex(out.left), 3089u);
    shell->setBlockSize(0);
    EXPECT_EQ(shell->getBlockSize(), 2048);
}

TEST(CBrimoral_TarsisPluginTest, BlockSizeChangesDuringProcessingNeverTouchFreedBuffers)
{
    auto shell = makeShell();
    shell->setEditor(new COpenEditor());
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        StereoSignal in = sine(64, 1000.0f, 0.5f, 44100.0f);
        StereoSignal out(64);
        float* inputs[2] = {in.left.data(), in.right.data()};
        float* outputs[2] = {out.left.data(), out.right.data()};
        while (!stop) {
            Tarsis::AudioBusInformation buses(inputs, 1, outputs, 1, 64);
            shell->processAudio(buses);
            float peaks[2];
            shell->getInputVUValues(peaks);
        }
    });
    for (int i = 0; i < 300; ++i) {
        shell->setBlockSize(64 + (i % 7) * 100);
        setParameter(*shell, "kBypass", static_cast<float>(i % 2));
        setParameter(*shell, "_kLimiterEnable", static_cast<float>((i / 2) % 2));
    }
    stop = true;
    audio.join();
    SUCCEED();
}
