// The freeze and reset buttons on a headless frame: the freeze button's momentary and latching
// presses on Freeze, and the reset button's flash when the sequencer resets the replay.
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CHoldwaneResetButton.h"
#include "CStopButton.h"
#include "HoldwaneViewTestSupport.h"

#include <cmath>

using namespace Meruv;
using namespace Holdwane;
using namespace HoldwaneViewTest;

namespace {

constexpr int kFrameHeight = 20;
const CColor kOffGrey{40, 40, 40, 255};
const CColor kFlashRed{255, 0, 0, 255};

// A 30-pixel-wide bitmap of frames 20 high: off (grey), on (green) and, for the reset button, the
// flash (red).
CBitmap* newButtonBitmap(int frames)
{
    CBitmap* bitmap = new CBitmap();
    bitmap->setSize(30, kFrameHeight * frames);
    const CColor colours[] = {kOffGrey, {0, 255, 0, 255}, kFlashRed};
    CDrawContext* context = bitmap->getDrawContext();
    for (int k = 0; k < frames; ++k) {
        context->setFillColor(colours[k]);
        context->drawRect(CRect(0, kFrameHeight * k, 30, kFrameHeight * (k + 1)), kDrawFilled);
    }
    return bitmap;
}

class HoldwaneButtonsTest : public ViewFixture
{
protected:
    ~HoldwaneButtonsTest() override
    {
        frame->removeAll(true);
        if (bitmap != nullptr)
            bitmap->forget();
    }
    CBitmap* bitmap = nullptr;
};

TEST_F(HoldwaneButtonsTest, FreezeHoldsWithTheLeftButtonAndLatchesWithTheRight)
{
    bitmap = newButtonBitmap(2);
    add(new CStopButton(CRect(10, 10, 40, 30), effect->getParameterProperty(kFreeze), bitmap, 0, true, 7.0f));
    const CPoint centre(25, 20);
    struct Step
    {
        const char* what;
        int64_t buttons;
        float whilePressed;
        float afterRelease;
    };
    const Step steps[] = {
        {"left: held", kLButton, 1.0f, 0.0f},
        {"right: latched on", kRButton, 1.0f, 1.0f},
        {"right again: off", kRButton, 0.0f, 0.0f},
        {"right: on", kRButton, 1.0f, 1.0f},
        {"left on a latched button ends off", kLButton, 1.0f, 0.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        window->mouseDown(centre, s.buttons);
        EXPECT_EQ(value(kFreeze), s.whilePressed);
        window->mouseUp(centre, s.buttons);
        EXPECT_EQ(value(kFreeze), s.afterRelease);
    }
}

TEST_F(HoldwaneButtonsTest, SequencerResetFlashesTheThirdFrameAndFadesOverTwentyFiveRedraws)
{
    bitmap = newButtonBitmap(3);
    CHoldwaneResetButton* button = add(new CHoldwaneResetButton(
        CRect(10, 10, 40, 30), effect->getParameterProperty(kReset), bitmap, kFrameHeight, true, 2.0f));
    button->setKnobActionStyle(Meruv_ActionButton::kMomentary);
    EXPECT_EQ(button->getFlashOffset(), CPoint(0, 2 * kFrameHeight));
    tick();
    EXPECT_EQ(at(25, 20), kOffGrey);

    // The flash level over the grey frame, read back from the red channel.
    auto flashAlpha = [this] { return std::lround((at(25, 20).red - 40) * 255.0 / (255.0 - 40.0)); };
    button->onResetTriggeredBySequencer();   // as from the audio thread: a posted redraw
    for (int k = 1; k <= 25; ++k) {
        tick();
        EXPECT_NEAR(flashAlpha(), 255 - 10 * k, 2) << k;
    }
    tick();
    EXPECT_EQ(at(25, 20), kOffGrey);
    EXPECT_EQ(button->getFlashLevel(), 0);
    tick();   // the drawing that found the level at 0 asks for nothing more
    EXPECT_FALSE(button->isDirty());

    // A second trigger within a fade starts it again at 245.
    button->onResetTriggeredBySequencer();
    for (int k = 0; k < 5; ++k)
        tick();
    button->onResetTriggeredBySequencer();
    tick();
    EXPECT_NEAR(flashAlpha(), 245, 2);

    // The button itself stays the Reset parameter's momentary button.
    window->mouseDown(CPoint(25, 20), kLButton);
    EXPECT_EQ(value(kReset), 1.0f);
    window->mouseUp(CPoint(25, 20), kLButton);
    EXPECT_EQ(value(kReset), 0.0f);
}

}   // namespace
