// The morph pad and recorder inside the editor: snapping, when clicks count, the mix read-out, the
// rotation, the corners of the active filter, and recordings spread over the morph LFO's cycle.
#include "CMorphController.h"
#include "CFXFEQ1Editor.h"
#include "EditorTestSupport.h"
#include "IFrame.h"
#include "MouseEvents.h"
#include "PrismelViewMessages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Meruv;
using namespace Prismel;
using namespace PrismelViewTest;

namespace {

// A clock the test moves by hand.
class CManualClock : public IFrame::IClockSource
{
public:
    uint32_t milliseconds() const override { return now; }
    // Tests add to this instead of sleeping, so the ten-second limit is reached without waiting
    // and to the exact millisecond.
    uint32_t now = 1000;
};

// Starts with the mix on, because the pad ignores clicks without it, and with the manual clock
// installed so that tests decide when recorded points happen.
class MorphPadTest : public EditorFixture
{
protected:
    MorphPadTest()
    {
        IFrame::setClockSource(&clock);
        effect->getEditState()->morphMixActive = 1;
        frame->notify(nullptr, kNotifyPresetChanged);
        pad = editor->getMorphPad();
        area = pad->getPadArea();
    }
    // The clock source is static and points at a member of this fixture, so it has to be reset
    // before that member is destroyed.
    ~MorphPadTest() override { IFrame::setClockSource(nullptr); }

    // A pad point (0..1, y up) in frame coordinates.
    CPoint at01(double x, double y) const
    {
        // Flips y: pad values grow upwards and screen coordinates downwards, so (0, 0) is the
        // bottom-left corner and (1, 1) the top-right.
        return CPoint(area.left + x * area.width(), area.top + (1.0 - y) * area.height());
    }

    CManualClock clock;
    CMorphController* pad = nullptr;
    // Already in frame coordinates; the tests use it for the mouse and for reading pixels without
    // any offset.
    CRect area;
};

TEST_F(MorphPadTest, DragsSnapToTheCentreLinesWithinThreePixels)
{
    struct Case
    {
        double dx, dy;   // pixels from the pad's centre
        float x, y;
    };
    const double w = area.width();
    const double h = area.height();
    // 2.5 pixels lies inside the snapping distance and 3.5 outside it. Each axis snaps on its own:
    // in the third case x keeps its offset while y rests at 0.5. On a pad 70 pixels wide that x
    // would be 38.5 / 70 = 0.55.
    for (const Case& c :
         {Case{2.5, 0.0, 0.5f, 0.5f}, Case{-2.5, 2.5, 0.5f, 0.5f},
          Case{3.5, 0.0, float((w / 2 + 3.5) / w), 0.5f}, Case{0.0, 3.5, 0.5f, float((h / 2 + 3.5) / h)}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const CPoint centre((area.left + area.right) / 2.0, (area.top + area.bottom) / 2.0);
        // Pressing near the corner first moves the dot away, so a 0.5 found afterwards comes from
        // the drag and not from the case before.
        window->mouseDown(CPoint(area.left + 10, area.top + 10));
        // dy is counted upwards like the parameter, hence the subtraction on screen.
        window->mouseMove(CPoint(centre.x + c.dx, centre.y - c.dy), kLButton);
        window->mouseUp(CPoint(centre.x + c.dx, centre.y - c.dy));
        EXPECT_NEAR(parameter(kMorphPosX)->getCurrentValue_normalized(), c.x, 1e-4);
        EXPECT_NEAR(parameter(kMorphPosY)->getCurrentValue_normalized(), c.y, 1e-4);
    }
}

TEST_F(MorphPadTest, ClicksCountOnlyWithTheMorphLFOOffAndTheMixOn)
{
    struct Case
    {
        bool lfoOn, mixOn, moves;
    };
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.lfoOn << c.mixOn);
        // Resets to a value the click at 0.25 would visibly change, as the check below looks for
        // any departure from 0.5.
        parameter(kMorphPosX)->setValue_Normalized(0.5f);
        parameter(kMorphEnable)->setValue(c.lfoOn ? 1.0f : 0.0f);
        frame->notify(editor, c.mixOn ? kMorphMixEnabled : kMorphMixDisabled);
        frame->edits.clear();
        window->click(at01(0.25, 0.5));
        EXPECT_EQ(parameter(kMorphPosX)->getCurrentValue_normalized() != 0.5f, c.moves);
        // A click that does not count must not begin a gesture either, so the edit list stays
        // empty.
        EXPECT_EQ(frame->edits.empty(), !c.moves);
    }
}

TEST_F(MorphPadTest, ReadoutShowsTheMixUnderTheMouse)
{
    parameter(kMorphPosX)->setValue_Normalized(1.0f);   // the dot away from where the mouse goes
    parameter(kMorphPosY)->setValue_Normalized(1.0f);
    window->mouseMove(at01(0.5, 0.5));
    // In the centre every filter gets 0.5 * 0.5 = 25%; in a corner one filter takes everything.
    EXPECT_EQ(frame->readout, "Mix: 1: 25.0%, 2: 25.0%, 3: 25.0%, 4: 25.0%");
    window->mouseMove(at01(0.0, 0.0));
    EXPECT_EQ(frame->readout, "Mix: 1: 100.0%, 2: 0.0%, 3: 0.0%, 4: 0.0%");
    window->mouseMove(CPoint(area.left - 3, area.bottom + 3));   // clamped into the pad
    EXPECT_EQ(frame->readout, "Mix: 1: 100.0%, 2: 0.0%, 3: 0.0%, 4: 0.0%");
    window->mouseExit(CPoint(0, 0));
    EXPECT_EQ(frame->readout, "");
}

TEST_F(MorphPadTest, RotationTurnsTheShownPointClockwise)
{
    struct Case
    {
        float rotation, x, y, shownX, shownY;
    };
    // The rotation is a fraction of a full turn about (0.5, 0.5). 0.25 takes the right centre (1,
    // 0.5) to the bottom centre (0.5, 0), and the top centre to the right one; 0.5 takes right to
    // left.
    for (const Case& c : {Case{0.25f, 1.0f, 0.5f, 0.5f, 0.0f}, Case{0.0f, 1.0f, 0.5f, 1.0f, 0.5f},
                          Case{0.5f, 1.0f, 0.5f, 0.0f, 0.5f}, Case{0.25f, 0.5f, 1.0f, 1.0f, 0.5f}}) {
        // rotate works in place, so it is given copies and the case keeps its input.
        float x = c.x;
        float y = c.y;
        CMorphController::rotate(c.rotation, x, y);
        EXPECT_NEAR(x, c.shownX, 1e-5) << c.rotation;
        EXPECT_NEAR(y, c.shownY, 1e-5) << c.rotation;
    }
    // On screen: the unrotated dot at the right centre, the faint rotated one at the bottom centre.
    parameter(kMorphRotate)->setValue_Normalized(0.25f);
    parameter(kMorphPosX)->setValue_Normalized(1.0f);
    parameter(kMorphPosY)->setValue_Normalized(0.5f);
    redrawAll();
    saveShot("morph-pad-rotated");
    const CColor right = at(area.right - 1, (area.top + area.bottom) / 2);
    const CColor bottom = at((area.left + area.right) / 2, area.bottom - 1);
    const CColor top = at((area.left + area.right) / 2, area.top + 1);
    EXPECT_GT(right.red, 150);
    // The rotated dot is faint, so it is measured against the empty top edge instead of a fixed
    // brightness, and must also stay darker than the real dot.
    EXPECT_GT(bottom.red, top.red + 10);
    EXPECT_LT(bottom.red, right.red);
}

TEST_F(MorphPadTest, InactiveMixShowsTheActiveFiltersCornerAndComesBack)
{
    parameter(kMorphPosX)->setValue_Normalized(0.3f);
    parameter(kMorphPosY)->setValue_Normalized(0.6f);
    window->click(CPoint(156 + 80 + 19, 318));   // main bar: filter 3
    window->click(CPoint(145, 318));             // morph mix off
    EXPECT_FALSE(pad->isMixActive());
    // Filter 3 owns the top-right corner, so without the mix the pad shows (1, 1) instead of the
    // stored position.
    EXPECT_EQ(pad->getX(), 1.0f);
    EXPECT_EQ(pad->getY(), 1.0f);
    window->click(CPoint(145, 318));   // on again: the user's position
    EXPECT_FLOAT_EQ(pad->getX(), 0.3f);
    EXPECT_FLOAT_EQ(pad->getY(), 0.6f);
}

TEST(MorphRecorderTest, TwoPointsASecondApartGiveAStraightLineEndingOnTheLast)
{
    // 9 lies outside the pad's 0 to 1 range, so any entry that was not written stands out.
    std::vector<CMorphLFO::morph_point_t> table(CMorphLFO::kPathLength, {9.0f, 9.0f});
    const std::vector<CMorphLFORecorder::parameter_event_t> points = {{0.0f, 1.0f, 5000}, {1.0f, 0.0f, 6000}};
    ASSERT_TRUE(CMorphLFORecorder::resample(points, table.data()));
    for (int i : {0, 1, 1024, 2047, 4094}) {
        // The table spans the whole recording: entry 0 is the first point, entry 4095 the last,
        // and entry 1024 lies at 1024 / 4095, about 0.25.
        EXPECT_NEAR(table[i].x, i / 4095.0f, 1e-5) << i;
        EXPECT_NEAR(table[i].y, 1.0f - i / 4095.0f, 1e-5) << i;
    }
    // Compared exactly: the last entry must be the final point itself, without rounding from the
    // interpolation.
    EXPECT_EQ(table[4095].x, 1.0f);
    EXPECT_EQ(table[4095].y, 0.0f);

    // Fewer than two points, or all in one millisecond: the table is left alone.
    table.assign(CMorphLFO::kPathLength, {9.0f, 9.0f});
    EXPECT_FALSE(CMorphLFORecorder::resample({{0.5f, 0.5f, 10}}, table.data()));
    // Both points share one time, so there is no duration to spread over the table.
    EXPECT_FALSE(CMorphLFORecorder::resample({{0.5f, 0.5f, 10}, {0.2f, 0.1f, 10}}, table.data()));
    EXPECT_EQ(table[0].x, 9.0f);
}

TEST_F(MorphPadTest, RecordingEndsTenSecondsAfterTheLastMoveAndReachesTheEffect)
{
    parameter(kMorphEnable)->setValue(0.0f);
    window->click(CPoint(497, 407));   // record on
    CMorphLFORecorder& recorder = editor->getRecorder();
    ASSERT_TRUE(recorder.isRecording());
    window->mouseDown(at01(0.0, 0.0));
    clock.now += 500;
    window->mouseMove(at01(1.0, 1.0), kLButton);
    window->mouseUp(at01(1.0, 1.0));
    // The press and the move each add a point; the release at the same place adds none.
    EXPECT_EQ(recorder.getPoints().size(), 2u);

    clock.now += 10000;
    // The timer is called by hand after moving the clock. The limit counts from the last move and
    // must be exceeded, so 10000 ms keeps recording and 10001 ms ends it.
    recorder.onTimer(25);
    EXPECT_TRUE(recorder.isRecording());   // exactly 10 s: not yet
    clock.now += 1;
    recorder.onTimer(25);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(editor->getRecordButton()->getValue(), 0.0f);
    const CMorphLFO::morph_point_t* path = effect->getMorphPath();
    // Entry 2047 of 4095 is 0.49988 of the way from (0, 0) to (1, 1), within the tolerance of 0.5.
    EXPECT_NEAR(path[2047].x, 0.5f, 1e-3);
    EXPECT_EQ(path[4095].x, 1.0f);
}

TEST_F(MorphPadTest, SwitchingTheMorphLFOOnEndsTheRecording)
{
    window->click(CPoint(497, 407));
    window->mouseDown(at01(0.2, 0.2));
    clock.now += 100;
    window->mouseMove(at01(0.8, 0.4), kLButton);
    window->mouseUp(at01(0.8, 0.4));
    // Changing the parameter directly, without touching the record button, must still end the
    // recording, release the button and hand the path over.
    parameter(kMorphEnable)->setValue(1.0f);
    EXPECT_FALSE(editor->getRecorder().isRecording());
    EXPECT_EQ(editor->getRecordButton()->getValue(), 0.0f);
    EXPECT_NEAR(effect->getMorphPath()[4095].x, 0.8f, 1e-3);
}

// Builds its own effect without the fixture, so that it can destroy it in the middle of a
// recording.
TEST(MorphRecorderEditorTest, AnEditorGoesWhileRecording)
{
    auto effect = PrismelTest::makeEffect();
    auto* editor = static_cast<CFXFEQ1Editor*>(effect->getEditor());
    editor->getRecorder().start_record(editor->getRecordButton());
    // A single point is too few for a path, so teardown also meets a recording that cannot be
    // resampled.
    editor->getRecorder().addPoint(0.1f, 0.2f);
    effect.reset();   // the editor and its views go with the recording running
    // Getting here is the whole check: the teardown above has to finish without a crash.
    SUCCEED();
}

}   // namespace
