// The Semivo editor on a headless frame: the whole-steps switch on the transpose knob, the button's
// press area, the anti-alias row of the system page and the shared on/off image.
#include "CFXSemivoEditor.h"
#include "../../../support/LabelledBackground.h"
#include "CBitmap.h"
#include "CFXSemivo.h"
#include "CFXSemivoTransposeDial.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "Meruv_ActionButton.h"
#include "ParameterProperty.h"
#include "ReadoutTestFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

using namespace Semivo;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

// Puts a real Semivo editor into a headless frame of 700 by 440, so the tests can work it without
// a display. Tests change parameters through param(), click through the frame or a view, and read
// the result back from the effect, the frame's readout or the pixels of window. The effect and the
// frame each hold a reference to the editor, and the frame must release its own before the effect
// goes.
class SemivoEditorTest : public ::testing::Test
{
protected:
    SemivoEditorTest()
        : effect(std::make_unique<CFXSemivo>()),
          frame(new TestSupport::CReadoutTestFrame(CRect(0, 0, 700, 440), &platform)),
          window(platform.getLastFrame())
    {
        effect->setSampleRate(44100.0f);
        editor = static_cast<CFXSemivoEditor*>(effect->getEditor());
        editor->remember();   // the frame's reference; the effect keeps its own
        editor->setViewSize(CRect(0, 0, 700, 440));
        frame->addView(editor);
        frame->idle();
    }
    ~SemivoEditorTest() override
    {
        // This body runs before the members are destroyed, so the frame drops the editor while the
        // effect still holds it, and the frame itself goes before the platform it was given.
        frame->removeAll(true);
        frame->forget();
    }

    Tarsis::ParameterProperty& param(int id) { return *effect->getParameterProperty(id); }

    // Declared first because the constructor passes it to the frame; window follows frame because
    // getLastFrame() needs the frame to exist.
    Meruv::CHeadlessPlatform platform;
    std::unique_ptr<CFXSemivo> effect;
    TestSupport::CReadoutTestFrame* frame;
    Meruv::CHeadlessFrame* window;
    CFXSemivoEditor* editor;
};

}   // namespace

TEST_F(SemivoEditorTest, WholeStepsRoundTheTransposeHalvesAwayFromZero)
{
    struct Case
    {
        float transpose;
        float whenOn;
    };
    const Case cases[] = {{3.6f, 4.0f},   {-3.5f, -4.0f}, {3.5f, 4.0f},
                          {-3.4f, -3.0f}, {0.49f, 0.0f},  {-24.0f, -24.0f}};
    auto* dial = static_cast<CFXSemivoTransposeDial*>(editor->getTransposeDial());
    ASSERT_NE(dial, nullptr);
    // Whole semitones from -24 to 24, both ends and zero included, make 49.
    EXPECT_EQ(dial->getNumSteps(), 49);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transpose);
        // Steps go off before the value is set, so the fraction gets in and the rounding is seen
        // to come from switching on.
        param(kTransposeSteps).setValue(0.0f);
        EXPECT_FALSE(dial->getUseSteps());
        param(kTranspose).setValue(c.transpose);
        param(kTransposeSteps).setValue(1.0f);
        EXPECT_TRUE(dial->getUseSteps());
        EXPECT_FLOAT_EQ(param(kTranspose).getCurrentValue(), c.whenOn);
        // Off again: the value stays.
        param(kTransposeSteps).setValue(0.0f);
        EXPECT_FLOAT_EQ(param(kTranspose).getCurrentValue(), c.whenOn);
    }
}

// The view is 32 by 29 pixels, but clicks near its border are ignored. The cases pin the edges
// closely: x = 192 toggles and 191 does not, y = 182 toggles and 183.5 does not.
TEST_F(SemivoEditorTest, TheWholeStepsButtonReactsOnlyInItsInnerArea)
{
    struct Case
    {
        CPoint point;
        bool toggles;
    };
    const Case cases[] = {
        {{200, 175}, true},  {{192, 169}, true},  {{208, 182}, true},    {{186, 163}, false},
        {{214, 188}, false}, {{191, 175}, false}, {{200, 183.5}, false},
    };
    ASSERT_NE(editor->getStepsButton(), nullptr);
    EXPECT_EQ(editor->getStepsButton()->getViewSize(), CRect(184, 161, 216, 190));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x * 1000 + c.point.y);
        // Read anew for each case, because a click that toggles leaves the switch changed for the
        // next one.
        const float before = param(kTransposeSteps).getCurrentValue();
        frame->onMouseDown(c.point, Meruv::kLButton);
        frame->onMouseUp(c.point, Meruv::kLButton);
        EXPECT_EQ(param(kTransposeSteps).getCurrentValue() != before, c.toggles);
    }
}

TEST_F(SemivoEditorTest, TheAntiAliasRowSwitchesTheEffectAndShowsItsState)
{
    EXPECT_EQ(editor->getNumSyspageViews(), 1);
    EXPECT_EQ(editor->getSyspageView(1), nullptr);
    Meruv::CView* row = editor->getSyspageView(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getViewSize(), CRect(175, 150, 425, 172));
    frame->addView(row);
    frame->idle();
    // Taken from the effect, so the checks below hold whichever state it starts in.
    const bool initially = effect->getAntiAliasState();
    const CPoint inBox(238, 156);
    const auto boxCentre = [&] { return window->windowPixel(238, 156); };
    const Meruv::CColor before = boxCentre();

    row->onMouseDown(inBox, Meruv::kLButton);
    EXPECT_EQ(effect->getAntiAliasState(), !initially);
    row->onMouseMoved(inBox, 0);
    EXPECT_EQ(frame->readout, initially ? "Anti Alias: Off" : "Anti Alias: On");
    // Lets the frame redraw, so the pixel read next shows the state after the click.
    frame->idle();
    // Filled while on, only framed while off.
    const Meruv::CColor on = initially ? before : boxCentre();
    const Meruv::CColor off = initially ? boxCentre() : before;
    EXPECT_GT(on.red + on.green + on.blue, off.red + off.green + off.blue + 60);

    // Outside the box a click changes nothing, but counts as taken; the readout empties.
    EXPECT_EQ(row->onMouseDown(CPoint(190, 156), Meruv::kLButton), Meruv::kMouseDownCaptured);
    EXPECT_EQ(effect->getAntiAliasState(), !initially);
    row->onMouseMoved(CPoint(190, 156), 0);
    EXPECT_EQ(frame->readout, "");
    row->onMouseDown(inBox, Meruv::kLButton);
    EXPECT_EQ(effect->getAntiAliasState(), initially);
    // Fills the readout again, so that finding it empty afterwards is the work of the exit.
    row->onMouseMoved(inBox, 0);
    row->onMouseExited(inBox, 0);
    EXPECT_EQ(frame->readout, "");
}

TEST_F(SemivoEditorTest, EditorsShareTheOnOffImageAndTheLastFreesIt)
{
    ASSERT_NE(Semivo::gOnOffButton, nullptr);
    // Twice the button's height of 29.
    EXPECT_EQ(Semivo::gOnOffButton->getHeight(), 58);
    Meruv::CBitmap* const image = Semivo::gOnOffButton;
    const int references = image->getNbReference();
    {
        // The second effect lives in this scope, so it and its editor have given their references
        // back before the count is compared.
        CFXSemivo second;
        second.getEditor();
        EXPECT_EQ(Semivo::gOnOffButton, image);
        EXPECT_GT(image->getNbReference(), references);
    }
    EXPECT_EQ(image->getNbReference(), references);
    // The frame lets go first; the effect then holds the last reference to the editor, and
    // destroying it frees the image. The fixture's destructor later finds the frame already empty.
    frame->removeAll(true);
    effect.reset();
    EXPECT_EQ(Semivo::gOnOffButton, nullptr);
}

TEST_F(SemivoEditorTest, TheKnobsSitWhereTheLayoutPutsThem)
{
    EXPECT_TRUE(editor->isTypeOf("CFXSemivoEditor"));
    EXPECT_TRUE(editor->isTypeOf("CView"));
    EXPECT_STREQ(editor->getClassName(), "CFXSemivoEditor");
    // Knob faces (some light in their squares) and the big dial.
    for (const auto& [x, y, size] :
         {std::tuple{178, 116, 42}, std::tuple{168, 243, 42}, std::tuple{478, 116, 42},
          std::tuple{488, 243, 42}, std::tuple{279, 142, 112}}) {
        SCOPED_TRACE(x);
        // Counts pixels whose three channels add up to more than 200 of 765, so the test asks for
        // a drawn face without fixing its exact colours.
        int lit = 0;
        for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) {
                const Meruv::CColor c = window->windowPixel(x + dx, y + dy);
                lit += c.red + c.green + c.blue > 200;
            }
        EXPECT_GT(lit, 20);
    }
    // The Mix box shows its value under the big dial.
    int text = 0;
    for (int y = 267; y < 281; ++y)
        for (int x = 319; x < 379; ++x)
            text += window->windowPixel(x, y).red > 120;
    EXPECT_GT(text, 5);
}

// The name's rectangle ends at y = 114, two pixels above the knob's square, which starts at 116.
TEST_F(SemivoEditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // One name where the layout puts it: Transpose above its knob.
    LabelledBackground::expectNamesClearOfViews(*editor, {170, 100, 230, 114});
}
