// The Curvex curve envelope: point times cut back to the fixed 1000 ms.
#include "CFixedTimeNPoint.h"

#include <gtest/gtest.h>

#include <vector>

using Curvex::CFixedTimeNPoint;

namespace {

// Checks how the Curvex envelope keeps the sum of its point times within 1000 ms. Points are added
// or edited first, and updatePoints() then makes the cut, so times are read only after that call.
// cutTimes() runs this sequence on a new envelope for each list, while the second test edits a
// point in place.
std::vector<double> cutTimes(const std::vector<double>& times)
{
    CFixedTimeNPoint envelope;
    envelope.init(0.0f, 1.0f, 0.0f, 1000.0f, -0.1f, 0.1f, 0);
    envelope.setSampleRate(44100.0f);
    for (double t : times) {
        envelope.addPoint(-1, DSP::CNPointEnvelope::ENV_POINT{0, t, 0.5f, 0.0f, 1});
    }
    envelope.updatePoints();
    std::vector<double> result;
    for (int i = 0; i < envelope.getNumPoints(); ++i) {
        result.push_back(envelope.getListItemAtIndex(i)->timeMs);
    }
    return result;
}

}   // namespace

TEST(CFixedTimeNPointTest, TimesBeyondTheFixedLengthAreCutFromTheLastPointBack)
{
    struct Case
    {
        const char* what;
        std::vector<double> times;
        std::vector<double> expected;
    };
    // The excess comes off the last point first: 900 + 50 + 200 is 150 too long, so 200 becomes
    // 50. For 1000 + 200 + 300 the excess of 500 uses up both later points.
    const std::vector<Case> cases = {
        {"within the length", {300.0, 700.0}, {300.0, 700.0}},
        {"under the length", {200.0, 300.0}, {200.0, 300.0}},
        {"the last point shortened", {600.0, 600.0}, {600.0, 400.0}},
        {"across two points", {900.0, 50.0, 200.0}, {900.0, 50.0, 50.0}},
        {"back to the second, never the first", {1000.0, 200.0, 300.0}, {1000.0, 0.0, 0.0}},
        {"a single long point", {1500.0}, {1000.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cutTimes(c.times), c.expected);
    }
}

TEST(CFixedTimeNPointTest, AnEditThatLengthensAPointIsCutInTheSameUpdate)
{
    CFixedTimeNPoint envelope;
    envelope.init(0.0f, 1.0f, 0.0f, 1000.0f, -0.1f, 0.1f, 0);
    envelope.addPoint(-1, DSP::CNPointEnvelope::ENV_POINT{0, 400.0, 0.3f, 0.0f, 1});
    envelope.addPoint(-1, DSP::CNPointEnvelope::ENV_POINT{0, 600.0, 1.0f, 0.0f, 1});
    envelope.updatePoints();
    // The editor's way: write the point, then update.
    {
        // The lock's block closes before updatePoints() is called.
        DSP::CNPointEnvelope::CLockedPoints locked(envelope);
        locked.getPoint(0)->timeMs = 700.0;
    }
    envelope.updatePoints();
    EXPECT_DOUBLE_EQ(envelope.getPoint(0)->timeMs, 700.0);
    EXPECT_DOUBLE_EQ(envelope.getPoint(1)->timeMs, 300.0);
    // No rate is set in this test, so 44100 samples for 1000 ms relies on the envelope starting at
    // 44100 Hz.
    EXPECT_NEAR(envelope.getEnvSampleLen(), 44100.0, 1e-6);
}
