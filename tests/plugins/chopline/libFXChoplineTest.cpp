// The DSP wrapper: parameters into the engine, the transport, the song position with offset, free
// run, and hosts that give no usable position.
#include "libFXChopline.h"
#include "ChoplineParameters.h"
#include "ChoplineTestSignals.h"

#include <limits>
#include <memory>

using namespace ChoplineTest;
using namespace Chopline;
using libFX::libFXChopline;

namespace {

// A wrapper at 120 bpm, 44.1 kHz, "1/16" ticks over 16, contour 1, and the row given.
std::unique_ptr<libFXChopline> makeWrapper(const char* row)
{
    auto wrapper = std::make_unique<libFXChopline>();
    wrapper->setSampleRate(float(kRate));
    wrapper->setTempo(120.0f);
    wrapper->setParameter(kSpeed, 3.0f);
    wrapper->setParameter(kLength, 16.0f);
    wrapper->setParameter(kContour, 1.0f);
    wrapper->setParameter(kGate, 0.5f);
    libFX::CChopline& engine = *wrapper->getChopline();
    engine.clearPattern();
    EXPECT_TRUE(ChoplinePatterns::setPatternRow(engine, 0, row));
    engine.notifyPatternChanged();
    return wrapper;
}

Tarsis::CHostTimeInfo at(double quarterNotes, bool playing = true)
{
    Tarsis::CHostTimeInfo time;
    time.playing = playing;
    time.tempo = 120.0f;
    time.quarterNotePosition = quarterNotes;
    return time;
}

// In sub-blocks with the host position advanced between them, as the adapters call.
Stereo render(libFXChopline& wrapper, const Stereo& input, double startQuarterNotes, bool playing = true,
              int block = 44)
{
    Stereo out = constant(input.left.size(), 0.0f);
    Stereo in = input;
    Tarsis::CHostTimeInfo time = at(startQuarterNotes, playing);
    time.tempo = wrapper.getTempo();
    for (size_t done = 0; done < in.left.size(); done += size_t(block)) {
        const int n = int(std::min(size_t(block), in.left.size() - done));
        float* ins[2] = {in.left.data() + done, in.right.data() + done};
        float* outs[2] = {out.left.data() + done, out.right.data() + done};
        wrapper.process(ins, outs, n, time);
        time.advance(n, kRate);
    }
    return out;
}

int currentTick(libFXChopline& wrapper)
{
    bool active = false;
    int tick = -1;
    float phase = 0.0f;
    wrapper.getChopline()->getCurrentPostion(active, tick, phase);
    return active ? tick : -1;
}

}   // namespace

TEST(libFXChoplineTest, StoppedTransportPassesTheAudioUnchanged)
{
    auto wrapper = makeWrapper("x...............");
    const Stereo in = noise(20000);
    const Stereo out = render(*wrapper, in, 0.0, false);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
    EXPECT_EQ(currentTick(*wrapper), -1);   // parked

    wrapper->setBypass(true);
    const Stereo bypassed = render(*wrapper, in, 0.0, true);
    EXPECT_EQ(bypassed.left, in.left);
}

TEST(libFXChoplineTest, TheSongPositionSelectsTheTickAlsoBeforeTheStart)
{
    struct Case
    {
        double quarterNotes;
        float offset;
        int tick;
    };
    const Case cases[] = {
        {0.0, 0.0f, 0},  {3.0, 0.0f, 12},   {-5.0, 0.0f, 12}, {-0.25, 0.0f, 15},
        {3.0, 1.0f, 13}, {3.0, -16.0f, 12}, {-5.0, -3.0f, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quarterNotes) + " offset " + std::to_string(c.offset));
        auto wrapper = makeWrapper("xxxxxxxxxxxxxxxx");
        wrapper->setParameter(kOffset, c.offset);
        render(*wrapper, constant(1), c.quarterNotes);
        EXPECT_EQ(currentTick(*wrapper), c.tick);
    }
}

TEST(libFXChoplineTest, OffsetPlaysThePatternEarlier)
{
    auto plain = makeWrapper("....x...........");
    auto shifted = makeWrapper("....x...........");
    shifted->setParameter(kOffset, 1.0f);
    const Stereo one = render(*plain, constant(size_t(kSixteenthAt120 * 8)), 0.0);
    const Stereo two = render(*shifted, constant(size_t(kSixteenthAt120 * 8)), 0.0);
    const std::vector<size_t> first = openings(one.left);
    const std::vector<size_t> second = openings(two.left);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(double(first[0]) - double(second[0]), kSixteenthAt120, 1.0);
}

TEST(libFXChoplineTest, SubBlocksJoinWithoutASeam)
{
    // The clock is placed at the host position every sub-block: where the host advances evenly the
    // result is the same as one long block. (At 123 bpm no tick starts on a whole sample, where
    // rounding could move a start by one sample.)
    auto whole = makeWrapper("x.x5xx..X5x.3...");
    auto pieces = makeWrapper("x.x5xx..X5x.3...");
    for (libFXChopline* w : {whole.get(), pieces.get()}) {
        w->setTempo(123.0f);
        w->setParameter(kContour, 0.8f);
        w->setParameter(kShuffle, 0.5f);
        w->setParameter(kDecay, 0.1f);
    }
    const Stereo in = noise(size_t(kSixteenthAt120 * 16));
    const Stereo a = render(*whole, in, 2.0, true, int(in.left.size()));
    const Stereo b = render(*pieces, in, 2.0, true, 44);
    float largest = 0.0f;
    for (size_t i = 0; i < a.left.size(); ++i) {
        largest = std::max(largest, std::fabs(a.left[i] - b.left[i]));
    }
    EXPECT_LT(largest, 1e-4f);
}

TEST(libFXChoplineTest, TransportStartAndStopBringTheGateInAndOutWithoutAClick)
{
    // Tick 4 (quarter note 1) is off. The smoothed gate starts at the pattern's value there however
    // slow the contour, and the gate comes in over 1 ms; on stop it goes over 1 ms.
    auto wrapper = makeWrapper("xxxx....xxxxxxxx");
    wrapper->setParameter(kContour, 0.0f);
    render(*wrapper, noise(1000), 0.0, false);
    const Stereo started = render(*wrapper, constant(100), 1.0, true);
    EXPECT_NEAR(started.left[0], 1.0f - 1.0f / 44.1f, 1e-5f);
    EXPECT_EQ(started.left[44], 0.0f);
    EXPECT_EQ(started.right[99], 0.0f);

    const Stereo stopped = render(*wrapper, constant(100), 1.0, false);
    EXPECT_NEAR(stopped.left[0], 1.0f / 44.1f, 1e-5f);
    EXPECT_EQ(stopped.left[44], 1.0f);
    for (size_t i = 1; i < 100; ++i) {
        EXPECT_LE(stopped.left[i] - stopped.left[i - 1], 1.0f / 44.1f + 1e-6f) << i;
    }
}

TEST(libFXChoplineTest, FreeRunKeepsItsOwnClock)
{
    // With free run the gate starts one sample after the first call and runs on, whatever the host
    // reports: the same output from a stopped host and from one that jumps around.
    auto steady = makeWrapper("x.x.x...x.......");
    auto jumping = makeWrapper("x.x.x...x.......");
    for (libFXChopline* w : {steady.get(), jumping.get()}) {
        w->setParameter(kFreeRun, 1.0f);
    }
    const Stereo in = noise(size_t(kSixteenthAt120 * 6));
    const Stereo a = render(*steady, in, 0.0, false);
    Stereo b = constant(in.left.size(), 0.0f);
    Stereo copy = in;
    for (size_t done = 0; done < in.left.size(); done += 441) {
        const int n = int(std::min<size_t>(441, in.left.size() - done));
        float* ins[2] = {copy.left.data() + done, copy.right.data() + done};
        float* outs[2] = {b.left.data() + done, b.right.data() + done};
        Tarsis::CHostTimeInfo time = at(double(done % 7) * 3.3, false);
        jumping->process(ins, outs, n, time);
    }
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.left[0], in.left[0]);   // the start after one sample
    EXPECT_EQ(a.left[size_t(kSixteenthAt120 * 1.5)], 0.0f);
}

TEST(libFXChoplineTest, HostsWithoutAUsablePositionNeverDerailTheClock)
{
    struct Case
    {
        const char* name;
        double quarterNotes;
        float tempo;
    };
    const Case cases[] = {
        {"NaN position", std::numeric_limits<double>::quiet_NaN(), 120.0f},
        {"infinite position", std::numeric_limits<double>::infinity(), 120.0f},
        {"huge position", 1e300, 120.0f},
        {"tempo 0", 2.0, 0.0f},
        {"NaN tempo", 2.0, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wrapper = makeWrapper("x.x.x.x.x.x.x.x.");
        render(*wrapper, constant(1000), 0.25, true);
        wrapper->setTempo(c.tempo);
        Stereo in = noise(2000);
        Stereo out = constant(2000, 0.0f);
        float* ins[2] = {in.left.data(), in.right.data()};
        float* outs[2] = {out.left.data(), out.right.data()};
        Tarsis::CHostTimeInfo time = at(c.quarterNotes);
        wrapper->process(ins, outs, 2000, time);
        const int tick = currentTick(*wrapper);
        EXPECT_GE(tick, 0);
        EXPECT_LT(tick, 16);
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i])) << i;
        }
    }
}
