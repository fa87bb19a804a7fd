// The shell's audio path with the test effect inside: latency by impulse in every route, the
// limiter switch, gains, limiting, meters, tempo and the reset taken at the next block.
#include "ShellTestSupport.h"

#include "TarsisCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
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

TEST(CBrimoral_TarsisPluginTest, SwitchingTheLimiterOnGivesALookAheadOfSilence)
{
    auto shell = makeShell();
    setParameter(*shell, "_kLimiterEnable", 0.0f);
    const StereoSignal constant = [] {
        StereoSignal s(1024);
        std::fill(s.left.begin(), s.left.end(), 0.5f);
        std::fill(s.right.begin(), s.right.end(), 0.5f);
        return s;
    }();
    StereoSignal out = run(*shell, constant);
    EXPECT_FLOAT_EQ(out.left[1000], 0.5f);   // off: the effect's output, delayed and unlimited

    setParameter(*shell, "_kLimiterEnable", 1.0f);
    out = run(*shell, constant);
    EXPECT_EQ(absMax(out.left, 0, 89), 0.0f);
    EXPECT_EQ(absMax(out.right, 0, 89), 0.0f);
    EXPECT_FLOAT_EQ(out.left[89], 0.5f);
    EXPECT_EQ(shell->getOutputLatency(), 89);

    // Switching it off again keeps the latency: the look-ahead delay was kept current.
    setParameter(*shell, "_kLimiterEnable", 0.0f);
    out = run(*shell, constant);
    EXPECT_FLOAT_EQ(out.left[0], 0.5f);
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
    setParameter(*shell, "kBypass", 1.0f);   // the effect's own bypass reset is a request too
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
    // In bypass both meters show the output.
    setParameter(*shell, "kBypass", 1.0f);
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
