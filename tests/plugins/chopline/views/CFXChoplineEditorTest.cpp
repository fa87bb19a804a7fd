// The Chopline editor on a headless frame: its controls, the Speed box's menu and arrow, the Offset
// knob's steps and the shared bitmaps.
#include "ChoplineViewFixture.h"

#include "../../../support/LabelledBackground.h"
#include "CBitmap.h"
#include "CFXChoplineEditor.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "CTextEditWithPulldown.h"
#include "Meruv_AnimKnob.h"

#include <gtest/gtest.h>

using namespace ChoplineTest;
using Chopline::CFXChoplineEditor;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

// Opens the Chopline editor in the fixture's headless frame and drives it as a host and a user
// would: presses and hovers on the Speed box, parameter changes, a loaded chunk, a processed
// block. Checks then read either the controls' own state or the pixels of the frame's window.
// Drawing happens in idle(), so a test that looks for a changed pixel calls idle() between the
// change and the read. The constructor ends with one idle(), which lets tests read the untouched
// editor straight away.
class ChoplineEditorTest : public ChoplineViewTest
{
protected:
    ChoplineEditorTest()
    {
        editor = static_cast<CFXChoplineEditor*>(effect->getEditor());
        editor->remember();   // the frame's reference; the effect keeps its own
        editor->setViewSize(CRect(0, 0, 700, 440));
        frame->addView(editor);
        editor->notifyOpen();
        idle();
    }

    // The cast is unchecked, so it holds only while the editor builds its Speed box as a
    // CTextEditWithPulldown.
    Chopline::CTextEditWithPulldown* speedBox() const
    {
        return static_cast<Chopline::CTextEditWithPulldown*>(editor->getSpeedBox());
    }

    // Not released here: the base fixture's removeAll(true) gives back the reference taken in the
    // constructor. After a removeAll() inside a test this pointer must not be used.
    CFXChoplineEditor* editor;
};

}   // namespace

TEST_F(ChoplineEditorTest, TheSpeedArrowOffersEverySpeedInThreeGroups)
{
    std::vector<std::string> titles;
    // The script answers the menu in the user's place while onMouseDown() is still running, so
    // titles and the new speed can be checked as soon as the press returns.
    platform.setMenuScript([&titles](Meruv::COptionMenu* menu) {
        Meruv::COptionMenuChoice answer;
        const std::vector<Meruv::CMenuItem*>& items = menu->getItems();
        for (size_t i = 0; i < items.size(); ++i) {
            titles.push_back(items[i]->isSeparator() ? "-" : items[i]->getTitle());
            if (titles.back() == "1/16T") {
                answer.menu = menu;
                answer.index = int32_t(i);
            }
        }
        return answer;
    });
    const CPoint arrow = speedBox()->getArrowBox().center();
    EXPECT_EQ(speedBox()->onMouseDown(arrow, Meruv::kLButton), Meruv::kMouseDownTakenNoCapture);
    // Three groups of 8 speeds and 2 separators make 26. It is an ASSERT because the checks below
    // index up to 25.
    ASSERT_EQ(titles.size(), 26u);
    EXPECT_EQ(titles[8], "-");
    EXPECT_EQ(titles[17], "-");
    EXPECT_EQ(titles[0], "1/128");
    EXPECT_EQ(titles[7], "1/1");
    EXPECT_EQ(titles[25], "1/1D");
    // Separators take a menu position but no speed number: 1/16T is the fourth entry of the second
    // group, at position 12, and the separator at 8 before it makes that speed 11.
    EXPECT_EQ(param(*effect, Chopline::kSpeed).getCurrentValue(), 11.0f);
    EXPECT_EQ(engine().getSpeedIndex(), 11);

    // Elsewhere on the box a left press is the box's own: no menu.
    const int menus = platform.getMenusOpened();
    // The box spans x 145 to 205 and its arrow starts at 195, so x 150 at the arrow's height is
    // well clear of it.
    speedBox()->onMouseDown(CPoint(speedBox()->getViewSize().left + 5, arrow.y), Meruv::kLButton);
    speedBox()->onMouseUp(CPoint(speedBox()->getViewSize().left + 5, arrow.y), 0);
    EXPECT_EQ(platform.getMenusOpened(), menus);
}

TEST_F(ChoplineEditorTest, TheArrowIsFaintUntilTheMouseIsOverIt)
{
    const CRect box = speedBox()->getArrowBox();
    // The arrow's middle, a little above its tip.
    const CPoint inArrow(box.left + 4.0, box.top + 4.0);
    const int faint = at(inArrow.x, inArrow.y).red;
    speedBox()->onMouseMoved(inArrow, 0);
    EXPECT_TRUE(speedBox()->isArrowHovered());
    idle();
    const int opaque = at(inArrow.x, inArrow.y).red;
    EXPECT_GT(opaque, 180);
    // The ratio stands for the arrow's opacity at rest. With an opaque red of 200, a faint red
    // from 54 to 86 passes.
    EXPECT_NEAR(double(faint) / opaque, 0.35, 0.08);
    speedBox()->onMouseExited(inArrow, 0);
    idle();
    EXPECT_EQ(at(inArrow.x, inArrow.y).red, faint);
}

TEST_F(ChoplineEditorTest, TheOffsetKnobStepsFollowTheLength)
{
    ASSERT_NE(editor->getOffsetKnob(), nullptr);
    EXPECT_TRUE(editor->getOffsetKnob()->getUseSteps());
    EXPECT_EQ(editor->getOffsetKnob()->getNumSteps(), 17);
    set(Chopline::kLength, 15.0f);
    // The counts fit 2 * (length / 2) + 1 in whole numbers, steps on both sides of a centre:
    // length 15 gives 2 * 7 + 1 = 15 and length 4 gives 2 * 2 + 1 = 5.
    EXPECT_EQ(editor->getOffsetKnob()->getNumSteps(), 15);
    set(Chopline::kLength, 4.0f);
    EXPECT_EQ(editor->getOffsetKnob()->getNumSteps(), 5);
}

TEST_F(ChoplineEditorTest, ChunksAndPlayingReachThePatternDisplay)
{
    Chopline::CChoplineDisplay* display = editor->getDisplay();
    ASSERT_NE(display, nullptr);
    // Another instance's pattern loaded as a chunk shows at once.
    auto other = makeEffect();
    libFX::CChopline::TickValues off;
    off.on = false;
    other->getChopline()->setTick(0, 1, off);
    other->getChopline()->setTick(0, 0, off);
    other->getChopline()->notifyPatternChanged();
    load(*effect, EffectChunks::of(*other));
    // There is no idle() after load(), so the display has to take over the pattern during the load
    // itself.
    EXPECT_FALSE(display->getTick(0).values.on);
    EXPECT_FALSE(display->getTick(0).barStart);

    // Playing lights the current tick's column: tick 5, which is off, at 1/32.
    const CRect& area = display->getPatternArea();
    const double y = area.top + 3.0;
    const double column5 = area.left + 5 * display->getPitch() + 3.0;
    const int before = brightness(at(column5, y));
    Tarsis::CHostTimeInfo time;
    time.playing = true;
    time.tempo = 120.0f;
    // 2.75 sixteenths are 5.5 thirty-seconds, half way through the tick with index 5.
    time.advance(int(kSixteenthAt120 * 2.75), float(kRate));   // inside the sixth 1/32
    Stereo in = constant(64);
    Stereo out = constant(64, 0.0f);
    float* ins[2] = {in.left.data(), in.right.data()};
    float* outs[2] = {out.left.data(), out.right.data()};
    effect->process(ins, outs, time, 44);
    idle();
    EXPECT_GT(brightness(at(column5, y)), before + 40);
}

TEST_F(ChoplineEditorTest, TwoEditorsShareEachBitmapAndTheLastFreesIt)
{
    ASSERT_NE(Chopline::gCorvaneDial, nullptr);
    ASSERT_NE(Chopline::gHorizDip, nullptr);
    ASSERT_NE(Chopline::gOnOffButton, nullptr);
    EXPECT_EQ(Chopline::gCorvaneDial->getHeight(), 128 * 26);
    EXPECT_EQ(Chopline::gCorvaneDial->getWidth(), 26);
    Meruv::CBitmap* const dial = Chopline::gCorvaneDial;
    // Counted with one editor alive, so the second one's references can be seen to come and go.
    const int references = dial->getNbReference();
    {
        auto second = makeEffect();
        second->getEditor();
        EXPECT_EQ(Chopline::gCorvaneDial, dial);
        EXPECT_GT(dial->getNbReference(), references);
    }
    EXPECT_EQ(dial->getNbReference(), references);
    // The frame's reference to the editor must go first. Otherwise resetting the effect would
    // leave the editor, and with it the bitmaps, alive.
    frame->removeAll(true);
    effect.reset();
    EXPECT_EQ(Chopline::gCorvaneDial, nullptr);
    EXPECT_EQ(Chopline::gHorizDip, nullptr);
    EXPECT_EQ(Chopline::gOnOffButton, nullptr);
}

TEST_F(ChoplineEditorTest, TheControlsSitWhereTheLayoutPutsThem)
{
    EXPECT_TRUE(editor->isTypeOf("CFXChoplineEditor"));
    EXPECT_TRUE(editor->isTypeOf("CFXGenericEditor"));
    EXPECT_STREQ(editor->getClassName(), "CFXChoplineEditor");
    EXPECT_EQ(editor->getDisplay()->getViewSize(), CRect(140, 170, 561, 321));
    EXPECT_EQ(speedBox()->getViewSize(), CRect(145, 135, 205, 149));
    EXPECT_EQ(speedBox()->getArrowBox(), CRect(195, 137, 205, 147));
    EXPECT_EQ(editor->getOffsetKnob()->getViewSize().getTopLeft(), CPoint(304, 83));
    // Every knob of the normal filmstrip shows a face: some light in its square.
    for (const CPoint knob : {CPoint(154, 83), CPoint(229, 83), CPoint(304, 83), CPoint(379, 83),
                              CPoint(277, 330), CPoint(502, 330)}) {
        // Brightness sums red, green and blue. More than 20 of the square's 1764 pixels must pass
        // 200, which a plain dark background would not give.
        int lit = 0;
        for (int dy = 0; dy < 42; ++dy)
            for (int dx = 0; dx < 42; ++dx)
                lit += brightness(at(knob.x + dx, knob.y + dy)) > 200;
        EXPECT_GT(lit, 20) << knob.x << "," << knob.y;
    }
}

TEST_F(ChoplineEditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // One name where the layout puts it: Length over its knob.
    LabelledBackground::expectNamesClearOfViews(*editor, {232, 69, 268, 79});
}
