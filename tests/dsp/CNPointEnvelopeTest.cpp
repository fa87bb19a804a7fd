// Breakpoint envelope: point edits, segment values, loops, restarts and the lock.
#include "CNPointEnvelope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using DSP::CNPointEnvelope;
using Point = CNPointEnvelope::ENV_POINT;

// Checks a breakpoint envelope in which a point holds the duration, target level and curve of the
// segment that leads to it. Most tests fill an envelope through build, which ends with a reset to
// position 0, then step it one sample at a time with samples and compare against values worked out
// by hand. Reading advances the envelope, so a test that needs a known position calls reset first.
// Writes through a point pointer are followed by updatePoint or updatePoints before the results
// are checked. Two tests add a second thread that plays the part of the audio callback, to
// exercise the lock around edits.
Point point(double timeMs, float level, float curve = 0.0f, int flags = 0)
{
    return Point{0, timeMs, level, curve, flags};
}

// At 1000 Hz a millisecond is one sample; times of 64 ms give exact steps of 1/64.
void build(CNPointEnvelope& envelope, const std::vector<Point>& points, bool loop = false)
{
    // The rate and loop mode are set before any point exists, so with loop on the points are added
    // to a list that is already a ring.
    envelope.setSampleRate(1000.0f);
    envelope.setLoopMode(loop);
    for (const Point& p : points) {
        // Index -1 appends, which keeps the points in the order of the vector.
        envelope.addPoint(-1, p);
    }
    envelope.reset(0.0);
}

// Collects the durations in list order and also checks that the stored indices are renumbered:
// point() fills in 0, so a match with i shows that the envelope assigned it.
std::vector<double> times(CNPointEnvelope& envelope)
{
    std::vector<double> result;
    for (int i = 0; i < envelope.getNumPoints(); ++i) {
        result.push_back(envelope.getPoint(i)->timeMs);
        EXPECT_EQ(envelope.getPoint(i)->index, i);
    }
    return result;
}

// Runs n blocks of one sample, so out[i] is the value at i samples after the current position. The
// envelope is left n samples further on, and a second call continues from there.
std::vector<float> samples(CNPointEnvelope& envelope, int n)
{
    std::vector<float> out(n);
    for (float& v : out) {
        v = envelope.processBlock(1);
    }
    return out;
}

TEST(CNPointEnvelopeTest, EmptyEnvelopeStaysAtItsStart)
{
    CNPointEnvelope envelope;
    EXPECT_EQ(envelope.getNumPoints(), 0);
    EXPECT_EQ(envelope.getOptionFlags(), 0);
    envelope.setStartLevel(0.3f, true);
    // Without points the position has no meaning: at the start, past the end or negative, the
    // output stays at the start level for short and long blocks.
    for (double position : {0.0, 100.0, -5.0}) {
        envelope.reset(position);
        EXPECT_FLOAT_EQ(envelope.processBlock(1), 0.3f);
        EXPECT_FLOAT_EQ(envelope.processBlock(64), 0.3f);
    }
    int index = 0;
    float fraction = 0.0f;
    envelope.getCurrentPosition(index, fraction);
    // With no segment to report, both outputs are overwritten with -1, so the 0 values set above
    // must not survive.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(fraction, -1.0f);
    EXPECT_EQ(envelope.getEnvSampleLen(), 0.0);
}

// Times are durations relative to the previous point, so an edit has to compensate in the
// following point to leave later ones where they were. Inserting 300 before a point of 1000 leaves
// it 700; removing the 200 from 100, 200, 300 gives the last point 200 + 300 = 500.
TEST(CNPointEnvelopeTest, PointEditsKeepLaterPointsInPlace)
{
    struct Case
    {
        const char* name;
        std::vector<double> before;
        bool add;   // add a point of time 300, else remove
        // An index outside the list appends when adding and does nothing when removing.
        int index;
        std::vector<double> after;
    };
    const std::vector<Case> cases = {
        {"insert in front of the first", {1000}, true, 0, {300, 700}},
        {"insert in the middle", {100, 1000, 200}, true, 1, {100, 300, 700, 200}},
        {"append past the end", {100}, true, 5, {100, 300}},
        {"append at -1", {100}, true, -1, {100, 300}},
        {"append to an empty list", {}, true, 0, {300}},
        {"remove the second of three", {100, 200, 300}, false, 1, {100, 500}},
        {"remove the first", {100, 200, 300}, false, 0, {300, 300}},
        {"remove the last", {100, 200, 300}, false, 2, {100, 200}},
        {"remove outside the list", {100, 200}, false, 2, {100, 200}},
        {"remove at -1", {100, 200}, false, -1, {100, 200}},
    };
    // The same results are expected for a ring. In particular, removing the last point does not
    // hand its time to the first one, although the ring links them.
    for (bool loop : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (loop ? " (loop)" : ""));
            CNPointEnvelope envelope;
            std::vector<Point> points;
            for (double t : c.before) {
                points.push_back(point(t, 0.5f));
            }
            build(envelope, points, loop);
            if (c.add) {
                ASSERT_NE(envelope.addPoint(c.index, point(300, 0.5f)), nullptr);
            } else {
                envelope.removePoint(c.index);
            }
            EXPECT_EQ(times(envelope), c.after);
            EXPECT_EQ(envelope.getNumPoints(), static_cast<int>(c.after.size()));
        }
    }
}

TEST(CNPointEnvelopeTest, ValuesAreClampedIntoTheRanges)
{
    CNPointEnvelope envelope;
    // The default ranges are 0 to 8000 ms, 0 to 1 for the level and -10 to 10 for the curve. The
    // first point exceeds the upper limits, the second the lower ones, and a NaN time must end up
    // at 0 because an ordinary comparison would let it through.
    build(envelope, {point(9000, 1.5f, 12.0f), point(-5, -0.5f, -12.0f), point(NAN, 0.5f, 0.0f)});
    EXPECT_EQ(envelope.getPoint(0)->timeMs, 8000.0);
    EXPECT_EQ(envelope.getPoint(0)->level, 1.0f);
    EXPECT_EQ(envelope.getPoint(0)->curve, 10.0f);
    EXPECT_EQ(envelope.getPoint(1)->timeMs, 0.0);
    EXPECT_EQ(envelope.getPoint(1)->level, 0.0f);
    EXPECT_EQ(envelope.getPoint(1)->curve, -10.0f);
    EXPECT_EQ(envelope.getPoint(2)->timeMs, 0.0);
    EXPECT_EQ(envelope.getPoint(5), nullptr);
    EXPECT_EQ(envelope.getPoint(-1), nullptr);
    // New ranges apply to later edits only.
    envelope.init(-1.0f, 2.0f, 10.0f, 100.0f, -5.0f, 5.0f, 0);
    EXPECT_EQ(envelope.getPoint(0)->timeMs, 8000.0);
    // Only the point named here is brought into the new ranges. Point 1 keeps its time of 0
    // although the minimum is now 10.
    envelope.updatePoint(0);
    EXPECT_EQ(envelope.getPoint(0)->timeMs, 100.0);
    EXPECT_EQ(envelope.getPoint(0)->curve, 5.0f);
    EXPECT_EQ(envelope.getPoint(1)->timeMs, 0.0);
}

// The sign of the curve bends the segment: at half time a curve of -1 has covered 2/3 of the way
// and a curve of 1 only 1/3. From 0.2 to 1.0 that gives about 0.733 and 0.467, against 0.6 for the
// straight line.
TEST(CNPointEnvelopeTest, SegmentsFollowTheirCurves)
{
    struct Case
    {
        float curve;
        float atHalf;
    };
    // A straight line, a fast start and a slow start, from 0.2 up to 1.0.
    const Case cases[] = {{0.0f, 0.6f}, {-1.0f, 0.2f + 0.8f * 2.0f / 3.0f}, {1.0f, 0.2f + 0.8f / 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        CNPointEnvelope envelope;
        envelope.setStartLevel(0.2f, true);
        build(envelope, {point(64, 1.0f, c.curve)});
        const std::vector<float> out = samples(envelope, 70);
        // A sample is output before the position moves on, so the first value is exactly the start
        // level and the target appears at index 64, not 63.
        EXPECT_FLOAT_EQ(out[0], 0.2f);
        EXPECT_NEAR(out[32], c.atHalf, 1e-5f);
        EXPECT_FLOAT_EQ(out[64], 1.0f);   // the point is reached, then held
        EXPECT_FLOAT_EQ(out[69], 1.0f);
    }
}

TEST(CNPointEnvelopeTest, MovingAPointChangesBothItsSegments)
{
    CNPointEnvelope envelope;
    build(envelope, {point(64, 1.0f), point(64, 0.0f)});
    envelope.getPoint(0)->level = 0.5f;
    envelope.getPoint(0)->timeMs = 32;
    // The fields were written directly through the pointer; this call makes the envelope take them
    // over for the segments on both sides of the point.
    envelope.updatePoint(0);
    envelope.reset(0.0);
    const std::vector<float> out = samples(envelope, 100);
    EXPECT_NEAR(out[16], 0.25f, 1e-6f);   // half way up to 0.5 in 32 samples
    EXPECT_NEAR(out[32], 0.5f, 1e-6f);
    EXPECT_NEAR(out[64], 0.25f, 1e-6f);   // the next segment starts at the moved level
    // The second segment keeps its own 64 samples, so it now ends at 32 + 64 = 96 instead of 128.
    EXPECT_NEAR(out[96], 0.0f, 1e-6f);
}

TEST(CNPointEnvelopeTest, ZeroLengthPointIsPassedWithinOneSample)
{
    CNPointEnvelope envelope;
    // The middle point has no duration, so the level jumps from 1 to 0 at sample 64 and the third
    // point then rises over samples 64 to 128.
    build(envelope, {point(64, 1.0f), point(0, 0.0f), point(64, 1.0f)});
    const std::vector<float> out = samples(envelope, 140);
    EXPECT_NEAR(out[63], 63.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(out[64], 0.0f, 1e-6f);   // straight down to the zero-length point's level
    EXPECT_NEAR(out[96], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(out[139], 1.0f);
    // A restart never divides by a segment of no samples.
    envelope.reset(70.0);
    int index = 0;
    float fraction = 0.0f;
    envelope.getCurrentPosition(index, fraction);
    // Position 70 lies 6 samples past the jump at 64. The lookup must skip the empty segment 1 and
    // land in segment 2.
    EXPECT_EQ(index, 2);
    EXPECT_FLOAT_EQ(fraction, 6.0f / 64.0f);
    EXPECT_NEAR(envelope.processBlock(1), 6.0f / 64.0f, 1e-6f);
}

TEST(CNPointEnvelopeTest, OpenListEndsLoopRepeats)
{
    CNPointEnvelope once;
    build(once, {point(64, 1.0f), point(64, 0.5f)});
    const std::vector<float> a = samples(once, 300);
    EXPECT_FLOAT_EQ(a[299], 0.5f);
    // A longer block after the end also holds the last level.
    EXPECT_FLOAT_EQ(once.processBlock(64), 0.5f);

    CNPointEnvelope looped;
    build(looped, {point(64, 1.0f), point(64, 0.5f)}, true);
    const std::vector<float> b = samples(looped, 300);
    // One pass is 64 + 64 = 128 samples, so the 300 samples cover two full passes and 44 samples
    // of a third, enough to compare the first two.
    for (int k = 0; k < 128; ++k) {
        ASSERT_FLOAT_EQ(b[k + 128], b[k]) << k;
    }
    EXPECT_FLOAT_EQ(b[128], 0.0f);   // back at the start level
    // Switching the loop off lets the current pass run out.
    looped.setLoopMode(false);
    // At 300 samples the third pass has 84 left, so 200 more reach its end, where the last level
    // of 0.5 is held instead of returning to the start level.
    samples(looped, 200);
    EXPECT_FLOAT_EQ(looped.processBlock(1), 0.5f);
}

// Positions are in samples and wrap by the loop length in both directions: 202 becomes 10, and -10
// becomes 182, which is 182 - 64 = 118 samples into the second segment. Exactly 64 still counts as
// the end of segment 0 with fraction 1, not as the start of segment 1.
TEST(CNPointEnvelopeTest, ResetLandsWhereRunningWouldBe)
{
    struct Case
    {
        double position;
        int index;
        float fraction;
    };
    // Segments of 64 and 128 samples; the loop is 192 samples long.
    const Case cases[] = {
        {0.0, 0, 0.0f},
        {10.0, 0, 10.0f / 64.0f},
        {64.0, 0, 1.0f},
        {100.0, 1, 36.0f / 128.0f},
        {202.0, 0, 10.0f / 64.0f},
        {-10.0, 1, 118.0f / 128.0f},
        {-202.0, 1, 118.0f / 128.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        CNPointEnvelope envelope;
        build(envelope, {point(64, 1.0f), point(128, 0.0f)}, true);
        EXPECT_EQ(envelope.getEnvSampleLen(), 192.0);
        envelope.reset(c.position);
        int index = 0;
        float fraction = 0.0f;
        envelope.getCurrentPosition(index, fraction);
        EXPECT_EQ(index, c.index);
        EXPECT_FLOAT_EQ(fraction, c.fraction);
    }
    // The value after a restart matches the value reached by running there.
    CNPointEnvelope running;
    CNPointEnvelope jumped;
    build(running, {point(64, 1.0f, -2.0f), point(128, 0.2f, 3.0f)}, true);
    build(jumped, {point(64, 1.0f, -2.0f), point(128, 0.2f, 3.0f)}, true);
    const std::vector<float> out = samples(running, 500);
    // The positions sit on both sides of the segment border at 64 and the wrap at 192, and reach
    // into the second and third pass, where a rounding or off-by-one error would show.
    for (int position : {5, 63, 64, 65, 150, 191, 250, 499}) {
        SCOPED_TRACE(position);
        jumped.reset(position);
        EXPECT_NEAR(jumped.processBlock(1), out[position], 1e-5f);
    }
    // Positions count modulo the length, in whole samples per segment: past the last whole
    // sample an open list has ended and a ring starts over.
    CNPointEnvelope once;
    build(once, {point(64.5, 1.0f)});
    once.reset(64.3);
    EXPECT_FLOAT_EQ(once.processBlock(1), 1.0f);
    // The position wraps by the full 64.5 even in an open list, which leaves 10. The fraction then
    // divides by the 64 whole samples, and the tolerance is tight enough to tell 10/64 from
    // 10/64.5.
    once.reset(64.5 * 3 + 10);
    EXPECT_NEAR(once.processBlock(1), 10.0f / 64.0f, 1e-6f);
    CNPointEnvelope ring;
    build(ring, {point(64.5, 1.0f)}, true);
    ring.reset(64.3);
    EXPECT_FLOAT_EQ(ring.processBlock(1), 0.0f);
}

// Compares block output with a twin stepped sample by sample. With n = 16, block 4 starts at
// sample 64, the first of a segment, so it returns reference[64] = 1.0 rather than reference[79],
// about 0.766. Blocks of 50 also cross segment borders midway.
TEST(CNPointEnvelopeTest, BlocksReportTheirLastSampleExceptAtASegmentStart)
{
    for (int n : {2, 3, 16, 50}) {
        SCOPED_TRACE(n);
        CNPointEnvelope blocks;
        CNPointEnvelope single;
        build(blocks, {point(64, 1.0f), point(64, 0.0f)}, true);
        build(single, {point(64, 1.0f), point(64, 0.0f)}, true);
        const std::vector<float> reference = samples(single, 20 * n);
        for (int b = 0; b < 20; ++b) {
            const int first = b * n;
            const double positionAfterFirst = (first % 64 + 1) / 64.0;
            // True just when first is a multiple of 64, the length of both segments.
            const bool atSegmentStart = positionAfterFirst <= 1.0 / 64.0;
            const float expected = atSegmentStart ? reference[first] : reference[first + n - 1];
            ASSERT_NEAR(blocks.processBlock(n), expected, 1e-5f) << "block " << b;
        }
    }
}

void expectTimes(CNPointEnvelope& envelope, const std::vector<double>& expected)
{
    const std::vector<double> got = times(envelope);
    // A wrong size leaves this helper here, before the loop could index past the expected values.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
    }
}

// Times are multiplied by the second tempo over the first: 60 / 120 turns 1000 into 500, and 180 /
// 60 turns 500 into 1500. The clamp acts per point, so a factor of 4 gives 6000 and 18000, and
// only the latter is cut to 8000.
TEST(CNPointEnvelopeTest, TempoScalingAndRateChangeRescaleTimes)
{
    CNPointEnvelope envelope;
    build(envelope, {point(1000, 1.0f), point(3000, 0.0f)});
    envelope.scaleTimesByTempo(120.0f, 60.0f);   // twice as fast
    expectTimes(envelope, {500, 1500});
    envelope.scaleTimesByTempo(60.0f, 180.0f);   // three times as slow
    expectTimes(envelope, {1500, 4500});
    envelope.scaleTimesByTempo(30.0f, 120.0f);   // clamped at the time range
    expectTimes(envelope, {6000, 8000});
    envelope.scaleTimesByTempo(0.0f, 0.0f);   // no ratio: ignored
    envelope.scaleTimesByTempo(120.0f, 0.0f);
    expectTimes(envelope, {6000, 8000});
    EXPECT_NEAR(envelope.getEnvSampleLen(), 14000.0, 1e-6);
    envelope.setSampleRate(44100.0f);
    // The times stay in milliseconds, so a new rate changes only the length in samples: 14 seconds
    // at 44100 per second.
    EXPECT_NEAR(envelope.getEnvSampleLen(), 14.0 * 44100.0, 1e-3);
    envelope.setSampleRate(0.0f);
    // A rate of 0 is ignored and the previous one stays in force.
    EXPECT_EQ(envelope.getSampleRate(), 44100.0f);
}

TEST(CNPointEnvelopeTest, TextsAndNormalisedValues)
{
    CNPointEnvelope envelope;
    build(envelope, {point(250, 0.5f, -5.0f), point(100, 1.0f, 2.5f)});
    envelope.setStartLevel(0.125f, true);
    char text[CNPointEnvelope::kValueStringSize];
    struct Case
    {
        // Holds a copy, because the calls below write into the same text buffer and a pointer
        // would show the last text in all cases.
        std::string got;
        const char* expected;
    };
    auto write = [&](auto writer) {
        writer();
        return std::string(text);
    };
    // Curves are shown as a share of their limit of 10, so -5 reads -50%. The time text adds the
    // given offset, 1000 + 250, and a null point stands for the start level.
    const Case cases[] = {
        {write([&] { envelope.getValueString_Curve(envelope.getPoint(0), text); }), "-50.00%"},
        {write([&] { envelope.getValueString_Curve(envelope.getPoint(1), text); }), "25.00%"},
        {write([&] { envelope.getValueString_Time(envelope.getPoint(0), 1000.0f, text); }), "1250.00 ms"},
        {write([&] { envelope.getValueString_Level(envelope.getPoint(0), text); }), "50.00%"},
        {write([&] { envelope.getValueString_Level(nullptr, text); }), "12.50%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
    // Normalising maps the range onto 0 to 1, here (-5 + 10) / 20 = 0.25, and denormalising
    // reverses it. Input outside the range is limited first, so a level of 3 gives 1.
    EXPECT_FLOAT_EQ(envelope.normalizeCurve(-5.0f), 0.25f);
    EXPECT_FLOAT_EQ(envelope.normalizeLevel(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(envelope.denormalizeCurve(0.75f), 5.0f);
    EXPECT_FLOAT_EQ(envelope.denormalizeLevel(-1.0f), 0.0f);
    envelope.init(0.5f, 0.5f, 0.0f, 8000.0f, -10.0f, 10.0f, 0);
    // With equal limits the division by the range width would be 0 / 0; the result is defined as 0
    // instead.
    EXPECT_EQ(envelope.normalizeLevel(0.5f), 0.0f);   // empty range
}

TEST(CNPointEnvelopeTest, ClearAndOptionFlags)
{
    CNPointEnvelope envelope;
    build(envelope,
          {point(100, 1.0f, 0.0f, CNPointEnvelope::kPointTimeFixed | CNPointEnvelope::kPointLevelFixed)},
          true);
    EXPECT_EQ(envelope.getPoint(0)->flags, 3);
    envelope.setOptionFlags(CNPointEnvelope::kOptionFixedStartLevel);
    EXPECT_EQ(envelope.getOptionFlags(), 1);
    // Moves into the segment, so that clearing happens while the envelope is under way and must
    // drop the current segment along with the points.
    samples(envelope, 10);
    envelope.clearPoints();
    EXPECT_EQ(envelope.getNumPoints(), 0);
    EXPECT_EQ(envelope.getPoint(0), nullptr);
    EXPECT_FLOAT_EQ(envelope.processBlock(16), 0.0f);
    EXPECT_NE(envelope.addPoint(0, point(100, 1.0f)), nullptr);
    envelope.reset(0.0);
    EXPECT_FLOAT_EQ(envelope.processBlock(1), 0.0f);
}

TEST(CNPointEnvelopeTest, EditorAndAudioThreadsShareTheEnvelope)
{
    // The audio thread reads blocks while the editor adds, moves and removes points; the
    // lock keeps every read on a whole list.
    CNPointEnvelope envelope;
    build(envelope, {point(10, 1.0f), point(10, 0.0f)}, true);
    std::atomic<bool> done{false};
    std::atomic<bool> sane{true};
    std::thread audio([&] {
        double position = 0.0;
        while (!done.load()) {
            envelope.reset(position);
            const float value = envelope.processBlock(32);
            // The levels used lie between 0 and 1, so a value between two of them does too. The
            // negated test also catches NaN, for which both comparisons are false.
            if (!(value >= 0.0f && value <= 1.0f)) {
                sane.store(false);
            }
            position += 32.0;
        }
    });
    for (int edit = 0; edit < 2000; ++edit) {
        envelope.addPoint(edit % 3, point(5 + edit % 7, (edit % 11) / 10.0f, edit % 5 - 2.0f));
        // The pointer is null while the list has a single point, which happens after each clear.
        if (CNPointEnvelope::ENV_POINT* p = envelope.getPoint(1)) {
            p->level = 0.3f;
            envelope.updatePoint(1);
        }
        // Bounds the list at 6 points after each pass, and guarantees that the modulo below never
        // divides by zero.
        if (envelope.getNumPoints() > 6) {
            envelope.removePoint(edit % envelope.getNumPoints());
        }
        if (edit % 500 == 0) {
            envelope.clearPoints();
        }
    }
    done.store(true);
    // Joined before the result is read, so the last block has been judged too.
    audio.join();
    EXPECT_TRUE(sane.load());
}

}   // namespace

// Dividing by a denormal duration overflows to infinity, and infinity times zero is NaN, which
// would then stay in the output. The loop case matters as well, since a whole ring here is far
// shorter than one sample.
TEST(CNPointEnvelopeTest, TinySegmentTimesNeverGiveNaN)
{
    // Damaged chunks can carry times far below a sample, down to denormals.
    for (double tinyMs : {1e-320, 1e-310, 1e-200, 1e-9}) {
        SCOPED_TRACE(tinyMs);
        for (bool loop : {false, true}) {
            CNPointEnvelope envelope;
            build(envelope, {point(tinyMs, 1.0f), point(tinyMs, 0.25f)}, loop);
            for (float v : samples(envelope, 8)) {
                ASSERT_TRUE(std::isfinite(v));
            }
            // A position of 3 samples is many times the total length, so it exercises the wrap
            // with a tiny divisor.
            envelope.reset(3.0);
            ASSERT_TRUE(std::isfinite(envelope.processBlock(4)));
        }
    }
}

TEST(CNPointEnvelopeTest, LockedPointsKeepTheAudioThreadOutUntilTheEditIsWhole)
{
    // An editor writes a time and a level through the accessor; a block processed meanwhile
    // waits for the edit and then sees both values, never one of them.
    CNPointEnvelope envelope;
    build(envelope, {point(64, 1.0f)});
    std::atomic<bool> processed{false};
    std::thread audio;
    {
        // Holds the lock until the end of this block. The thread is started inside it and so has
        // to wait at reset or processBlock.
        CNPointEnvelope::CLockedPoints points(envelope);
        audio = std::thread([&] {
            envelope.reset(0.0);
            envelope.processBlock(1);
            processed.store(true);
        });
        ASSERT_NE(points.getPoint(0), nullptr);
        EXPECT_EQ(points.getPoint(1), nullptr);
        points.getPoint(0)->timeMs = 32.0;
        // Gives the thread time to run into the lock; without the pause the check below could pass
        // merely because the thread had not started yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(processed.load());
        points.getPoint(0)->level = 0.5f;
        points.envelope().updatePoints();   // the lock is recursive
    }
    // The join has to come after the block above has released the lock, or both threads would wait
    // for each other.
    audio.join();
    EXPECT_TRUE(processed.load());
    // 32 ms to 0.5: after 16 samples halfway there.
    envelope.reset(0.0);
    // The seventeenth sample is the one at position 16, half of the 32 samples on the way from 0
    // to 0.5.
    EXPECT_NEAR(samples(envelope, 17).back(), 0.25f, 1e-5);
}

TEST(CNPointEnvelopeTest, ListItemsFollowTheForwardLinks)
{
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        CNPointEnvelope envelope;
        build(envelope, {point(100, 0.2f), point(200, 0.4f), point(300, 0.6f)}, loop);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(envelope.getListItemAtIndex(i), nullptr);
            // Following the links and indexing must reach the very same object, not an equal copy,
            // so that writes through either pointer change the list.
            EXPECT_EQ(envelope.getListItemAtIndex(i), envelope.getPoint(i));
            EXPECT_FLOAT_EQ(envelope.getListItemAtIndex(i)->level, 0.2f * (i + 1));
        }
        // The ring closes back to the first point, but positions past the count are not points.
        EXPECT_EQ(envelope.getListItemAtIndex(3), nullptr);
        EXPECT_EQ(envelope.getListItemAtIndex(-1), nullptr);
        envelope.getListItemAtIndex(1)->timeMs = 150.0;
        envelope.updatePoints();
        // Unlike inserting or removing, changing a time directly does not compensate in the next
        // point, which keeps its 300.
        EXPECT_EQ(times(envelope), (std::vector<double>{100.0, 150.0, 300.0}));
    }
    CNPointEnvelope empty;
    EXPECT_EQ(empty.getListItemAtIndex(0), nullptr);
}
