// The sequencer grid on a headless frame: cells by resolution, length, offset and playing step,
// their pixels and readout texts; painting the freeze and reset rows; the delayed playing step.
#include "CStepSequencerMatrix.h"
#include "CStepSequencer.h"
#include "DisplayColors.h"
#include "HoldwaneViewMessages.h"
#include "HoldwaneViewTestSupport.h"

#include <cstring>

using namespace Meruv;
using namespace Holdwane;
using namespace HoldwaneViewTest;

namespace {

// The sequencer tab where the main display puts it: (0, 18), 420 x 137. Its grid's cells start at
// (12, 5) in the tab, so at (12, 23) in the frame.
const CRect kTabRect(0, 18, 420, 155);
constexpr double kTabTop = 18.0;

class StepSequencerMatrixTest : public ViewFixture
{
protected:
    StepSequencerMatrixTest()
    {
        tab = add(new CStepSequencer(kTabRect, effect.get(), frame));
        matrix = tab->getMatrix();
        sequencer = effect->getSequencerInfo();
    }
    // A cell in frame coordinates.
    CRect cell(int step) const
    {
        CRect r = matrix->getStepRect(step);
        r.offset(0.0, kTabTop);
        return r;
    }
    CPoint centreOf(int step) const { return cell(step).center(); }
    // The colour of a cell's outline: its left edge column, halfway down.
    CColor outline(int step) const
    {
        const CRect r = cell(step);
        return at(r.left, r.top + 10.0);
    }

    CStepSequencer* tab;
    CStepSequencerMatrix* matrix;
    sequencer_info_t* sequencer;
};

TEST_F(StepSequencerMatrixTest, StraightResolutionDrawsSixtyFourCellsOnATwentyFourPixelPitch)
{
    set(kSeqResolution, 3.0f);   // "1/16"
    redrawAll();
    saveShot("sequencer-1-16");
    ASSERT_EQ(matrix->getDrawnStepCount(), 64);
    EXPECT_EQ(cell(0), CRect(12, 23, 33, 44));
    for (int step = 0; step < 64; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(cell(step).width(), 21.0);
        EXPECT_EQ(cell(step).top, 23.0 + 24.0 * (step / 16));
        if (step % 16 != 0) {
            // 3 pixels within a beat, 7 after its last cell.
            const double gap = cell(step).left - cell(step - 1).right;
            EXPECT_EQ(gap, step % 4 == 0 ? 7.0 : 3.0);
        }
    }
    // Labels "1" .. "4" on cells 0, 16, 32, 48, with their bar and step.
    const char* readouts[] = {"Bar 1, Step 1/4", "Bar 1, Step 2/4", "Bar 1, Step 3/4", "Bar 1, Step 4/4"};
    for (int k = 0; k < 4; ++k)
        EXPECT_STREQ(matrix->getStepText(16 * k), readouts[k]);
    EXPECT_STREQ(matrix->getStepText(1), "");
    EXPECT_STREQ(matrix->getStepText(47), "");
    // A labelled cell holds ink inside its outline, an unlabelled one none.
    auto inkInside = [this](int step) {
        const CRect r = cell(step);
        int ink = 0;
        for (double y = r.top + 4; y < r.bottom - 4; ++y)
            for (double x = r.left + 4; x < r.right - 4; ++x)
                ink += at(x, y).red > 20;
        return ink;
    };
    EXPECT_GT(inkInside(0), 0);
    EXPECT_EQ(inkInside(1), 0);
}

TEST_F(StepSequencerMatrixTest, EveryCellIsLabelledAtOneBarAndTripletsMakeRowsOfTwelve)
{
    set(kSeqResolution, 7.0f);   // "1 Bar"
    redrawAll();
    EXPECT_STREQ(matrix->getStepText(4), "Bar 2, Step 1/4");
    EXPECT_STREQ(matrix->getStepText(63), "Bar 16, Step 4/4");

    set(kSeqResolution, 11.0f);   // "1/8T"
    redrawAll();
    ASSERT_EQ(matrix->getDrawnStepCount(), 48);
    EXPECT_EQ(cell(12).top, cell(0).top + 24.0);
    EXPECT_EQ(cell(11).top, cell(0).top);
    EXPECT_EQ(cell(1).left - cell(0).right, 12.0);
    EXPECT_EQ(cell(3).left - cell(2).right, 17.0);
    EXPECT_STREQ(matrix->getStepText(12), "Bar 1, Step 2/4");
    EXPECT_STREQ(matrix->getStepText(13), "");
    EXPECT_EQ(matrix->getStepRect(48), CRect());

    // Where straight cell 1 lies, the triplet grid has a gap: the press toggles nothing.
    window->click(CPoint(40, 30));
    for (int step = 0; step < 64; ++step)
        EXPECT_EQ(sequencer->freezeSteps[step].load(), 0);
}

TEST_F(StepSequencerMatrixTest, CellsFadeBeyondTheLengthAndTheOffsetMarksItsFirstCell)
{
    set(kSeqResolution, 3.0f);
    set(kSeqLength, 3.0f);   // 16 steps
    redrawAll();
    ASSERT_EQ(sequencer->stepCount.load(), 16);
    EXPECT_TRUE(near(outline(5), overBlack(CColor{161, 163, 193, 100})));   // weight 0.5
    for (int step : {16, 40, 63}) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(near(outline(step), overBlack(CColor{161, 163, 193, 30})));   // weight 0.15
    }

    struct Case
    {
        float offset;
        int marked;
        CColor colour;
    };
    const Case cases[] = {
        {0.25f, 4, CColor{181, 230, 29, 127}},
        {-0.25f, 12, CColor{237, 28, 36, 127}},
        {0.03f, -1, {}},   // truncates to no step: nothing marked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        set(kSeqOffset, c.offset);
        redrawAll();
        for (int step = 1; step < 16; ++step) {
            if (step == c.marked)
                EXPECT_TRUE(near(outline(step), overBlack(c.colour)));
            else
                EXPECT_TRUE(near(outline(step), overBlack(CColor{161, 163, 193, 100})));
        }
    }
}

TEST_F(StepSequencerMatrixTest, PlayingStepIsLitWhileTheSequencerIsOn)
{
    set(kSeqResolution, 3.0f);
    sequencer->currentStep = 6;
    matrix->updateSequencerState(0);
    redrawAll();
    EXPECT_TRUE(near(outline(6), overBlack(CColor{161, 163, 193, 100})));   // off: not lit
    set(kSeqOnOff, 1.0f);
    sequencer->currentStep = 6;
    matrix->updateSequencerState(0);
    redrawAll();
    EXPECT_TRUE(near(outline(6), overBlack(kDisplayColor5)));
}

TEST_F(StepSequencerMatrixTest, DragsPaintTheFreezeRowWithTheLeftButtonAndTheResetRowWithTheRight)
{
    set(kSeqResolution, 3.0f);
    redrawAll();
    auto row = [this](const std::atomic<int32_t>* flags) {
        std::string bits;
        for (int step = 0; step < 12; ++step)
            bits += flags[step].load() != 0 ? '1' : '0';
        return bits;
    };
    // A press sets the cell, the drag paints the same value on every cell it crosses.
    window->drag(centreOf(1), centreOf(4), 6, kLButton);
    EXPECT_EQ(row(sequencer->freezeSteps), "011110000000");
    // A press on a set cell clears it, and the drag clears.
    window->drag(centreOf(3), centreOf(6), 6, kLButton);
    EXPECT_EQ(row(sequencer->freezeSteps), "011000000000");
    EXPECT_EQ(row(sequencer->resetSteps), "000000000000");

    window->drag(centreOf(8), centreOf(10), 4, kRButton);
    EXPECT_EQ(row(sequencer->resetSteps), "000000001110");
    EXPECT_EQ(row(sequencer->freezeSteps), "011000000000");

    // Moves without a button only show where the pointer is.
    window->mouseMove(centreOf(16), 0);
    EXPECT_EQ(frame->readout, "Bar 1, Step 2/4");
    window->mouseMove(centreOf(7), 0);
    EXPECT_EQ(frame->readout, "");
    EXPECT_EQ(row(sequencer->freezeSteps), "011000000000");
}

TEST_F(StepSequencerMatrixTest, PlayingStepShowsAsLateAsTheEffectsLatency)
{
    sequencer->currentStep = 5;
    for (int call = 1; call <= 7; ++call) {
        matrix->updateSequencerState(1000);
        EXPECT_EQ(matrix->getDisplayedStep(), 0) << call;   // the ring starts with zeros
    }
    matrix->updateSequencerState(1000);   // 8000 samples pushed: step 5 is 7708 samples old
    EXPECT_EQ(matrix->getDisplayedStep(), 5);

    sequencer->currentStep = 9;
    for (int call = 1; call <= 7; ++call)
        matrix->updateSequencerState(1000);
    EXPECT_EQ(matrix->getDisplayedStep(), 5);
    matrix->updateSequencerState(1000);
    EXPECT_EQ(matrix->getDisplayedStep(), 9);

    sequencer->currentStep = 2;
    matrix->updateSequencerState(0);   // no samples: at once
    EXPECT_EQ(matrix->getDisplayedStep(), 2);
}

TEST_F(StepSequencerMatrixTest, AnswersOnlyTheSequencerMessagesByIdentity)
{
    char sameText[64];
    std::strcpy(sameText, kNotifyLengthChanged);
    EXPECT_EQ(matrix->notify(nullptr, kNotifyLengthChanged), 1);
    EXPECT_EQ(matrix->notify(nullptr, kNotifyResolutionChanged), 1);
    EXPECT_EQ(matrix->notify(nullptr, sameText), 0);
    EXPECT_EQ(matrix->notify(nullptr, kNotifyPatternChanged), 0);
}

TEST(StepSequencerMatrixAloneTest, WithoutASequencerItNeitherDrawsNorTakesPresses)
{
    CStepSequencerMatrix* matrix = new CStepSequencerMatrix(CRect(0, 0, 400, 100), nullptr);
    EXPECT_EQ(matrix->onMouseDown(CPoint(20, 20), kLButton), kMouseDownNoTarget);
    matrix->updateSequencerState(100);
    EXPECT_EQ(matrix->getDrawnStepCount(), 0);
    matrix->forget();
}

}   // namespace
