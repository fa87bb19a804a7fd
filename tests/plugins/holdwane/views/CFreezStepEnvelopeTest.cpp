// The step envelope editors on a headless frame: bar layout and drawing by value mode, painting
// with the mouse, the pitch labels' semitone drag, the step count, and the menu's Copy, Paste,
// Flip, Reverse and Reset on the engine's step values.
#include "CFreezStepEnvelope.h"

#include "CEnvelopeHelper.h"
#include "DisplayColors.h"
#include "HoldwaneViewMessages.h"
#include "HoldwaneViewTestSupport.h"

#include <cmath>

using namespace Meruv;
using namespace Holdwane;
using namespace HoldwaneViewTest;

namespace {

// Where the main display puts the Time and Pitch step editors: (2, 19), 333 x 134.
const CRect kEditorRect(2, 19, 335, 153);

class StepEditorTest : public ViewFixture
{
protected:
    StepEditorTest() { CEnvelopeHelper::m_clipboard.kind = CEnvelopeHelper::kClipboardEmpty; }

    // The editor alone in the frame (the editors before it are released).
    CFreezStepEnvelope* showEditor(int envelopeIndex)
    {
        frame->removeAll(true);
        return add(new CFreezStepEnvelope(kEditorRect, effect.get(), envelopeIndex));
    }
    libFX::StepEnvelope& steps(int envelopeIndex)
    {
        return *effect->getEngine()->getStepEnvelope(envelopeIndex);
    }
    // The centre x of a step's bar, in frame coordinates.
    static double stepX(const CFreezStepEnvelope* editor, int step)
    {
        return editor->getStepRect().left + editor->getStepPitch() * step +
               editor->getStepRect().width() / 2.0;
    }
    void setStepCount(int envelopeIndex, int count)
    {
        set(kEnvelopeFirstRow[envelopeIndex] + kEnvNumSteps, float(count));
    }
    // Fills the first n step values of an envelope with 0.1, 0.2, …
    void ramp(int envelopeIndex, int n)
    {
        for (int i = 0; i < n; ++i)
            steps(envelopeIndex).setStepValue(i, 0.1f * float(i + 1));
    }
};

TEST_F(StepEditorTest, SixteenBarsShareTheWidthWithTwoPixelGaps)
{
    CFreezStepEnvelope* time = showEditor(0);
    EXPECT_FLOAT_EQ(float(time->getStepRect().width()), 18.9375f);
    EXPECT_FLOAT_EQ(time->getStepPitch(), 20.9375f);
    EXPECT_EQ(time->getStepFromX(float(kEditorRect.left + 21.0)), &steps(0).getSteps()[1]);
    EXPECT_EQ(time->getStepFromX(float(kEditorRect.left + 20.5)), &steps(0).getSteps()[0]);
    EXPECT_EQ(time->getStepFromX(float(kEditorRect.right + 25.0)), nullptr);
    EXPECT_EQ(time->getStepFromX(float(kEditorRect.left - 30.0)), nullptr);

    // Each bar's faint background, and the 2-pixel gap between bars left black.
    for (int step : {0, 7, 15}) {
        SCOPED_TRACE(step);
        const double left = kEditorRect.left + 20.9375 * step;
        EXPECT_TRUE(near(at(left + 9.0, 40.0), overBlack(kDisplayColor1)));
        EXPECT_TRUE(near(at(left + 19.6, 40.0), kBlackCColor, 2));
    }

    // The pitch editor keeps 16 pixels for its labels; the count follows its parameter.
    CFreezStepEnvelope* pitch = showEditor(1);
    EXPECT_EQ(pitch->getDrawingRect().bottom, kEditorRect.bottom - 16.0);
    EXPECT_EQ(pitch->getLabelBox(), CRect(2, 138, 2 + 18.9375, 152));
    setStepCount(1, 8);
    tick();
    EXPECT_FLOAT_EQ(pitch->getStepPitch(), (333.0f - 14.0f) / 8.0f + 2.0f);
}

TEST_F(StepEditorTest, BarsRiseFromTheBottomOrGrowFromTheMiddle)
{
    CFreezStepEnvelope* time = showEditor(0);
    steps(0).setStepValue(0, 1.0f);
    steps(0).setStepValue(1, 0.5f);
    time->setDirty(true);
    tick();
    saveShot("step-editor-time");
    auto lit = [this](double x, double y) { return at(x, y).red > overBlack(kDisplayColor1).red + 8; };
    const double x0 = stepX(time, 0);
    const double x1 = stepX(time, 1);
    EXPECT_TRUE(lit(x0, 30));    // a full bar reaches the top
    EXPECT_FALSE(lit(x1, 50));   // a half bar only the lower half
    EXPECT_TRUE(lit(x1, 110));
    EXPECT_FALSE(lit(stepX(time, 2), 110));   // 0 shows no bar

    CFreezStepEnvelope* pitch = showEditor(1);
    steps(1).setStepValue(0, 1.0f);
    steps(1).setStepValue(1, -1.0f);
    pitch->setDirty(true);
    tick();
    saveShot("step-editor-pitch");
    // The centre line of the bars lies at y = 78.
    EXPECT_TRUE(lit(x0, 50));
    EXPECT_FALSE(lit(x0, 110));
    EXPECT_FALSE(lit(x1, 50));
    EXPECT_TRUE(lit(x1, 110));
}

TEST_F(StepEditorTest, PressesSetTheValueTheHeightStandsFor)
{
    CFreezStepEnvelope* time = showEditor(0);
    CFreezStepEnvelope* pitch = new CFreezStepEnvelope(kEditorRect, effect.get(), 1);
    struct Case
    {
        const char* what;
        int envelope;
        double y;
        int64_t buttons;
        float expected;
    };
    const double pitchBottom = kEditorRect.bottom - 16.0;
    const Case cases[] = {
        {"time: top", 0, kEditorRect.top, kLButton, 1.0f},
        {"time: bottom", 0, kEditorRect.bottom, kLButton, 0.0f},
        {"time: a quarter up", 0, kEditorRect.bottom - 33.5, kLButton, 0.25f},
        {"time: middle button", 0, kEditorRect.top, kMButton, 0.0f},
        {"pitch: top", 1, kEditorRect.top, kLButton, 1.0f},
        {"pitch: middle", 1, (kEditorRect.top + pitchBottom) / 2.0, kLButton, 0.0f},
        {"pitch: bottom", 1, pitchBottom, kLButton, -1.0f},
        {"pitch: middle button", 1, kEditorRect.top, kMButton, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFreezStepEnvelope* editor = c.envelope == 0 ? time : pitch;
        frame->removeAll(false);
        frame->addView(editor);
        steps(c.envelope).setStepValue(3, 0.7f);
        window->click(CPoint(stepX(editor, 3), c.y), c.buttons);
        EXPECT_NEAR(steps(c.envelope).getStepValue(3), c.expected, 1e-5);
        EXPECT_EQ(steps(c.envelope).getStepValue(2), 0.0f);
    }
    frame->removeAll(false);
    time->forget();
    pitch->forget();
}

TEST_F(StepEditorTest, LeftDragPaintsAcrossStepsAndShiftOnlyReads)
{
    CFreezStepEnvelope* time = showEditor(0);
    window->drag(CPoint(stepX(time, 1), 40.0), CPoint(stepX(time, 5), 40.0), 8, kLButton);
    for (int step = 1; step <= 5; ++step)
        EXPECT_NEAR(steps(0).getStepValue(step), 1.0f - 21.0f / 134.0f, 1e-4) << step;
    EXPECT_EQ(steps(0).getStepValue(6), 0.0f);

    // Shift held: the buttons differ from a plain left button, so nothing is painted.
    window->mouseDown(CPoint(stepX(time, 8), 40.0), kLButton | kShift);
    window->mouseMove(CPoint(stepX(time, 9), 40.0), kLButton | kShift);
    window->mouseUp(CPoint(stepX(time, 9), 40.0), kLButton | kShift);
    EXPECT_EQ(steps(0).getStepValue(8), 0.0f);
    EXPECT_EQ(steps(0).getStepValue(9), 0.0f);
    EXPECT_EQ(frame->readout, "Level: 0.00%");
    window->mouseMove(CPoint(stepX(time, 3), 40.0), 0);
    EXPECT_EQ(frame->readout, "Level: 84.33%");
}

TEST_F(StepEditorTest, PitchLabelsDragInSemitonesTowardsZero)
{
    CFreezStepEnvelope* pitch = showEditor(1);
    const double labelY = kEditorRect.bottom - 8.0;
    const double x = stepX(pitch, 2);
    window->mouseMove(CPoint(x, labelY), 0);
    EXPECT_EQ(frame->readout, "Pitch: +0");

    window->mouseDown(CPoint(x, labelY), kLButton);
    window->mouseMove(CPoint(x, labelY - 125.0), kLButton);   // 125 / 250 of 36 semitones
    EXPECT_EQ(frame->readout, "Pitch: +18");
    EXPECT_FLOAT_EQ(steps(1).getStepValue(2), 0.5f);
    window->mouseMove(CPoint(x, labelY - 48.6), kLButton);   // 6.998 semitones: down to 6
    EXPECT_EQ(frame->readout, "Pitch: +6");
    window->mouseMove(CPoint(x, labelY + 50.0), kLButton);   // -7.2: towards zero, -7
    EXPECT_EQ(frame->readout, "Pitch: -7");
    window->mouseUp(CPoint(x, labelY + 50.0), kLButton);
    EXPECT_FLOAT_EQ(steps(1).getStepValue(2), -7.0f / 36.0f);
    // After the release the pointer moves freely.
    window->mouseMove(CPoint(x, labelY - 100.0), 0);
    EXPECT_FLOAT_EQ(steps(1).getStepValue(2), -7.0f / 36.0f);

    // One pixel down from 0 stays at 0, and a middle press on a label sets 0.
    window->mouseDown(CPoint(stepX(pitch, 4), labelY), kLButton);
    window->mouseMove(CPoint(stepX(pitch, 4), labelY + 1.0), kLButton);
    window->mouseUp(CPoint(stepX(pitch, 4), labelY + 1.0), kLButton);
    EXPECT_EQ(steps(1).getStepValue(4), 0.0f);
    window->click(CPoint(x, labelY), kMButton);
    EXPECT_EQ(steps(1).getStepValue(2), 0.0f);

    struct Label
    {
        float value;
        const char* text;
    };
    const Label labels[] = {{0.5f, "18"}, {-7.0f / 36.0f, "-7"}, {1.0f, "36"}, {0.0f, "-"}, {0.3f, "-"}};
    for (const Label& l : labels) {
        char text[16];
        CFreezStepEnvelope::labelText(l.value, text);
        EXPECT_STREQ(text, l.text) << l.value;
    }
    // Every semitone reads back as itself.
    for (int semitones = -36; semitones <= 36; ++semitones) {
        steps(1).setStepValue(0, float(semitones) / 36.0f);
        window->mouseMove(CPoint(stepX(pitch, 0), labelY), 0);
        EXPECT_EQ(frame->readout, (semitones >= 0 ? "Pitch: +" : "Pitch: ") + std::to_string(semitones));
    }
}

TEST_F(StepEditorTest, CopyAndPasteGoBetweenStepEditorsOnly)
{
    CFreezStepEnvelope* time = showEditor(0);
    ramp(0, 16);
    steps(0).setStepValue(15, -0.4f);   // a negative value pasted into a unipolar row turns positive
    chooseFromNextMenu("Copy");
    window->click(CPoint(stepX(time, 1), 60.0), kRButton);
    EXPECT_EQ(menuTitles, (std::vector<std::string>{"Copy", "Paste", "-", "Flip", "Reverse", "-", "Reset"}));
    EXPECT_FALSE(menuEnabled[1]);

    CFreezStepEnvelope* pitch = showEditor(1);
    chooseFromNextMenu("Paste (Time)");
    window->click(CPoint(stepX(pitch, 1), 60.0), kRButton);
    ASSERT_EQ(menuTitles.size(), 7u);
    EXPECT_EQ(menuTitles[1], "Paste (Time)");
    EXPECT_TRUE(menuEnabled[1]);
    EXPECT_FLOAT_EQ(steps(1).getStepValue(3), 0.4f);
    EXPECT_FLOAT_EQ(steps(1).getStepValue(15), -0.4f);   // bipolar rows keep the sign

    // 16 values into an 8-step row: steps 8 .. 15 change too and show when the count grows.
    setStepCount(2, 8);
    CFreezStepEnvelope* misc = showEditor(2);
    misc->pasteEnvelope();
    EXPECT_FLOAT_EQ(steps(2).getStepValue(12), 1.3f);
    EXPECT_FLOAT_EQ(steps(2).getStepValue(15), 0.4f);
    EXPECT_EQ(steps(2).getStepValue(16), 0.0f);
    EXPECT_EQ(steps(2).getStepCount(), 8u);

    // A clipboard longer than the row's capacity stops at the capacity.
    CEnvelopeHelper::m_clipboard.stepCount = CEnvelopeHelper::kMaxClipboardSteps;
    CEnvelopeHelper::m_clipboard.steps[255].value = 0.9f;
    misc->pasteEnvelope();
    EXPECT_FLOAT_EQ(steps(2).getStepValue(255), 0.9f);
}

TEST_F(StepEditorTest, FlipTurnsTheWholeRowReverseOnlyTheActiveSteps)
{
    setStepCount(0, 8);
    CFreezStepEnvelope* time = showEditor(0);
    ramp(0, 8);
    chooseFromNextMenu("Flip");
    window->click(CPoint(stepX(time, 0), 60.0), kRButton);
    EXPECT_FLOAT_EQ(steps(0).getStepValue(0), 0.9f);
    for (int step = 8; step < 256; ++step)
        ASSERT_EQ(steps(0).getStepValue(step), 1.0f) << step;   // hidden steps flip too

    chooseFromNextMenu("Reverse");
    window->click(CPoint(stepX(time, 0), 60.0), kRButton);
    EXPECT_FLOAT_EQ(steps(0).getStepValue(0), 1.0f - 0.8f);
    EXPECT_FLOAT_EQ(steps(0).getStepValue(7), 1.0f - 0.1f);
    EXPECT_EQ(steps(0).getStepValue(8), 1.0f);

    // A dismissed menu changes nothing.
    steps(0).setStepValue(2, 0.5f);
    chooseFromNextMenu("");
    window->click(CPoint(stepX(time, 0), 60.0), kRButton);
    EXPECT_EQ(steps(0).getStepValue(2), 0.5f);

    chooseFromNextMenu("Reset");
    window->click(CPoint(stepX(time, 0), 60.0), kRButton);
    for (int step = 0; step < 256; ++step)
        ASSERT_EQ(steps(0).getStepValue(step), 0.0f) << step;

    CFreezStepEnvelope* pitch = showEditor(1);
    steps(1).setStepValue(3, 0.25f);
    pitch->flipEnvelope();
    EXPECT_FLOAT_EQ(steps(1).getStepValue(3), -0.25f);   // bipolar: mirrored at 0
}

TEST_F(StepEditorTest, PlayingStepIsLitAndThePatternMessageLaysOutAgain)
{
    CFreezStepEnvelope* time = showEditor(0);
    libFX::StepEnvelope& row = steps(0);
    row.setTickSampleLength(100.0);
    row.readAt(350.0);   // the engine plays step 3
    time->updateEnvelopeState(64);
    time->setDirty(true);
    tick();
    EXPECT_TRUE(near(at(stepX(time, 3), 40.0), overBlack(kDisplayColor2)));
    EXPECT_TRUE(near(at(stepX(time, 2), 40.0), overBlack(kDisplayColor1)));

    row.setStepCount(4);
    EXPECT_EQ(time->notify(nullptr, kNotifyPatternChanged), 0);
    EXPECT_FLOAT_EQ(time->getStepPitch(), (333.0f - 6.0f) / 4.0f + 2.0f);
}

TEST(StepEditorAloneTest, WithoutAnEnvelopeNothingIsFoundOrDrawn)
{
    CFreezStepEnvelope* editor = new CFreezStepEnvelope(kEditorRect, nullptr, 0);
    EXPECT_EQ(editor->getStepEnvelope(), nullptr);
    EXPECT_EQ(editor->getStepFromX(50.0f), nullptr);
    EXPECT_EQ(editor->onMouseDown(CPoint(50, 50), kLButton), kMouseDownCaptured);
    EXPECT_EQ(editor->onMouseDown(CPoint(50, 50), kRButton), kMouseDownCaptured);
    editor->updateEnvelopeState(10);
    EXPECT_EQ(editor->getPlayingPosition(), -1.0f);
    editor->forget();
}

}   // namespace
