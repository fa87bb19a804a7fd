// The pattern display on a headless frame: its layout, mouse editing checked in the effect's engine
// after each step, and its drawing checked on pixels.
#include "ChoplineViewFixture.h"

#include "CFXChopline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ChoplineTest;
using Chopline::CChoplineDisplay;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

// 421 by 151 pixels. The pattern area lies inside it, 5 pixels in at the sides and 10 at top and
// bottom, which leaves the 411 by 131 that the expected numbers below are built on.
const CRect kDisplayRect(140, 170, 140 + 421, 170 + 151);

// Starts each test with 16 ticks, mode 0 and a pattern that is on at full level. The display is
// not made here, so a test can first fill in its own pattern and then call addDisplay().
class ChoplineDisplayTest : public ChoplineViewTest
{
protected:
    ChoplineDisplayTest()
    {
        set(Chopline::kLength, 16.0f);
        set(Chopline::kMode, 0.0f);
        fillPattern(true, 1.0f);
    }

    // Must run before tickPoint() or drag(), which use the display. The idle() lets the new view
    // settle before a test reads its layout.
    CChoplineDisplay* addDisplay()
    {
        display = new CChoplineDisplay(kDisplayRect, effect.get());
        frame->addView(display);
        idle();
        return display;
    }

    // The middle of tick i's column at the height of the level (1 top, 0 bottom) in its row.
    CPoint tickPoint(int i, float level, int row = 0) const
    {
        const CRect& area = display->getPatternArea();
        const double x = area.left + i * display->getPitch() + display->getTickWidth() / 2.0;
        const double rows = display->hasTwoRows() ? 2.0 : 1.0;
        // Two rows share the height with a one pixel gap: (131 - 1) / 2 = 65 each, so row 1 starts
        // 66 pixels below row 0.
        const double height = (area.height() - (rows - 1.0)) / rows;
        const double top = area.top + row * (height + 1.0);
        // One pixel is kept free at both ends of the row. With a single row, level 1 is at y = 181
        // and level 0 at y = 310.
        return CPoint(x, top + 1.0 + (1.0 - level) * (height - 2.0));
    }

    // Presses at the first point and moves through the rest, but does not release, so a test can
    // still read the drag mode. Tests that go on with another gesture call onMouseUp() themselves.
    // The list must not be empty.
    void drag(const std::vector<CPoint>& points, int64_t buttons)
    {
        display->onMouseDown(points.front(), buttons);
        for (size_t k = 1; k < points.size(); ++k) {
            display->onMouseMoved(points[k], buttons);
        }
    }

    CChoplineDisplay* display = nullptr;
};

}   // namespace

TEST_F(ChoplineDisplayTest, SixteenTicksShareTheAreaAndFollowLengthAndMode)
{
    addDisplay();
    EXPECT_EQ(display->getPatternArea(), CRect(145, 180, 556, 311));
    // 16 ticks have 15 gaps of one pixel between them: (411 - 15) / 16 = 24.75, and the pitch adds
    // the gap.
    EXPECT_FLOAT_EQ(display->getTickWidth(), 24.75f);
    EXPECT_FLOAT_EQ(display->getPitch(), 25.75f);
    EXPECT_FALSE(display->hasTwoRows());
    EXPECT_FLOAT_EQ(display->getRowHeight(), 131.0f);

    set(Chopline::kLength, 8.0f);
    set(Chopline::kMode, 1.0f);
    // Eight ticks have seven gaps, so each is 404 / 8 = 50.5 wide. There is no idle() before this
    // check: a change made on this thread must already show in the layout.
    EXPECT_FLOAT_EQ(display->getTickWidth(), (411.0f - 7.0f) / 8.0f);
    EXPECT_TRUE(display->hasTwoRows());
    EXPECT_FLOAT_EQ(display->getRowHeight(), 131.0f / 2.0f - 2.0f);
    // The last shown tick has no next one.
    EXPECT_EQ(display->getTick(7).next, nullptr);
    EXPECT_EQ(display->getTick(6).next, &display->getTick(7));
}

TEST_F(ChoplineDisplayTest, RightDragPaintsTicksOffAndLeavesWhatItCrossed)
{
    addDisplay();
    display->onMouseDown(tickPoint(2, 0.5f), Meruv::kRButton);
    EXPECT_FALSE(engine().getTick(0, 2).on);
    // One move jumps from tick 2 to tick 6, as a fast mouse does. Ticks 3 to 5 got no event of
    // their own and must be painted too.
    display->onMouseMoved(tickPoint(6, 0.5f), Meruv::kRButton);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(engine().getTick(0, i).on, i < 2 || i > 6);
    }
    // Going back does not undo anything: ticks 5 and 6 stay off after the mouse has left them.
    display->onMouseMoved(tickPoint(4, 0.5f), Meruv::kRButton);
    display->onMouseUp(tickPoint(4, 0.5f), 0);
    for (int i = 2; i <= 6; ++i) {
        EXPECT_FALSE(engine().getTick(0, i).on) << i;
    }
    // Right-clicking an off tick paints on.
    drag({tickPoint(5, 0.5f), tickPoint(6, 0.5f)}, Meruv::kRButton);
    EXPECT_TRUE(engine().getTick(0, 5).on);
    EXPECT_TRUE(engine().getTick(0, 6).on);
    EXPECT_EQ(display->getDragMode(), CChoplineDisplay::kModePaint);
}

TEST_F(ChoplineDisplayTest, LeftDragDrawsFallingLevelsAcrossTicks)
{
    fillPattern(false, 1.0f);
    addDisplay();
    // The pattern starts all off, so the drag has to switch the ticks on as well. Its single move
    // covers four ticks and the levels in between are interpolated, 0.25 less per tick: tick 5 is
    // halfway and gets 0.5.
    drag({tickPoint(3, 1.0f), tickPoint(7, 0.0f)}, Meruv::kLButton);
    display->onMouseUp(tickPoint(7, 0.0f), 0);
    const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int i = 3; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(engine().getTick(0, i).on);
        EXPECT_NEAR(engine().getTick(0, i).level, expected[i - 3], 0.03f);
    }
    EXPECT_FALSE(engine().getTick(0, 2).on);
    EXPECT_FALSE(engine().getTick(0, 8).on);
}

TEST_F(ChoplineDisplayTest, DraggingABarsTopEdgeSetsItsLevelAndShowsIt)
{
    fillPattern(true, 0.5f);
    addDisplay();
    const CRect handle = display->getTick(4).levelHandle;
    const CPoint onEdge(handle.center().x, handle.top + 1.0);
    display->onMouseMoved(onEdge, 0);
    EXPECT_EQ(display->getHoverMode(), CChoplineDisplay::kModeLevelHandle);
    EXPECT_EQ(frame->readout, "Level: 50.00%");
    // A quarter of the 131 pixel row is 32.75 pixels. Dragging up by that much adds 0.25 to the
    // level, from 0.5 to 0.75.
    const double quarter = display->getRowHeight() / 4.0;
    drag({onEdge, CPoint(onEdge.x, onEdge.y - quarter)}, Meruv::kLButton);
    EXPECT_EQ(display->getDragMode(), CChoplineDisplay::kModeLevelHandle);
    EXPECT_NEAR(engine().getTick(0, 4).level, 0.75f, 0.01f);
    EXPECT_NEAR(engine().getTick(0, 3).level, 0.5f, 1e-6f);
    EXPECT_EQ(frame->readout, "Level: 75.00%");
}

TEST_F(ChoplineDisplayTest, OptionDragDrawsAStraightLineAndGivesBackWhatItLeaves)
{
    // All ticks start linked and at level 1, so both the links the line clears and the values it
    // gives back can be told apart from what it draws.
    fillPattern(true, 1.0f, 1);
    addDisplay();
    const int64_t option = Meruv::kLButton | Meruv::kAlt;
    drag({tickPoint(0, 0.8f), tickPoint(8, 0.0f)}, option);
    EXPECT_EQ(display->getDragMode(), CChoplineDisplay::kModeLevelLine);
    // The line is measured from the level tick 0 really got, so that a small error in placing the
    // press does not add to the tolerance of the other ticks. From 0.8, tick 4 should be near 0.4.
    const float startLevel = engine().getTick(0, 0).level;
    EXPECT_NEAR(startLevel, 0.8f, 0.03f);
    for (int i = 0; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(engine().getTick(0, i).link, 0);
        EXPECT_NEAR(engine().getTick(0, i).level, startLevel * (1.0f - i / 8.0f), 0.03f);
    }
    EXPECT_EQ(engine().getTick(0, 9).link, 1);

    // The line now ends at tick 4. Ticks 5 to 8 must return to their link and level from before
    // the drag, so the display has to hold on to the old values until the button is released.
    display->onMouseMoved(tickPoint(4, 0.4f), option);
    for (int i = 5; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(engine().getTick(0, i).link, 1);
        EXPECT_FLOAT_EQ(engine().getTick(0, i).level, 1.0f);
    }
    EXPECT_NEAR(engine().getTick(0, 4).level, 0.4f, 0.03f);
    display->onMouseUp(tickPoint(4, 0.4f), 0);
    EXPECT_EQ(display->getDragMode(), CChoplineDisplay::kModeNone);
}

TEST_F(ChoplineDisplayTest, ALinkHandleTiesTwoTicksIntoOneBar)
{
    fillPattern(false, 1.0f);
    // A new TickValues is on and not linked, so setting the level is enough to make ticks 4 and 5
    // the two that sound.
    libFX::CChopline::TickValues tick;
    tick.level = 0.8f;
    engine().setTick(0, 4, tick);
    tick.level = 0.4f;
    engine().setTick(0, 5, tick);
    engine().notifyPatternChanged();
    addDisplay();
    // Only between two ticks that are on.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(display->getTick(i).linkHandleShown, i == 4) << i;
    }
    const CPoint handle = display->getTick(4).linkHandle.center();
    display->onMouseMoved(handle, 0);
    EXPECT_EQ(display->getHoverMode(), CChoplineDisplay::kModeLink);
    EXPECT_EQ(frame->readout, "Link: Disabled");
    display->onMouseDown(handle, Meruv::kLButton);
    display->onMouseUp(handle, 0);
    EXPECT_EQ(engine().getTick(0, 4).link, 1);
    EXPECT_TRUE(display->getTick(4).barStart);
    EXPECT_FALSE(display->getTick(5).barStart);
    EXPECT_EQ(display->getTick(5).chainStart, &display->getTick(4));
    // In a chain the first tick's level counts: tick 5 was set to 0.4 but takes 0.8 from tick 4.
    EXPECT_FLOAT_EQ(display->getTick(5).values.chainLevel, 0.8f);
    // One bar over both columns at the first tick's level.
    const CRect bar = display->getTick(4).bar;
    const CRect& area = display->getPatternArea();
    // The bar ends where column 5 does, six pitches from the left less the gap: 145 + 6 * 25.75 -
    // 1 = 298.5. At level 0.8 a fifth of the 129 usable pixels stays free above it, so its top is
    // at 205.8.
    EXPECT_NEAR(bar.right, area.left + 6 * display->getPitch() - 1.0, 0.01);
    EXPECT_NEAR(bar.top, area.top + (area.height() - 2.0) * 0.2, 0.01);

    // A second click unties them.
    display->onMouseDown(handle, Meruv::kLButton);
    display->onMouseUp(handle, 0);
    EXPECT_EQ(engine().getTick(0, 4).link, 0);
    EXPECT_TRUE(display->getTick(5).barStart);
}

TEST_F(ChoplineDisplayTest, MonoEditsTheFirstRowOnlyAndStereoEachRow)
{
    struct Case
    {
        float mode;
        int row;          // the row drawn into
        int editedRow;    // the engine row the click changes
        bool rowsAlike;   // row 2 follows row 1
    };
    const Case cases[] = {{0.0f, 0, 0, true}, {1.0f, 1, 1, false}, {1.0f, 0, 0, false}};
    addDisplay();
    for (const Case& c : cases) {
        // The sums are 0, 2 and 1, so the trace tells the cases apart.
        SCOPED_TRACE(c.mode + c.row);
        fillPattern(true, 1.0f);
        set(Chopline::kMode, c.mode);
        // The pattern was refilled behind the display's back, so it is told before the next click.
        display->notifyPatternChanged();
        // In mono the click is at level 0.1, y = 297.1, where the second row would be in stereo.
        // It must still edit row 0.
        const CPoint point = c.mode == 0.0f ? tickPoint(3, 0.1f) : tickPoint(3, 0.5f, c.row);
        display->onMouseDown(point, Meruv::kRButton);
        display->onMouseUp(point, 0);
        EXPECT_FALSE(engine().getTick(c.editedRow, 3).on);
        // In mono the other row is off as well because it follows the first; in stereo it keeps
        // its tick.
        EXPECT_EQ(engine().getTick(1 - c.editedRow, 3).on, c.rowsAlike ? false : true);
    }
}

TEST_F(ChoplineDisplayTest, ClicksOutsideThePatternChangeNothing)
{
    addDisplay();
    const CRect& area = display->getPatternArea();
    // Both points are inside the view but outside the pattern area: y = 317 is above the view's
    // bottom edge at 321, and x = 558 is left of its right edge at 561. The first would otherwise
    // turn tick 1 off.
    EXPECT_EQ(display->onMouseDown(CPoint(area.left + 30, area.bottom + 6), Meruv::kRButton),
              Meruv::kMouseDownNoTarget);
    EXPECT_EQ(display->onMouseDown(CPoint(area.right + 2, area.top + 20), Meruv::kLButton),
              Meruv::kMouseDownNoTarget);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(engine().getTick(0, i).on) << i;
    }
}

TEST_F(ChoplineDisplayTest, AutomationOnAnotherThreadOnlyMarksTheDisplay)
{
    addDisplay();
    std::thread audio([this] { set(Chopline::kLength, 8.0f); });
    // Joining first makes the order certain: the parameter has changed by the time the layout is
    // read, and the display still shows the old length.
    audio.join();
    // The layout is the main thread's: it follows at the next drawing.
    EXPECT_EQ(display->getLength(), 16);
    idle();
    EXPECT_EQ(display->getLength(), 8);
    EXPECT_FLOAT_EQ(display->getTickWidth(), (411.0f - 7.0f) / 8.0f);
}

// Drawing

TEST_F(ChoplineDisplayTest, ShuffleShiftsTheBarsOfTheOffBeats)
{
    struct Case
    {
        float speed;
        int tick;
        double shiftInTicks;
    };
    // At full shuffle the shift is 3/16 of a "1/16" tick, about 4.6 pixels. A "1/32" tick is half
    // as long, so the same delay is 3/8 of it, about 9.3 pixels.
    const Case cases[] = {
        {3.0f, 1, 0.1875}, {3.0f, 2, 0.0},   {3.0f, 3, 0.1875},   // "1/16": odd ticks
        {2.0f, 2, 0.375},  {2.0f, 6, 0.375}, {2.0f, 1, 0.0},      // "1/32": ticks 2, 6, 10 ...
        {4.0f, 1, 0.0},                                           // "1/8": nothing shifts
    };
    fillPattern(false, 1.0f);
    for (int i = 0; i < 16; i += 1) {
        libFX::CChopline::TickValues tick;
        // The even ticks cover the "1/32" cases 2 and 6; ticks 1 and 3 are added because the other
        // cases look at them.
        tick.on = i % 2 == 0 || i == 1 || i == 3;
        engine().setTick(0, i, tick);
    }
    engine().notifyPatternChanged();
    set(Chopline::kShuffle, 1.0f);
    addDisplay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed * 100 + c.tick);
        set(Chopline::kSpeed, c.speed);
        idle();
        const CRect& area = display->getPatternArea();
        const double column = area.left + c.tick * display->getPitch();
        const double shift = c.shiftInTicks * display->getTickWidth();
        EXPECT_NEAR(display->getTick(c.tick).bar.left, column + shift, 1e-3);
        // On pixels: the column's start stays dark in the gap, the bar begins after it.
        const double y = area.center().y;
        // One pixel into the column lies before a shifted bar but inside an unshifted one; three
        // pixels past the shift is inside the bar either way. The factor 3 below compares the two
        // without fixing a colour.
        const int gap = brightness(at(column + 1.0, y));
        const int bar = brightness(at(column + shift + 3.0, y));
        if (shift > 0.0) {
            EXPECT_LT(gap * 3, bar);
        } else {
            EXPECT_GT(gap * 3, bar);
        }
    }
}

TEST_F(ChoplineDisplayTest, ColumnsAreEmphasisedInThreesOrFoursBySpeed)
{
    struct Case
    {
        float speed;
        int step;
    };
    const Case cases[] = {{3.0f, 4}, {7.0f, 3}, {13.0f, 3}, {14.0f, 4}};
    // With every tick off there are no bars over the columns, and the pixels show their background
    // shade.
    fillPattern(false, 1.0f);
    addDisplay();
    const CRect& area = display->getPatternArea();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        set(Chopline::kSpeed, c.speed);
        idle();
        // Twelve columns hold whole groups of three and of four. In threes, columns 0, 3, 6 and 9
        // are bright; in fours, 0, 4 and 8.
        for (int i = 0; i < 12; ++i) {
            const int shade = brightness(at(area.left + i * display->getPitch() + 12.0, area.center().y));
            if (i % c.step == 0) {
                EXPECT_GT(shade, 60) << i;
            } else {
                EXPECT_LT(shade, 40) << i;
            }
        }
    }
}

TEST_F(ChoplineDisplayTest, ADisabledEngineDrawsFaint)
{
    addDisplay();
    const CPoint inBar = tickPoint(4, 0.5f);
    const int enabled = brightness(at(inBar.x, inBar.y));
    engine().setEnabled(false);
    // The engine was switched off directly, so the display has to be told before idle() redraws
    // it.
    display->notifyPatternChanged();
    idle();
    const int disabled = brightness(at(inBar.x, inBar.y));
    EXPECT_GT(enabled, 150);
    // The ratio is checked, not a shade, so the bar's colour may change as long as it stays bright
    // enough for the check above.
    EXPECT_NEAR(double(disabled) / enabled, 0.3, 0.08);
}

TEST_F(ChoplineDisplayTest, TheGateCurveShowsWhenDecayOrContourShapeTheGate)
{
    struct Case
    {
        float decay;
        float contour;
        int alpha;
    };
    // The two parts add up: the cases fit 1000 * decay + 500 * (1 - contour). The last one gives
    // 50 + 25 = 75.
    const Case cases[] = {{0.0f, 1.0f, 0}, {0.1f, 1.0f, 100}, {0.0f, 0.9f, 50}, {0.05f, 0.95f, 75}};
    fillPattern(true, 0.5f);
    addDisplay();
    const CRect& area = display->getPatternArea();
    const auto snapshot = [&] {
        std::vector<Meruv::CColor> pixels;
        for (double y = area.top; y < area.bottom; ++y)
            for (double x = area.left; x < area.right; ++x)
                pixels.push_back(at(x, y));
        return pixels;
    };
    set(Chopline::kDecay, 0.0f);
    set(Chopline::kContour, 1.0f);
    idle();
    // The reference picture has no decay and full contour, the same settings as the first case,
    // which must therefore light no pixel at all.
    const std::vector<Meruv::CColor> plain = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decay + c.contour);
        set(Chopline::kDecay, c.decay);
        set(Chopline::kContour, c.contour);
        idle();
        EXPECT_EQ(display->gateCurveAlpha(), c.alpha);
        // The curve adds the amber of the display text over what lies below.
        const std::vector<Meruv::CColor> drawn = snapshot();
        int lit = 0;
        for (size_t k = 0; k < drawn.size(); ++k) {
            // A pixel counts when its red rose by more than 10 and by more than its blue. A plain
            // grey brightening raises both alike and is left out.
            lit += drawn[k].red > plain[k].red + 10 &&
                   drawn[k].red - plain[k].red > drawn[k].blue - plain[k].blue;
        }
        if (c.alpha == 0) {
            EXPECT_EQ(lit, 0);
        } else {
            // The area is 411 pixels wide, so 300 asks for less than one lit pixel per column.
            EXPECT_GT(lit, 300);
        }
    }
}
