// The gate pattern engine on signals: tick lengths, gate length and glides, contour, edges, decay,
// ties, shuffle, rows and width, mix, the clock at any position, and damaged settings.
#include "ChoplineTestSignals.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

using libFX::CChopline;
using namespace ChoplineTest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}   // namespace

// At 120 bpm and 44.1 kHz a quarter note is 22050 samples, so 1/16 lasts 5512.5. Ticks need not be
// whole samples, and the error must not add up over the pattern.
TEST(CChoplineTest, TicksLastTheirNoteValueInTheTempo)
{
    struct Case
    {
        int speed;
        double tickSamples;
    };
    const Case cases[] = {
        {3, 5512.5},     // "1/16"
        {2, 2756.25},    // "1/32"
        {11, 3675.0},    // "1/16T": two thirds
        {19, 8268.75},   // "1/16D": one and a half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        CChopline engine;
        setUpEngine(engine, "x.", nullptr, c.speed);
        engine.setGateLenth(0.5f);
        EXPECT_DOUBLE_EQ(engine.getSingleTickSampleLen(), c.tickSamples);
        const Stereo gain = gains(engine, size_t(c.tickSamples * 9));
        // The gate opens at every second tick, on the first sample at or after its start.
        std::vector<size_t> opened = openings(gain.left);
        // The run covers nine ticks. The first tick is open from the start and does not count as
        // an opening, so ticks 2, 4, 6 and 8 remain.
        ASSERT_EQ(opened.size(), 4u);
        for (size_t k = 0; k < opened.size(); ++k) {
            // For 1/32 the first opening is due at 2 x 2756.25 = 5512.5, so on sample 5513.
            EXPECT_NEAR(double(opened[k]), std::ceil(double(k + 1) * 2.0 * c.tickSamples), 1.0) << k;
        }
    }
}

// The gate setting opens half the tick at 0, three quarters at 0.5 and the whole tick at 1. The
// glide takes the last 4 % of that open part: with gate 0 position 0.49 is 98 % of it, halfway
// down.
TEST(CChoplineTest, GateLengthAndTheFiveMillisecondGlide)
{
    // 120 bpm, 44.1 kHz, "1/16": 5 ms are 4 % of a tick.
    struct Case
    {
        const char* pattern;
        float gate;
        double ticks;   // position
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {"x.", 1.0f, 0.5, 1.0f, 0.0f},     // open over the whole tick
        {"x.", 1.0f, 0.955, 1.0f, 0.0f},   // before the glide
        {"x.", 1.0f, 0.98, 0.5f, 0.01f},   // halfway through the glide to silence
        {"x.", 1.0f, 1.5, 0.0f, 0.0f},     // the next tick is off
        {"x.", 0.0f, 0.25, 1.0f, 0.0f},    // gate 0: the first half is open
        {"x.", 0.0f, 0.49, 0.5f, 0.01f},   // the glide is the open part's last 4 %
        {"x.", 0.0f, 0.6, 0.0f, 0.0f},
        {"x5", 1.0f, 0.98, 0.75f, 0.01f},   // full gate: glides to the next tick's level instead
        {"x5", 1.0f, 1.5, 0.5f, 0.0f},
        {"x5", 0.5f, 0.8, 0.0f, 0.0f},   // a shorter gate always closes (gate 0.5: 3/4 open)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " gate " + std::to_string(c.gate) + " at " +
                     std::to_string(c.ticks));
        CChopline engine;
        setUpEngine(engine, c.pattern);
        engine.setGateLenth(c.gate);
        const Stereo gain = gains(engine, size_t(2 * kSixteenthAt120));
        EXPECT_NEAR(gainAt(gain.left, c.ticks), c.expected, c.tolerance);
    }
}

// Halving the rate doubles the coefficient, so the smoothing takes the same time at either rate.
// The level changes are chosen small enough that the first step stays below the edge ramp's 1000 /
// rate, about 0.0227 at 44.1 kHz, which would otherwise hide the coefficient.
TEST(CChoplineTest, ContourSmoothsTowardTheGateByItsCoefficient)
{
    // The first step after the gate's level changes is coefficient x the change.
    struct Case
    {
        float contour;
        float rate;
        float newLevel;
        float coefficient;
        float tolerance;
    };
    const Case cases[] = {
        {0.0f, 44100.0f, 0.5f, 0.0005f, 2e-6f},
        {0.0f, 22050.0f, 0.5f, 0.001f, 2e-6f},
        {0.95f, 44100.0f, 0.9f, 0.1613f, 0.001f},
        {1.0f, 44100.0f, 0.98f, 1.0f, 1e-4f},   // no smoothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.contour) + " at " + std::to_string(c.rate));
        CChopline engine;
        setUpEngine(engine, "xx");
        engine.setSampleRate(c.rate);
        engine.setContour(c.contour);
        engine.resyncClock(0.0, true);
        Stereo gain = gains(engine, 100);
        // The measurement starts from a gain that has settled at exactly 1; a remainder of the
        // opening ramp would falsify the first step.
        ASSERT_EQ(gain.left.back(), 1.0f);
        CChopline::TickValues quieter;
        // Both levels are set, since a tick in a tie plays its chain level instead of its own.
        quieter.level = quieter.chainLevel = c.newLevel;
        engine.setTick(0, 0, quieter);
        engine.notifyPatternChanged();
        gain = gains(engine, 1);
        // Divides the first step by the full change: from 1 to 0.5 with 0.0005 the gain is
        // 0.99975, and 0.00025 / 0.5 gives 0.0005 back.
        EXPECT_NEAR((1.0f - gain.left[0]) / (1.0f - c.newLevel), c.coefficient, c.tolerance);
    }
}

TEST(CChoplineTest, EdgesRampOverOneMillisecondSoAHardGateDoesNotClick)
{
    for (const float rate : {44100.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        CChopline engine;
        setUpEngine(engine, "x.x.");
        engine.setSampleRate(rate);
        engine.setGateLenth(0.3f);
        engine.resyncClock(0.0, true);
        const double tick = engine.getSingleTickSampleLen();
        const size_t frames = size_t(tick * 4);
        // A low sine: hard edges on it would be steps of up to its full amplitude.
        Stereo signal = constant(frames);
        for (size_t i = 0; i < frames; ++i) {
            signal.left[i] = signal.right[i] = float(std::sin(2.0 * M_PI * 80.0 * double(i) / rate + 1.0));
        }
        Stereo gain = gains(engine, frames);
        // Back to position 0, so that the signal meets the same gate movements that were just
        // measured as gain.
        engine.resyncClock(0.0, true);
        for (size_t at = 0; at < frames; at += 64) {
            float* channels[2] = {signal.left.data() + at, signal.right.data() + at};
            engine.process(channels, int(std::min<size_t>(64, frames - at)));
        }
        float largestGainStep = 0.0f, largestSignalStep = 0.0f;
        for (size_t i = 1; i < frames; ++i) {
            largestGainStep = std::max(largestGainStep, std::fabs(gain.left[i] - gain.left[i - 1]));
            largestSignalStep = std::max(largestSignalStep, std::fabs(signal.left[i] - signal.left[i - 1]));
        }
        // A full swing in one millisecond moves at most 1000 / rate per sample: 0.0227 at 44.1 kHz
        // and 0.0104 at 96 kHz.
        EXPECT_LE(largestGainStep, 1000.0f / rate + 1e-6f);
        // The sine alone moves at most 0.0114 per sample at 44.1 kHz, so the limit leaves room for
        // the ramp but not for a hard edge.
        EXPECT_LT(largestSignalStep, 0.03f);
        // Open 1 ms after the tick starts (above 44.1 kHz contour 1 still smooths a little).
        const size_t reopened = size_t(std::ceil(2 * tick));
        // Looks 1.1 ms and one sample after tick 2 starts, 49 samples at 44.1 kHz, when the ramp
        // of about 44 is over.
        EXPECT_GT(gain.left[reopened + size_t(rate * 0.0011) + 1], 0.999f);
    }
}

// The gain follows (1 - phase) squared, for instance 0.25 in the middle of the tick. The last
// probe at 0.95 still lies before the closing glide, which starts at 0.96.
TEST(CChoplineTest, DecayFallsQuadraticallyAcrossTheOpenPart)
{
    CChopline engine;
    setUpEngine(engine, "x...");
    engine.setDecay(1.0f);
    const Stereo gain = gains(engine, size_t(kSixteenthAt120 * 2));
    for (const double phase : {0.25, 0.5, 0.75, 0.95}) {
        SCOPED_TRACE(phase);
        EXPECT_NEAR(gainAt(gain.left, phase), (1.0 - phase) * (1.0 - phase), 0.002);
    }
    EXPECT_EQ(gainAt(gain.left, 1.5), 0.0f);
}

TEST(CChoplineTest, TiedTicksHoldAtTheChainLevel)
{
    CChopline engine;
    // Tick 0 at 0.8 tied into tick 1 (own level 0.3): both play 0.8; tick 1 closes at the gate's end.
    setUpEngine(engine, "Hx..");
    // The tick is read, changed and written back so that its chain level and link stay as the
    // pattern set them; only its own level differs.
    CChopline::TickValues second = engine.getTick(0, 1);
    second.level = 0.3f;
    engine.setTick(0, 1, second);
    // With gate 0 an untied tick is closed from its middle on, so sound at 0.75 proves the tie and
    // silence at 1.75 proves that the tie ends with tick 1.
    engine.setGateLenth(0.0f);
    engine.notifyPatternChanged();
    engine.resyncClock(0.0, true);
    const Stereo gain = gains(engine, size_t(kSixteenthAt120 * 3));
    EXPECT_NEAR(gainAt(gain.left, 0.75), 0.8f, 1e-6f);   // the tie never closes
    EXPECT_NEAR(gainAt(gain.left, 1.0), 0.8f, 1e-6f);
    EXPECT_NEAR(gainAt(gain.left, 1.25), 0.8f, 1e-6f);
    EXPECT_EQ(gainAt(gain.left, 1.75), 0.0f);
    float smallest = 1.0f;
    // Starts after the opening ramp of about 44 samples and stops at 1.4 ticks, before tick 1
    // glides down towards 1.5. In between, the tick border must not show a dip.
    for (size_t i = 100; i < size_t(1.4 * kSixteenthAt120); ++i) {
        smallest = std::min(smallest, gain.left[i]);
    }
    EXPECT_NEAR(smallest, 0.8f, 1e-6f);

    // A tied last tick still glides at the pattern's end: to the first tick's level here.
    setUpEngine(engine, "5X");
    const Stereo end = gains(engine, size_t(kSixteenthAt120 * 2));
    EXPECT_EQ(gainAt(end.left, 1.5), 1.0f);
    EXPECT_NEAR(gainAt(end.left, 1.98), 0.75f, 0.01f);
}

// Both shuffled speeds shift by the same time: 0.75 of a 1/32 tick and 0.375 of a 1/16 tick are
// each about 2067 samples. A tick that a tie leads into is not delayed, since a gap would break
// the held note.
TEST(CChoplineTest, ShuffleDelaysTheOffTicks)
{
    struct Case
    {
        const char* name;
        int speed;
        const char* pattern;
        std::vector<double> delays;   // per tick, in ticks
    };
    const std::vector<double> none(8, 0.0);
    const Case cases[] = {
        {"1/32", 2, "xxxxxxxx", {0, 0, 0.75, 0, 0, 0, 0.75, 0}},
        {"1/16", 3, "xxxxxxxx", {0, 0.375, 0, 0.375, 0, 0.375, 0, 0.375}},
        {"1/8", 4, "xxxxxxxx", none},
        {"after a tie", 3, "xxXxxxxx", {0, 0.375, 0, 0, 0, 0.375, 0, 0.375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChopline engine;
        setUpEngine(engine, c.pattern, nullptr, c.speed);
        // Gate 0 closes every untied tick halfway, so there is silence before the next one and its
        // opening can be found.
        engine.setGateLenth(0.0f);
        engine.setShuffle(1.0f);
        engine.resyncClock(0.0, true);
        const double tick = engine.getSingleTickSampleLen();
        const Stereo gain = gains(engine, size_t(tick * 8));
        for (int t = 1; t < 8; ++t) {
            SCOPED_TRACE(t);
            if (t == 3 && std::string(c.name) == "after a tie") {
                EXPECT_GT(gain.left[size_t(t * tick + 10)], 0.0f);   // held open through the tie
                continue;
            }
            // The search starts on the tick's first whole sample and takes the first gain above
            // zero as the real start. The tolerance of 1.5 / tick is one and a half samples.
            const size_t start = size_t(std::ceil(t * tick));
            size_t first = start;
            while (gain.left[first] == 0.0f) {
                ++first;
            }
            EXPECT_NEAR((double(first) - t * tick) / tick, c.delays[size_t(t)], 1.5 / tick);
        }
    }
}

TEST(CChoplineTest, RowsModeAndWidth)
{
    struct Case
    {
        const char* name;
        const char* right;   // null: mono
        float width;
        float left[2], rightGain[2];   // gains in ticks 0 and 1
    };
    // Width blends each side between the louder row and its own: at 0.5 the left side in tick 1
    // gets 1 + 0.5 x (0 - 1) = 0.5.
    const Case cases[] = {
        {"stereo", ".x", 1.0f, {1.0f, 0.0f}, {0.0f, 1.0f}},
        {"mono follows row 1", nullptr, 1.0f, {1.0f, 0.0f}, {1.0f, 0.0f}},
        {"width 0 follows the louder row", ".x", 0.0f, {1.0f, 1.0f}, {1.0f, 1.0f}},
        {"width 0.5", ".x", 0.5f, {1.0f, 0.5f}, {0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChopline engine;
        setUpEngine(engine, "x.", c.right);
        engine.setWidth(c.width);
        const Stereo gain = gains(engine, size_t(kSixteenthAt120 * 2));
        for (int t = 0; t < 2; ++t) {
            EXPECT_NEAR(gainAt(gain.left, t + 0.5), c.left[t], 1e-6f) << t;
            EXPECT_NEAR(gainAt(gain.right, t + 0.5), c.rightGain[t], 1e-6f) << t;
        }
    }

    // In mono row 2 mirrors row 1 after every change; in stereo it stays its own.
    CChopline engine;
    setUpEngine(engine, "x.x5", "..xx");
    engine.setMode(CChopline::kModeMono);
    // The copy is checked only after the notification, which has to follow a change of mode or
    // ticks. The loop runs over the whole tick storage, so ticks beyond the four in use must match
    // too.
    engine.notifyPatternChanged();
    for (int i = 0; i < CChopline::kMaxTicks; ++i) {
        EXPECT_EQ(engine.getTick(1, i).on, engine.getTick(0, i).on) << i;
        EXPECT_EQ(engine.getTick(1, i).level, engine.getTick(0, i).level) << i;
    }
}

TEST(CChoplineTest, MixBlendsTheGateWithTheDryLevel)
{
    struct Case
    {
        float mix;
        const char* pattern;
        float expected;   // gain in the middle of tick 0
    };
    // The gain is (1 - mix) + mix x gate: mix 0.5 on a silent tick gives 0.5, and at mix 0 the
    // pattern has no effect.
    const Case cases[] = {
        {0.0f, ".", 1.0f}, {1.0f, "5", 0.5f}, {0.5f, ".", 0.5f}, {1.0f, ".", 0.0f}, {0.0f, "5", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mix) + " " + c.pattern);
        CChopline engine;
        setUpEngine(engine, (std::string(c.pattern) + c.pattern).c_str());
        engine.setMix(c.mix);
        const Stereo gain = gains(engine, size_t(kSixteenthAt120));
        EXPECT_NEAR(gainAt(gain.left, 0.5), c.expected, 1e-6f);
        EXPECT_NEAR(gainAt(gain.right, 0.5), c.expected, 1e-6f);
    }
}

TEST(CChoplineTest, TheClockStaysInsideThePatternAtAnyPosition)
{
    struct Case
    {
        const char* name;
        double position;   // samples
        int tick;          // -1: the clock stays where it was (tick 5)
    };
    const double tick = kSixteenthAt120;
    // Positions wrap into the 16 ticks also below zero: -20 becomes 12. The far positions aim at
    // the middle of a tick because doubles of that size lie 1024 samples apart, and rounding must
    // not push them over a border. A tick of -2 asks only for the range checks.
    const Case cases[] = {
        {"start", 0.0, 0},
        {"one tick before the start", -tick, 15},
        {"minus five quarter notes", -20 * tick, 12},
        {"far ahead", 1e15 * tick + 3.5 * tick, 3},
        {"far behind", -1e15 * tick - 0.5 * tick, 15},
        {"largest double", std::numeric_limits<double>::max(), -2},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), -1},
        {"infinite", std::numeric_limits<double>::infinity(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChopline engine;
        setUpEngine(engine, "xxxxxxxxxxxxxxxx");
        // Parks the clock in tick 5 first, so a position that is refused can be told from one that
        // restarts the pattern at 0.
        engine.resyncClock(5.5 * tick, false);
        engine.resyncClock(c.position, true);
        bool active = false;
        int at = -1;
        float phase = -1.0f;
        engine.getCurrentPostion(active, at, phase);
        EXPECT_TRUE(active);
        EXPECT_GE(at, 0);
        EXPECT_LT(at, 16);
        EXPECT_GE(phase, 0.0f);
        EXPECT_LT(phase, 1.0f);
        if (c.tick >= 0) {
            EXPECT_EQ(at, c.tick);
        } else if (c.tick == -1) {
            EXPECT_EQ(at, 5);
        }
        // A clock that took in a NaN or infinity could still report a fair tick, so the gain is
        // checked as well.
        const Stereo gain = gains(engine, 64);
        EXPECT_TRUE(std::isfinite(gain.left.back()));
    }

    // A pattern that shrinks under a running clock takes it along.
    CChopline engine;
    setUpEngine(engine, "xxxxxxxxxxxxxxxx");
    engine.resyncClock(12.2 * tick, false);
    engine.setPatternLength(4);
    // The shorter length is checked after some audio has run. Tick 12 no longer exists in a
    // pattern of four, and the clock must not go on reading there.
    gains(engine, 16);
    bool active = false;
    int at = -1;
    float phase = 0.0f;
    engine.getCurrentPostion(active, at, phase);
    EXPECT_LT(at, 4);
}

// Two engines get the same good settings and only one gets the bad ones. Equal output, sample for
// sample, shows that every refused value left the old one in force.
TEST(CChoplineTest, SettingsThatAreNotFiniteKeepTheLastValue)
{
    CChopline reference;
    CChopline engine;
    setUpEngine(reference, "x.x5xx..", "..x5x.x.");
    setUpEngine(engine, "x.x5xx..", "..x5x.x.");
    for (CChopline* e : {&reference, &engine}) {
        e->setContour(0.9f);
        e->setGateLenth(0.6f);
        e->setShuffle(0.5f);
        e->setDecay(0.2f);
        e->setWidth(0.7f);
        e->setMix(0.8f);
    }
    for (const float bad : {kNaN, kInf, -kInf}) {
        engine.setContour(bad);
        engine.setGateLenth(bad);
        engine.setShuffle(bad);
        engine.setDecay(bad);
        engine.setWidth(bad);
        engine.setMix(bad);
        engine.setTempo(bad);
        engine.setSampleRate(bad);
    }
    // Zero and negative values are finite, so a check for NaN and infinity alone would let them
    // through to the tick length.
    engine.setTempo(0.0f);
    engine.setSampleRate(-48000.0f);
    // The fields are on, level, second level, link and chain level, in this order.
    CChopline::TickValues damaged{true, kNaN, kInf, 7, -kInf};
    engine.setTick(0, 200, damaged);   // outside: nothing
    reference.resyncClock(0.0, true);
    engine.resyncClock(0.0, true);
    const Stereo expected = gains(reference, 20000);
    const Stereo got = gains(engine, 20000);
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.right, expected.right);

    // A damaged tick keeps the cleared values; levels stay within 0..1 and a link is 0 or 1.
    engine.setTick(0, 3, damaged);
    const CChopline::TickValues stored = engine.getTick(0, 3);
    EXPECT_EQ(stored.level, 1.0f);
    EXPECT_EQ(stored.secondLevel, 1.0f);
    // The chain level came in as minus infinity. Clamping would have made it 0, so the 1 shows
    // that values that are not finite are replaced instead of limited.
    EXPECT_EQ(stored.chainLevel, 1.0f);
    EXPECT_EQ(stored.link, 1);
    // Finite values outside the range are clamped, 2 to 1 and -1 to 0, while a link that is not 0
    // counts as 1.
    engine.setTick(0, 3, {true, 2.0f, -1.0f, -3, 0.5f});
    EXPECT_EQ(engine.getTick(0, 3).level, 1.0f);
    EXPECT_EQ(engine.getTick(0, 3).secondLevel, 0.0f);
    EXPECT_EQ(engine.getTick(0, 3).link, 1);
}

// The three label lists are separate, so one text can have a different index in each: "4/1" is 0,
// 8 and 8. Unknown text, the wrong case and null all give 0, which is also a valid index, so
// callers can't tell a failed lookup by it.
TEST(CChoplineTest, LabelsTextsAndShuffledTicks)
{
    struct Label
    {
        const char* text;
        int speed, delay, fade;
    };
    const Label labels[] = {
        {"1/16", 3, 1, 1},  {"1/16T", 11, 0, 0}, {"1/1D", 23, 0, 0}, {"4/1", 0, 8, 8},
        {"-4/1", 0, 0, 16}, {"1/16t", 0, 0, 0},  {"", 0, 0, 0},      {nullptr, 0, 0, 0},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text ? l.text : "null");
        EXPECT_EQ(CChopline::getSpeedIndexFromString(l.text), l.speed);
        EXPECT_EQ(CChopline::getDelayIndexFromString(l.text), l.delay);
        EXPECT_EQ(CChopline::getFadeIndexFromString(l.text), l.fade);
    }

    struct Text
    {
        void (*render)(float, char*, bool);
        float value;
        const char* expected;
    };
    // The speed value is rounded to an index, since cutting 2.995 off would give 2 and not 1/16.
    // Index 23 is the last one; beyond either end and for NaN the text is empty.
    const Text texts[] = {
        {CChopline::renderQZSpeed, 2.995f, "1/16"}, {CChopline::renderQZSpeed, 23.0f, "1/1D"},
        {CChopline::renderQZSpeed, 24.0f, ""},      {CChopline::renderQZSpeed, -1.5f, ""},
        {CChopline::renderQZSpeed, kNaN, ""},       {CChopline::renderQZMode, 0.49f, "Mono"},
        {CChopline::renderQZMode, 0.5f, "Stereo"},  {CChopline::renderTickLevel, 0.5f, "50.00%"},
    };
    for (const Text& t : texts) {
        char text[256];
        // Filling the buffer first means that the renderer must write the terminator itself, also
        // where the expected text is empty.
        std::memset(text, 'z', sizeof(text));
        t.render(t.value, text, false);
        EXPECT_STREQ(text, t.expected) << t.value;
    }

    // The same rule as in the delays above: at speed 2 every fourth tick from tick 2, at speed 3
    // every odd tick, at speed 4 none.
    for (int tick = 0; tick < 8; ++tick) {
        EXPECT_EQ(CChopline::doCheckShuffle(tick, 2), tick % 4 == 2) << tick;
        EXPECT_EQ(CChopline::doCheckShuffle(tick, 3), tick % 2 == 1) << tick;
        EXPECT_FALSE(CChopline::doCheckShuffle(tick, 4)) << tick;
    }
}
