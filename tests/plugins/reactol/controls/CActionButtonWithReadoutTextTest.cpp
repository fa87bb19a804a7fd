// The readout button: its hint on the frame's readout line while hovered or pressed, cleared on
// leaving even with the button held, the button's own presses and answers kept.
#include "CActionButtonWithReadoutText.h"

#include <string>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "ReactolControlsTestSupport.h"

using namespace Meruv;
using Reactol::CActionButtonWithReadoutText;

namespace ReactolControlsTest {
namespace {

// Two 46 x 26 frames: off (dark) above, on (light) below.
CBitmap* newButtonBitmap()
{
    CBitmap* bitmap = new CBitmap();
    bitmap->setSize(46, 52);
    CDrawContext* context = bitmap->getDrawContext();
    context->setFillColor(CColor{60, 60, 60, 255});
    context->drawRect(CRect(0, 0, 46, 26), kDrawFilled);
    context->setFillColor(CColor{220, 220, 220, 255});
    context->drawRect(CRect(0, 26, 46, 52), kDrawFilled);
    return bitmap;
}

class CValueListener : public CControlListener
{
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

class CActionButtonWithReadoutTextTest : public ControlsFixture
{
protected:
    CActionButtonWithReadoutTextTest() : bitmap(newButtonBitmap())
    {
        button = add(new CActionButtonWithReadoutText(CRect(147, 183, 193, 209), &listener, 0, bitmap, 26,
                                                      true, 1.0f));
        button->setReadoutText("Record a new fingerprint");
        frame->readout = "unset";
    }
    ~CActionButtonWithReadoutTextTest() override { bitmap->forget(); }

    CBitmap* bitmap;
    CValueListener listener;
    CActionButtonWithReadoutText* button;
};

TEST_F(CActionButtonWithReadoutTextTest, HintWhileHoveredAndPressedClearedOnLeaving)
{
    EXPECT_STREQ(button->getReadoutText(), "Record a new fingerprint");
    window->mouseMove(CPoint(160, 195));
    EXPECT_EQ(frame->readout, "Record a new fingerprint");
    window->mouseMove(CPoint(300, 250));
    EXPECT_EQ(frame->readout, "");

    // Pressed (a toggle: on), then left with the button still held: cleared all the same.
    window->mouseMove(CPoint(160, 195));
    frame->readout = "unset";
    EXPECT_EQ(window->mouseDown(CPoint(160, 195), kLButton), kMouseDownCaptured);
    EXPECT_EQ(frame->readout, "Record a new fingerprint");
    EXPECT_EQ(listener.values, std::vector<float>{1.0f});
    button->onMouseExited(CPoint(300, 250), kLButton);
    EXPECT_EQ(frame->readout, "");
    window->mouseUp(CPoint(160, 195), kLButton);
    EXPECT_EQ(frame->readout, "Record a new fingerprint");
    EXPECT_TRUE(button->getState());

    // The same through the window: leaving the window while pressed.
    window->mouseDown(CPoint(160, 195), kLButton);
    window->mouseExit(CPoint(300, 250));
    EXPECT_EQ(frame->readout, "");
    window->mouseUp(CPoint(160, 195), kLButton);
    EXPECT_FALSE(button->getState());
}

TEST_F(CActionButtonWithReadoutTextTest, MomentaryButtonAndLongHints)
{
    button->setKnobActionStyle(Meruv_ActionButton::kMomentary);
    window->mouseDown(CPoint(160, 195), kLButton);
    EXPECT_TRUE(button->getState());
    window->mouseUp(CPoint(160, 195), kLButton);
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));

    const std::string longHint(100, 'h');
    button->setReadoutText(longHint.c_str());
    EXPECT_EQ(std::string(button->getReadoutText()), std::string(63, 'h'));
    button->setReadoutText(nullptr);
    EXPECT_STREQ(button->getReadoutText(), "");

    // Outside a frame the hint goes nowhere.
    CActionButtonWithReadoutText loose(CRect(0, 0, 46, 26), nullptr, 1, bitmap, 26, false, 1.0f);
    loose.setReadoutText("Save fingerprint");
    loose.onMouseMoved(CPoint(5, 5), 0);
    loose.onMouseExited(CPoint(50, 50), 0);
}

}   // namespace
}   // namespace ReactolControlsTest
