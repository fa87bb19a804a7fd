// The per-sample oscillators: frequency limit, waveform over a cycle, restart state and
// the random generator.
#include "CDoubleAbsSineOSC.h"
#include "CDoubleSineOSC.h"
#include "CRandomSqrOsc.h"
#include "CRandomSqrTri.h"
#include "CSawOSC.h"
#include "CSineOSC.h"
#include "CTriangleOSC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace DSP::Generators;

// Drives seven oscillators through their common base class and compares them with ideal waveforms
// or, for the two random ones, with rules on restart and interpolation. A table pairs each with a
// factory, so every loop works on a fresh object and no phase or random state carries over between
// members. The first sample after a reset lies one step past phase zero, and the expected phases
// count from there. The sample rate is set before the frequency because the frequency limit
// depends on it.
constexpr double kPi = 3.14159265358979323846;

struct Member
{
    const char* name;
    std::function<std::unique_ptr<GeneratorBase>()> make;
    // Null marks the random members, which the waveform and phase tests skip.
    std::function<double(double)> ideal;   // value at a phase in cycles, or null
};

const std::vector<Member>& members()
{
    static const std::vector<Member> all = {
        {"sine", [] { return std::make_unique<CSineOSC>(); }, [](double p) { return std::sin(2 * kPi * p); }},
        {"triangle", [] { return std::make_unique<CTriangleOSC>(); },
         [](double p) {
             // Callers pass phases up to three cycles, so the phase is folded into 0 to 1 first.
             // The wave then peaks at 0.25, crosses zero at 0.5 (2 - 4 * 0.5 = 0) and bottoms out
             // at 0.75.
             p -= std::floor(p);
             return p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
         }},
        {"saw", [] { return std::make_unique<CSawOSC>(); },
         [](double p) { return 1 - 2 * (p - std::floor(p)); }},
        {"double sine", [] { return std::make_unique<CDoubleSineOSC>(); },
         [](double p) { return (std::sin(2 * kPi * p) + std::sin(4 * kPi * p)) / 2; }},
        {"double abs sine", [] { return std::make_unique<CDoubleAbsSineOSC>(); },
         [](double p) {
             // The negative half is flipped and halved, so a sine of -1 becomes 0.5 and both humps
             // are positive.
             const double s = std::sin(2 * kPi * p);
             return s >= 0 ? s : -s / 2;
         }},
        {"random square", [] { return std::make_unique<CRandomSqrOsc>(); }, nullptr},
        {"random square-to-ramp", [] { return std::make_unique<CRandomSqrTri>(); }, nullptr},
    };
    return all;
}

TEST(GeneratorBaseTest, EveryMemberLimitsTheFrequencyBelowNyquist)
{
    for (const Member& member : members()) {
        SCOPED_TRACE(member.name);
        auto oscillator = member.make();
        EXPECT_EQ(oscillator->getSampleRate(), 44100.0);
        EXPECT_EQ(oscillator->getFrequency(), 100.0);
        oscillator->setSampleRate(8000.0);
        oscillator->setFrequency(5000.0);
        // Nyquist is 4000 Hz here and the limit stays 10 Hz under it; 440 Hz below passes
        // unchanged.
        EXPECT_EQ(oscillator->getFrequency(), 3990.0);
        oscillator->setFrequency(440.0);
        EXPECT_EQ(oscillator->getFrequency(), 440.0);
    }
}

TEST(GeneratorBaseTest, PeriodicMembersFollowTheirWaveformFromReset)
{
    // 441 Hz at 44100 Hz: 100 samples per cycle; sample k lies at phase (k + 1) / 100.
    for (const Member& member : members()) {
        if (!member.ideal) {
            continue;
        }
        SCOPED_TRACE(member.name);
        auto oscillator = member.make();
        oscillator->setFrequency(441.0);
        oscillator->reset();
        std::vector<float> out(300);
        oscillator->processBuffer(out.data(), static_cast<long>(out.size()));
        for (size_t k = 0; k < out.size(); ++k) {
            const double phase = (k + 1) / 100.0;
            // Across 0.0002 of a cycle the continuous waves move by less than 0.002, whereas the
            // saw jumps by almost 2, so 0.1 separates the two cases clearly.
            if (std::fabs(member.ideal(phase - 1e-4) - member.ideal(phase + 1e-4)) > 0.1) {
                continue;   // on the saw's jump either side is right
            }
            ASSERT_NEAR(out[k], member.ideal(phase), 2e-3) << k;
        }
    }
}

TEST(GeneratorBaseTest, PhaseAndStartOffsetPlaceTheCycle)
{
    // A phase places the oscillator; a changed offset turns it by the difference.
    for (const Member& member : members()) {
        if (!member.ideal) {
            continue;
        }
        SCOPED_TRACE(member.name);
        auto oscillator = member.make();
        oscillator->setFrequency(441.0);
        oscillator->reset();
        oscillator->setCurrentPhase(0.2);
        oscillator->setStartOffset(0.1);
        // The step of 0.01 counts as well: 0.2 + 0.1 + 0.01 = 0.31.
        EXPECT_NEAR(oscillator->getSample_float(), member.ideal(0.31), 2e-3);
        oscillator->setStartOffset(0.15);   // 0.05 further
        // Continues from the previous sample: 0.31 + 0.05 + 0.01 = 0.37. Adding the full offset
        // again instead of the difference would give 0.47.
        EXPECT_NEAR(oscillator->getSample_float(), member.ideal(0.37), 2e-3);
        oscillator->setStartOffset(0.15);   // unchanged: no shift
        EXPECT_NEAR(oscillator->getSample_float(), member.ideal(0.38), 2e-3);
    }
}

// Exposes the generator shared by the random oscillators.
struct RandomProbe : CRandomSqrOsc
{
    static float valueOf(uint32_t state) { return drawRandomValue(state, 1); }
};

TEST(GeneratorBaseTest, RandomValueOfAState)
{
    struct Case
    {
        uint32_t state;
        float expected;
    };
    // The upper 16 bits choose the value, as (bits mod 32000 - 16000) / 16000, so results run from
    // -1 to just under 1. For the last state, 65535 mod 32000 = 1535, which gives -14465 / 16000,
    // about -0.904.
    const Case cases[] = {
        {0u, -1.0f},
        {0x7d000000u, -1.0f},   // (32000 mod 32000 - 16000) / 16000
        {0x3e800000u, 0.0f},    // 16000
        {0x7cff0000u, 15999.0f / 16000.0f},
        {0xffff0000u, (65535 % 32000 - 16000) / 16000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(RandomProbe::valueOf(c.state), c.expected);
    }
}

std::vector<float> segmentValues(GeneratorBase& oscillator, int segments)
{
    // 1 Hz at 400 Hz: four segments of 100 samples per cycle.
    std::vector<float> values;
    // Keeps the last sample of each segment. The oscillator is taken by reference and runs on from
    // where it stopped, so a second call continues the sequence; the caller must have set the 400
    // Hz rate and 1 Hz frequency beforehand.
    for (int s = 0; s < segments; ++s) {
        float value = 0.0f;
        for (int i = 0; i < 100; ++i) {
            value = oscillator.getSample_float();
        }
        values.push_back(value);
    }
    return values;
}

TEST(GeneratorBaseTest, InitRepeatsTheSameRandomSequence)
{
    CRandomSqrOsc first;
    CRandomSqrOsc second;
    CRandomSqrOsc unseeded;
    for (GeneratorBase* oscillator :
         {static_cast<GeneratorBase*>(&first), static_cast<GeneratorBase*>(&second),
          static_cast<GeneratorBase*>(&unseeded)}) {
        oscillator->setSampleRate(400.0);
        oscillator->setFrequency(1.0);
    }
    first.init();
    // Uses up some random values first, so the second init has to rewind a generator that has
    // moved on rather than one still in its starting state.
    segmentValues(first, 3);
    first.init();
    first.reset();
    second.init();
    second.reset();
    const std::vector<float> a = segmentValues(first, 6);
    const std::vector<float> b = segmentValues(second, 6);
    const std::vector<float> c = segmentValues(unseeded, 6);
    // The first segment shows the restart value 1.0; the random values follow.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0], 1.0f);
    // The third oscillator never had init called, so different values show that init really sets
    // the random state.
    EXPECT_NE(a[1], c[1]);
    EXPECT_NE(a[2], c[2]);
    EXPECT_NE(a[1], a[2]);
}

TEST(GeneratorBaseTest, RandomSquareToRampDrawsLinesBetweenValues)
{
    CRandomSqrTri ramp;
    ramp.setSampleRate(400.0);
    ramp.setFrequency(1.0);
    ramp.init();
    std::vector<float> out(300);
    ramp.processBuffer(out.data(), 300);
    // Flat at 0 through the first segment, then straight lines: each segment's midpoint
    // lies half way between its ends.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[99], 0.0f);
    for (int segment = 1; segment < 3; ++segment) {
        SCOPED_TRACE(segment);
        // The line starts at the last sample of the previous segment. For segment 1 that is
        // out[99]; out[149] lies 50 steps on and out[199] is the end after 100.
        const float start = out[segment * 100 - 1];
        const float end = out[segment * 100 + 99];
        EXPECT_NEAR(out[segment * 100 + 49], (start + end) / 2.0f, 1e-3f);
        // A flat line would meet the midpoint check trivially, so the two ends must differ.
        EXPECT_NE(start, end);
    }
}

}   // namespace
