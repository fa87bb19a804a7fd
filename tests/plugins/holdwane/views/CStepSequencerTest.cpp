// The sequencer tab on a headless frame: its control row (sliders with detent and whole steps,
// the "On" and "Reset" buttons, the resolution menu), the messages it passes to its parent, and a
// render whose freezes follow the cells painted with the mouse.
#include "CStepSequencer.h"

#include "CStepSequencerButton.h"
#include "CStepSequencerDropdown.h"
#include "CStepSequencerMatrix.h"
#include "CStepSequencerSlider.h"
#include "HoldwaneTestEffect.h"
#include "HoldwaneViewMessages.h"
#include "HoldwaneViewTestSupport.h"

#include <cmath>
#include <thread>

using namespace Meruv;
using namespace Holdwane;
using namespace HoldwaneViewTest;

namespace {

// A parent that keeps the messages its children send and passes them down, as the main display
// does.
class CMessageLog : public CViewContainer
{
public:
    CMessageLog(const CRect& size, CFrame* frame) : CViewContainer(size, frame) { setTransparency(true); }
    int64_t notify(CBaseObject* sender, const char* message) override
    {
        // Passing the message on first yields the children's answer, which is logged beside it: 1
        // shows that a child handled it. The pointer itself is kept, so the tests compare messages
        // by address, the way the grid matches them.
        const int64_t answer = CViewContainer::notify(sender, message);
        messages.push_back({message, answer});
        return answer;
    }
    std::vector<std::pair<const char*, int64_t>> messages;
};

class StepSequencerTest : public ViewFixture
{
protected:
    StepSequencerTest()
    {
        parent = add(new CMessageLog(CRect(0, 0, 420, 160), frame));
        // The tab goes into the logging parent rather than straight into the frame, so its
        // messages pass through CMessageLog. Both the tab and the sequencer pointer refer to the
        // fixture's effect without owning it.
        tab = new CStepSequencer(CRect(0, 18, 420, 155), effect.get(), frame);
        parent->addView(tab);
        tick();
        sequencer = effect->getSequencerInfo();
    }
    // The centre of a control's rectangle, in frame coordinates.
    CPoint centreOf(CView* view) const
    {
        // View rectangles are relative to the tab, whose top is at 18 and left at 0, so only y
        // moves. The "On" button's centre (390, 115) becomes (390, 133).
        CPoint c = view->getViewSize().center();
        return c.offset(0.0, 18.0);
    }

    CMessageLog* parent;
    CStepSequencer* tab;
    sequencer_info_t* sequencer;
};

TEST_F(StepSequencerTest, ControlRowSitsInSevenColumnsUnderTheGrid)
{
    const double u = 60.0;   // 420 / 7
    EXPECT_EQ(tab->getLengthSlider()->getViewSize(), CRect(0, 107, u, 134));
    EXPECT_EQ(tab->getOffsetSlider()->getViewSize(), CRect(u, 107, 2 * u, 134));
    EXPECT_EQ(tab->getDropdown()->getViewSize(), CRect(2 * u, 107, 3 * u, 134));
    EXPECT_EQ(tab->getClearButton()->getViewSize(), CRect(5 * u + 3, 107, 6 * u - 3, 123));
    EXPECT_EQ(tab->getOnButton()->getViewSize(), CRect(6 * u + 3, 107, 7 * u - 3, 123));
    // The grid view reaches 3 pixels into the control row, 110 against 107, but the last row of
    // 1/16 cells ends at 98.
    EXPECT_EQ(tab->getMatrix()->getViewSize(), CRect(10, 3, 430, 110));
    EXPECT_EQ(tab->getDropdown()->getNbEntries(), 16);
    // The entry's index equals the parameter value: 11 is "1/8T" in kSeqResolution too.
    EXPECT_STREQ(tab->getDropdown()->getEntry(11)->getTitle(), "1/8T");
    EXPECT_TRUE(tab->getTransparency());
}

TEST_F(StepSequencerTest, OnButtonTogglesSeqOnOffOnLeftPressesOnly)
{
    const CPoint on = centreOf(tab->getOnButton());
    // An odd number of presses leaves the parameter on, so the right press below would show if it
    // toggled anything.
    for (float expected : {1.0f, 0.0f, 1.0f}) {
        window->click(on, kLButton);
        EXPECT_EQ(value(kSeqOnOff), expected);
        EXPECT_EQ(tab->getOnButton()->isOn(), expected > 0.5f);
        EXPECT_EQ(sequencer->enabled.load(), expected > 0.5f ? 1 : 0);
    }
    window->click(on, kRButton);
    EXPECT_EQ(value(kSeqOnOff), 1.0f);
    // Automation reaches the button too.
    set(kSeqOnOff, 0.0f);
    // No tick() is needed here, since the change comes from the test's own thread.
    EXPECT_FALSE(tab->getOnButton()->isOn());
    ASSERT_FALSE(parent->messages.empty());
    // Taking the front message also proves that nothing else reached the parent before the first
    // press.
    EXPECT_EQ(parent->messages.front().first, kNotifyOnOffChanged);
    EXPECT_EQ(parent->messages.front().second, 1);   // the grid answered
}

TEST_F(StepSequencerTest, ResetClearsAllFlagsAndIsOnOnlyWhilePressed)
{
    // Multiples of 3 freeze and multiples of 5 reset, so the pattern holds cells with one flag,
    // with both (0, 15) and with none.
    for (int step = 0; step < kSequencerSteps; ++step) {
        sequencer->freezeSteps[step] = step % 3 == 0;
        sequencer->resetSteps[step] = step % 5 == 0;
    }
    CStepSequencerButton* clear = tab->getClearButton();
    const CPoint centre = centreOf(clear);
    window->mouseMove(centre, 0);
    EXPECT_EQ(frame->readout, "Clear Pattern");
    EXPECT_TRUE(clear->isHovered());
    window->mouseDown(centre, kLButton);
    EXPECT_TRUE(clear->isOn());
    // This local hides the set() helper for the rest of the test. The flags are counted before the
    // release because the press itself must do the clearing.
    int set = 0;
    for (int step = 0; step < kSequencerSteps; ++step)
        set += sequencer->freezeSteps[step].load() + sequencer->resetSteps[step].load();
    EXPECT_EQ(set, 0);
    window->mouseUp(centre, kLButton);
    EXPECT_FALSE(clear->isOn());
}

TEST_F(StepSequencerTest, OffsetSliderRestsAtTheCentreOverADetent)
{
    CStepSequencerSlider* slider = tab->getOffsetSlider();
    // Travel is measured in widths of the value box, so the cases hold whatever the slider's
    // layout.
    const double box = slider->getInfo().valueBox.width();
    const CPoint start = centreOf(slider);
    struct Case
    {
        double boxes;        // pointer travel in box widths
        int64_t modifiers;   // Shift: a tenth
        float normalized;
    };
    // Beyond the detent a box width moves the value by 0.2, and leaving the centre first uses up
    // half a box. So 0.45 stays at 0.5, 0.75 gives 0.5 + 0.25 * 0.2 = 0.55 and 1.5 gives 0.7. With
    // Shift, 15 boxes count as 1.5 and also end at 0.7.
    const Case cases[] = {
        {0.0, 0, 0.5f}, {0.45, 0, 0.5f}, {-0.45, 0, 0.5f},    {0.75, 0, 0.55f},
        {1.5, 0, 0.7f}, {-1.5, 0, 0.3f}, {4.5, kShift, 0.5f}, {15.0, kShift, 0.7f},
    };
    auto normalized = [this] {
        return effect->getParameterProperty(kSeqOffset)->getCurrentValue_normalized();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxes << " boxes, modifiers " << c.modifiers);
        set(kSeqOffset, 0.0f);
        window->mouseMove(start, 0);
        window->mouseDown(start, kLButton);
        window->mouseMove(CPoint(start.x + c.boxes * box, start.y), kLButton | c.modifiers);
        window->mouseUp(CPoint(start.x + c.boxes * box, start.y), kLButton);
        EXPECT_NEAR(normalized(), c.normalized, 1e-5);
    }
    // A slow drag from 0.3 across the middle: no jump at the press, then 0.5 over one box width.
    set(kSeqOffset, -0.2f);
    window->mouseDown(start, kLButton);
    // -1 means the centre has not been seen yet. The first hit sets firstHeld once, while lastHeld
    // moves on with each further hit.
    double firstHeld = -1.0;
    double lastHeld = -1.0;
    for (int k = 0; k <= 30; ++k) {
        const double boxes = 0.1 * k;
        window->mouseMove(CPoint(start.x + boxes * box, start.y), kLButton);
        if (k == 0) {
            EXPECT_NEAR(normalized(), 0.3f, 1e-5);
        }
        if (std::fabs(normalized() - 0.5f) < 1e-6) {
            lastHeld = boxes;
            if (firstHeld < 0.0)
                firstHeld = boxes;
        }
    }
    window->mouseUp(start, kLButton);
    // From 0.3 the centre is 0.2 away, which is one box, and the detent lasts until two. The
    // tolerance covers the 0.1 spacing of the moves.
    EXPECT_NEAR(firstHeld, 1.0, 0.11);
    EXPECT_NEAR(lastHeld, 2.0, 0.11);
    EXPECT_EQ(parent->messages.back().first, kNotifyOffsetChanged);
}

TEST_F(StepSequencerTest, LengthSliderStopsOnWholeStepsAndMiddlePressGivesTheDefault)
{
    CStepSequencerSlider* slider = tab->getLengthSlider();
    const double box = slider->getInfo().valueBox.width();
    const CPoint start = centreOf(slider);
    set(kSeqLength, 0.0f);
    window->mouseDown(start, kLButton);
    // The uneven increment puts the pointer between whole steps, so the rounding is really
    // exercised. The last move, at 5.65 boxes, must have reached the top value.
    for (double boxes = 0.1; boxes < 6.0; boxes += 0.37) {
        window->mouseMove(CPoint(start.x + boxes * box, start.y), kLButton);
        const float plain = value(kSeqLength);
        EXPECT_NEAR(plain, std::round(plain), 1e-4) << boxes;
    }
    window->mouseUp(start, kLButton);
    EXPECT_EQ(value(kSeqLength), 15.0f);
    // Value 15 reads as 64 steps, as 3 reads as 16 and 7 as 32: 4 * (value + 1).
    EXPECT_STREQ(slider->getValueText(), "64");
    EXPECT_EQ(parent->messages.back().first, kNotifyLengthChanged);

    window->click(start, kRButton);   // nothing
    EXPECT_EQ(value(kSeqLength), 15.0f);
    window->click(start, kMButton);
    EXPECT_EQ(value(kSeqLength), 3.0f);
    EXPECT_EQ(sequencer->stepCount.load(), 16);
}

TEST_F(StepSequencerTest, AutomationFromAnotherThreadReachesTheControlsAtTheNextTick)
{
    CStepSequencerSlider* length = tab->getLengthSlider();
    EXPECT_STREQ(length->getValueText(), "16");
    std::thread audio([this] {
        set(kSeqLength, 7.0f);
        set(kSeqOnOff, 1.0f);
    });
    // Joining first means both changes are complete, so a control that still shows the old value
    // is waiting for the tick, not for the thread.
    audio.join();
    EXPECT_STREQ(length->getValueText(), "16");   // recorded only
    EXPECT_FALSE(tab->getOnButton()->isOn());
    tick();
    EXPECT_STREQ(length->getValueText(), "32");
    EXPECT_TRUE(tab->getOnButton()->isOn());
}

TEST_F(StepSequencerTest, ResolutionMenuSetsTheParameterAndTheGridFollows)
{
    // The choice must be set up before the click, because the click is what opens the menu.
    chooseFromNextMenu("1/8T");
    window->click(centreOf(tab->getDropdown()), kLButton);
    EXPECT_EQ(value(kSeqResolution), 11.0f);
    EXPECT_EQ(parent->messages.back().first, kNotifyResolutionChanged);
    EXPECT_EQ(parent->messages.back().second, 1);
    // The drawn step count comes from the last drawing, so the grid has to be redrawn before it
    // can report 48.
    redrawAll();
    EXPECT_EQ(tab->getMatrix()->getDrawnStepCount(), 48);
    EXPECT_EQ(tab->getDropdown()->getCurrentIndex(), 11);
}

TEST_F(StepSequencerTest, HidingTakesTheChildrenAlongAndShowingReadsTheOnButtonAgain)
{
    tab->setVisible(false);
    EXPECT_FALSE(tab->getMatrix()->getVisibleFlag());
    EXPECT_FALSE(tab->getOnButton()->getVisibleFlag());
    // The parameter changes while the tab is hidden, and no tick follows: showing the tab must
    // itself bring the button up to date.
    effect->getParameterProperty(kSeqOnOff)->setValue(1.0f);
    tab->setVisible(true);
    EXPECT_TRUE(tab->getMatrix()->isVisible());
    EXPECT_TRUE(tab->getOnButton()->isOn());
}

TEST_F(StepSequencerTest, RenderFreezesOnExactlyThePaintedCells)
{
    set(kSeqResolution, 3.0f);   // "1/16": 5512.5 samples per step at 120 bpm
    set(kSeqLength, 3.0f);       // 16 steps
    redrawAll();
    CStepSequencerMatrix* matrix = tab->getMatrix();
    // getStepRect already includes the grid's place in the tab, so only the tab's top is added.
    auto cellCentre = [&](int step) { return CPoint(matrix->getStepRect(step).center()).offset(0.0, 18.0); };
    window->drag(cellCentre(2), cellCentre(3), 2, kLButton);
    window->click(cellCentre(9), kLButton);
    window->click(cellCentre(12), kRButton);
    window->click(centreOf(tab->getOnButton()), kLButton);
    redrawAll();
    saveShot("sequencer-painted");

    // A render of one pattern: the sequencer freezes on cells 2, 3 and 9 and jumps on cell 12.
    HoldwaneTest::CEffectOnTransport host;
    // The host now renders the very effect the mouse painted, while the tab and sequencer still
    // point to it. It must be swapped back before host is destroyed, or they would be left
    // pointing to a deleted effect.
    std::swap(host.effect, effect);
    host.playing = true;
    // -1 marks a step the render never reached, which then fails against both 0 and 1.
    std::vector<int> frozen(16, -1);
    std::vector<int> jumped(16, 0);
    HoldwaneTest::Stereo block(64);
    // This gives 1378 blocks, or 88192 samples, 8 short of the pattern's 16 * 5512.5 = 88200. The
    // render thus ends within step 15 and never overwrites step 0 with a second pass.
    for (int n = 0; n < 16 * 5513 / 64; ++n) {
        float* in[2] = {block.left.data(), block.right.data()};
        float* out[2] = {block.left.data(), block.right.data()};
        host.processBlock(in, out, 64);
        const int step = sequencer->currentStep.load();
        ASSERT_GE(step, 0);
        // The state at the end of a block is that of the block's last step.
        frozen[size_t(step)] = host.effect->getParameterProperty(kFreeze)->getCurrentValue() > 0.5f ? 1 : 0;
        // A step spans about 86 blocks and the reset may show in only some of them, so the results
        // are combined, whereas frozen keeps the step's last block.
        jumped[size_t(step)] |= sequencer->lastSequencerReset.load() == 1;
    }
    std::swap(host.effect, effect);
    for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(frozen[size_t(step)], step == 2 || step == 3 || step == 9 ? 1 : 0);
        EXPECT_EQ(jumped[size_t(step)], step == 12 ? 1 : 0);
    }
}

}   // namespace
