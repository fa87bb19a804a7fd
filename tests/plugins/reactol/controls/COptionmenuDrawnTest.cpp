// The drawn option menu: caption and button geometry, a caption click left alone, a button click
// that pops a scripted menu and sets Num Bands in one gesture, and the button showing the entry.
#include "COptionmenuDrawn.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "ReactolControlsTestSupport.h"

using namespace Meruv;
using Reactol::COptionmenuDrawn;

namespace ReactolControlsTest {
namespace {

const char* kBandNames[] = {"4", "8", "16", "24", "32", "64"};

// Draws what the menu should show: the caption and the round button, as the displays draw them.
class CReferenceMenu : public CView
{
public:
    CReferenceMenu(const CRect& size, const CRect& caption, const CRect& button, const char* text)
        : CView(size), mText(text), mCaption(caption), mButton(button)
    {}
    void draw(CDrawContext* context) override
    {
        context->setFont(kNormalFont, 10.0, 0);
        context->setFontColor(kDisplayColor3);
        context->drawString("Bands", mCaption, true, kCenterText);
        drawRoundLabelButton(context, mButton, mText, false, false, true);
        setDirty(false);
    }
    const char* mText;

private:
    CRect mCaption, mButton;
};

class COptionmenuDrawnTest : public ControlsFixture
{
protected:
    COptionmenuDrawnTest()
    {
        menu = add(new COptionmenuDrawn(CRect(502, 88, 562, 108), &bands, "Bands", kBandNames, 6));
    }
    COptionmenuDrawn* menu;
};

TEST_F(COptionmenuDrawnTest, CaptionAndButtonGeometry)
{
    EXPECT_EQ(menu->getCaptionRect(), CRect(502.5, 88.5, 537.5, 107.5));   // 60 % of the width
    EXPECT_EQ(menu->getButtonRect(), CRect(538.5, 91.5, 561.5, 104.5));    // the middle 70 % of the height
    EXPECT_STREQ(menu->getCaption(), "Bands");
    EXPECT_TRUE((menu->getStyle() & kCheckStyle) != 0);
    EXPECT_EQ(menu->getCurrentIndex(), 2);   // Num Bands starts at its third entry
}

TEST_F(COptionmenuDrawnTest, CaptionClickIsNotTakenAButtonClickPopsTheMenu)
{
    platform.setMenuScript([](COptionMenu* shown) {
        shown->setValue(4.0f);
        return COptionMenuChoice{shown, 4};
    });
    EXPECT_EQ(menu->onMouseDown(CPoint(510, 98), kLButton), kMouseDownNoTarget);
    EXPECT_EQ(window->mouseDown(CPoint(520, 98), kLButton), kMouseDownNoTarget);
    EXPECT_EQ(platform.getMenusOpened(), 0);
    EXPECT_EQ(bands.getCurrentValue(), 2.0f);

    struct Case
    {
        CPoint where;
        bool opens;
    };
    // The button's snapped edges count as inside.
    const Case cases[] = {{{550, 98}, true},  {{538.5, 91.5}, true}, {{561.5, 104.5}, true},
                          {{538, 98}, false}, {{550, 91}, false},    {{550, 105}, false}};
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where.x << "," << c.where.y);
        bands.setValue(2.0f);
        log.clear();
        menu->onMouseDown(c.where, kLButton);
        opened += c.opens;
        EXPECT_EQ(platform.getMenusOpened(), opened);
        EXPECT_EQ(bands.getCurrentValue(), c.opens ? 4.0f : 2.0f);
    }
    log.clear();
    EXPECT_EQ(window->mouseDown(CPoint(550, 98), kLButton), kMouseDownTakenNoCapture);
    EXPECT_EQ(log, (Log{"begin NumBands", "end NumBands"}));   // the menu's own gesture
    EXPECT_EQ(bands.getCurrentValue(), 4.0f);
}

TEST_F(COptionmenuDrawnTest, ButtonShowsTheCurrentEntry)
{
    auto* reference = add(new CReferenceMenu(CRect(502, 148, 562, 168), CRect(502.5, 148.5, 537.5, 167.5),
                                             CRect(538.5, 151.5, 561.5, 164.5), "16"));
    frame->idle();
    EXPECT_EQ(differingPixels(CPoint(502, 88), CPoint(502, 148), 60, 20), 0);

    bands.setValue(5.0f);
    reference->mText = "64";
    reference->setDirty(true);
    frame->idle();
    EXPECT_EQ(differingPixels(CPoint(502, 88), CPoint(502, 148), 60, 20), 0);

    // Values past the entries (which the effect runs with 64 bands) keep the last entry shown.
    bands.setValue(7.0f);
    frame->idle();
    EXPECT_EQ(menu->getCurrentIndex(), 5);
    EXPECT_EQ(differingPixels(CPoint(502, 88), CPoint(502, 148), 60, 20), 0);
}

}   // namespace
}   // namespace ReactolControlsTest
