// Step envelope: initial state, kept values beyond the active count, read-out at known times.
#include "StepEnvelope.h"

#include <gtest/gtest.h>

using libFX::StepEnvelope;

namespace {

// Steps valued 0.1 x (index + 1), so the value read tells the step.
void numberSteps(StepEnvelope& envelope)
{
    for (int i = 0; i < static_cast<int>(envelope.getCapacity()); ++i) {
        envelope.setStepValue(i, 0.1f * static_cast<float>(i + 1));
    }
}

}   // namespace

TEST(StepEnvelopeTest, NewEnvelope)
{
    StepEnvelope envelope(256);
    EXPECT_EQ(envelope.getCapacity(), 256u);
    EXPECT_EQ(envelope.getStepCount(), 16u);
    EXPECT_EQ(envelope.getValueMode(), StepEnvelope::kUnipolar);
    EXPECT_EQ(envelope.getTickSampleLength(), 1000.0);
    EXPECT_EQ(envelope.getStartPosition(), 0.0);
    EXPECT_FALSE(envelope.getStepData()->loop);
    EXPECT_FALSE(envelope.getStepData()->pingPong);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(envelope.getSteps()[i].flags, 0u);
        EXPECT_EQ(envelope.getSteps()[i].value, 0.0f);
    }
    // The steps sit in the same block, right after the header.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(envelope.getSteps()) -
                  reinterpret_cast<const unsigned char*>(envelope.getStepData()),
              static_cast<long>(sizeof(StepEnvelope::step_data_t)));
}

TEST(StepEnvelopeTest, ValuesBeyondTheCountSurviveShrinkAndGrow)
{
    StepEnvelope envelope(256);
    numberSteps(envelope);
    envelope.setStepCount(2);
    envelope.setStepCount(32);
    EXPECT_EQ(envelope.getStepCount(), 32u);
    EXPECT_FLOAT_EQ(envelope.getStepValue(31), 3.2f);
    // Out-of-range counts and indexes are limited or ignored, never written past the block.
    envelope.setStepCount(1000);
    EXPECT_EQ(envelope.getStepCount(), 256u);
    envelope.setStepCount(0);
    EXPECT_EQ(envelope.getStepCount(), 1u);
    envelope.setStepValue(256, 9.0f);
    envelope.setStepValue(-1, 9.0f);
    EXPECT_EQ(envelope.getStepValue(256), 0.0f);
    EXPECT_EQ(envelope.getStepValue(-1), 0.0f);
}

TEST(StepEnvelopeTest, ReadAtKnownTimes)
{
    // Four steps of 100 samples: one cycle is 400 samples.
    struct Case
    {
        const char* what;
        bool loop;
        bool pingPong;
        double samples;
        double position;
        float value;
    };
    const Case cases[] = {
        {"first step", false, false, 0.0, 0.0, 0.1f},
        {"inside step 2", false, false, 250.0, 2.5, 0.3f},
        {"last step", false, false, 399.0, 3.99, 0.4f},
        {"one-shot holds the last step", false, false, 400.0, 3.0, 0.4f},
        {"long after, still the last", false, false, 12345.0, 3.0, 0.4f},
        {"loop wraps", true, false, 450.0, 0.5, 0.1f},
        {"loop, third cycle", true, false, 1130.0, 3.3, 0.4f},
        {"ping-pong forward", false, true, 150.0, 1.5, 0.2f},
        {"ping-pong backward half", false, true, 450.0, 3.5, 0.4f},
        {"ping-pong backward, step 1", false, true, 730.0, 0.7, 0.1f},
        {"ping-pong done without loop", false, true, 800.0, 0.0, 0.1f},
        {"ping-pong loop, forward again", true, true, 900.0, 1.0, 0.2f},
        {"ping-pong loop, backward again", true, true, 1470.0, 1.3, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepEnvelope envelope(256);
        numberSteps(envelope);
        envelope.setStepCount(4);
        envelope.setTickSampleLength(100.0);
        envelope.setLoop(c.loop);
        envelope.setPingPong(c.pingPong);
        EXPECT_FLOAT_EQ(envelope.readAt(c.samples), c.value);
        EXPECT_NEAR(envelope.getCurrentPosition(), c.position, 1e-9);
    }
}

TEST(StepEnvelopeTest, TickLengthFromATempo)
{
    // The engine divides a note length by the step count: one bar at 120 BPM over 16 steps.
    StepEnvelope envelope(256);
    numberSteps(envelope);
    envelope.setLoop(true);
    envelope.setTickSampleLength(88200.0 / 16.0);
    EXPECT_FLOAT_EQ(envelope.readAt(5512.5 * 5 + 10.0), 0.6f);
    EXPECT_FLOAT_EQ(envelope.readAt(88200.0 + 5512.5 * 15 + 10.0), 1.6f);
}
