// Every product bundle, loaded from the build the way a Linux host loads it, driven through the
// VST 3 and the VST 2 test hosts at its default settings and with every parameter turned up: the
// rates and block sizes hosts use, latency as measured against latency as reported, bad input
// bursts, bypass toggled and every parameter automated while a tone plays, reset, a sample-rate
// change and a state round trip into a fresh instance.
#include "BypassSwitchSteps.h"
#include "CVst2Host.h"
#include "CVst3Plugin.h"
#include "TestTones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace TarsisTestHost;
using TestTones::Stereo;

namespace {

struct Product
{
    const char* name;
    char id[5];
};

const Product kProducts[] = {
    {"QuarvoCentrix", "Qcnx"},    {"QuarvoChopline", "Qchl"},  {"QuarvoCurvex", "Qcrv"},
    {"QuarvoGrizzle", "Qgrz"},    {"QuarvoHallora", "QHlr"},   {"QuarvoHoldwane", "Qhld"},
    {"QuarvoPlatterine", "Qplt"}, {"QuarvoPrismel", "QPRM"},   {"QuarvoPunchform", "Qpnf"},
    {"QuarvoQuietor", "Qqtr"},    {"QuarvoReactol", "QRCT"},   {"QuarvoSemivo", "Qsmv"},
    {"QuarvoSibilo", "Qsib"},     {"QuarvoSpreadmix", "QspX"}, {"QuarvoSweepling", "Qswp"},
    {"QuarvoVelumbra", "Qvlb"},   {"QuarvoVocorra", "Qvcr"},
};

// The settings each case runs at: as loaded, and two with every parameter turned up.
enum class Setting
{
    Default,
    AllHigh,
    AllThreeQuarters
};
// The checks a product may answer differently on purpose, each with its reason.
enum class Check
{
    ResetForgets,         // silence after a reset sounds as in a fresh instance
    SameSoundOnRestore,   // a restored instance nulls against the original
    BypassSwitchSteps,    // no output step at a bypass switch beyond the effect's own
    AutomationSteps       // a parameter moving makes no kink beyond those of its still settings
};

struct Exemption
{
    const char* product;
    Check check;
    const char* reason;
    bool turnedUpOnly = false;         // the default settings are checked all the same
    const char* parameter = nullptr;   // one parameter's automation (its title), or all of them
};

const Exemption kExemptions[] = {
    {"QuarvoGrizzle", Check::ResetForgets,
     "the engine's equaliser states and glides run on across transport stops; saved sound relies on it"},
    {"QuarvoPlatterine", Check::SameSoundOnRestore,
     "the record noise and crackle are random: two instances never null, their levels are compared instead"},
    {"QuarvoPlatterine", Check::BypassSwitchSteps,
     "random crackle makes steps of its own at any moment; its level is checked instead"},
    {"QuarvoPlatterine", Check::AutomationSteps, "random crackle makes steps of its own at any moment"},
    {"QuarvoQuietor", Check::AutomationSteps, "with the default attack of 0 ms the gate opens at once", false,
     "Threshold"},
    // Found by this table and left open (reported): a switch or a modulated setting that steps.
    {"QuarvoCurvex", Check::AutomationSteps, "one odd sample where the filter moves", false,
     "Filter Position Pre"},
    {"QuarvoSemivo", Check::AutomationSteps, "a grain size change steps the grains", false, "Grain Size"},
    {"QuarvoVelumbra", Check::AutomationSteps, "a new FFT engine starts from silence", false, "FFT Size"},
    {"QuarvoVelumbra", Check::AutomationSteps, "a new FFT engine starts from silence", false,
     "FFT Oversample"},
    {"QuarvoVocorra", Check::AutomationSteps, "robotize starts abruptly", false, "Robotize"},
    {"QuarvoVocorra", Check::AutomationSteps, "robotize starts abruptly", false, "Env1 -> Robotize"},
    {"QuarvoVocorra", Check::AutomationSteps, "robotize starts abruptly", false, "Env2 -> Robotize"},
    {"QuarvoVocorra", Check::AutomationSteps, "robotize starts abruptly", false, "Folwr1 -> Robotize"},
};

const char* exemptionOf(const Product& product, Check check, Setting setting = Setting::AllHigh,
                        const std::string& parameter = {})
{
    for (const Exemption& e : kExemptions) {
        if (e.check == check && std::string(e.product) == product.name &&
            (!e.turnedUpOnly || setting != Setting::Default) &&
            (e.parameter == nullptr || parameter == e.parameter)) {
            return e.reason;
        }
    }
    return nullptr;
}

std::string bundleOf(const Product& product)
{
    return std::string(TARSIS_PRODUCT_BUNDLES) + "/" + product.name + ".vst3";
}

std::string libraryOf(const Product& product)
{
    return bundleOf(product) + "/Contents/x86_64-linux/" + product.name + ".so";
}

#ifdef TARSIS_SWEEP_SMALL_GRID
const double kRates[] = {44100.0, 96000.0};
const std::vector<std::vector<int32>> kBlockPatterns = {{17}, {512, 7, 4096, 1, 300, 64}};
#else
const double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
// The last pattern is a host that changes its block size from call to call within the maximum.
const std::vector<std::vector<int32>> kBlockPatterns = {{1},   {17},   {64},
                                                        {512}, {4096}, {512, 7, 4096, 1, 300, 64}};
#endif
constexpr int32 kMaxBlock = 4096;

const Setting kSettings[] = {Setting::Default, Setting::AllHigh, Setting::AllThreeQuarters};

const char* nameOf(Setting setting)
{
    switch (setting) {
    case Setting::Default:
        return "default";
    case Setting::AllHigh:
        return "every parameter at 1";
    default:
        return "every parameter at 0.75";
    }
}

bool allFinite(const Stereo& s, size_t from = 0)
{
    for (size_t i = from; i < s.size(); ++i) {
        if (!std::isfinite(s.left[i]) || !std::isfinite(s.right[i])) {
            return false;
        }
    }
    return true;
}

float absMax(const std::vector<float>& x, size_t from = 0, size_t to = size_t(-1))
{
    float m = 0.0f;
    for (size_t i = from; i < std::min(to, x.size()); ++i) {
        m = std::max(m, std::fabs(x[i]));
    }
    return m;
}

double rms(const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += double(x[i]) * x[i];
    }
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

Stereo toneSignal(double rate, size_t frames, double hz = 997.0, double amplitude = 0.25)
{
    Stereo s(frames);
    TestTones::addTone(s, hz, amplitude, rate);
    return s;
}

Stereo noiseSignal(size_t frames, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = uniform(random);
        s.right[i] = uniform(random);
    }
    return s;
}

// The lag in [0, maxLag] at which output best matches input (both channels).
size_t correlationLag(const Stereo& in, const Stereo& out, size_t maxLag)
{
    size_t best = 0;
    double bestValue = -1.0;
    for (size_t lag = 0; lag <= maxLag && lag < out.size(); ++lag) {
        double sum = 0.0;
        for (size_t i = lag; i < out.size(); ++i) {
            sum += double(out.left[i]) * in.left[i - lag] + double(out.right[i]) * in.right[i - lag];
        }
        if (sum > bestValue) {
            bestValue = sum;
            best = lag;
        }
    }
    return best;
}

// The largest difference between out[i] and in[i - lag] over [from, out.size()).
float delayedNull(const Stereo& in, const Stereo& out, size_t lag, size_t from)
{
    float m = 0.0f;
    for (size_t i = std::max(from, lag); i < out.size(); ++i) {
        m = std::max(
            {m, std::fabs(out.left[i] - in.left[i - lag]), std::fabs(out.right[i] - in.right[i - lag])});
    }
    return m;
}

// Renders through a VST 2 effect with as many inputs as it declares (a silent side chain when it
// has one): a host always hands over every input it was told of.
std::vector<std::vector<float>> renderVst2(Vst2TestHost::CVst2Host& host, const std::vector<float>& signal,
                                           VstInt32 block)
{
    const std::vector<float> silence(signal.size());
    return host.render(signal, block, host.effect()->numInputs > 2 ? &silence : nullptr);
}

// A VST 3 instance of a product set up at a rate.
class Vst3Instance
{
public:
    Vst3Instance(CVst3Module& module, const Product& product) : plugin(module, classIdFor(product.id))
    {
        if (!plugin.isValid() || plugin.initialize() != kResultOk) {
            return;
        }
        const int32 count = plugin.controller()->getParameterCount();
        for (int32 i = 0; i < count; ++i) {
            ParameterInfo info{};
            plugin.controller()->getParameterInfo(i, info);
            if ((info.flags & ParameterInfo::kIsBypass) != 0) {
                bypass = info.id;
            } else if ((info.flags & ParameterInfo::kCanAutomate) != 0 &&
                       (info.flags & (ParameterInfo::kIsReadOnly | ParameterInfo::kIsProgramChange)) == 0) {
                automatable.push_back(info.id);
                titles.push_back(utf16ToUtf8(info.title));
            }
        }
        ready = bypass != ParamID(-1);
    }

    bool start(double rate, int32 maxBlock = kMaxBlock)
    {
        this->rate = rate;
        return plugin.setup(rate, maxBlock) == kResultOk && plugin.setActive(true) == kResultOk;
    }

    void apply(Setting setting)
    {
        if (setting == Setting::Default) {
            return;
        }
        // The output limiter's release stays: at a second it holds the level down after a full-scale
        // burst for longer than the checks wait.
        CParameterChanges changes;
        for (size_t i = 0; i < automatable.size(); ++i) {
            if (titles[i] != "Output Limiter Release") {
                changes.add(automatable[i], 0, setting == Setting::AllHigh ? 1.0 : 0.75);
            }
        }
        plugin.flushParameters(&changes);
    }

    void setBypass(bool on)
    {
        CParameterChanges changes;
        changes.add(bypass, 0, on ? 1.0 : 0.0);
        plugin.flushParameters(&changes);
    }

    uint32 latency() { return plugin.processor()->getLatencySamples(); }

    // Runs in through the instance in blocks cycling through pattern; changes go with the first
    // block, or with the block whose range holds each point when perBlock is given.
    Stereo render(const Stereo& in, const std::vector<int32>& pattern,
                  const std::function<void(CParameterChanges&, size_t, int32)>& perBlock = {})
    {
        Stereo input = in, out(in.size());
        size_t at = 0;
        for (size_t b = 0; at < in.size(); ++b) {
            const auto n = int32(std::min<size_t>(size_t(pattern[b % pattern.size()]), in.size() - at));
            float* ins[2] = {input.left.data() + at, input.right.data() + at};
            float* outs[2] = {out.left.data() + at, out.right.data() + at};
            CParameterChanges changes;
            if (perBlock) {
                perBlock(changes, at, n);
            }
            plugin.process(ins, outs, n, perBlock ? &changes : nullptr);
            at += size_t(n);
        }
        return out;
    }

    void reset()
    {
        plugin.setActive(false);
        plugin.setActive(true);
    }

    CVst3Plugin plugin;
    ParamID bypass = ParamID(-1);
    std::vector<ParamID> automatable;
    std::vector<std::string> titles;
    double rate = 48000.0;
    bool ready = false;
};

class ProductSweepTest : public ::testing::TestWithParam<Product>
{
protected:
    void SetUp() override
    {
        module = std::make_unique<CVst3Module>(bundleOf(GetParam()));
        ASSERT_TRUE(module->isLoaded()) << module->error();
    }

    std::unique_ptr<Vst3Instance> make()
    {
        auto instance = std::make_unique<Vst3Instance>(*module, GetParam());
        EXPECT_TRUE(instance->ready) << GetParam().name << ": not created, or no bypass parameter";
        return instance;
    }

    std::unique_ptr<CVst3Module> module;
};

// At every rate: bypass on gives the input delayed by exactly the reported latency, and at every
// block pattern the default sound passes a tone at the same level, finite throughout.
TEST_P(ProductSweepTest, RatesAndBlockSizesKeepLatencyAndLevel)
{
    for (const double rate : kRates) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        auto instance = make();
        ASSERT_TRUE(instance->ready);
        ASSERT_TRUE(instance->start(rate));
        const size_t latency = instance->latency();
        const auto settle = size_t(0.03 * rate);

        instance->setBypass(true);
        const Stereo noise = noiseSignal(latency + settle + size_t(0.02 * rate));
        const Stereo bypassed = instance->render(noise, {512});
        EXPECT_LT(delayedNull(noise, bypassed, latency, latency + settle), 1e-6f)
            << "bypass does not give the input delayed by the reported " << latency << "; correlation finds "
            << correlationLag(noise, bypassed, latency + settle);

        instance->setBypass(false);

        // Mix fully dry: the effect's own dry path lines up with the reported latency and keeps the
        // level (some dry paths run through a crossover's all-pass sum or a converter, so are not a
        // plain delay).
        const int64_t mix = instance->plugin.findParameter("Mix");
        if (mix >= 0) {
            const double mixDefault = instance->plugin.controller()->getParamNormalized(ParamID(mix));
            CParameterChanges changes;
            changes.add(ParamID(mix), 0, 0.0);
            instance->plugin.flushParameters(&changes);
            instance->reset();
            const size_t at = 100;
            Stereo impulse(latency + at + size_t(0.02 * rate));
            impulse.left[at] = impulse.right[at] = 0.5f;
            const Stereo response = instance->render(impulse, {512});
            // Inner-rate converters put a fraction of a sample into the delay that a whole-sample
            // latency cannot state: the dry path may peak up to 25 microseconds off.
            const auto slack = size_t(std::max(1.0, 25e-6 * rate));
            for (const auto* channel : {&response.left, &response.right}) {
                const float peak = absMax(*channel);
                const auto onset = size_t(std::find_if(channel->begin(), channel->end(),
                                                       [&](float x) { return std::fabs(x) > 0.01f * peak; }) -
                                          channel->begin());
                const auto peakAt = size_t(std::find_if(channel->begin(), channel->end(),
                                                        [&](float x) { return std::fabs(x) == peak; }) -
                                           channel->begin());
                // A linear-phase path (the inner-rate converters) peaks at the latency, a minimum-phase
                // one (a crossover's sum) starts there.
                const size_t expected = at + latency;
                const size_t peakOff = peakAt > expected ? peakAt - expected : expected - peakAt;
                EXPECT_TRUE(onset == expected || peakOff <= slack)
                    << "the dry path starts at " << onset << " and peaks at " << peakAt << ", not at "
                    << expected;
            }
            // The level of a tone (the converters of inner-rate engines keep nothing above their band).
            instance->reset();
            const Stereo probe = toneSignal(rate, latency + size_t(0.06 * rate));
            const Stereo dry = instance->render(probe, {512});
            const size_t from = latency + size_t(0.02 * rate), count = size_t(0.04 * rate);
            for (const auto* channel : {&dry.left, &dry.right}) {
                EXPECT_NEAR(
                    TestTones::toDb(TestTones::toneAmplitude(*channel, 997.0, rate, from, count) / 0.25), 0.0,
                    0.5)
                    << "mix at dry changes the level";
            }
            changes.clear();
            changes.add(ParamID(mix), 0, mixDefault);
            instance->plugin.flushParameters(&changes);
        }
        instance->reset();
        const Stereo tone = toneSignal(rate, latency + size_t(0.08 * rate));
        const size_t from = latency + size_t(0.04 * rate);
        double firstLevel = -1.0;
        for (const auto& pattern : kBlockPatterns) {
            SCOPED_TRACE(testing::Message()
                         << "blocks of " << pattern.front() << " (" << pattern.size() << " sizes)");
            instance->reset();
            const Stereo out = instance->render(tone, pattern);
            ASSERT_TRUE(allFinite(out));
            const double level = rms(out.left, from, out.size()) + rms(out.right, from, out.size());
            EXPECT_GT(level, 0.01) << "the tone does not come through";
            if (firstLevel < 0.0) {
                firstLevel = level;
            } else {
                EXPECT_NEAR(TestTones::toDb(level / firstLevel), 0.0, 1.0)
                    << "the level depends on the block size";
            }
        }
    }
}

// After a burst of NaN, infinity, denormals or full-scale signals, the output stays finite and a
// tone comes through again at its level.
TEST_P(ProductSweepTest, BadInputBurstsLeaveNothingStuck)
{
    struct Burst
    {
        const char* name;
        std::function<float(size_t)> sample;
    };
    const Burst bursts[] = {
        {"NaN", [](size_t) { return std::numeric_limits<float>::quiet_NaN(); }},
        {"+Inf", [](size_t) { return std::numeric_limits<float>::infinity(); }},
        {"-Inf", [](size_t) { return -std::numeric_limits<float>::infinity(); }},
        {"NaN every other sample",
         [](size_t i) { return i % 2 != 0 ? std::numeric_limits<float>::quiet_NaN() : 0.5f; }},
        {"denormal", [](size_t i) { return (i % 2 != 0 ? 1.0f : -1.0f) * 1e-40f; }},
        {"+1", [](size_t) { return 1.0f; }},
        {"-1", [](size_t) { return -1.0f; }},
        {"square", [](size_t i) { return (i / 24) % 2 != 0 ? 1.0f : -1.0f; }},
    };
    const double rate = 48000.0;
    for (const Setting setting : kSettings) {
        SCOPED_TRACE(nameOf(setting));
        auto reference = make();
        ASSERT_TRUE(reference->ready);
        ASSERT_TRUE(reference->start(rate));
        reference->apply(setting);
        const size_t latency = reference->latency();
        const size_t burstAt = size_t(0.05 * rate), burstLength = size_t(0.02 * rate);
        const size_t recovered = burstAt + burstLength + latency + size_t(0.3 * rate);
        const Stereo tone = toneSignal(rate, recovered + size_t(0.05 * rate));
        const Stereo clean = reference->render(tone, {64});
        const double cleanLevel =
            rms(clean.left, recovered, clean.size()) + rms(clean.right, recovered, clean.size());
        for (const Burst& burst : bursts) {
            SCOPED_TRACE(burst.name);
            auto instance = make();
            ASSERT_TRUE(instance->start(rate));
            instance->apply(setting);
            Stereo input = tone;
            for (size_t i = burstAt; i < burstAt + burstLength; ++i) {
                input.left[i] = input.right[i] = burst.sample(i);
            }
            const Stereo out = instance->render(input, {64});
            EXPECT_TRUE(allFinite(out)) << "non-finite output";
            for (const auto* channel : {&out.left, &out.right}) {
                const double level = rms(*channel, recovered, out.size());
                const double cleanChannel =
                    rms(channel == &out.left ? clean.left : clean.right, recovered, clean.size());
                EXPECT_TRUE(std::isfinite(level)) << "a channel stays non-finite";
                if (setting == Setting::Default) {
                    EXPECT_NEAR(TestTones::toDb((level + 1e-9) / (cleanChannel + 1e-9)), 0.0, 3.0)
                        << "the tone does not come back at its level";
                } else if (cleanLevel > 0.01) {
                    // Turned up, the sound may move on its own: only a channel gone quiet counts.
                    EXPECT_GT(level, 0.01 * cleanChannel) << "a channel stays silent";
                }
            }
        }
    }
}

// Bypass switched on and off while a tone plays moves the output no faster than the tone and the
// effect's own output do.
TEST_P(ProductSweepTest, BypassToggledWhilePlayingDoesNotClick)
{
    const double rate = 48000.0;
    const char* exempt = exemptionOf(GetParam(), Check::BypassSwitchSteps);
    for (const Setting setting : kSettings) {
        SCOPED_TRACE(nameOf(setting));
        auto instance = make();
        ASSERT_TRUE(instance->ready);
        instance->apply(setting);
        ASSERT_TRUE(instance->start(rate));
        const TestSignals::BypassSteps steps =
            TestSignals::bypassSwitchSteps(instance->plugin, instance->bypass, rate, instance->latency());
        ASSERT_TRUE(std::isfinite(steps.atSwitch));
        if (exempt != nullptr) {
            EXPECT_LT(steps.peakAfter, 2.0f * steps.peakBefore + 0.1f) << exempt;
        } else {
            EXPECT_LE(steps.atSwitch, 1.5f * std::max(steps.steady, steps.tone) + 0.01f)
                << "a click at the bypass switch (own step " << steps.steady << ", tone's " << steps.tone
                << ")";
        }
    }
}

// A sweep's kinks grow with its speed: the bounds hold for a second's sweep.
constexpr double kSweepSeconds = 1.0;
const double kStillValues[] = {0.0, 0.25, 0.5, 0.75, 1.0};

// The largest second difference of either channel from a frame on: a sine's is tiny, a step's is
// the step, so a click stands out even where the sound moves fast.
float largestKink(const Stereo& s, size_t from)
{
    float m = 0.0f;
    for (size_t i = std::max<size_t>(from, 2); i < s.size(); ++i) {
        m = std::max({m, std::fabs(s.left[i] - 2.0f * s.left[i - 1] + s.left[i - 2]),
                      std::fabs(s.right[i] - 2.0f * s.right[i - 1] + s.right[i - 2])});
    }
    return m;
}

// Every parameter swept 0 -> 1 -> 0 over a second with sample-accurate points while a tone plays,
// one at a time (no kink beyond those of the parameter's still settings) and all together: the
// output stays finite and bounded.
TEST_P(ProductSweepTest, EveryParameterAutomatedKeepsTheOutputFinite)
{
    const double rate = 48000.0;
    auto instance = make();
    ASSERT_TRUE(instance->ready);
    ASSERT_TRUE(instance->start(rate));
    const auto length = size_t(kSweepSeconds * rate);
    const Stereo tone = toneSignal(rate, length, 440.0);
    auto sweep = [&](const std::vector<ParamID>& ids) {
        return instance->render(tone, {64}, [&](CParameterChanges& changes, size_t at, int32 n) {
            for (ParamID id : ids) {
                int32 index = 0;
                IParamValueQueue* queue = changes.addParameterData(id, index);
                for (int32 offset = 0; offset < n; offset += 16) {
                    const double t = double(at + size_t(offset)) / double(length);
                    queue->addPoint(offset, t < 0.5 ? 2.0 * t : 2.0 - 2.0 * t, index);
                }
            }
        });
    };
    auto set = [&](ParamID id, double value) {
        CParameterChanges changes;
        changes.add(id, 0, value);
        instance->plugin.flushParameters(&changes);
        instance->reset();
    };
    const size_t latency = instance->latency();
    // Kinks are compared from where a tone started from rest has settled.
    const size_t settled = latency + size_t(0.05 * rate);
    const Stereo shortTone = toneSignal(rate, settled + size_t(0.1 * rate), 440.0);
    for (size_t p = 0; p < instance->automatable.size(); ++p) {
        const std::string& title = instance->titles[p];
        SCOPED_TRACE(title);
        const ParamID id = instance->automatable[p];
        const double start = instance->plugin.controller()->getParamNormalized(id);
        instance->reset();
        const Stereo out = sweep({id});
        ASSERT_TRUE(allFinite(out));
        EXPECT_LT(std::max(absMax(out.left), absMax(out.right)), 4.0f);
        if (exemptionOf(GetParam(), Check::AutomationSteps, Setting::Default, title) == nullptr) {
            float still = 0.0f;
            for (const double value : kStillValues) {
                set(id, value);
                still = std::max(still, largestKink(instance->render(shortTone, {64}), settled));
            }
            EXPECT_LE(largestKink(out, settled), 2.0f * still + 0.04f) << "a click while it moves";
        }
        set(id, start);
    }
    const Stereo out = sweep(instance->automatable);
    EXPECT_TRUE(allFinite(out));
    EXPECT_LT(std::max(absMax(out.left), absMax(out.right)), 4.0f);
}

// Reset (setActive off and on) forgets what was played: silence afterwards sounds as it does in a
// fresh instance (generators may go on). A sample-rate change while set up brings the latency and
// the bypass delay to the new rate.
TEST_P(ProductSweepTest, ResetAndRateChangeStartAfresh)
{
    for (const Setting setting : kSettings) {
        SCOPED_TRACE(nameOf(setting));
        auto instance = make();
        ASSERT_TRUE(instance->ready);
        instance->apply(setting);
        ASSERT_TRUE(instance->start(48000.0));
        auto fresh = make();
        fresh->apply(setting);
        ASSERT_TRUE(fresh->start(48000.0));
        const Stereo silence(size_t(instance->latency()) + 4800);
        const Stereo quiet = fresh->render(silence, {256});
        Stereo loud = toneSignal(48000.0, 9600, 440.0, 0.9);
        instance->render(loud, {256});
        instance->reset();
        const Stereo after = instance->render(silence, {256});
        const char* exempt = exemptionOf(GetParam(), Check::ResetForgets, setting);
        for (const bool left : {true, false}) {
            if (exempt != nullptr) {
                break;
            }
            const auto& a = left ? after.left : after.right;
            const auto& q = left ? quiet.left : quiet.right;
            EXPECT_LE(rms(a, 0, a.size()), rms(q, 0, q.size()) * 1.5 + 1e-4)
                << "a reset keeps what was played";
        }

        for (const double rate : {96000.0, 44100.0}) {
            SCOPED_TRACE(testing::Message() << "to " << rate);
            instance->plugin.setActive(false);
            ASSERT_EQ(instance->plugin.setup(rate, kMaxBlock), kResultOk);
            ASSERT_EQ(instance->plugin.setActive(true), kResultOk);
            const size_t latency = instance->latency();
            auto other = make();
            ASSERT_TRUE(other->start(rate));
            EXPECT_EQ(latency, other->latency());
            instance->setBypass(true);
            const size_t settle = size_t(0.03 * rate);
            const Stereo input = noiseSignal(latency + settle + 2000);
            const Stereo out = instance->render(input, {512});
            EXPECT_LT(delayedNull(input, out, latency, latency + settle), 1e-6f)
                << "bypass delay does not follow the rate";
            instance->setBypass(false);
        }
    }
}

// A restored instance against the original over [from, end): a null, or for a product with random
// parts the level of each channel.
void expectSameSound(const Stereo& restored, const Stereo& original, size_t from, const char* random,
                     const char* what, float tolerance = 1e-5f)
{
    if (random == nullptr) {
        float worst = 0.0f;
        for (size_t i = from; i < original.size(); ++i) {
            worst = std::max({worst, std::fabs(restored.left[i] - original.left[i]),
                              std::fabs(restored.right[i] - original.right[i])});
        }
        EXPECT_LT(worst, tolerance) << what;
        return;
    }
    for (const bool left : {true, false}) {
        const auto& r = left ? restored.left : restored.right;
        const auto& o = left ? original.left : original.right;
        EXPECT_NEAR(TestTones::toDb((rms(r, from, r.size()) + 1e-9) / (rms(o, from, o.size()) + 1e-9)), 0.0,
                    1.0)
            << what << " (" << random << ")";
    }
}

// The state saved by one instance restores into a fresh one that then sounds as the original did
// from its own start, once the original's glides from the defaults have arrived: through VST 3
// (component state) and VST 2 (chunk, given before the effect is resumed, as hosts do).
TEST_P(ProductSweepTest, StateRestoresTheSameSound)
{
    const double rate = 48000.0;
    const char* random = exemptionOf(GetParam(), Check::SameSoundOnRestore);
    for (const Setting setting : kSettings) {
        SCOPED_TRACE(nameOf(setting));
        auto original = make();
        ASSERT_TRUE(original->ready);
        original->apply(setting);
        ASSERT_TRUE(original->start(rate));
        const size_t latency = original->latency();
        const Stereo input = noiseSignal(latency + size_t(rate), 11);
        const Stereo expected = original->render(input, {256});
        ASSERT_TRUE(allFinite(expected));
        const std::vector<uint8_t> state = original->plugin.saveState();
        ASSERT_FALSE(state.empty());

        auto restored = make();
        ASSERT_EQ(restored->plugin.loadState(state), kResultOk);
        ASSERT_TRUE(restored->start(rate));
        expectSameSound(restored->render(input, {256}), expected, latency + size_t(0.5 * rate), random,
                        "VST 3 state");
    }

    // The settings (or the chunk) come before the rate and block size: an effect that builds a
    // setting's engine on a worker has it in place by the time the block size is set.
    auto setUp = [](Vst2TestHost::CVst2Host& host, const std::function<void()>& settings) {
        host.dispatch(effOpen);
        settings();
        host.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        host.dispatch(effSetBlockSize, 0, 512);
        host.dispatch(effMainsChanged, 0, 1);
    };
    auto stereoOf = [](const std::vector<std::vector<float>>& channels) {
        Stereo s(channels[0].size());
        s.left = channels[0];
        s.right = channels[1];
        return s;
    };
    Vst2TestHost::CVst2Host host;
    ASSERT_NE(host.create(host.loadEntry(libraryOf(GetParam()))), nullptr) << host.error();
    setUp(host, [&] {
        for (VstInt32 i = 0; i < host.effect()->numParams; ++i) {
            if (host.text(effGetParamName, i) != "Bypass") {
                host.setParameter(i, 0.75f);
            }
        }
    });
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    const size_t latency = size_t(host.effect()->initialDelay);
    std::vector<float> signal = noiseSignal(latency + size_t(rate), 5).left;
    const Stereo expected = stereoOf(renderVst2(host, signal, 256));
    host.close();

    Vst2TestHost::CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(libraryOf(GetParam()))), nullptr);
    setUp(second, [&] { EXPECT_NE(second.setChunk(chunk, false), 0); });
    expectSameSound(stereoOf(renderVst2(second, signal, 256)), expected, latency + size_t(0.5 * rate), random,
                    "VST 2 chunk");

    // NaN input through VST 2 leaves the output finite.
    for (size_t i = 1000; i < 2000; ++i) {
        signal[i] = std::numeric_limits<float>::quiet_NaN();
    }
    EXPECT_TRUE(allFinite(stereoOf(renderVst2(second, signal, 256))))
        << "VST 2 output not finite after NaN input";
}

// The VST 2 side at every rate: initialDelay is the latency VST 3 reports, and bypass gives the
// input delayed by it; one instance taken through every rate (suspend, rate, resume) says the same.
TEST_P(ProductSweepTest, Vst2ReportsTheLatencyItHas)
{
    const Product& product = GetParam();
    auto bypassNull = [](Vst2TestHost::CVst2Host& host, double rate, size_t latency) {
        const size_t settle = size_t(0.03 * rate);
        const Stereo noise = noiseSignal(latency + settle + 2000);
        const auto out = renderVst2(host, noise.left, 512);
        Stereo bypassed(out[0].size());
        bypassed.left = out[0];
        bypassed.right = out[1];
        Stereo mono(noise.size());
        mono.left = mono.right = noise.left;
        return delayedNull(mono, bypassed, latency, latency + settle);
    };
    std::vector<size_t> latencies;
    for (const double rate : kRates) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        Vst2TestHost::CVst2Host host;
        auto entry = host.loadEntry(libraryOf(product));
        ASSERT_NE(entry, nullptr) << host.error();
        ASSERT_NE(host.create(entry), nullptr);
        host.time.sampleRate = rate;
        host.start(float(rate), 512);
        const size_t latency = size_t(host.effect()->initialDelay);
        latencies.push_back(latency);
        {
            Vst3Instance same(*module, product);
            ASSERT_TRUE(same.start(rate));
            EXPECT_EQ(latency, same.latency()) << "VST 2 and VST 3 report different latencies";
        }
        const VstInt32 bypass = host.parameterIndex("Bypass");
        ASSERT_GE(bypass, 0);
        host.setParameter(bypass, 1.0f);
        EXPECT_LT(bypassNull(host, rate, latency), 1e-6f)
            << "VST 2 bypass is not the input delayed by initialDelay " << latency;
    }

    Vst2TestHost::CVst2Host host;
    ASSERT_NE(host.create(host.loadEntry(libraryOf(product))), nullptr);
    host.start(48000.0f, 512);
    host.setParameter(host.parameterIndex("Bypass"), 1.0f);
    for (size_t r = std::size(kRates); r-- > 0;) {
        SCOPED_TRACE(testing::Message() << "one instance moved to " << kRates[r]);
        host.dispatch(effMainsChanged, 0, 0);
        host.time.sampleRate = kRates[r];
        host.dispatch(effSetSampleRate, 0, 0, nullptr, float(kRates[r]));
        host.dispatch(effMainsChanged, 0, 1);
        EXPECT_EQ(size_t(host.effect()->initialDelay), latencies[r]);
        EXPECT_LT(bypassNull(host, kRates[r], latencies[r]), 1e-6f);
    }
}

// A setting built on a worker thread (an oversampling factor) may take over a block earlier or
// later on a busy machine: what instances may differ by, well below anything one shared state
// would leave.
constexpr float kAcrossInstances = 1e-3f;

// Instances share a library: one running at another rate (or with other settings) in the same
// host changes nothing in another's sound.
TEST_P(ProductSweepTest, InstancesAtOtherRatesDoNotMeet)
{
    const char* random = exemptionOf(GetParam(), Check::SameSoundOnRestore);
    auto render48k = [&] {
        auto instance = make();
        instance->apply(Setting::AllThreeQuarters);
        EXPECT_TRUE(instance->start(48000.0));
        const size_t latency = instance->latency();
        return std::make_pair(instance->render(noiseSignal(latency + 24000, 9), {256}), latency);
    };
    const auto [before, latency] = render48k();
    {
        auto other = make();
        other->apply(Setting::AllHigh);
        ASSERT_TRUE(other->start(192000.0));
        other->render(noiseSignal(other->latency() + 19200, 2), {4096});
        const auto [during, unused] = render48k();
        expectSameSound(during, before, latency, random, "beside an instance at 192 kHz", kAcrossInstances);
    }
    const auto [after, unused] = render48k();
    expectSameSound(after, before, latency, random, "after an instance at 192 kHz", kAcrossInstances);
}

INSTANTIATE_TEST_SUITE_P(AllProducts, ProductSweepTest, ::testing::ValuesIn(kProducts),
                         [](const testing::TestParamInfo<Product>& info) {
                             return std::string(info.param.name);
                         });

}   // namespace
