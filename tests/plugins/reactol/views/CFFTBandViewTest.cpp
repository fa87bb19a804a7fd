// The band views on a headless frame: bars from fingerprints, band counts, overlay, hint text and
// the lock of the current fingerprint under synthetic mouse events and scripted menu choices.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "CFFTBandView.h"
#include "COptionMenu.h"
#include "IPlatformOptionMenu.h"
#include "MouseEvents.h"
#include "ReactolControlsTestSupport.h"
#include "ReactolParameters.h"
#include "ReactolTestSupport.h"

using namespace Meruv;

namespace ReactolControlsTest {
namespace {

// Puts band views on a headless frame and checks them by bar geometry and by sampled pixels.
// Spectra enter through copyMagnitudeData, where index 0 fills the bars and index 1 the overlay,
// and the band count comes from the effect's Num Bands. Bar rectangles can be read at once, but
// pixels need a redraw first. The lock tests add mouse events and scripted menu answers, and
// compare the effect's lock with the state the view shows. A flat spectrum gives the bars one
// known height however the bins are grouped into bands.
std::vector<float> flat(float db)
{
    return std::vector<float>(CFFTBandView::kBins, db);
}

const CRect kBandRect(40, 40, 296, 112);   // 256 x 72

class BandViewTest : public ControlsFixture
{
protected:
    BandViewTest() : effect(ReactolTest::makeEffect(44100.0f)) {}
    // The views hold a plain pointer to the effect, so they leave the frame here, before the
    // effect is destroyed as a member.
    ~BandViewTest() override { frame->removeAll(true); }

    void setBands(float plain) { ReactolTest::set(*effect, Reactol::kNumBands, plain); }
    // Marks the view dirty and lets the frame's idle do the drawing. A pixel read without this may
    // still show the picture from before the last change.
    void redraw(CView* view)
    {
        view->setDirty(true);
        frame->idle();
    }
    // The margin of 40 over blue keeps the dark background out: (34, 37, 59) has less green than
    // blue, so it fails.
    bool isGreen(int x, int y) const
    {
        const CColor c = pixel(x, y);
        return c.green > c.blue + 40 && c.green > c.red;
    }

    std::unique_ptr<Reactol::CFXReactol> effect;
};

TEST_F(BandViewTest, BarsRiseFromTheBottomByTheBandLevel)
{
    auto* view = add(new CFFTBandView(kBandRect, nullptr, false));
    // Without an effect to ask, the view falls back to eight bands.
    EXPECT_EQ(view->getBandCount(), 8);
    // The view is 72 pixels high and shows 72 dB, one pixel per dB, with edges on pixel centres.
    // So -36 dB lies 36 pixels below the top edge at 40, which gives 76.5, and -72 dB ends at the
    // bottom.
    const struct
    {
        float db;
        double top;
    } cases[] = {{0.0f, 40.5}, {-36.0f, 76.5}, {-72.0f, 112.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        view->copyMagnitudeData(flat(c.db).data(), 0);
        for (int j = 1; j < view->getBandCount(); ++j) {
            const CRect bar = view->getBarRect(0, j);
            EXPECT_NEAR(bar.top, c.top, 1.0) << j;
            EXPECT_EQ(bar.bottom, 111.5);
        }
    }
}

TEST_F(BandViewTest, FollowsTheBandCountWithEqualBarsAndAOnePixelGap)
{
    auto* view = add(new CFFTBandView(kBandRect, effect.get(), false));
    view->copyMagnitudeData(flat(-12.0f).data(), 0);
    // Values above 5 stay at 64 bands. The 2.99 case shows that the value is not truncated, since
    // 2 would give 16 bands instead of 24.
    const struct
    {
        float plain;
        int bands;
    } cases[] = {{0, 4}, {1, 8}, {2, 16}, {3, 24}, {4, 32}, {5, 64}, {7, 64}, {2.99f, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        setBands(c.plain);
        ASSERT_EQ(view->getBandCount(), c.bands);
        // The pitch need not be whole: 24 bands give 10.67 pixels, so neighbouring bars start 10
        // or 11 pixels apart. That is why the check below allows one pixel.
        const double pitch = 256.0 / c.bands;
        for (int j = 0; j + 1 < c.bands; ++j) {
            const CRect a = view->getBarRect(0, j), b = view->getBarRect(0, j + 1);
            EXPECT_NEAR(b.left - a.left, pitch, 1.0);
            // Both edges lie on pixel centres. A right edge at 49.5 fills pixel 49 and a left edge
            // at 51.5 fills pixel 51, which leaves pixel 50 clear.
            EXPECT_EQ(b.left - a.right, 2.0);   // one clear pixel column between
        }
    }
}

TEST_F(BandViewTest, SixtyFourBandsOnA128PixelViewHaveATwoPixelPitch)
{
    setBands(5.0f);
    auto* view = add(new CFFTBandView(CRect(10, 150, 138, 200), effect.get(), false));
    view->copyMagnitudeData(flat(0.0f).data(), 0);
    for (int j = 0; j < 64; ++j)
        EXPECT_EQ(view->getBarRect(0, j).left, 10.5 + 2 * j);
}

TEST_F(BandViewTest, ShowsTheHintUntilAFingerprintArrivesAndAfterClear)
{
    auto* view = add(new CFFTBandView(kBandRect, nullptr, false));
    view->setHintText("Record a fingerprint\nto see it here");
    redraw(view);
    // Starts four pixels lower than the view, so the line along the top is not counted as hint
    // text.
    const CRect textArea(kBandRect.left, kBandRect.top + 4, kBandRect.right, kBandRect.bottom);
    EXPECT_GE(inkColumns(textArea).first, 0);
    EXPECT_NE(pixel(100, 40), (CColor{34, 37, 59, 255}));   // the line along the top
    // Eight bars in 256 pixels are 32 apart, so the fourth begins near 136. At -12 dB its top is
    // near 52, which puts y = 100 well inside it.
    const int barX = 138;                                   // inside the fourth of eight bars
    EXPECT_FALSE(isGreen(barX, 100));

    view->copyMagnitudeData(flat(-12.0f).data(), 0);
    redraw(view);
    EXPECT_TRUE(isGreen(barX, 100));
    view->clear();
    EXPECT_TRUE(view->isEmpty());
    redraw(view);
    EXPECT_FALSE(isGreen(barX, 100));
    view->copyMagnitudeData(flat(-12.0f).data(), 1);   // an overlay brings no bars back
    redraw(view);
    EXPECT_TRUE(view->isEmpty());
    view->copyMagnitudeData(flat(-12.0f).data(), 0);
    redraw(view);
    EXPECT_TRUE(isGreen(barX, 100));
}

TEST_F(BandViewTest, APreviewShowsTheOverlayUntilATargetArrives)
{
    auto* view = add(new CFFTBandView(kBandRect, nullptr, false));
    view->copyMagnitudeData(flat(-60.0f).data(), 0);
    view->copyMagnitudeData(flat(-6.0f).data(), 1);
    EXPECT_TRUE(view->isOverlayShown());
    redraw(view);
    // At y = 60 only the overlay is hit: its -6 dB bar begins near 46, while the -60 dB bar under
    // it begins near 100.
    const int x = int(view->getBarRect(1, 3).left) + 2;
    const CColor overlay = pixel(x, 60);
    EXPECT_GT(overlay.red, overlay.blue + 60);   // orange
    // New bars drop the overlay, even when their levels are the same as before.
    view->copyMagnitudeData(flat(-60.0f).data(), 0);
    EXPECT_FALSE(view->isOverlayShown());
    redraw(view);
    EXPECT_NE(pixel(x, 60), overlay);
    // Nothing from a null spectrum or another index.
    view->copyMagnitudeData(nullptr, 1);
    view->copyMagnitudeData(flat(0.0f).data(), 2);
    EXPECT_FALSE(view->isOverlayShown());
}

// The lock belongs to the effect, and the view keeps its own copy for drawing. The tests therefore
// check both sides after a change.
class LockViewTest : public BandViewTest
{
protected:
    CFFTBandViewWithLock* addLockView(Reactol::CFXReactol* withEffect)
    {
        auto* view = add(new CFFTBandViewWithLock(kBandRect, withEffect, nullptr));
        view->copyMagnitudeData(flat(-12.0f).data(), 0);
        return view;
    }
    // The script notes whether the first entry is checked when the menu opens, before the choice
    // is carried out. A negative choice answers like a dismissed menu, with no menu and index -1.
    void scriptMenu(int choice)
    {
        platform.setMenuScript([this, choice](COptionMenu* shown) {
            shownChecked = shown->getEntry(0) != nullptr && shown->getEntry(0)->isChecked();
            return choice < 0 ? COptionMenuChoice{nullptr, -1} : COptionMenuChoice{shown, choice};
        });
    }
    const CPoint inside{100, 80};
    bool shownChecked = false;
};

TEST_F(LockViewTest, TheMenuShowsAndTogglesTheLock)
{
    effect->setLockCurrent(true);
    auto* view = addLockView(effect.get());
    EXPECT_TRUE(view->isLocked());
    scriptMenu(0);
    frame->onMouseDown(inside, kRButton);
    // The menu opens and is answered inside onMouseDown, so the lock has already changed here,
    // before the button is released. The check mark shows the state from before the toggle.
    EXPECT_TRUE(shownChecked);
    EXPECT_FALSE(effect->getLockCurrent());
    EXPECT_FALSE(view->isLocked());
    frame->onMouseUp(inside, kRButton);

    scriptMenu(-1);   // dismissed: nothing changes
    frame->onMouseDown(inside, kRButton);
    EXPECT_FALSE(shownChecked);
    EXPECT_FALSE(effect->getLockCurrent());
    frame->onMouseUp(inside, kRButton);

    frame->onMouseDown(inside, kLButton | kDoubleClick);
    EXPECT_TRUE(effect->getLockCurrent());
    EXPECT_TRUE(view->isLocked());
    frame->onMouseUp(inside, kLButton);
    frame->onMouseDown(inside, kLButton);   // a single click does nothing
    EXPECT_TRUE(effect->getLockCurrent());
}

TEST_F(LockViewTest, LockedBarsTurnGreyAndFollowTheEffect)
{
    auto* view = addLockView(effect.get());
    const int x = int(view->getBarRect(0, 3).left) + 2;
    redraw(view);
    EXPECT_TRUE(isGreen(x, 100));
    effect->setLockCurrent(true);
    redraw(view);
    EXPECT_TRUE(isGreen(x, 100));   // until the editor passes the change on
    view->updateLockState();
    redraw(view);
    const CColor grey = pixel(x, 100);
    EXPECT_FALSE(isGreen(x, 100));
    // Red and green nearly equal means the bar has lost its colour and has not merely become
    // darker.
    EXPECT_NEAR(grey.red, grey.green, 3);
}

TEST_F(LockViewTest, WithoutAnEffectThereIsNoLock)
{
    auto* view = addLockView(nullptr);
    // The script is ready to choose the lock entry, so a menu opened by mistake would be answered
    // and counted.
    scriptMenu(0);
    frame->onMouseDown(inside, kRButton);
    frame->onMouseUp(inside, kRButton);
    frame->onMouseDown(inside, kLButton | kDoubleClick);
    EXPECT_EQ(platform.getMenusOpened(), 0);
    EXPECT_FALSE(view->isLocked());
    view->updateLockState();
    EXPECT_FALSE(view->isLocked());
}

// A target with a previewed file over it, a locked current fingerprint and an empty display with
// its hint, saved for looking at.
TEST_F(LockViewTest, WritesAPictureOfTheBandViews)
{
    setBands(3.0f);
    std::vector<float> target(CFFTBandView::kBins), preview(CFFTBandView::kBins);
    for (int i = 0; i < CFFTBandView::kBins; ++i) {
        // Octaves counted from the first bin: bin 127 gives log2(128) = 7. There the preview peaks
        // at -20 dB while the target has fallen to -27 dB, so the two shapes cross visibly.
        const double octave = std::log2(1.0 + i);
        target[i] = float(-6.0 - 3.0 * octave);
        preview[i] = float(-20.0 - 2.0 * std::fabs(octave - 7.0));
    }
    auto* targetView = add(new CFFTBandView(CRect(20, 20, 276, 92), effect.get(), false));
    targetView->copyMagnitudeData(target.data(), 0);
    targetView->copyMagnitudeData(preview.data(), 1);
    effect->setLockCurrent(true);
    auto* current = add(new CFFTBandViewWithLock(CRect(300, 20, 556, 92), effect.get(), nullptr));
    current->copyMagnitudeData(target.data(), 0);
    auto* empty = add(new CFFTBandView(CRect(20, 120, 276, 192), effect.get(), false));
    empty->setHintText("No target fingerprint loaded");
    frame->setDirty(true);
    frame->idle();
    const std::filesystem::path path =
        std::filesystem::path(TARSIS_TEST_BINARY_DIR) / "reactol-band-views.png";
    EXPECT_TRUE(savePNG(path.string())) << path;
}

}   // namespace
}   // namespace ReactolControlsTest
