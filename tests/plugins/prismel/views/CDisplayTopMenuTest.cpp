// The filter page's top bar: the style menu, Reset and Random on release, the amount box and the
// two undrawn zones.
#include "CDisplayTopMenu.h"
#include "CFFTEditView.h"
#include "CFFTEdit_Free.h"
#include "CFFTEditor.h"
#include "PrismelViewTestSupport.h"

using namespace Meruv;
using namespace PrismelViewTest;
using Prismel::CDisplayTopMenu;
using Prismel::CFFTEditor;
using Prismel::CFXFEQ1;

namespace {

class TopMenuTest : public ViewFixture
{
protected:
    TopMenuTest()
    {
        // The top menu comes from the display built here, so its pointer can be fetched only once
        // the display exists.
        display = add(new CFFTEditor(CRect(0, 0, 420, 229), effect.get(), frame));
        menu = display->getTopMenu();
    }
    // Zone rectangles go to the window as they are, which works because the display sits at 0, 0.
    CPoint centreOf(int32_t zone) const { return CDisplayTopMenu::getZoneRect(zone).center(); }
    void showPage(int filter)
    {
        // The state is set before the display is told, so that whatever it reads while it switches
        // pages is already the new filter.
        editState().selectedFilter = filter;
        display->onButtonBarChanged(filter);
        tick();
    }
    // Bright pixels inside a zone: its button or box is drawn.
    int drawnIn(int32_t zone) const
    {
        const CRect r = CDisplayTopMenu::getZoneRect(zone);
        int drawn = 0;
        for (double x = r.left + 3; x < r.right - 3; x += 1.0)
            for (double y = r.top + 3; y < r.bottom - 3; y += 1.0)
                drawn += lit(at(x, y), 40) ? 1 : 0;
        return drawn;
    }

    CFFTEditor* display = nullptr;
    CDisplayTopMenu* menu = nullptr;
};

TEST_F(TopMenuTest, EQLikeFromTheMenuSwapsTheViewsAtOnce)
{
    showPage(2);
    // A boost the effect's EQ-like curve does not hold yet: only onEditStyleChanged brings it in.
    effect->getConverter(2).getPoint(1)->gain = 12.0f;
    const int bin = effect->getBinIndex(500.0f);
    // Flat at 1.0 although the point is already raised, so the later value above 3 can only come
    // from the change of style.
    ASSERT_FLOAT_EQ(curveAt(CFXFEQ1::kEQCurves + 2, bin), 1.0f);

    // The choice is set up before the click, because the click opens the menu that takes it.
    chooseFromNextMenu("EQ-Like");
    window->click(centreOf(CDisplayTopMenu::kStyle));
    EXPECT_EQ(menuTitles, (std::vector<std::string>{"Free", "EQ-Like"}));
    EXPECT_EQ(editState().editStyle[2].load(), CFXFEQ1::kEditStyleEQ);
    EXPECT_FALSE(display->getFreeView(2)->isVisible());
    EXPECT_TRUE(display->getEQView(2)->isVisible());
    EXPECT_GT(curveAt(CFXFEQ1::kEQCurves + 2, bin), 3.0f);

    chooseFromNextMenu("");   // dismissed: the style stays
    window->click(centreOf(CDisplayTopMenu::kStyle));
    EXPECT_EQ(editState().editStyle[2].load(), CFXFEQ1::kEditStyleEQ);
    chooseFromNextMenu("Free");
    window->click(centreOf(CDisplayTopMenu::kStyle));
    EXPECT_TRUE(display->getFreeView(2)->isVisible());
    EXPECT_FALSE(display->getEQView(2)->isVisible());
}

TEST_F(TopMenuTest, RandomAndResetActOnRelease)
{
    showPage(1);
    editState().randomAmount = 1.0f;
    const auto freeCurve = [&](int bin) { return curveAt(CFXFEQ1::kFreeCurves + 1, bin); };
    // Counts the bins that differ from exactly 1.0, the flat curve, so 0 means untouched or fully
    // reset.
    const auto changedBins = [&] {
        int changed = 0;
        for (int j = 0; j < effect->getSpectralFilter()->binCount; ++j)
            changed += freeCurve(j) != 1.0f ? 1 : 0;
        return changed;
    };
    // The press only records its zone; the curve changes when the button is let go.
    window->mouseDown(centreOf(CDisplayTopMenu::kRandom));
    EXPECT_EQ(changedBins(), 0);
    EXPECT_EQ(menu->getPressedZone(), CDisplayTopMenu::kRandom);
    window->mouseMove(CPoint(10, 150), kLButton);
    window->mouseUp(CPoint(10, 150));   // far from the button: still acts
    // The values are random, so only a lower limit on the number of changed bins can be checked.
    EXPECT_GT(changedBins(), 100);
    EXPECT_EQ(menu->getPressedZone(), 0);
    // The view of the filter shows the new curve.
    EXPECT_EQ(display->getFreeView(1)->getCurve()[50], freeCurve(50));

    window->mouseDown(centreOf(CDisplayTopMenu::kReset));
    EXPECT_GT(changedBins(), 100);
    window->mouseUp(centreOf(CDisplayTopMenu::kReset));
    EXPECT_EQ(changedBins(), 0);
}

TEST_F(TopMenuTest, AmountBoxDragsAndShowsOneToOneHundredPercent)
{
    showPage(0);
    editState().randomAmount = 0.2f;
    const CPoint box = centreOf(CDisplayTopMenu::kRandomValue);
    window->mouseMove(box);
    EXPECT_EQ(window->getCursor(), kCursorVSize);
    window->mouseDown(box);
    // 300 pixels cover the full range: 150 up adds 0.5 to 0.2, and 400 up would give about 1.53,
    // which is held at 1.
    window->mouseMove(box - CPoint(0, 150), kLButton);
    EXPECT_FLOAT_EQ(editState().randomAmount.load(), 0.7f);
    window->mouseMove(box - CPoint(0, 400), kLButton);
    EXPECT_FLOAT_EQ(editState().randomAmount.load(), 1.0f);
    window->mouseUp(box - CPoint(0, 400));
    EXPECT_EQ(window->getCursor(), kCursorDefault);

    struct Case
    {
        float amount;
        const char* text;
    };
    // An amount of 0 reads 1%, not 0%, while 0.5 and 1 read as plain percentages.
    for (const Case& c : {Case{0.0f, "1%"}, Case{1.0f, "100%"}, Case{0.5f, "50%"}}) {
        editState().randomAmount = c.amount;
        // The amount is written straight into the state, so a redraw has to come before the text
        // and the pixels are read.
        redrawAll();
        EXPECT_STREQ(menu->getAmountText(), c.text);
        EXPECT_GT(drawnIn(CDisplayTopMenu::kRandomValue), 0);
    }
    saveShot("top-menu");
    // An EQ-like filter has no amount box.
    editState().editStyle[0] = CFXFEQ1::kEditStyleEQ;
    redrawAll();
    EXPECT_EQ(drawnIn(CDisplayTopMenu::kRandomValue), 0);
    EXPECT_GT(drawnIn(CDisplayTopMenu::kRandom), 0);
}

TEST_F(TopMenuTest, UndrawnZonesDragWordSevenAndToggleWordEight)
{
    showPage(3);
    EXPECT_EQ(drawnIn(CDisplayTopMenu::kCombValue), 0);
    EXPECT_EQ(drawnIn(CDisplayTopMenu::kComb), 0);

    window->mouseDown(CPoint(20, 8));
    EXPECT_EQ(window->getCursor(), kCursorVSize);
    // 60 pixels up at 300 for the full range is 0.2, starting from 0. The drag goes on above the
    // window's top edge, at y -52.
    window->mouseMove(CPoint(20, -52), kLButton);
    EXPECT_FLOAT_EQ(editState().topMenuValue.load(), 0.2f);
    window->mouseUp(CPoint(20, -52));

    // Turning word 8 on resets the filter's free curve to flat; turning it off leaves the curve.
    PrismelTest::drawFreeCurve(*effect, 3, [](int) { return 0.5f; });
    window->click(CPoint(80, 8));
    EXPECT_EQ(editState().topMenuIndex.load(), 1);
    EXPECT_EQ(curveAt(CFXFEQ1::kFreeCurves + 3, 40), 1.0f);
    // Drawn at 0.5 again because the first click flattened it; without that, a click that reset
    // the curve would look the same as one that left it.
    PrismelTest::drawFreeCurve(*effect, 3, [](int) { return 0.5f; });
    window->click(CPoint(80, 8));
    EXPECT_EQ(editState().topMenuIndex.load(), 0);
    EXPECT_EQ(curveAt(CFXFEQ1::kFreeCurves + 3, 40), 0.5f);

    window->click(CPoint(125, 8));   // between two zones: nothing
    EXPECT_EQ(editState().topMenuIndex.load(), 0);
}

}   // namespace
