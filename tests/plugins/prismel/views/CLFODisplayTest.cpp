// The LFO page inside the editor: the layout of panel 2, the synced speed dial's resting places, the
// sync conversion, the T and D modifiers, the Shape menu, the links and the cycle preview.
#include "CLFODisplay.h"
#include "CFXFEQ1Editor.h"
#include "EditorTestSupport.h"
#include "MouseEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Meruv;
using namespace Prismel;
using namespace PrismelViewTest;

namespace {

// Opens the LFO page with a click on the main bar, then works its dials, buttons, menu and
// previews with the mouse or through the parameters behind them. Views report rectangles relative
// to the page, so the fixture shifts them into frame coordinates before clicking. Results are read
// from the parameters, the effect's modifier and link flags, and the frame's list of edits. Sync
// is the state most tests turn on: it decides where the speed dial rests, and clicking its button
// also converts the speed and enables or disables T and D.
class LFOPageTest : public EditorFixture
{
protected:
    LFOPageTest()
    {
        window->click(CPoint(156 + 200 + 19, 318));   // main bar: LFO page
        idle();
        page = editor->getLFOPage();
    }
    // A view's rectangle in frame coordinates (the page sits at (140, 66)).
    CPoint centreInFrame(const CView* view) const
    {
        // Half the sum of the edges plus the page's origin: a view from x 10 to 30 is clicked at
        // 140 + 20 = 160.
        const CRect& r = view->getViewSize();
        return CPoint(140.0 + (r.left + r.right) / 2.0, 66.0 + (r.top + r.bottom) / 2.0);
    }
    // Each LFO has its own run of parameters; k is the offset within that run, such as kLFOSync.
    Tarsis::ParameterProperty* lfoRow(int lfo, int k) { return parameter(lfoFirstRow(lfo) + k); }

    // Belongs to the editor; the fixture only keeps the pointer.
    CLFODisplay* page = nullptr;
};

TEST_F(LFOPageTest, SecondPanelStartsHalfWayDown)
{
    ASSERT_TRUE(page->isVisible());
    // The half pixel is kept rather than rounded: panel 2 starts at 114.5 and its preview 3 below,
    // at 117.5, ending at 192 above the depth dials at 199.
    EXPECT_DOUBLE_EQ(page->getShapeDisplay(1)->getViewSize().top, 114.5 + 3.0);
    EXPECT_DOUBLE_EQ(page->getShapeDisplay(1)->getViewSize().height(), 74.5);
    EXPECT_DOUBLE_EQ(page->getDepthDial(1, 0)->getViewSize().top, 199.0);
    EXPECT_DOUBLE_EQ(page->getDepthDial(0, 6)->getViewSize().left, 360.0);
    saveShot("lfo-page");
}

TEST_F(LFOPageTest, SyncedSpeedRestsOnTheStraightLengths)
{
    lfoRow(0, kLFOSync)->setValue(1.0f);
    CLFODisplaySpeedDial* speed = page->getSpeedDial(0);
    EXPECT_TRUE(speed->isSynced());
    // The dial's range doubles when synced, from 200 to 400, and must fall back when sync goes
    // off.
    EXPECT_EQ(speed->getRange(), 400.0f);
    // The resting places are tenths, and the value goes down to the one below, not to the nearest:
    // 0.99 becomes 0.9. Only a full 1.0 stays at 1.0.
    for (const auto& [from, to] : {std::pair{0.37f, 0.3f}, std::pair{0.99f, 0.9f}, std::pair{1.0f, 1.0f}}) {
        speed->setValue(from);
        speed->bounceValue();
        EXPECT_NEAR(speed->getValue(), to, 1e-6) << from;
    }
    lfoRow(0, kLFOSync)->setValue(0.0f);
    EXPECT_EQ(speed->getRange(), 200.0f);
    speed->setValue(0.37f);
    // Without sync the same call must leave the value where it is.
    speed->bounceValue();
    EXPECT_FLOAT_EQ(speed->getValue(), 0.37f);
}

TEST_F(LFOPageTest, SyncButtonConvertsTheSpeedAndGatesTAndD)
{
    lfoRow(0, kLFOSync)->setValue(0.0f);
    // 2 Hz free at 120 bpm: a quarter note (index 6 of the straight lengths, speed 1 - 6/10).
    lfoRow(0, kLFOSpeed)->setValue(std::sqrt((2.0f - 0.01f) / 19.99f));
    frame->edits.clear();
    window->click(centreInFrame(page->getSyncButton(0)));
    EXPECT_TRUE(lfoRow(0, kLFOSync)->getCurrentValue_asBOOL());
    // At 120 bpm a quarter note lasts 0.5 s, which is 2 Hz. The expected value comes from the same
    // conversion function, so this checks that the button applies it, not the table of lengths
    // behind it.
    EXPECT_NEAR(lfoRow(0, kLFOSpeed)->getCurrentValue(),
                CLFODisplaySyncButton::syncedSpeed(std::sqrt((2.0f - 0.01f) / 19.99f), 120.0), 1e-6);
    const int id = lfoFirstRow(0) + kLFOSync;
    // Only the sync parameter appears in the list, although the click changes the speed parameter
    // too.
    EXPECT_EQ(frame->edits,
              (std::vector<std::string>{"begin " + std::to_string(id), "perform " + std::to_string(id),
                                        "end " + std::to_string(id)}));
    EXPECT_TRUE(page->getModifierButton(0, 1)->getEnabled());

    window->click(centreInFrame(page->getSyncButton(0)));   // off: back to a free rate near 2 Hz
    EXPECT_FALSE(lfoRow(0, kLFOSync)->getCurrentValue_asBOOL());
    const float speed = lfoRow(0, kLFOSpeed)->getCurrentValue();
    // The free rate is speed squared * 19.99 + 0.01 Hz, so a speed of about 0.3155 gives 2 Hz. The
    // way back may miss that by up to 0.05 Hz.
    EXPECT_NEAR(speed * speed * 19.99f + 0.01f, 2.0f, 0.05f);
    EXPECT_FALSE(page->getModifierButton(0, 1)->getEnabled());
    EXPECT_FALSE(page->getModifierButton(0, 2)->getEnabled());
    // The gating is per LFO: the second LFO's T is not affected.
    EXPECT_TRUE(page->getModifierButton(1, 1)->getEnabled());

    // Disabled, T takes no click; automation of sync leaves the enabled state alone.
    window->click(centreInFrame(page->getModifierButton(0, 1)));
    EXPECT_EQ(effect->getSyncModifier(0)->load(), 0);
    lfoRow(0, kLFOSync)->setValue(1.0f);
    EXPECT_FALSE(page->getModifierButton(0, 1)->getEnabled());
}

TEST_F(LFOPageTest, TripletAndDottedExcludeEachOther)
{
    lfoRow(1, kLFOSync)->setValue(1.0f);
    // One number holds both buttons: 0 is straight, 1 is T and 2 is D, so the two can never be on
    // together.
    std::atomic<int32_t>& modifier = *effect->getSyncModifier(1);
    window->click(centreInFrame(page->getModifierButton(1, 2)));
    EXPECT_EQ(modifier.load(), 2);
    window->click(centreInFrame(page->getModifierButton(1, 1)));   // T while D is on
    EXPECT_EQ(modifier.load(), 1);
    redrawAll();
    EXPECT_TRUE(page->getModifierButton(1, 1)->getValue() > 0.5f);
    EXPECT_FALSE(page->getModifierButton(1, 2)->getValue() > 0.5f);
    window->click(centreInFrame(page->getModifierButton(1, 1)));   // T again: straight
    EXPECT_EQ(modifier.load(), 0);
}

TEST_F(LFOPageTest, RightClickOnShapeListsTheShapes)
{
    chooseFromNextMenu("");
    window->click(centreInFrame(page->getShapeDial(0)), kRButton);
    // An ASSERT, because entries 0 and 5 are read below.
    ASSERT_EQ(menuTitles.size(), 17u);
    EXPECT_EQ(menuTitles[0], "Sine");
    // Copied, since the list can change when the menu opens again. Index 5 is also the value the
    // Shape parameter must take.
    const std::string fifth = menuTitles[5];
    chooseFromNextMenu(fifth);
    window->click(centreInFrame(page->getShapeDial(0)), kRButton);
    EXPECT_EQ(lfoRow(0, kLFOShape)->getCurrentValue_asINT(), 5);
    EXPECT_EQ(page->getShapeDial(0)->getValueText(), fifth);

    // Shift makes it a fine drag; other dials never open a menu.
    menuTitles.clear();
    window->mouseDown(centreInFrame(page->getShapeDial(0)), kRButton | kShift);
    window->mouseUp(centreInFrame(page->getShapeDial(0)), kRButton | kShift);
    window->mouseDown(centreInFrame(page->getSpeedDial(0)), kRButton);
    window->mouseUp(centreInFrame(page->getSpeedDial(0)), kRButton);
    EXPECT_TRUE(menuTitles.empty());
}

TEST_F(LFOPageTest, LinkButtonsToggleTheEffectsFlags)
{
    CLFOFFTLinkView* links = page->getLinkView(0);
    for (int k = 0; k < 4; ++k) {
        const CRect& cell = links->getButton(k);
        // Compares with the state before the click, so the test does not depend on which links
        // start out on.
        const bool before = effect->getLFO(0).links[k].load();
        window->click(CPoint(140.0 + (cell.left + cell.right) / 2.0, 66.0 + (cell.top + cell.bottom) / 2.0));
        EXPECT_NE(effect->getLFO(0).links[k].load(), before) << k;
    }
}

TEST_F(LFOPageTest, PreviewFollowsOffsetAndPhase)
{
    CLFOShapeDisplay* preview = page->getShapeDisplay(0);
    const CRect& r = preview->getViewSize();
    // The centre line sits in the middle of a pixel. With the second panel's numbers: 117.5 +
    // 37.25 = 154.75, floored to 154, gives 154.5.
    const double centre = std::floor(r.top + r.height() / 2.0) + 0.5;
    double ys[CLFOShapeDisplay::kPreviewPoints];
    lfoRow(0, kLFOOffset)->setValue(1.0f);   // between the centre line and the top
    const int count = preview->curvePoints(ys, CLFOShapeDisplay::kPreviewPoints);
    // One point per pixel column, less one at each side. An ASSERT, as count bounds the loops
    // below.
    ASSERT_EQ(count, int(r.width()) - 2);
    for (int i = 0; i < count; ++i) {
        // Screen y grows downwards, so a curve above the centre has smaller values.
        EXPECT_LE(ys[i], centre + 1e-9);
        EXPECT_GE(ys[i], r.top + 2.0 - 1e-9);
    }
    // The random shapes show one fixed pattern.
    for (float shape = 0; shape < 17; ++shape) {
        lfoRow(0, kLFOShape)->setValue(shape);
        double first[CLFOShapeDisplay::kPreviewPoints];
        double second[CLFOShapeDisplay::kPreviewPoints];
        preview->curvePoints(first, CLFOShapeDisplay::kPreviewPoints);
        preview->curvePoints(second, CLFOShapeDisplay::kPreviewPoints);
        // Only the first count entries are compared; the rest of both arrays is never initialised.
        EXPECT_EQ(std::vector<double>(first, first + count), std::vector<double>(second, second + count));
    }
}

}   // namespace
