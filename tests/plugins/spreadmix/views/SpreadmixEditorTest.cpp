// The Spreadmix editor in the open editor shell: band enabling, the solo/mute buttons against the
// effect's solo and mute, the unmute menu, and the band display's borders, gain drags, snapping,
// fine mode and middle clicks, with the host's edit gestures.
#include "CFXSpreadmix.h"
#include "CFXSpreadmixEditor.h"
#include "CMBDisplay.h"
#include "COptionMenu.h"
#include "CSoloMuteControl.h"
#include "CSpreadmixTextControls.h"
#include "IPlatformOptionMenu.h"
#include "MouseEvents.h"
#include "ProductEditorFixture.h"
#include "SpreadmixParameters.h"

#include <cmath>
#include <string>
#include <thread>
#include <vector>

using Meruv::CPoint;
using namespace Spreadmix;

namespace {

// The display's rectangle in window pixels. The tests turn frequency shares and gains into pointer
// positions with these numbers, so they have to match the editor's layout.
constexpr int kDisplayLeft = 141;
constexpr int kDisplayTop = 113;
constexpr int kDisplayWidth = 417;
constexpr int kDisplayHeight = 121;

// The helpers look up the buttons in the live editor at each call, so those that use a button work
// only after open(). setBands() and gain() go straight to the parameters and also work before it.
class SpreadmixEditorTest
    : public EditorShellTest::ProductEditorFixture<Spreadmix::CFXSpreadmix, Meruv::CFXSpreadmixEditor>
{
protected:
    Meruv::CSoloMuteControl* button(int band) const { return editor()->getSoloMute(band); }
    // Click points come from the control's own click areas, so they follow the button if it moves
    // in the layout.
    CPoint muteHalf(int band) const { return button(band)->getMuteClickArea().center(); }
    CPoint soloHalf(int band) const { return button(band)->getSoloClickArea().center(); }
    // The band count parameter is zero-based: two bands are stored as 1.0.
    void setBands(int count) { parameter(kBandCount)->setValue(float(count - 1)); }
    // Returns all four buttons, including those of bands not in use, so a comparison also catches
    // a mute shown on the wrong band.
    std::vector<bool> mutes() const
    {
        std::vector<bool> shown;
        for (int b = 0; b < 4; ++b) {
            shown.push_back(button(b)->getMute());
        }
        return shown;
    }
    float gain(int band) const { return parameter(kGain1 + band * kBandStride)->getCurrentValue(); }
    // The window's y of a gain in the display.
    static double yOf(float db)
    {
        // 0 dB lies at the middle, y = 173.5, and 24 dB either way spans half the height. Window y
        // grows downwards, so +6 dB is 15.125 pixels above the middle, at 158.375.
        return kDisplayTop + kDisplayHeight / 2.0 - db / 24.0 * kDisplayHeight / 2.0;
    }
};

}   // namespace

TEST_F(SpreadmixEditorTest, OnlyTheBandsInUseAreEnabledAndDisabledButtonsAreCovered)
{
    // The count is set before open(), so the first round checks the state the editor opens with.
    // The later counts have to arrive through a tick.
    setBands(2);
    open();
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        const bool inUse = b < 2;
        EXPECT_EQ(editor()->getSideKnob(b)->getEnabled(), inUse);
        EXPECT_EQ(editor()->getMidKnob(b)->getEnabled(), inUse);
        EXPECT_EQ(editor()->getSideBox(b)->getEnabled(), inUse);
        EXPECT_EQ(editor()->getMidBox(b)->getEnabled(), inUse);
        EXPECT_EQ(button(b)->getEnabled(), inUse);
    }
    EXPECT_TRUE(editor()->getSlopeMenu()->getEnabled());
    // The cover halves the brightness of a disabled button's face.
    const CPoint onBand1 = muteHalf(1);
    const CPoint onBand3 = muteHalf(3);
    // Both samples are taken four pixels above the centre of the mute half, so the same spot of
    // the two buttons is compared. The indices are zero-based: band 2 is in use, band 4 is not.
    const Meruv::CColor enabled = window->windowPixel(int(onBand1.x), int(onBand1.y) - 4);
    const Meruv::CColor covered = window->windowPixel(int(onBand3.x), int(onBand3.y) - 4);
    // The bound is three quarters rather than the expected half, which leaves room for rounding
    // and for differences in the artwork.
    EXPECT_LT(covered.red + covered.green + covered.blue,
              (enabled.red + enabled.green + enabled.blue) * 3 / 4);

    setBands(1);
    tick();
    EXPECT_FALSE(editor()->getSlopeMenu()->getEnabled());
    EXPECT_FALSE(button(1)->getEnabled());
    // A band count automated from another thread reaches the controls at the next idle tick.
    std::thread automation([&] { setBands(4); });
    // Joining before the tick makes sure the value has been written when the idle pass looks for
    // it.
    automation.join();
    tick();
    EXPECT_TRUE(button(3)->getEnabled());
    EXPECT_TRUE(editor()->getSlopeMenu()->getEnabled());
}

TEST_F(SpreadmixEditorTest, LeftHalfMutesRightHalfSolosAndTheEffectDecidesTheOthers)
{
    setBands(3);
    open();
    // Readouts over the halves, nothing over the margins.
    const struct
    {
        CPoint at;
        const char* text;
    } readouts[] = {{muteHalf(0), "Mute Band"},
                    {soloHalf(0), "Solo Band"},
                    {CPoint(180 + 1, 252), ""},
                    {CPoint(180 + 20, 242 + 1), ""}};
    // Only the pointer moves here, without a button pressed, so no mute or solo is set before the
    // clicks below.
    for (const auto& r : readouts) {
        SCOPED_TRACE(r.text);
        window->mouseMove(r.at);
        EXPECT_EQ(readout(), r.text);
    }

    // A left click toggles: the second click on the same half takes the mute back.
    window->click(muteHalf(1));
    EXPECT_EQ(mutes(), (std::vector<bool>{false, true, false, false}));
    window->click(muteHalf(1));
    EXPECT_EQ(mutes(), (std::vector<bool>{false, false, false, false}));

    // Soloing band 1 mutes the other bands in use at once; band 4 is not in use and shows off.
    window->click(soloHalf(0));
    EXPECT_TRUE(button(0)->getSolo());
    EXPECT_EQ(mutes(), (std::vector<bool>{false, true, true, false}));
    bool effectMute[4] = {};
    bool effectSolo[4] = {};
    // The effect is asked directly as well, so that buttons which merely look right without having
    // reached it would fail.
    effect()->getSoloMuteState(effectMute, effectSolo);
    EXPECT_TRUE(effectSolo[0]);
    EXPECT_TRUE(effectMute[1]);
    // The on frames fade in over the next drawings.
    tick(20);
    EXPECT_EQ(button(1)->getMuteFade(), 255);
    EXPECT_EQ(button(0)->getSoloFade(), 255);

    // A right click offers "Unmute/Unsolo All"; choosing it clears everything and the frames fade out.
    std::string offered;
    // The script stands in for the user's choice and has to be installed before the click that
    // opens the menu. It keeps the title of entry 0 and then chooses that entry.
    platform.setMenuScript([&](Meruv::COptionMenu* menu) {
        offered = menu->getEntry(0)->getTitle();
        return Meruv::COptionMenuChoice{menu, 0};
    });
    window->click(muteHalf(2), Meruv::kRButton);
    EXPECT_EQ(offered, "Unmute/Unsolo All");
    // The logical state is checked straight after the click, before any tick. Only the picture
    // lags behind: after two ticks the frame is still partly visible, after twenty more it is
    // gone.
    EXPECT_EQ(mutes(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(button(0)->getSolo());
    tick(2);
    EXPECT_GT(button(1)->getMuteFade(), 0);
    tick(20);
    EXPECT_EQ(button(1)->getMuteFade(), 0);
}

TEST_F(SpreadmixEditorTest, ChoosingFewerBandsClearsSoloAndMute)
{
    setBands(4);
    open();
    window->click(soloHalf(2));
    ASSERT_TRUE(button(2)->getSolo());
    // Entry 1 stands for two bands, in line with the zero-based parameter checked below.
    platform.setMenuScript([](Meruv::COptionMenu* menu) { return Meruv::COptionMenuChoice{menu, 1}; });
    window->click(editor()->getBandCountMenu()->getViewSize().center());
    EXPECT_FLOAT_EQ(parameter(kBandCount)->getCurrentValue(), 1.0f);
    bool mute[4] = {};
    bool solo[4] = {};
    // Band 3 was soloed and is now out of use. If its solo survived, bands 1 and 2 would stay
    // muted on behalf of a band that no longer plays.
    effect()->getSoloMuteState(mute, solo);
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(solo[b]);
        EXPECT_FALSE(mute[b]);
        EXPECT_FALSE(button(b)->getSolo());
    }
    EXPECT_FALSE(button(2)->getEnabled());
    EXPECT_FALSE(button(3)->getEnabled());
}

TEST_F(SpreadmixEditorTest, BandBordersFollowTheWarpedFrequencyAxis)
{
    const struct
    {
        float hz;
        double share;
    } cases[] = {{250.0f, 0.204}, {4000.0f, 0.598}, {8000.0f, 0.740}, {10.0f, 0.0}, {30000.0f, 1.0}};
    // The last two rows lie beyond the ends of the axis and have to be held at 0 and 1 instead of
    // leaving the display.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_NEAR(Meruv::CMBDisplay::positionOf(c.hz), c.share, 0.0015);
    }
    EXPECT_NEAR(Meruv::CMBDisplay::frequencyAt(Meruv::CMBDisplay::positionOf(1000.0f)), 1000.0f, 1.0f);

    setBands(4);
    parameter(kSplitFreq1)->setValue(250.0f);
    parameter(kSplitFreq2)->setValue(4000.0f);
    parameter(kSplitFreq3)->setValue(8000.0f);
    open();
    Meruv::CMBDisplay* display = editor()->getBandDisplay();
    const double shares[] = {0.204, 0.598, 0.740};
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        // A tolerance of 0.003 is about 1.25 pixels of the 417, enough for a border placed on a
        // whole pixel.
        EXPECT_NEAR((display->getBandRect(b).right - kDisplayLeft) / kDisplayWidth, shares[b], 0.003);
        // Neighbouring bands share exactly the same edge, so there is neither a gap nor an overlap
        // between them.
        EXPECT_EQ(display->getBandRect(b + 1).left, display->getBandRect(b).right);
    }
    EXPECT_EQ(display->getBandRect(3).right, kDisplayLeft + kDisplayWidth);

    // Dragging the first border moves the first split, inside one host gesture.
    host.events.clear();
    const double border = display->getBandRect(0).right;
    window->drag(CPoint(border, kDisplayTop + 30), CPoint(border + 40, kDisplayTop + 30));
    const float moved = parameter(kSplitFreq1)->getCurrentValue();
    // The border has to end up under the pointer. Forty pixels are 40 / 417, about 0.096 of the
    // axis, so the share goes from about 0.204 to 0.300.
    EXPECT_NEAR(moved, Meruv::CMBDisplay::frequencyAt(float((border + 40 - kDisplayLeft) / kDisplayWidth)),
                2.0f);
    ASSERT_FALSE(host.events.empty());
    // Only the ends of the list are compared, because a drag may report several values between the
    // start and the end of its gesture.
    EXPECT_EQ(host.events.front(), gestureOf(kSplitFreq1).front());
    EXPECT_EQ(host.events.back(), gestureOf(kSplitFreq1).back());
}

TEST_F(SpreadmixEditorTest, GainDragsSnapToZeroAndShiftMovesFinelyFromWhereItIs)
{
    setBands(2);
    open();
    const double x = kDisplayLeft + 30;   // inside band 1
    // Within 2 dB of the middle the gain snaps to 0 dB; further out it follows the pointer.
    const struct
    {
        float pointerDb;
        float gainDb;
    } cases[] = {{1.5f, 0.0f}, {-1.9f, 0.0f}, {6.0f, 6.0f}, {-12.0f, -12.0f}, {30.0f, 24.0f}};
    // The rows run on one effect, so each drag starts with the gain the row before it left. The
    // result depends on where the pointer ends: the fourth row starts at 6 dB and still gives -12.
    // The last row ends above the display and is held at 24 dB.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointerDb);
        window->drag(CPoint(x, yOf(0.0f)), CPoint(x, yOf(c.pointerDb)));
        // One pixel is 48 / 121, about 0.4 dB, so 0.25 dB allows for rounding the pointer to the
        // nearest pixel.
        EXPECT_NEAR(gain(0), c.gainDb, 0.25f);
    }

    // Shift pressed during a drag: the value stays where it was, then moves at 5 % of the pointer.
    window->mouseMove(CPoint(x, yOf(6.0f)));
    // The press alone already moves the gain to the pointer; the last row had left it at 24 dB.
    window->mouseDown(CPoint(x, yOf(6.0f)), Meruv::kLButton);
    EXPECT_NEAR(gain(0), 6.0f, 0.25f);
    window->mouseMove(CPoint(x, yOf(6.0f)), Meruv::kLButton | Meruv::kShift);
    EXPECT_NEAR(gain(0), 6.0f, 0.25f);
    window->mouseMove(CPoint(x, yOf(6.0f) - 40), Meruv::kLButton | Meruv::kShift);
    // Forty pixels are worth about 15.9 dB in a normal drag. Five percent of that is about 0.8 dB,
    // so the gain ends near 6.8 dB.
    EXPECT_NEAR(gain(0), 6.0f + 0.05f * 40 * 48.0f / kDisplayHeight, 0.1f);
    window->mouseUp(CPoint(x, yOf(6.0f) - 40), Meruv::kLButton | Meruv::kShift);
    // With Shift there is no snap near 0 dB.
    window->mouseMove(CPoint(x, yOf(0.0f)));
    window->mouseDown(CPoint(x, yOf(0.0f)), Meruv::kLButton | Meruv::kShift);
    window->mouseMove(CPoint(x, yOf(0.0f) - 20), Meruv::kLButton | Meruv::kShift);
    // Twenty pixels are worth about 0.4 dB in fine mode. A gain snapped to 0 dB would miss the 0.1
    // dB bound.
    EXPECT_GT(std::fabs(gain(0)), 0.1f);
    window->mouseUp(CPoint(x, yOf(0.0f) - 20), Meruv::kLButton | Meruv::kShift);

    // A middle click resets the band's gain without a drag.
    parameter(kGain2)->setValue(9.0f);
    host.events.clear();
    // The pointer is at the height of -6 dB, so a gain of 0 shows that the click resets the band
    // instead of following the pointer.
    window->click(CPoint(kDisplayLeft + kDisplayWidth - 20, yOf(-6.0f)), Meruv::kMButton);
    EXPECT_FLOAT_EQ(gain(1), 0.0f);
    // The whole list is compared here: the reset is one complete gesture and nothing more.
    EXPECT_EQ(host.events, gestureOf(kGain2));
    EXPECT_EQ(editor()->getBandDisplay()->getDragMode(), -1);
}

TEST_F(SpreadmixEditorTest, GainAutomationOnAnotherThreadRedrawsTheDisplayAtTheNextTick)
{
    setBands(2);
    open();
    Meruv::CMBDisplay* display = editor()->getBandDisplay();
    const int x = kDisplayLeft + 30;
    std::thread automation([&] { parameter(kGain1)->setValue(18.0f); });
    automation.join();
    tick();
    // The handle's line lies two pixels below the top of its rectangle, which puts it at about y =
    // 128 for 18 dB.
    EXPECT_NEAR(display->getHandleRect(0).top + 2, yOf(18.0f), 0.5);
    // The bar now reaches up to the new gain.
    const Meruv::CColor inBar = window->windowPixel(x, int(yOf(12.0f)));
    // The two samples lie on either side of the new gain, at 12 and 21 dB in the same column, so
    // only the lower one may be inside the bar.
    const Meruv::CColor above = window->windowPixel(x, int(yOf(21.0f)));
    EXPECT_GT(inBar.red + inBar.green + inBar.blue, above.red + above.green + above.blue + 30);
}

TEST_F(SpreadmixEditorTest, ValueBoxesShowTheirParameterAfterTheNextTickFromAnyThread)
{
    setBands(2);
    open();
    // The cast gives access to the attached property. It is unchecked, so it holds only as long as
    // the side boxes are of this class.
    Meruv::CSpreadmixTextEdit* box = static_cast<Meruv::CSpreadmixTextEdit*>(editor()->getSideBox(0));
    Tarsis::ParameterProperty* shown = box->getAttachedProperty();
    ASSERT_NE(shown, nullptr);
    // Adds up the colour channels of the box's pixels, so that redrawn digits show up as a
    // different sum without comparing images.
    auto light = [&] {
        const Meruv::CRect r = box->getViewSize();
        long sum = 0;
        for (int y = int(r.top); y < int(r.bottom); ++y)
            for (int x = int(r.left); x < int(r.right); ++x) {
                const Meruv::CColor c = window->windowPixel(x, y);
                sum += c.red + c.green + c.blue;
            }
        return sum;
    };
    for (const bool otherThread : {false, true}) {
        SCOPED_TRACE(otherThread ? "other thread" : "main thread");
        // Picks the end of the range farther from the present value, so that both passes make a
        // real change; the second one goes back the other way.
        const float next = shown->getCurrentValue_normalized() < 0.5f ? 1.0f : 0.0f;
        // The text is copied into a string, so the later comparison does not depend on the box's
        // own buffer staying unchanged.
        const std::string before = box->getText();
        const long lightBefore = light();
        if (otherThread) {
            std::thread automation([&] { shown->setValue_Normalized(next); });
            automation.join();
        } else {
            shown->setValue_Normalized(next);
        }
        tick();
        EXPECT_NE(std::string(box->getText()), before);
        // The text and the pixels are checked separately, since a box could hold the new text
        // without having been redrawn.
        EXPECT_NE(light(), lightBefore);
    }
}
