// renderCurveToBuffer: which entries a curve writes, with what, and which it leaves at -1.
#include "CurveRendering.h"
#include "CBasicCurve.h"
#include "CBezierCurveLinFade.h"

#include <gtest/gtest.h>

#include <vector>

using Core::Math::CBasicCurve;
using Core::Math::CBezierCurveLinFade;
using Core::Math::renderCurveToBuffer;

namespace {

constexpr int kGuard = 8;
constexpr float kGuardValue = 7.0f;

// Renders into the middle of a larger buffer whose guard entries must stay untouched.
std::vector<float> render(CBasicCurve& curve, int length, int steps)
{
    std::vector<float> guarded(static_cast<size_t>(length + 2 * kGuard), kGuardValue);
    renderCurveToBuffer(&curve, guarded.data() + kGuard, length, steps);
    for (int i = 0; i < kGuard; ++i) {
        EXPECT_EQ(guarded[static_cast<size_t>(i)], kGuardValue);
        EXPECT_EQ(guarded[guarded.size() - 1 - static_cast<size_t>(i)], kGuardValue);
    }
    return std::vector<float>(guarded.begin() + kGuard, guarded.end() - kGuard);
}

int countUnwritten(const std::vector<float>& buffer, size_t from = 0)
{
    int count = 0;
    for (size_t i = from; i < buffer.size(); ++i) {
        count += buffer[i] == -1.0f ? 1 : 0;
    }
    return count;
}

}   // namespace

TEST(CurveRenderingTest, MonotonicCurveWritesEveryEntryFromItsStart)
{
    // The shape tables' use: 128 steps over 32000 entries, the curve starting at x = 0.
    CBezierCurveLinFade curve;
    curve.setFadePos(0.3f);
    curve.addPoint(0.0f, 0.05f);
    curve.addPoint(0.4f, 0.9f);
    curve.addPoint(1.0f, 1.0f);
    const std::vector<float> buffer = render(curve, 32000, 128);
    EXPECT_EQ(countUnwritten(buffer), 0);
    EXPECT_NEAR(buffer[0], 0.05f, 1e-6f);
    EXPECT_NEAR(buffer[31999], 1.0f, 1e-3f);
    for (size_t i = 1; i < buffer.size(); ++i) {
        ASSERT_GE(buffer[i], buffer[i - 1] - 1e-6f) << i;   // rising curve, rising entries
    }

    // The straight line renders as itself.
    CBasicCurve line;
    line.addPoint(0.0f, 0.0f);
    line.addPoint(1.0f, 1.0f);
    const std::vector<float> straight = render(line, 1000, 16);
    for (size_t i = 0; i < straight.size(); ++i) {
        ASSERT_NEAR(straight[i], static_cast<float>(i) / 1000.0f, 2e-3f) << i;
    }
}

TEST(CurveRenderingTest, EntriesNoSegmentReachesStayUnwritten)
{
    struct Case
    {
        const char* what;
        std::vector<Core::Math::POINT> points;
        int steps;
        int unwrittenFrom;   // every entry from here on is -1, none before
    };
    const std::vector<Case> cases = {
        {"x stops at one half", {{0.0, 0.2}, {0.5, 0.6}}, 64, 500},
        {"no steps", {{0.0, 0.2}, {1.0, 0.6}}, 0, 0},
        {"no points: the origin at entry 0", {}, 128, 1},
        {"far outside the buffer", {{-5.0, 0.5}, {-4.0, 0.5}}, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBasicCurve curve;
        for (const Core::Math::POINT& p : c.points) {
            curve.addPoint(p);
        }
        const std::vector<float> buffer = render(curve, 1000, c.steps);
        EXPECT_EQ(countUnwritten(buffer), 1000 - c.unwrittenFrom);
        EXPECT_EQ(countUnwritten(buffer, static_cast<size_t>(c.unwrittenFrom)), 1000 - c.unwrittenFrom);
    }

    // A curve that starts inside the buffer leaves the entries before its start at -1.
    CBasicCurve late;
    late.addPoint(0.25f, 0.2f);
    late.addPoint(1.0f, 0.6f);
    const std::vector<float> buffer = render(late, 1000, 64);
    EXPECT_EQ(countUnwritten(buffer), 250);
    EXPECT_EQ(buffer[249], -1.0f);
    EXPECT_NEAR(buffer[250], 0.2f, 1e-6f);

    // Empty curve: entry 0 becomes 0, the rest stays -1.
    CBasicCurve empty;
    EXPECT_EQ(render(empty, 10, 128)[0], 0.0f);
}

TEST(CurveRenderingTest, AnEntryKeepsTheFirstValueWrittenToIt)
{
    // Out to x = 1 and back to x = 0 at another height: the way back writes nothing new.
    CBasicCurve curve;
    curve.addPoint(0.0f, 0.3f);
    curve.addPoint(1.0f, 0.3f);
    curve.addPoint(0.0f, 0.9f);
    const std::vector<float> buffer = render(curve, 100, 20);
    for (float v : buffer) {
        ASSERT_NEAR(v, 0.3f, 1e-6f);
    }
}
