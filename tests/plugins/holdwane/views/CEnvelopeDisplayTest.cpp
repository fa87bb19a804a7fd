// The Holdwane envelope display on a headless frame: the menu's Copy, Paste, Flip, Reverse and
// Reset on the engine's envelope, which presses open the menu, the magnetic times and pitch
// levels, the grids, the length parameter and the delayed play position.
#include "CEnvelopeDisplay.h"

#include "CEnvelopeHelper.h"
#include "CFreezStepEnvelope.h"
#include "HoldwaneSyncTimes.h"
#include "HoldwaneViewTestSupport.h"
#include "libFXPingPongEnvelope.h"

#include <thread>

using namespace Meruv;
using namespace Holdwane;
using namespace HoldwaneViewTest;
using ENV_POINT = DSP::CNPointEnvelope::ENV_POINT;

namespace {

// Where the main display puts the Time and Pitch displays: (0, 18), 335 x 137.
const CRect kDisplayRect(0, 18, 335, 155);

struct Point
{
    double timeMs;
    float level;
    float curve;
};

class EnvelopeDisplayTest : public ViewFixture
{
protected:
    EnvelopeDisplayTest() { CEnvelopeHelper::m_clipboard.kind = CEnvelopeHelper::kClipboardEmpty; }

    // The display alone in the frame (the ones before it are released).
    CEnvelopeDisplay* showDisplay(int envelopeIndex)
    {
        frame->removeAll(true);
        return add(new CEnvelopeDisplay(kDisplayRect, effect.get(), envelopeIndex));
    }
    libFX::libFXPingPongEnvelope& envelope(int index) { return *effect->getEngine()->getEnvelope(index); }
    void setPoints(int index, float start, const std::vector<Point>& points)
    {
        libFX::libFXPingPongEnvelope& e = envelope(index);
        e.setStartLevel(start, true);
        e.clearPoints();
        for (const Point& p : points)
            e.addPoint(-1, ENV_POINT{0, p.timeMs, p.level, p.curve, 0});
    }
    void expectPoints(int index, float start, const std::vector<Point>& expected)
    {
        libFX::libFXPingPongEnvelope& e = envelope(index);
        EXPECT_FLOAT_EQ(e.getStartLevel(), start);
        ASSERT_EQ(e.getNumPoints(), int(expected.size()));
        for (int i = 0; i < e.getNumPoints(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(e.getPoint(i)->timeMs, expected[size_t(i)].timeMs);
            EXPECT_FLOAT_EQ(e.getPoint(i)->level, expected[size_t(i)].level);
            EXPECT_FLOAT_EQ(e.getPoint(i)->curve, expected[size_t(i)].curve);
        }
    }
    // Right of every point, away from the line: empty space.
    static constexpr double kEmptyX = 300.0;
    static constexpr double kEmptyY = 60.0;
};

TEST_F(EnvelopeDisplayTest, MenuActionsWorkOnTheEnginesEnvelope)
{
    struct Case
    {
        const char* action;
        float start;
        std::vector<Point> before;
        float expectedStart;
        std::vector<Point> expected;
    };
    const Case cases[] = {
        {"Reverse",
         0.0f,
         {{100, 1.0f, 0.5f}, {300, 0.2f, -1.0f}},
         0.2f,
         {{300, 1.0f, 1.0f}, {100, 0.0f, -0.5f}}},
        {"Flip",
         0.25f,
         {{100, 1.0f, 0.5f}, {300, 0.2f, -1.0f}},
         0.75f,
         {{100, 0.0f, 0.5f}, {300, 0.8f, -1.0f}}},
        {"Reset", 0.3f, {{100, 1.0f, 0.5f}, {300, 0.2f, -1.0f}}, 1.0f, {{1000, 0.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        setPoints(0, c.start, c.before);
        CEnvelopeDisplay* display = showDisplay(0);
        chooseFromNextMenu(c.action);
        window->click(CPoint(kEmptyX, kEmptyY), kRButton);
        EXPECT_EQ(menuTitles,
                  (std::vector<std::string>{"Copy", "Paste", "-", "Flip", "Reverse", "-", "Reset"}));
        expectPoints(0, c.expectedStart, c.expected);
        // The display shows the new points.
        EXPECT_EQ(display->getPoints().size(), c.expected.size() + 1);
    }
}

TEST_F(EnvelopeDisplayTest, CopyAndPasteGoBetweenEnvelopeDisplaysOnly)
{
    setPoints(3, 0.4f, {{200, 0.9f, 0.3f}, {500, 0.1f, 0.0f}});
    showDisplay(3);   // Misc2
    chooseFromNextMenu("Copy");
    window->click(CPoint(kEmptyX, kEmptyY), kRButton);

    showDisplay(2);   // Misc1
    chooseFromNextMenu("Paste (Misc2)");
    window->click(CPoint(kEmptyX, kEmptyY), kRButton);
    ASSERT_EQ(menuTitles.size(), 7u);
    EXPECT_EQ(menuTitles[1], "Paste (Misc2)");
    EXPECT_TRUE(menuEnabled[1]);
    expectPoints(2, 0.4f, {{200, 0.9f, 0.3f}, {500, 0.1f, 0.0f}});

    // A copy in a step editor: the envelope displays offer a disabled "Paste" and paste nothing.
    CFreezStepEnvelope* steps = new CFreezStepEnvelope(CRect(2, 19, 335, 153), effect.get(), 0);
    steps->copyEnvelope();
    steps->forget();
    showDisplay(4);
    chooseFromNextMenu("Paste");
    window->click(CPoint(kEmptyX, kEmptyY), kRButton);
    EXPECT_EQ(menuTitles[1], "Paste");
    EXPECT_FALSE(menuEnabled[1]);
    EXPECT_EQ(envelope(4).getNumPoints(), 1);
}

TEST_F(EnvelopeDisplayTest, RightPressesOnPointsDeleteOnlyWhereAPointMayGo)
{
    // The start and one point: a right press on the point does nothing.
    setPoints(0, 0.0f, {{500, 1.0f, 0.0f}});
    CEnvelopeDisplay* display = showDisplay(0);
    const CPoint onPoint = display->getPoints()[1].handleRect.center();
    const int opened = platform.getMenusOpened();
    window->click(onPoint, kRButton);
    EXPECT_EQ(platform.getMenusOpened(), opened);

    // Three entries: a free point offers "Delete Point".
    setPoints(0, 0.0f, {{300, 1.0f, 0.0f}, {400, 0.5f, 0.0f}});
    display = showDisplay(0);
    chooseFromNextMenu("Delete Point");
    window->click(display->getPoints()[1].handleRect.center(), kRButton);
    EXPECT_EQ(menuTitles, std::vector<std::string>{"Delete Point"});
    EXPECT_EQ(envelope(0).getNumPoints(), 1);

    // A left press on empty space does nothing; a double click there adds a point.
    window->click(CPoint(kEmptyX, kEmptyY), kLButton);
    EXPECT_EQ(envelope(0).getNumPoints(), 1);
    window->mouseDown(CPoint(kEmptyX, kEmptyY), kLButton | kDoubleClick);
    window->mouseUp(CPoint(kEmptyX, kEmptyY), kLButton);
    EXPECT_EQ(envelope(0).getNumPoints(), 2);
}

TEST_F(EnvelopeDisplayTest, PitchLevelsSnapToTheCentre)
{
    CEnvelopeDisplay* pitch = showDisplay(1);
    struct Case
    {
        float level;
        float pitchResult;
    };
    const Case cases[] = {{0.53f, 0.5f}, {0.46f, 0.5f}, {0.56f, 0.56f}, {0.3f, 0.3f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        float level = c.level;
        pitch->handlePointLevelChange(nullptr, level);
        EXPECT_EQ(level, c.pitchResult) << c.level;
    }
    CEnvelopeDisplay* time = showDisplay(0);
    float level = 0.53f;
    time->handlePointLevelChange(nullptr, level);
    EXPECT_EQ(level, 0.53f);
}

TEST_F(EnvelopeDisplayTest, PointTimesSnapToMultiplesOf117WithinFivePixels)
{
    setPoints(0, 0.0f, {{100, 1.0f, 0.0f}, {300, 0.2f, 0.0f}, {600, 0.5f, 0.0f}});
    CEnvelopeDisplay* display = showDisplay(0);
    // Display time is envelope time x 120 / 128; the second point's segment starts at 93.75.
    auto* second = const_cast<Meruv_NPointEnvelopeDisplay::CEnvelopePoint*>(&display->getPoints()[2]);
    auto* first = const_cast<Meruv_NPointEnvelopeDisplay::CEnvelopePoint*>(&display->getPoints()[1]);
    ASSERT_FLOAT_EQ(float(second->startTime), 93.75f);
    const float fivePixels = display->convertXToTime(nullptr, 5.0f);
    ASSERT_GT(fivePixels, 5.0f);
    auto toMs = [](float display) { return display * 128.0f / 120.0f; };
    struct Case
    {
        const char* what;
        Meruv_NPointEnvelopeDisplay::CEnvelopePoint* point;
        float endDisplay;   // where the drag puts the point's end, in display time
        float expectedEnd;
    };
    const Case cases[] = {
        {"just past 2 x 117.1875", second, 234.375f + 0.8f * fivePixels, 234.375f},
        {"just before it", second, 234.375f - 0.8f * fivePixels, 234.375f},
        {"farther than five pixels", second, 234.375f + 1.5f * fivePixels, 234.375f + 1.5f * fivePixels},
        {"the multiple 0 never attracts", first, 0.5f * fivePixels, 0.5f * fivePixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float time = toMs(c.endDisplay - float(c.point->startTime));
        display->handlePointTimeChange(c.point, time);
        EXPECT_NEAR(time, toMs(c.expectedEnd - float(c.point->startTime)), 1e-3);
    }
}

TEST_F(EnvelopeDisplayTest, TimeGridCountsMusicalStepsOfTheLength)
{
    struct Case
    {
        float quarters;
        int line;
        const char* label;
    };
    const Case cases[] = {
        {4.0f, 1, "1/8"},    {4.0f, 2, "1"},     {4.0f, 3, "1/8"},  {4.0f, 4, "2"},   // "1 Bar"
        {8.0f, 1, "1"},      {8.0f, 3, "3"},     {1.0f, 1, "1/32"}, {1.0f, 8, "1"},   // "2 Bars", "1/4"
        {0.25f, 1, "1/128"}, {0.25f, 2, "1/64"},                                      // "1/16"
    };
    for (const Case& c : cases) {
        char text[32];
        CEnvelopeDisplay::beatGridLabel(c.line, c.quarters, text);
        EXPECT_STREQ(text, c.label) << c.quarters << " quarters, line " << c.line;
    }

    CEnvelopeDisplay* display = showDisplay(0);
    for (int entry : {4, 5, 0, 11, 22, e_max}) {
        set(kTimeEnv + kEnvLength, float(entry));
        EXPECT_FLOAT_EQ(display->getLengthInQuarters(), float(4.0 * gSyncTimes.getEntry(entry)->bars))
            << entry;
    }
    EXPECT_FLOAT_EQ(display->getLengthInQuarters(), 4.0f * 32.0f * 1.5f);   // "32D Bars"
    set(kTimeEnv + kEnvLength, 5.0f);
    EXPECT_FLOAT_EQ(display->getLengthInQuarters(), 8.0f);   // "2 Bars"
    set(kTimeEnv + kEnvLength, 4.0f);
    redrawAll();
    saveShot("envelope-time");
    // Labels under the drawing area: the "1" of line 2 two grid steps in.
    const CRect inner = display->getInnerRect();
    int ink = 0;
    for (double y = inner.bottom + 1; y < inner.bottom + 11; ++y)
        for (double x = inner.left; x < inner.right; ++x)
            ink += at(x, y).red > 30;
    EXPECT_GT(ink, 40);

    // A display without width draws no grid (and comes back).
    frame->removeAll(true);
    add(new CEnvelopeDisplay(CRect(0, 18, 6, 155), effect.get(), 0));
    redrawAll();
    SUCCEED();
}

TEST_F(EnvelopeDisplayTest, LengthAutomatedFromAnotherThreadIsTakenAtTheNextTick)
{
    CEnvelopeDisplay* display = showDisplay(0);
    set(kTimeEnv + kEnvLength, 4.0f);
    std::thread audio([this] { set(kTimeEnv + kEnvLength, 5.0f); });
    audio.join();
    EXPECT_FLOAT_EQ(display->getLengthInQuarters(), 4.0f);
    tick();
    EXPECT_FLOAT_EQ(display->getLengthInQuarters(), 8.0f);
}

TEST_F(EnvelopeDisplayTest, PitchDisplayDrawsItsPercentGrid)
{
    showDisplay(1);
    redrawAll();
    saveShot("envelope-pitch");
    CEnvelopeDisplay* display = static_cast<CEnvelopeDisplay*>(frame->getView(0));
    const CRect inner = display->getInnerRect();
    // The 50 % line at a quarter of the height, lit across the width.
    const double y = std::floor(inner.top + 0.25 * inner.height());
    EXPECT_GT(at(inner.left + 100.0, y).red, 0);
    EXPECT_EQ(at(inner.left + 100.0, y + 4.0).red, 0);
}

TEST_F(EnvelopeDisplayTest, PlayPositionShowsAsLateAsTheEffectsLatency)
{
    setPoints(0, 0.0f, {{10, 1.0f, 0.0f}, {990, 0.0f, 0.0f}});
    CEnvelopeDisplay* display = showDisplay(0);
    libFX::libFXPingPongEnvelope& e = envelope(0);
    e.setTempo(120.0f);
    e.reset(30000.0);
    int index = -1;
    float fraction = -1.0f;
    e.getCurrentPosition(index, fraction);
    ASSERT_EQ(index, 1);

    for (int call = 1; call <= 7; ++call) {
        display->updatePositionHistory(1000);
        EXPECT_EQ(display->getPositionIndex(), 0) << call;
    }
    display->updatePositionHistory(1000);
    EXPECT_EQ(display->getPositionIndex(), 1);
    EXPECT_FLOAT_EQ(display->getPositionFraction(), fraction);

    // Hidden: nothing moves; shown again: the history starts empty.
    display->setVisible(false);
    display->updatePositionHistory(0);
    EXPECT_EQ(display->getPositionIndex(), 1);
    display->setVisible(true);
    display->updatePositionHistory(1000);
    EXPECT_EQ(display->getPositionIndex(), 0);
    display->updatePositionHistory(0);
    EXPECT_EQ(display->getPositionIndex(), 1);
}

}   // namespace
