// Table envelope: rendering, song-position reading forward and backward, ends and sync.
#include "libFXPingPongEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using libFX::libFXPingPongEnvelope;
using Point = DSP::CNPointEnvelope::ENV_POINT;

// Four quarter notes at 120 BPM and 44100 Hz: half a cycle per second, 88200 samples.
void setUpBar(libFXPingPongEnvelope& envelope)
{
    envelope.setSampleRate(44100.0f);
    envelope.setTempo(120.0f);
    envelope.setLengthQuarterMultiplier(4.0f);
}

float valueAt(libFXPingPongEnvelope& envelope, double position)
{
    envelope.reset(position);
    return envelope.processBlock(512);
}

TEST(libFXPingPongEnvelopeTest, DefaultEnvelopeRisesOverItsLength)
{
    libFXPingPongEnvelope envelope;
    EXPECT_TRUE(envelope.isLoopMode());
    ASSERT_EQ(envelope.getNumPoints(), 1);
    const Point* point = envelope.getPoint(0);
    EXPECT_EQ(point->timeMs, 1000.0);
    EXPECT_EQ(point->level, 1.0f);
    EXPECT_EQ(point->curve, 0.0f);
    EXPECT_EQ(point->flags, DSP::CNPointEnvelope::kPointTimeFixed);
    EXPECT_EQ(envelope.getStartLevel(), 0.0f);
    EXPECT_EQ(envelope.getEnvSampleLen(), 2048.0);
    // Rendered at construction: a straight rise over the table.
    EXPECT_NEAR(envelope.getTable()[512], 0.25f, 1e-6f);
    EXPECT_NEAR(envelope.getTable()[2047], 2047.0f / 2048.0f, 1e-6f);
    setUpBar(envelope);
    EXPECT_NEAR(valueAt(envelope, 22050.0), 0.25f, 1e-4f);
}

TEST(libFXPingPongEnvelopeTest, ReadsForwardAndBackwardAtSongPositions)
{
    struct Case
    {
        bool pingPong;
        double position;
        float readPosition;
        bool backward;
        float value;
    };
    const double cycle = 88200.0;
    const Case cases[] = {
        {false, 0.0, 0.0f, false, 0.0f},
        {false, 44100.0, 1024.0f, false, 0.5f},
        {false, cycle + 22050.0, 512.0f, false, 0.25f},
        {false, -22050.0, 1536.0f, false, 0.75f},   // before the song start: counted back
        {true, 22050.0, 512.0f, false, 0.25f},
        {true, cycle + 22050.0, 1536.0f, true, 0.75f},   // the backward pass falls
        {true, cycle + 66150.0, 512.0f, true, 0.25f},
        {true, cycle, 2048.0f, true, 2047.0f / 2048.0f},   // a backward pass starts at the end
        {true, 2.0 * cycle + 22050.0, 512.0f, false, 0.25f},
        {true, 3.0 * cycle + 44100.0, 1024.0f, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pingPong ? "ping-pong " : "") << c.position);
        libFXPingPongEnvelope envelope;
        setUpBar(envelope);
        envelope.setPingPongMode(c.pingPong);
        EXPECT_FLOAT_EQ(envelope.getCyclesPerSecond(), 0.5f);
        envelope.reset(c.position);
        EXPECT_FLOAT_EQ(envelope.getReadPosition(), c.readPosition);
        EXPECT_EQ(envelope.isReadingBackward(), c.backward);
        EXPECT_NEAR(envelope.processBlock(512), c.value, 1e-4f);
    }
}

TEST(libFXPingPongEnvelopeTest, BackwardReadingMirrorsTheForwardPass)
{
    libFXPingPongEnvelope envelope;
    setUpBar(envelope);
    envelope.setPingPongMode(true);
    envelope.addPoint(0, Point{0, 250.0, 1.0f, -4.0f, 0});   // fast rise, then a slow fall
    envelope.updatePoint(1);
    envelope.getPoint(1)->level = 0.2f;
    envelope.updatePoint(1);
    for (double p : {1000.0, 20000.0, 44100.0, 70000.0}) {
        SCOPED_TRACE(p);
        const float forward = valueAt(envelope, p);
        const float backward = valueAt(envelope, 2.0 * 88200.0 - p);
        // The backward reader leans toward the entry before, so the two passes agree to
        // within one table step of the steep rise.
        EXPECT_NEAR(backward, forward, 1e-2f);
    }
}

TEST(libFXPingPongEnvelopeTest, EndsWithoutLoop)
{
    struct Case
    {
        bool pingPong;
        double position;
        float expected;
    };
    const double cycle = 88200.0;
    const Case cases[] = {
        {false, 44100.0, 0.5f},              // first cycle plays
        {false, cycle + 44100.0, 0.6f},      // then the end level
        {true, cycle + 44100.0, 0.5f},       // first forward-backward pair plays
        {true, 2 * cycle + 44100.0, 0.0f},   // then the first table entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pingPong << " " << c.position);
        libFXPingPongEnvelope envelope;
        setUpBar(envelope);
        envelope.getPoint(0)->level = 0.6f;
        envelope.updatePoints();
        envelope.setLoopMode(false);
        envelope.setPingPongMode(c.pingPong);
        const float value = valueAt(envelope, c.position);
        if (c.position < cycle * (c.pingPong ? 2 : 1)) {
            EXPECT_NEAR(value, c.expected * 0.6f, 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(value, c.expected);
        }
    }
}

TEST(libFXPingPongEnvelopeTest, PointEditsRenderOnlyWhenEnabled)
{
    libFXPingPongEnvelope envelope;
    setUpBar(envelope);
    // Rise to 1 over the first half, then hold.
    envelope.setUpdateState(false);
    envelope.addPoint(0, Point{0, 500.0, 1.0f, 0.0f, 0});
    EXPECT_NEAR(valueAt(envelope, 22050.0), 0.25f, 1e-4f);   // still the old table
    envelope.setUpdateState(true);
    EXPECT_NEAR(valueAt(envelope, 22050.0), 0.5f, 1e-4f);
    EXPECT_NEAR(valueAt(envelope, 66150.0), 1.0f, 1e-4f);
    EXPECT_EQ(envelope.getPoint(1)->timeMs, 500.0);
    // A curve on the first segment bends it.
    envelope.getPoint(0)->curve = -1.0f;
    envelope.updatePoint(0);
    EXPECT_NEAR(valueAt(envelope, 22050.0), 2.0f / 3.0f, 1e-3f);
    // Deleting the first point leaves one rise over the whole length again.
    envelope.removePoint(0);
    EXPECT_EQ(envelope.getPoint(0)->timeMs, 1000.0);
    EXPECT_NEAR(valueAt(envelope, 22050.0), 0.25f, 1e-4f);
    envelope.setStartLevel(1.0f, true);
    EXPECT_NEAR(valueAt(envelope, 22050.0), 1.0f, 1e-4f);
    envelope.clearPoints();
    EXPECT_NEAR(valueAt(envelope, 22050.0), 1.0f, 1e-6f);
    envelope.loadDefaultSettings();
    EXPECT_NEAR(valueAt(envelope, 44100.0), 0.5f, 1e-4f);
    // Tempo scaling leaves relative times alone.
    envelope.scaleTimesByTempo(60.0f, 120.0f);
    EXPECT_EQ(envelope.getPoint(0)->timeMs, 1000.0);
}

TEST(libFXPingPongEnvelopeTest, TempoAndLengthSetTheCycle)
{
    struct Case
    {
        float bpm;
        float quarters;
        double position;
        int syncDelta;
    };
    const Case cases[] = {
        {120.0f, 4.0f, 22050.0, 66150}, {120.0f, 4.0f, 0.0, 0},         {120.0f, 4.0f, 88199.0, 1},
        {60.0f, 4.0f, 22050.0, 154350}, {120.0f, 1.0f, 11025.0, 11025}, {174.0f, 4.0f, 30000.0, 30827},
        {0.0f, 4.0f, 22050.0, 0},       {120.0f, 0.0f, 22050.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpm << " BPM, " << c.quarters << " quarters, " << c.position);
        libFXPingPongEnvelope envelope;
        envelope.setSampleRate(44100.0f);
        envelope.setTempo(c.bpm);
        envelope.setLengthQuarterMultiplier(c.quarters);
        EXPECT_EQ(envelope.getCurrentSyncDelta(c.position), c.syncDelta);
    }
    // Without a tempo the envelope stays at its start.
    libFXPingPongEnvelope stopped;
    stopped.setTempo(0.0f);
    stopped.reset(12345.0);
    EXPECT_EQ(stopped.getReadPosition(), 0.0f);
    EXPECT_FLOAT_EQ(stopped.processBlock(64), 0.0f);
    // The cycle follows the host rate.
    libFXPingPongEnvelope fast;
    setUpBar(fast);
    fast.setSampleRate(96000.0f);
    fast.reset(96000.0);
    EXPECT_FLOAT_EQ(fast.getReadPosition(), 1024.0f);
}

TEST(libFXPingPongEnvelopeTest, PlayCursorAndTimeTexts)
{
    libFXPingPongEnvelope envelope;
    setUpBar(envelope);
    envelope.addPoint(0, Point{0, 250.0, 0.5f, 0.0f, 0});
    envelope.reset(44100.0);   // half way: 500 ms into the length
    int index = -7;
    float fraction = -7.0f;
    envelope.getCurrentPosition(index, fraction);
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(fraction, 250.0f / 750.0f, 1e-5f);

    char text[DSP::CNPointEnvelope::kValueStringSize];
    Point point{0, 500.0, 1.0f, 0.0f, 0};
    envelope.getValueString_Time(&point, 0.0f, text);
    EXPECT_EQ(std::string(text), "1000.00 ms");
    envelope.getValueString_Level(0.5f, text);
    EXPECT_EQ(std::string(text), "50.00%");

    // Past the end of a non-looping envelope the cursor is left alone.
    envelope.setLoopMode(false);
    envelope.reset(88200.0 * 1.5);
    index = -7;
    envelope.getCurrentPosition(index, fraction);
    EXPECT_EQ(index, -7);
}

TEST(libFXPingPongEnvelopeTest, ReadersHandleTheTableEdges)
{
    EXPECT_EQ(libFXPingPongEnvelope::read_forward(nullptr), 0.0f);
    EXPECT_EQ(libFXPingPongEnvelope::read_backward(nullptr), 0.0f);
    libFXPingPongEnvelope envelope;
    setUpBar(envelope);
    envelope.setPingPongMode(true);
    envelope.reset(88200.0);   // backward from exactly 2048
    EXPECT_EQ(envelope.getReadPosition(), 2048.0f);
    EXPECT_EQ(libFXPingPongEnvelope::read_backward(&envelope), envelope.getTable()[2047]);
    EXPECT_EQ(libFXPingPongEnvelope::read_forward(&envelope), envelope.getTable()[2047]);
}

TEST(libFXPingPongEnvelopeTest, OffsetMovesTheCycleStartThroughTheTable)
{
    struct Case
    {
        float percent;
        bool pingPong;
        double position;
        int tableStart;
        float readPosition;
    };
    const double cycle = 88200.0;
    const Case cases[] = {
        {0.5f, false, 0.0, 1023, 1023.0f},
        {0.5f, false, 66150.0, 1023, 511.0f},   // wraps past the table's end
        {1.0f, false, 0.0, 2047, 2047.0f},
        {-0.5f, false, 0.0, 1025, 1025.0f},   // a negative offset starts before the end
        {-1.0f, false, 22050.0, 1, 513.0f},
        {0.25f, true, cycle + 22050.0, 511, 1025.0f},   // the backward pass mirrors the moved start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " at " << c.position);
        libFXPingPongEnvelope envelope;
        setUpBar(envelope);
        envelope.setPingPongMode(c.pingPong);
        envelope.setOffsetPercent(c.percent);
        EXPECT_EQ(envelope.getTableStartOffset(), c.tableStart);
        envelope.reset(c.position);
        EXPECT_FLOAT_EQ(envelope.getReadPosition(), c.readPosition);
        EXPECT_NEAR(envelope.processBlock(64), c.readPosition / 2048.0f, 1e-3f);
    }
    libFXPingPongEnvelope envelope;
    envelope.setOffsetPercent(0.5f);
    envelope.setOffsetPercent(std::nanf(""));
    EXPECT_EQ(envelope.getOffsetPercent(), 0.5f);
    EXPECT_EQ(envelope.getTableStartOffset(), 1023);
}

}   // namespace
