// The magnitude view and its display menu on a headless frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <vector>

#include "CDisplayTopMenu.h"
#include "CMagnitudeView.h"
#include "ReactolControlsTestSupport.h"
#include "ReactolParameters.h"
#include "ReactolTestSupport.h"

using namespace Meruv;

namespace ReactolControlsTest {
namespace {

using Bins = std::vector<float>;
// Callers pass flat(...).data() straight into a call, so the array exists only until the end of
// that statement. A caller that needs the levels for longer has to keep the vector, as the delta
// in the first test does.
Bins flat(float db)
{
    return Bins(CMagnitudeView::kBins, db);
}

const CRect kViewRect(20, 40, 580, 280);

class MagnitudeViewTest : public ControlsFixture
{
protected:
    // The effect starts with mix and range settings this fixture does not touch, so tests that
    // depend on them call setMixAndRange first.
    MagnitudeViewTest() : effect(ReactolTest::makeEffect(44100.0f)) {}
    // The views stop listening to the effect's parameters before the effect goes.
    ~MagnitudeViewTest() override { frame->removeAll(true); }

    CMagnitudeView* addView(Reactol::CFXReactol* withEffect)
    {
        // The raw pointer stays usable for the whole test body; the destructor's removeAll is what
        // ends its use.
        return add(new CMagnitudeView(kViewRect, withEffect));
    }
    void setMixAndRange(float mix, float range)
    {
        ReactolTest::set(*effect, Reactol::kFingerprintMix, mix);
        ReactolTest::set(*effect, Reactol::kBoostRange, range);
    }
    void redraw(CView* view)
    {
        // pixel() reads what was last drawn, so a changed view has to be marked dirty and the
        // frame given an idle pass before its colours are compared.
        view->setDirty(true);
        frame->idle();
    }
    // Ink in the display's band colour: clearly more red than blue.
    bool isBand(int x, int y) const
    {
        const CColor c = pixel(x, y);
        // The sum is an int, so a blue near 255 does not wrap round and pass for a band pixel.
        return c.red > c.blue + 30;
    }

    // Members of this class are destroyed before the base fixture, so without the removeAll in the
    // destructor the views would outlive the effect they listen to.
    std::unique_ptr<Reactol::CFXReactol> effect;
};

TEST_F(MagnitudeViewTest, ScalesTheDeltaByTheMixAndClipsTheGainToTheRange)
{
    struct Case
    {
        // The shown level is delta times mix, and the applied gain is that product held within
        // plus or minus range. A delta of 30 at mix 0.5 gives 15 for both, as 15 lies inside 24;
        // at mix 1 it shows 30 but applies 24.
        float delta, mix, range, shown, applied;
    };
    const Case cases[] = {
        {30.0f, 1.0f, 24.0f, 30.0f, 24.0f},    {30.0f, 0.5f, 24.0f, 15.0f, 15.0f},
        {-30.0f, 1.0f, 24.0f, -30.0f, -24.0f}, {30.0f, 0.0f, 24.0f, 0.0f, 0.0f},
        {-40.0f, 1.0f, 0.0f, -40.0f, 0.0f},    {50.0f, 1.0f, 96.0f, 50.0f, 50.0f},
    };
    CMagnitudeView* view = addView(effect.get());
    const Bins delta = flat(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.delta << " mix " << c.mix << " range " << c.range);
        // The delta goes in before the mix and range change, so the expected values below can only
        // come from a recomputation started by the parameter change. From the second case on, at
        // least one of the two settings differs from the case before.
        view->copyMagnitudeData(nullptr, nullptr, flat(c.delta).data(), nullptr);
        setMixAndRange(c.mix, c.range);   // the listener recomputes at once
        EXPECT_FLOAT_EQ(view->getMix(), c.mix);
        EXPECT_FLOAT_EQ(view->getRange(), c.range);
        // The delta is the same in every bin, so any single bin can stand for the curve; channel 2
        // holds the delta after mixing, before the range limits it.
        EXPECT_FLOAT_EQ(view->getDisplayChannel(2)[100], c.shown);
        EXPECT_FLOAT_EQ(view->getAppliedGain()[100], c.applied);
        // A new delta with the mix and range kept.
        view->copyMagnitudeData(nullptr, nullptr, delta.data(), nullptr);
        EXPECT_FLOAT_EQ(view->getAppliedGain()[100], 0.0f);
    }
}

// With no effect to read from, the mix is 0, so even a 30 dB delta comes out as 0 in both the
// shown and the applied curve. The three layers are also off here, which the layer drawing test
// relies on.
TEST_F(MagnitudeViewTest, WithoutAnEffectMixAndRangeStayZero)
{
    CMagnitudeView* view = addView(nullptr);
    view->copyMagnitudeData(nullptr, nullptr, flat(30.0f).data(), nullptr);
    EXPECT_EQ(view->getMix(), 0.0f);
    EXPECT_EQ(view->getRange(), 0.0f);
    EXPECT_EQ(view->getDisplayChannel(2)[10], 0.0f);
    EXPECT_EQ(view->getAppliedGain()[10], 0.0f);
    EXPECT_FALSE(view->isShowingInput() || view->isShowingOutput() || view->isShowingDifference());
}

TEST_F(MagnitudeViewTest, SpectraRiseAtOnceAndFallGeometrically)
{
    CMagnitudeView* view = addView(nullptr);
    view->copyMagnitudeData(flat(-90.0f).data(), nullptr, nullptr, nullptr);
    // Each tick leaves 0.94 of the distance to the target, so after 400 ticks the 90 dB between
    // the starting 0 and -90 has shrunk far below the tolerance.
    for (int tick = 0; tick < 400; ++tick)
        view->onTimer(25);
    EXPECT_NEAR(view->getDisplayChannel(0)[500], -90.0f, 1e-3f);

    view->copyMagnitudeData(flat(-10.0f).data(), nullptr, nullptr, nullptr);
    // A rise needs just one tick to arrive, with no smoothing on the way up.
    view->onTimer(25);
    EXPECT_FLOAT_EQ(view->getDisplayChannel(0)[500], -10.0f);

    view->copyMagnitudeData(flat(-90.0f).data(), nullptr, nullptr, nullptr);
    // From -10 towards -90 the distance is 80, and each tick keeps 0.94 of it: 75.2 gives -14.8,
    // 70.688 gives -19.312 and 66.44672 gives -23.55328.
    const float expected[] = {-14.8f, -19.312f, -23.55328f};
    for (float level : expected) {
        view->onTimer(25);
        EXPECT_NEAR(view->getDisplayChannel(0)[500], level, 1e-4f);
    }
    // The output channel was never given data: a null array leaves it as it was.
    EXPECT_NEAR(view->getDisplayChannel(1)[500], 0.0f, 1e-12f);
}

TEST(MagnitudeViewColumns, ColumnsCoverTheBinsUpToTheTopOfTheAxis)
{
    struct Case
    {
        double rate;
        int width;
        // The axis ends at 22050 Hz. With 8192 bins up to half the sample rate, that frequency
        // falls at 3763.2 for 96 kHz, at 8192 for 44.1 kHz and at 16384 for 22.05 kHz; the last
        // two are held at 8191.
        int lastHi;
    };
    // At 96 kHz the last column ends below bin 3763; at 22050 Hz the top columns all read bin 8191.
    const Case cases[] = {{96000.0, 544, 3763}, {44100.0, 544, 8191}, {22050.0, 544, 8191}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        int lo = 0, hi = 0;
        CMagnitudeView::columnBins(c.width - 1, c.width, c.rate, lo, hi);
        EXPECT_EQ(hi, c.lastHi);
        EXPECT_LE(lo, hi);
        // The neighbouring column must not reach past the last one, so the bin ranges do not run
        // backwards at the top.
        CMagnitudeView::columnBins(c.width - 2, c.width, c.rate, lo, hi);
        EXPECT_LE(hi, c.lastHi);
    }
    // The column value: one bin alone, the maximum over several, never below -96 dB.
    std::vector<float> bins(CMagnitudeView::kBins, -120.0f);
    // The two peaks tell the rates apart: bin 3000 lies on the axis at 96 kHz, while bin 8191 lies
    // beyond it there but fills the top columns at 22050 Hz.
    bins[3000] = -20.0f;
    bins[8191] = -5.0f;
    std::vector<float> columns;
    CMagnitudeView::columnValues(bins.data(), 544, 22050.0, columns);
    EXPECT_EQ(columns.back(), -5.0f);
    int lo = 0, hi = 0;
    // Column 540 is not the last one, yet its range has already collapsed onto the final bin.
    CMagnitudeView::columnBins(540, 544, 22050.0, lo, hi);
    EXPECT_EQ(lo, 8191);
    EXPECT_EQ(hi, 8191);
    CMagnitudeView::columnValues(bins.data(), 544, 96000.0, columns);
    EXPECT_EQ(columns.front(), -120.0f);   // a lone bin is shown as it is
    // The louder -5 dB peak in bin 8191 must not appear, because at 96 kHz the columns stop near
    // bin 3763.
    EXPECT_EQ(*std::max_element(columns.begin(), columns.end()), -20.0f);
    // A column spanning several -120 dB bins comes out at exactly -96, so an exact float
    // comparison can count them.
    int floorColumns = 0;
    for (float v : columns)
        floorColumns += v == -96.0f;
    EXPECT_GT(floorColumns, 100);
}

TEST_F(MagnitudeViewTest, AxesPlaceTheEdgesAndTheStretchedGainScale)
{
    CMagnitudeView* view = addView(nullptr);
    const CRect& plot = view->getPlotRect();
    EXPECT_EQ(plot, CRect(36.5, 40.5, 579.5, 269.5));
    EXPECT_NEAR(view->xForFrequency(25.0), plot.left, 1e-3);
    // Frequencies below 25 Hz are held at the left edge instead of running out of the plot.
    EXPECT_NEAR(view->xForFrequency(10.0), plot.left, 1e-3);
    EXPECT_NEAR(view->xForFrequency(22050.0), plot.right, 1e-3);
    EXPECT_NEAR(view->yForLevel(0.0), plot.top, 1e-9);
    EXPECT_NEAR(view->yForLevel(-96.0), plot.bottom, 1e-9);
    EXPECT_NEAR(view->yForLevel(-200.0), plot.bottom, 1e-9);
    const double centre = (plot.top + plot.bottom) / 2.0;
    const double half = plot.height() / 2.0;
    const struct
    {
        // The expected shares follow 4x / (1 + 3x) with x = |dB| / 96, carrying the sign of the
        // gain. For 12 dB x is 0.125, so 0.5 / 1.375 = 0.3636; for 48 dB x is 0.5, so 2 / 2.5 =
        // 0.8. Beyond 96 dB the share stays at 1.
        double db, share;
    } gains[] = {{0, 0}, {12, 0.3636}, {-24, -0.5714}, {48, 0.8}, {72, 0.9231}, {200, 1.0}};
    for (const auto& g : gains)
        EXPECT_NEAR((centre - view->yForGain(g.db)) / half, g.share, 1e-4) << g.db;
}

TEST_F(MagnitudeViewTest, ShadesTheLevelsBeyondTheBoostRange)
{
    CMagnitudeView* view = addView(effect.get());
    const CRect& plot = view->getPlotRect();
    // A column clear of the frequency grid, rows near the top, near the bottom and at +/-12 dB.
    const int x = int(view->xForFrequency(700.0));
    // Half the plot is 114.5 pixels high, so 12 dB lies about 42 pixels from the centre and 24 dB
    // about 65. Moving two pixels outwards from the 12 dB rows therefore still stays well inside a
    // 24 dB range.
    const int rows[] = {int(plot.top) + 4, int(plot.bottom) - 4, int(view->yForGain(12.0)) - 2,
                        int(view->yForGain(-12.0)) + 2};
    // A range of 96 covers the whole gain axis and leaves nothing to shade, which makes these
    // pixels the unshaded reference. The mix stays 0 throughout, so only the range differs between
    // the pictures.
    setMixAndRange(0.0f, 96.0f);
    redraw(view);
    std::vector<CColor> open;
    for (int y : rows)
        open.push_back(pixel(x, y));
    setMixAndRange(0.0f, 0.0f);
    redraw(view);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i]);
        EXPECT_GT(pixel(x, rows[i]).red, open[i].red);   // shaded over the whole plot
    }
    setMixAndRange(0.0f, 24.0f);
    redraw(view);
    EXPECT_GT(pixel(x, rows[0]).red, open[0].red);
    EXPECT_GT(pixel(x, rows[1]).red, open[1].red);
    EXPECT_EQ(pixel(x, rows[2]), open[2]);   // inside the range: clear
    EXPECT_EQ(pixel(x, rows[3]), open[3]);
}

TEST_F(MagnitudeViewTest, DrawsTheDeltaAndTheAppliedGainWhereTheirLevelsLie)
{
    CMagnitudeView* view = addView(effect.get());
    view->copyMagnitudeData(nullptr, nullptr, flat(30.0f).data(), nullptr);
    const int x = int(view->xForFrequency(700.0));
    // A line may be spread over neighbouring pixel rows, so one row on either side also counts.
    // The levels tested are several pixels apart, 30 and 24 dB about 8, so the tolerance does not
    // confuse them.
    auto bandRowsNear = [&](double db) {
        const int y = int(std::floor(view->yForGain(db)));
        return isBand(x, y) || isBand(x, y - 1) || isBand(x, y + 1);
    };
    setMixAndRange(1.0f, 24.0f);
    redraw(view);
    // At mix 1 the two curves part: the delta is drawn at its full 30 dB and the applied gain at
    // the 24 dB limit.
    EXPECT_TRUE(bandRowsNear(30.0));
    EXPECT_TRUE(bandRowsNear(24.0));
    EXPECT_FALSE(bandRowsNear(0.0));
    setMixAndRange(0.5f, 24.0f);
    redraw(view);
    // Half the delta is 15 dB, inside the range, so both curves meet there and the rows at 30 and
    // 24 must be empty again.
    EXPECT_TRUE(bandRowsNear(15.0));
    EXPECT_FALSE(bandRowsNear(30.0));
    EXPECT_FALSE(bandRowsNear(24.0));
    setMixAndRange(0.0f, 24.0f);
    redraw(view);
    EXPECT_TRUE(bandRowsNear(0.0));
    EXPECT_FALSE(bandRowsNear(15.0));
}

TEST_F(MagnitudeViewTest, DrawsEachSpectrumLayerOnlyWhileItIsShown)
{
    CMagnitudeView* view = addView(nullptr);
    view->copyMagnitudeData(flat(-20.0f).data(), flat(-60.0f).data(), nullptr, nullptr);
    for (int tick = 0; tick < 400; ++tick)   // the display falls from 0 dB to the levels
        view->onTimer(25);
    const int x = int(view->xForFrequency(700.0));
    const int inputRow = int(std::floor(view->yForLevel(-20.0)));
    const int outputRow = int(std::floor(view->yForLevel(-60.0)));
    // This row corresponds to about -40 dB, far from both curves, so it changes only if the area
    // between them is painted.
    const int between = (inputRow + outputRow) / 2;
    redraw(view);
    const CColor inputOff = pixel(x, inputRow), outputOff = pixel(x, outputRow),
                 betweenOff = pixel(x, between);
    view->setShowInput(true);
    redraw(view);
    EXPECT_GT(pixel(x, inputRow).red, inputOff.red + 20);
    // The input curve lies above this row, so an unchanged pixel shows that the input layer is not
    // filled down to the output level.
    EXPECT_EQ(pixel(x, outputRow), outputOff);
    view->setShowInput(false);
    view->setShowOutput(true);
    redraw(view);
    EXPECT_EQ(pixel(x, inputRow), inputOff);
    EXPECT_GT(pixel(x, outputRow).red, outputOff.red + 20);
    EXPECT_EQ(pixel(x, between), betweenOff);
    // The input layer is still off here, so the difference fill does not depend on both curves
    // being shown.
    view->setShowDifference(true);
    redraw(view);
    EXPECT_GT(pixel(x, between).red, betweenOff.red);   // the region between the two is filled
}

// The display menu.

class DisplayMenuTest : public MagnitudeViewTest
{
protected:
    DisplayMenuTest()
    {
        // The view must exist before the menu that controls it. The menu's rectangle ends at row
        // 36 and the view begins at 40, so clicks on the buttons cannot land on the view.
        view = addView(effect.get());
        menu = add(new CDisplayTopMenu(CRect(36, 10, 336, 36), nullptr, view));
    }
    CPoint centreOf(int button) const { return menu->getButtonRect(button).center(); }
    void click(int button)
    {
        // The events go through the frame, so finding the menu from the mouse position is tested
        // as well.
        frame->onMouseDown(centreOf(button), kLButton);
        frame->onMouseUp(centreOf(button), kLButton);
    }

    CMagnitudeView* view = nullptr;
    CDisplayTopMenu* menu = nullptr;
};

TEST_F(DisplayMenuTest, StartsWithEveryLayerOnAndTogglesThemByClicks)
{
    // The state word has one bit per button: input 4, output 2 and difference 1. All on is 7,
    // without output 5, without difference 6. The view's layers are on as well, though a view
    // without a menu starts with them off.
    EXPECT_EQ(menu->getButtonStates(), 7);
    EXPECT_TRUE(view->isShowingInput() && view->isShowingOutput() && view->isShowingDifference());
    click(CDisplayTopMenu::kOutput);
    EXPECT_EQ(menu->getButtonStates(), 5);
    EXPECT_FALSE(view->isShowingOutput());
    click(CDisplayTopMenu::kOutput);
    EXPECT_EQ(menu->getButtonStates(), 7);
    EXPECT_TRUE(view->isShowingOutput());
    click(CDisplayTopMenu::kDifference);
    EXPECT_EQ(menu->getButtonStates(), 6);
    EXPECT_FALSE(view->isShowingDifference());
    // A click between the buttons toggles nothing.
    const CRect& first = menu->getButtonRect(0);
    frame->onMouseDown(CPoint(first.right + 1.0, first.center().y), kLButton);
    EXPECT_EQ(menu->getButtonStates(), 6);
}

TEST_F(DisplayMenuTest, TheStateWordSetsTheButtonsAndTheViewLayers)
{
    const struct
    {
        int word, expected;
        // Only the low three bits count: 0xF8 | 3 is 251, but it reads back as 3, output and
        // difference on with input off.
        bool input, output, difference;
    } cases[] = {{2, 2, false, true, false},  {4, 4, true, false, false},       {1, 1, false, false, true},
                 {0, 0, false, false, false}, {0xF8 | 3, 3, false, true, true}, {7, 7, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        menu->setButtonStates(c.word);
        EXPECT_EQ(menu->getButtonStates(), c.expected);
        EXPECT_EQ(view->isShowingInput(), c.input);
        EXPECT_EQ(view->isShowingOutput(), c.output);
        EXPECT_EQ(view->isShowingDifference(), c.difference);
    }
    // Without a view the word is not taken.
    CDisplayTopMenu alone(CRect(0, 0, 300, 26), nullptr, nullptr);
    alone.setButtonStates(0);
    EXPECT_EQ(alone.getButtonStates(), 7);
}

TEST_F(DisplayMenuTest, HoverShowsWhatAButtonDoesInTheReadout)
{
    frame->onMouseMoved(centreOf(CDisplayTopMenu::kInput), 0);
    EXPECT_EQ(frame->readout, "Show Input Signal");
    frame->onMouseMoved(centreOf(CDisplayTopMenu::kDifference), 0);
    EXPECT_EQ(frame->readout, "Show Input/Output Difference");
    EXPECT_EQ(menu->getHoverIndex(), CDisplayTopMenu::kDifference);
    // The point is within the first button's width but one pixel below the menu's top edge, above
    // the button itself, so the hover must end although the mouse is still over the menu.
    menu->onMouseMoved(CPoint(menu->getButtonRect(0).left + 2, menu->getViewSize().top + 1), 0);
    EXPECT_EQ(frame->readout, "");
    EXPECT_EQ(menu->getHoverIndex(), -1);
    // A button is hovered again first, so that the exit has a readout to clear.
    frame->onMouseMoved(centreOf(CDisplayTopMenu::kOutput), 0);
    EXPECT_EQ(frame->readout, "Show Output Signal");
    menu->onMouseExited(CPoint(0, 0), 0);
    EXPECT_EQ(frame->readout, "");
}

TEST_F(DisplayMenuTest, DrawsTheSwitchedOnButtonsFilled)
{
    const CRect& input = menu->getButtonRect(CDisplayTopMenu::kInput);
    const int x = int(input.left) + 4, y = int(input.top) + 3;
    const CColor on = pixel(x, y);
    // The word 3 clears the input bit, 4, and leaves the other two buttons on.
    menu->setButtonStates(3);
    frame->idle();
    const CColor off = pixel(x, y);
    // Adding the three channels compares overall brightness, whatever hue the fill has.
    EXPECT_GT(int(on.red) + on.green + on.blue, int(off.red) + off.green + off.blue + 60);
}

// The menu over the view with a noise-like input, a quieter output and a delta curve that leaves
// the boost range, saved for looking at.
TEST_F(DisplayMenuTest, WritesAPictureOfTheDisplay)
{
    setMixAndRange(1.0f, 24.0f);
    view->copyMagnitudeData(nullptr, nullptr, flat(0.0f).data(), nullptr);
    Bins input(CMagnitudeView::kBins), output(CMagnitudeView::kBins), delta(CMagnitudeView::kBins);
    for (int i = 0; i < CMagnitudeView::kBins; ++i) {
        // Adding 1 keeps the logarithm defined for bin 0, where it gives 0; at bin 8191 it reaches
        // 13.
        const double octave = std::log2(1.0 + i);
        input[i] = float(-20.0 - 3.0 * octave + 6.0 * std::sin(i * 0.37));
        // The amount taken off ranges from 2 to 18 dB, so the output is below the input in every
        // bin.
        output[i] = input[i] - float(10.0 + 8.0 * std::sin(octave));
        // The delta swings up to 36 dB either way, past the 24 dB range set above, so the applied
        // gain has parts that are cut off.
        delta[i] = float(36.0 * std::sin(octave * 0.9));
    }
    view->copyMagnitudeData(input.data(), output.data(), delta.data(), nullptr);
    for (int tick = 0; tick < 200; ++tick)
        view->onTimer(25);
    frame->onMouseMoved(centreOf(CDisplayTopMenu::kOutput), 0);
    frame->idle();
    // This asks only that some ink is found in the plot; the details of the picture are left to
    // the eye.
    EXPECT_GE(inkColumns(view->getPlotRect()).first, 0);
    const std::filesystem::path path =
        std::filesystem::path(TARSIS_TEST_BINARY_DIR) / "reactol-magnitude-view.png";
    EXPECT_TRUE(savePNG(path.string())) << path;
}

}   // namespace
}   // namespace ReactolControlsTest
