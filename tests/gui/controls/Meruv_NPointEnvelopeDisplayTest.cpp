// The envelope display's model: the point list it loads from an envelope, where it places the
// points for a time and level, the way back from a pixel to a time and level, the tempo-synced
// time axis, the display-time refit and the play position.
#include "Meruv_NPointEnvelopeDisplay.h"
#include "CBitmap.h"
#include "EnvelopeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Meruv;

namespace {

using Display = Meruv_NPointEnvelopeDisplay;
using ENV_POINT = DSP::CNPointEnvelope::ENV_POINT;

// 420 x 110 with 8-pixel handles: inset 5, inner rectangle (5.5, 5.5, 414.5, 99.5), so the
// drawing area is 409 pixels wide and 94 high.
const CRect kViewRect(0, 0, 420, 110);
constexpr double kInnerWidth = 409.0;
constexpr double kInnerHeight = 94.0;

using EnvelopeTest::makeEnvelope;
using EnvelopeTest::PointSpec;

// A display with a fixed display time of 1000, so positions are plain fractions of the width.
std::unique_ptr<Display> makeFixedDisplay(DSP::CNPointEnvelope* envelope)
{
    auto display = std::make_unique<Display>(kViewRect, envelope, nullptr, false);
    display->setDisplayTime(1000.0f);
    display->preCalculateDraw(0);
    return display;
}

}   // namespace

TEST(Meruv_NPointEnvelopeDisplayTest, InnerRectangleKeepsHandleInsetAndLabelRow)
{
    struct Case
    {
        CRect view;
        int handleWidth;   // 0: no bitmap
        CRect expected;
    };
    const Case cases[] = {
        {kViewRect, 0, CRect(5.5, 5.5, 414.5, 99.5)},
        {CRect(10, 20, 210, 120), 0, CRect(15.5, 25.5, 204.5, 109.5)},
        // A 13-pixel handle insets by 7.
        {CRect(0, 0, 100, 60), 13, CRect(7.5, 7.5, 92.5, 49.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.right);
        CBitmap* bitmap = nullptr;
        if (c.handleWidth > 0) {
            bitmap = new CBitmap();
            bitmap->setSize(c.handleWidth, 39);
        }
        auto envelope = makeEnvelope(0.5f, {});
        Display display(c.view, envelope.get(), bitmap, true);
        EXPECT_EQ(display.getInnerRect(), c.expected);
        if (bitmap) {
            EXPECT_EQ(display.getHandleWidth(), c.handleWidth);
            EXPECT_EQ(display.getHandleHeight(), 13.0);   // three frames of 13
            bitmap->forget();
        }
    }

    // Two stacked frames halve the height; a resize recomputes the drawing area.
    CBitmap* twoFrames = new CBitmap();
    twoFrames->setSize(10, 30);
    auto envelope = makeEnvelope(0.5f, {{500.0, 1.0f, 0.0f, 0}});
    Display display(kViewRect, envelope.get(), twoFrames, false);
    EXPECT_EQ(display.getHandleHeight(), 15.0);
    display.setViewSize(CRect(0, 0, 220, 60));
    EXPECT_EQ(display.getInnerRect(), CRect(6.5, 6.5, 213.5, 49.5));
    twoFrames->forget();
}

TEST(Meruv_NPointEnvelopeDisplayTest, LoadsStartPointThenEnvelopePointsWithKindsAndLinks)
{
    auto envelope = makeEnvelope(0.25f, {
                                            {100.0, 0.5f, 0.0f, 0},
                                            {200.0, 0.7f, 0.0f, DSP::CNPointEnvelope::kPointLevelFixed},
                                            {300.0, 0.1f, 0.0f, DSP::CNPointEnvelope::kPointTimeFixed},
                                            {400.0, 0.9f, 0.0f, 3},
                                        });
    Display display(kViewRect, envelope.get(), nullptr, false);
    const auto& points = display.getPoints();
    ASSERT_EQ(points.size(), 5u);

    const int expectedKinds[] = {Display::kPointLevelOnly, Display::kPointFree, Display::kPointTimeOnly,
                                 Display::kPointLevelOnly, Display::kPointLevelOnly};
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].kind, expectedKinds[i]);
        EXPECT_EQ(points[i].isStartPoint, i == 0 ? 1 : 0);
        EXPECT_EQ(points[i].envPoint, i == 0 ? nullptr : envelope->getPoint(int(i) - 1));
        EXPECT_EQ(points[i].curveResponse, i == 0 ? 0.0f : 1.0f);
        EXPECT_EQ(points[i].prevIndex, int(i) - 1);
        EXPECT_EQ(points[i].nextIndex, i + 1 < points.size() ? int(i) + 1 : -1);
    }
    EXPECT_FLOAT_EQ(points[0].level, 0.25f);
}

TEST(Meruv_NPointEnvelopeDisplayTest, EmptyEnvelopeHoldsOnlyTheStartPoint)
{
    for (bool fixedStart : {false, true}) {
        SCOPED_TRACE(fixedStart);
        auto envelope = makeEnvelope(0.5f, {});
        envelope->setOptionFlags(fixedStart ? DSP::CNPointEnvelope::kOptionFixedStartLevel : 0);
        Display display(kViewRect, envelope.get(), nullptr, false);
        ASSERT_EQ(display.getPoints().size(), 1u);
        const auto& start = display.getPoints()[0];
        EXPECT_EQ(start.kind, fixedStart ? Display::kPointFixed : Display::kPointLevelOnly);
        EXPECT_EQ(start.x, 0.0);
        EXPECT_EQ(start.y, kInnerHeight / 2.0);
        EXPECT_TRUE(std::isfinite(display.getDisplayTime()));
        EXPECT_GE(display.getDisplayTime(), 1.0f);
    }

    // Without an envelope the list stays empty and nothing else breaks.
    Display none(kViewRect, nullptr, nullptr, false);
    EXPECT_TRUE(none.getPoints().empty());
    none.setTempo(140.0f);
    none.setZoom(2.0f);
    none.updateEnvelopeState();
    EXPECT_TRUE(none.getPoints().empty());
}

TEST(Meruv_NPointEnvelopeDisplayTest, PlacesPointsByTimeAndLevel)
{
    auto envelope = makeEnvelope(0.0f, {
                                           {250.0, 1.0f, 0.0f, 0},
                                           {250.0, 0.5f, 0.0f, 0},
                                           {500.0, 0.25f, 0.0f, 0},
                                       });
    auto display = makeFixedDisplay(envelope.get());
    const auto& points = display->getPoints();
    ASSERT_EQ(points.size(), 4u);
    const CRect& inner = display->getInnerRect();

    struct Expected
    {
        double startTime;
        double x;
        double y;
        float direction;
    };
    const Expected expected[] = {
        {0.0, 0.0, kInnerHeight, 1.0f},              // start level 0 at the bottom, below the origin
        {0.0, 102.0, 0.0, -1.0f},                    // 250 ms: trunc(409 / 4), level 1 at the top
        {250.0, 204.0, kInnerHeight / 2.0, 1.0f},    // 500 ms, half way down: lower on screen
        {500.0, 409.0, kInnerHeight * 0.75, 1.0f},   // 1000 ms: the right edge
    };
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(points[i].startTime, expected[i].startTime);
        EXPECT_DOUBLE_EQ(points[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(points[i].y, expected[i].y);
        EXPECT_EQ(points[i].direction, expected[i].direction);
        // The handle is centred on the point, in view coordinates.
        EXPECT_EQ(points[i].handleRect, CRect(inner.left + points[i].x - 4, inner.top + points[i].y - 4,
                                              inner.left + points[i].x + 4, inner.top + points[i].y + 4));
    }
    // A straight segment's curve anchor lies at 40 % of the way from the previous point.
    const double anchorX = points[1].x + (points[2].x - points[1].x) * 0.4;
    const double anchorY = points[1].y + (points[2].y - points[1].y) * 0.4;
    EXPECT_NEAR(points[2].curveRect.left, inner.left + anchorX, 1e-4);
    EXPECT_NEAR(points[2].curveRect.top, inner.top + anchorY, 1e-4);
    EXPECT_DOUBLE_EQ(points[2].curveRect.width(), 16.0);

    // Scrolling moves every point left by the scrolled time.
    display->setScrollTimeOffset(250.0f);
    EXPECT_DOUBLE_EQ(points[1].x, 0.0);
    EXPECT_DOUBLE_EQ(points[3].x, std::trunc(750.0 / 1000.0 * kInnerWidth));
    display->setScrollTimeOffset(-3.0f);
    EXPECT_EQ(display->getScrollTime(), 0.0f);
    EXPECT_DOUBLE_EQ(points[3].x, 409.0);
}

TEST(Meruv_NPointEnvelopeDisplayTest, PixelPositionsMapBackToTimesAndLevels)
{
    auto envelope = makeEnvelope(0.3f, {
                                           {120.0, 0.8f, 0.0f, 0},
                                           {333.0, 0.15f, 2.0f, 0},
                                           {47.0, 0.6f, -3.0f, 0},
                                           {290.0, 1.0f, 0.0f, 0},
                                       });
    auto display = makeFixedDisplay(envelope.get());
    const auto& points = display->getPoints();
    // One pixel of the drawing area spans 1000 / 409 ms.
    const float pixelTime = 1000.0f / float(kInnerWidth);
    for (size_t i = 1; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& point = points[i];
        const CPoint at(point.x, point.y);
        float time = 0.0f;
        float level = 0.0f;
        display->getValueFromPoint(nullptr, at, time, level);
        const double absolute = point.startTime + point.segmentTime;
        EXPECT_LE(time, absolute);
        EXPECT_GT(time, absolute - pixelTime - 1.0f);
        EXPECT_NEAR(level, point.envPoint->level, 1e-5);

        // Relative to the point itself the time is its segment's duration.
        display->getValueFromPoint(&point, at, time, level);
        EXPECT_NEAR(time, point.envPoint->timeMs, pixelTime + 1.0f);
    }

    // And the other way: every time and level lands on the pixel that maps back to it.
    for (float t : {0.0f, 1.0f, 99.5f, 500.0f, 999.0f}) {
        const float x = display->convertTimeToX(nullptr, t);
        const float back = display->convertXToTime(nullptr, x);
        EXPECT_LE(back, t) << t;
        EXPECT_GT(back, t - pixelTime - 1.0f) << t;
    }
    for (float level : {0.0f, 0.125f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(display->convertYToLevel(nullptr, display->convertLevelToY(nullptr, level)), level, 1e-6)
            << level;
}

TEST(Meruv_NPointEnvelopeDisplayTest, ZoomDividesThePixelsPerTime)
{
    // At zoom 2 auto-fit keeps 1000: the end (500 ms) lies inside the band it leaves alone.
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}});
    Display display(kViewRect, envelope.get(), nullptr, false);
    display.setDisplayTime(1000.0f);
    display.setZoom(2.0f);
    EXPECT_EQ(display.getDisplayTime(), 1000.0f);
    EXPECT_DOUBLE_EQ(display.getPoints()[1].x, std::trunc(kInnerWidth * 500.0 / 1000.0 / 2.0));
    EXPECT_EQ(display.convertXToTime(nullptr, 409.0f), 2000.0f);
}

TEST(Meruv_NPointEnvelopeDisplayTest, TimeAxisFollowsTheTempoInSyncMode)
{
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}, {250.0, 0.0f, 0.0f, 0}});
    Display display(kViewRect, envelope.get(), nullptr, false);
    display.mAutoFitDisplayTime = false;
    display.mTempoSync = true;

    for (float bpm : {64.0f, 128.0f, 256.0f}) {
        SCOPED_TRACE(bpm);
        display.setTempo(bpm);
        const float scale = bpm / 128.0f;
        const auto& points = display.getPoints();
        EXPECT_FLOAT_EQ(float(points[1].segmentTime), 500.0f * scale);
        EXPECT_FLOAT_EQ(float(points[2].startTime), 500.0f * scale);
        // The display time (length + 50) scales with the times, so the layout keeps its pixels.
        EXPECT_FLOAT_EQ(display.getDisplayTime(), 800.0f * scale);
        EXPECT_DOUBLE_EQ(points[2].x, std::trunc(750.0f / 800.0f * float(kInnerWidth)));

        // A display time read at a point, stored as d * 128 / tempo, is the envelope's own time.
        float time = 0.0f;
        float level = 0.0f;
        display.getValueFromPoint(&points[1], CPoint(points[1].x, points[1].y), time, level);
        EXPECT_NEAR(time * 128.0f / bpm, 500.0f, 2.0f * 800.0f / float(kInnerWidth) + 1.0f);
    }

    // Out of sync the tempo leaves the axis alone.
    display.mTempoSync = false;
    display.setTempo(200.0f);
    EXPECT_DOUBLE_EQ(display.getPoints()[1].segmentTime, 500.0);
    EXPECT_EQ(display.getDisplayTime(), 800.0f);
}

TEST(Meruv_NPointEnvelopeDisplayTest, SettersClampTempoDisplayTimeAndScroll)
{
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}});
    Display display(kViewRect, envelope.get(), nullptr, false);
    EXPECT_EQ(display.getTempo(), 1.0f);   // until the owner sets one
    display.setTempo(5.0f);
    EXPECT_EQ(display.getTempo(), 10.0f);
    display.setTempo(2000.0f);
    EXPECT_EQ(display.getTempo(), 1000.0f);

    display.setDisplayTime(0.5f);
    EXPECT_EQ(display.getDisplayTime(), 1.0f);
    display.mTempoSync = true;
    display.setTempo(64.0f);
    display.setDisplayTime(0.5f);
    EXPECT_EQ(display.getDisplayTime(), 0.5f);   // 1 * 64 / 128
    display.setDisplayTime(std::nanf(""));
    EXPECT_EQ(display.getDisplayTime(), 0.5f);

    display.setMinimumDisplayTime(20.0f);
    display.setMaximumDisplayTime(9000.0f);
    EXPECT_EQ(display.getMinimumDisplayTime(), 20.0f);
    EXPECT_EQ(display.getMaximumDisplayTime(), 9000.0f);
    EXPECT_EQ(display.getDisplayTime(), 0.5f);
}

TEST(Meruv_NPointEnvelopeDisplayTest, AutoFitKeepsTheEndNearTheRightEdge)
{
    // With 1000 ms across 409 pixels: the end is left alone between 20 (48 ms) and 150 (366 ms)
    // pixels from the right edge.
    struct Case
    {
        double lengthMs;
        const char* what;
        int sign;   // +1 widened, -1 narrowed, 0 unchanged
    };
    const Case cases[] = {
        {975.0, "end 10 pixels from the edge", +1},
        {511.0, "end 200 pixels from the edge", -1},
        {800.0, "end 82 pixels from the edge", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto envelope =
            makeEnvelope(0.0f, {{c.lengthMs * 0.5, 1.0f, 0.0f, 0}, {c.lengthMs * 0.5, 0.0f, 0.0f, 0}});
        Display display(kViewRect, envelope.get(), nullptr, false);
        const float shown = display.getDisplayTime();
        if (c.sign > 0)
            EXPECT_GT(shown, 1000.0f);
        else if (c.sign < 0)
            EXPECT_LT(shown, 1000.0f);
        else
            EXPECT_EQ(shown, 1000.0f);
        // Refitting again moves the end into the band and then leaves it there.
        for (int i = 0; i < 4; ++i)
            display.preCalculateDraw(3);
        const double fromEdge = kInnerWidth - display.getPoints().back().x;
        EXPECT_GE(fromEdge, 19.0);
        EXPECT_LE(fromEdge, 151.0);
    }

    // Without auto-fit the display time is the length plus 50, at least 50.
    auto shortEnvelope = makeEnvelope(0.0f, {{0.0, 1.0f, 0.0f, 0}});
    Display display(kViewRect, shortEnvelope.get(), nullptr, false);
    display.mAutoFitDisplayTime = false;
    display.preCalculateDraw(3);
    EXPECT_EQ(display.getDisplayTime(), 50.0f);
    display.preCalculateDraw(1);   // no refit asked for
    EXPECT_EQ(display.getDisplayTime(), 50.0f);
}

TEST(Meruv_NPointEnvelopeDisplayTest, ZeroLengthSegmentsStackPointsOnOneTime)
{
    auto envelope = makeEnvelope(0.5f, {
                                           {0.0, 1.0f, 0.0f, 0},     // a jump at time 0
                                           {400.0, 0.2f, 4.0f, 0},   //
                                           {0.0, 0.9f, -4.0f, 0},    // a jump at 400 ms
                                       });
    auto display = makeFixedDisplay(envelope.get());
    const auto& points = display->getPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_DOUBLE_EQ(points[1].x, 0.0);
    EXPECT_DOUBLE_EQ(points[1].startTime, 0.0);
    EXPECT_DOUBLE_EQ(points[3].x, points[2].x);
    EXPECT_DOUBLE_EQ(points[3].startTime, 400.0);
    EXPECT_EQ(points[3].direction, -1.0f);   // 0.9 lies above 0.2
    // A vertical segment keeps its curve anchor on the vertical line, between both ends.
    for (size_t i : {size_t(1), size_t(3)}) {
        SCOPED_TRACE(i);
        const double anchorX = points[i].curveRect.left - display->getInnerRect().left;
        const double anchorY = points[i].curveRect.top - display->getInnerRect().top;
        EXPECT_DOUBLE_EQ(anchorX, points[i].x);
        EXPECT_GE(anchorY, std::min(points[i].y, points[i - 1].y));
        EXPECT_LE(anchorY, std::max(points[i].y, points[i - 1].y));
    }
}

TEST(Meruv_NPointEnvelopeDisplayTest, DegenerateRangesAndAreasGiveFiniteGeometry)
{
    // A level range with min == max: the start level normalises to 0 and every mouse level is the
    // one level the range allows.
    auto flat = makeEnvelope(0.5f, {{300.0, 0.5f, 0.0f, 0}}, 0.5f, 0.5f);
    auto display = makeFixedDisplay(flat.get());
    EXPECT_DOUBLE_EQ(display->getPoints()[0].y, kInnerHeight);
    float time = 0.0f;
    float level = 0.0f;
    display->getValueFromPoint(nullptr, CPoint(100, 20), time, level);
    EXPECT_EQ(level, 0.5f);
    EXPECT_TRUE(std::isfinite(time));

    // A view too small for a drawing area: nothing lands at an infinite place, and the display
    // time stays usable once the view grows again.
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}});
    Display tiny(CRect(0, 0, 9, 9), envelope.get(), nullptr, false);
    for (const auto& point : tiny.getPoints()) {
        EXPECT_TRUE(std::isfinite(point.x));
        EXPECT_TRUE(std::isfinite(point.y));
    }
    EXPECT_TRUE(std::isfinite(tiny.getDisplayTime()));
    tiny.getValueFromPoint(nullptr, CPoint(3, 3), time, level);
    EXPECT_TRUE(std::isfinite(time));
    EXPECT_TRUE(std::isfinite(level));
    tiny.setViewSize(kViewRect);
    tiny.preCalculateDraw(3);
    EXPECT_TRUE(std::isfinite(tiny.getDisplayTime()));
    EXPECT_GT(tiny.getPoints()[1].x, 0.0);
    EXPECT_LE(tiny.getPoints()[1].x, kInnerWidth);
}

TEST(Meruv_NPointEnvelopeDisplayTest, PlayPositionFlashesThePointJustPassed)
{
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}});
    Display display(kViewRect, envelope.get(), nullptr, false);
    EXPECT_EQ(display.getPositionIndex(), 4);

    struct Step
    {
        int index;
        float fraction;
        int flashedEntry;   // -1: none
        float storedFraction;
    };
    const Step steps[] = {
        {2, 0.25f, -1, 0.25f},    // backwards from the initial 4: no flash
        {3, 0.5f, 2, 0.5f},       // 2 -> 3 flashes entry 2
        {0, 1.5f, -1, 0.0f},      // the loop back flashes nothing; 1.5 is stored as 0
        {300, 0.1f, 0, 0.1f},     // 0 -> 300 flashes entry 0
        {301, -0.5f, -1, 0.0f},   // 300 is past the counters
        {-1, -1.0f, -1, 0.0f},    // no current point
    };
    int flashed[Display::kFlashCountSize] = {};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        display.setEnvelopePosition(step.index, step.fraction);
        if (step.flashedEntry >= 0)
            flashed[step.flashedEntry] = 3;
        EXPECT_EQ(display.getPositionIndex(), step.index);
        EXPECT_EQ(display.getPositionFraction(), step.storedFraction);
        for (int i = 0; i < Display::kFlashCountSize; ++i)
            ASSERT_EQ(display.getFlashCount(i), flashed[i]) << i;
    }

    // The envelope's own position reaches the display.
    envelope->reset(0.0);
    envelope->processBlock(int(envelope->getEnvSampleLen() * 0.5));
    int index = 0;
    float fraction = 0.0f;
    envelope->getCurrentPosition(index, fraction);
    display.updateEnvelopeState();
    EXPECT_EQ(display.getPositionIndex(), index);
    EXPECT_EQ(display.getPositionFraction(), fraction);
}

TEST(Meruv_NPointEnvelopeDisplayTest, CurveFunctionsBendBetweenTheEnds)
{
    const CPoint a(10, 80);
    const CPoint b(110, 20);
    for (CurveCoordFunc func : {&getCurveCoord, &getCurveCoord_POW, &getCurveCoord_static_POW}) {
        for (float c : {-0.8f, 0.0f, 0.8f}) {
            SCOPED_TRACE(c);
            EXPECT_EQ(func(a, b, c, 0.0f), a);
            EXPECT_EQ(func(a, b, c, 1.0f), b);
            const CPoint mid = func(a, b, c, 0.5f);
            EXPECT_DOUBLE_EQ(mid.x, 60.0);
            if (c == 0.0f)
                EXPECT_NEAR(mid.y, 50.0, 1e-4);
            else if (c > 0.0f)
                EXPECT_GT(mid.y, 50.0);   // slow start: still near a's level
            else
                EXPECT_LT(mid.y, 50.0);
        }
    }

    auto envelope = makeEnvelope(0.0f, {});
    Display display(kViewRect, envelope.get(), nullptr, false);
    EXPECT_EQ(display.getCurveCoordFunc(), &getCurveCoord);
    display.setCurveType(1);
    EXPECT_EQ(display.getCurveCoordFunc(), &getCurveCoord_POW);
    display.setCurveType(2);
    EXPECT_EQ(display.getCurveCoordFunc(), &getCurveCoord_static_POW);
    display.setCurveType(7);
    EXPECT_EQ(display.getCurveType(), 7);
    EXPECT_EQ(display.getCurveCoordFunc(), &getCurveCoord_static_POW);
}

TEST(Meruv_NPointEnvelopeDisplayTest, CopyKeepsSettingsAndPointsButNotTheHover)
{
    auto envelope = makeEnvelope(0.4f, {{500.0, 1.0f, 0.0f, 0}, {200.0, 0.0f, 0.0f, 0}});
    Display display(kViewRect, envelope.get(), nullptr, false);
    display.mLineWidth = 3.0f;
    display.mFillUnderCurve = true;
    display.setTempo(90.0f);
    display.setCurveType(1);

    std::unique_ptr<CView> copyView(display.newCopy());
    auto* copy = dynamic_cast<Display*>(copyView.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getClassName(), "Meruv_NPointEnvelopeDisplay");
    for (const char* name : {"Meruv_NPointEnvelopeDisplay", "CControl", "CView"})
        EXPECT_TRUE(copy->isTypeOf(name)) << name;
    EXPECT_FALSE(copy->isTypeOf("CKnob"));
    EXPECT_EQ(copy->getEnvelope(), envelope.get());
    EXPECT_EQ(copy->mLineWidth, 3.0f);
    EXPECT_TRUE(copy->mFillUnderCurve);
    EXPECT_EQ(copy->getTempo(), 90.0f);
    EXPECT_EQ(copy->getCurveCoordFunc(), &getCurveCoord_POW);
    ASSERT_EQ(copy->getPoints().size(), 3u);
    EXPECT_EQ(copy->getPoints()[2].x, display.getPoints()[2].x);

    // Its own list: zooming the copy leaves the original's points where they were.
    const double before = display.getPoints()[2].x;
    copy->setZoom(4.0f);
    EXPECT_EQ(display.getPoints()[2].x, before);
}

TEST(Meruv_NPointEnvelopeDisplayTest, TimeHookKeepsTheFollowingPointInPlace)
{
    struct Case
    {
        float newTime;   // asked for the middle point (now 300 ms, followed by 200 ms)
        float applied;
        double followingMs;
    };
    const Case cases[] = {
        {350.0f, 350.0f, 150.0},   // later: the following segment shrinks
        {100.0f, 100.0f, 400.0},   // earlier: it grows by as much
        {700.0f, 500.0f, 0.0},     // past the following point: stops on it
        {-20.0f, 0.0f, 500.0},     // never before its own segment start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newTime);
        auto envelope =
            makeEnvelope(0.0f, {{100.0, 1.0f, 0.0f, 0}, {300.0, 0.5f, 0.0f, 0}, {200.0, 0.0f, 0.0f, 0}});
        auto display = makeFixedDisplay(envelope.get());
        auto points = display->getPoints();
        float time = c.newTime;
        display->handlePointTimeChange(&points[2], time);
        EXPECT_EQ(time, c.applied);
        EXPECT_DOUBLE_EQ(envelope->getPoint(2)->timeMs, c.followingMs);
    }

    // The last point has nothing to keep in place; the start point has no time.
    auto envelope = makeEnvelope(0.0f, {{100.0, 1.0f, 0.0f, 0}});
    auto display = makeFixedDisplay(envelope.get());
    auto points = display->getPoints();
    float time = -50.0f;
    display->handlePointTimeChange(&points[1], time);
    EXPECT_EQ(time, -50.0f);
    display->handlePointTimeChange(&points[0], time);
    display->handlePointTimeChange(nullptr, time);
    EXPECT_EQ(time, -50.0f);
}

TEST(Meruv_NPointEnvelopeDisplayTest, CurveSnapHasADeadZoneWithoutAJump)
{
    auto envelope = makeEnvelope(0.0f, {});
    Display display(kViewRect, envelope.get(), nullptr, false);
    struct Case
    {
        float in;
        float out;
    };
    const Case cases[] = {
        {0.5f, 0.5f},   {0.49f, 0.5f}, {0.52f, 0.5f}, {0.47f, 0.49f},
        {0.53f, 0.51f}, {0.0f, 0.02f}, {1.0f, 0.98f},
    };
    for (const Case& c : cases) {
        float value = c.in;
        display.checkSnapCurve(nullptr, value);
        EXPECT_NEAR(value, c.out, 1e-6) << c.in;
    }
}
