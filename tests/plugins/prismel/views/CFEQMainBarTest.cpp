// The Prismel's main bar: selection rules of the filter and page items, the morph glows and the
// fades that settle.
#include "CFEQMainBar.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "PrismelViewTestSupport.h"

using namespace Meruv;
using namespace PrismelViewTest;
using Prismel::CFEQMainBar;

namespace {

constexpr double kLeft = 151.0;
constexpr double kTop = 307.0 - 200.0;   // the editor's place, moved up into the test frame
constexpr CColor kNormalLook{40, 40, 40, 255};
constexpr CColor kLitLook{0, 0, 200, 255};
constexpr CColor kGlowColour{200, 0, 0, 255};

class CCountingListener : public CControlListener
{
public:
    void valueChanged(CControl*) override { ++changes; }
    int changes = 0;
};

// Six frames of 25 pixels: frame 0 all normal, frame f lit where item f + 1 sits (and item 1's
// normal look in frame 1).
CBitmap* mainBarBitmap()
{
    auto* bitmap = new CBitmap();
    bitmap->setSize(250, 150);
    CDrawContext* context = bitmap->getDrawContext();
    context->setFillColor(kNormalLook);
    context->drawRect(CRect(0, 0, 250, 150), kDrawFilled);
    context->setFillColor(kLitLook);
    context->drawRect(CRect(5, 5, 44, 21), kDrawFilled);   // item 1 lit, in frame 0
    for (int f = 1; f < 6; ++f)
        context->drawRect(CRect(5 + 40 * f, 5 + 25 * f, 44 + 40 * f, 21 + 25 * f), kDrawFilled);
    return bitmap;
}

class MainBarTest : public ViewFixture
{
protected:
    MainBarTest() : bitmap(mainBarBitmap())
    {
        CFEQMainBar::CInfo info;
        info.setRect(CRect(kLeft, kTop, kLeft + 250, kTop + 25));
        info.mBitmap = bitmap;
        info.mFrameHeight = 25;
        info.mCount = 6;
        info.mFrameCount = 6;
        info.mFlag = true;
        bar = new CFEQMainBar(&info);
        bar->setMouseableArea(CRect(kLeft + 5, kTop + 5, kLeft + 244, kTop + 17));
        bar->setListener(&listener);
        add(bar);
    }
    ~MainBarTest() override
    {
        frame->removeAll(true);
        bitmap->forget();
        if (Prismel::gButtonBarOverlay != nullptr)
            Prismel::gButtonBarOverlay->forget();
        Prismel::gButtonBarOverlay = nullptr;
    }
    CPoint itemCentre(int item) const { return CPoint(kLeft + 5 + 40 * item + 20, kTop + 13); }
    std::vector<bool> selection() const
    {
        std::vector<bool> flags;
        for (int i = 0; i < CFEQMainBar::kItems; ++i)
            flags.push_back(bar->isSelected(i));
        return flags;
    }
    // Redraws until the bar settles; answers how many redraws that took.
    int settle()
    {
        int redraws = 0;
        while (bar->isDirty() && redraws < 20) {
            tick();
            ++redraws;
        }
        return redraws;
    }

    CBitmap* bitmap;
    CFEQMainBar* bar = nullptr;
    CCountingListener listener;
};

TEST_F(MainBarTest, FiltersAreARadioGroupAndPagesExclusiveToggles)
{
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false, false, false, false}));
    struct Case
    {
        int click;   // item 0 .. 5
        std::vector<bool> after;
    };
    const Case cases[] = {
        {5, {true, false, false, false, false, true}},    // LFO page on
        {4, {true, false, false, false, true, false}},    // the envelope page takes over
        {2, {false, false, true, false, true, false}},    // filter 3 keeps the envelope page
        {4, {false, false, true, false, false, false}},   // clicked again: no page
        {2, {false, false, true, false, false, false}},   // a filter clicked again stays
        {0, {true, false, false, false, false, false}},
    };
    int changes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        window->click(itemCentre(c.click));
        EXPECT_EQ(selection(), c.after);
        EXPECT_EQ(listener.changes, ++changes);
    }
    window->click(CPoint(kLeft + 2, kTop + 2));   // outside every item
    EXPECT_EQ(listener.changes, changes);
}

TEST_F(MainBarTest, ItemsFadeToTheirLookAndSettle)
{
    EXPECT_FALSE(bar->isDirty());
    EXPECT_TRUE(near(at(itemCentre(0).x, kTop + 8), kLitLook));
    EXPECT_TRUE(near(at(itemCentre(3).x, kTop + 8), kNormalLook));

    window->click(itemCentre(3));
    const int redraws = settle();
    EXPECT_GE(redraws, 4);
    EXPECT_LE(redraws, 7);
    EXPECT_EQ(bar->getItem(3).alpha, 255);
    EXPECT_EQ(bar->getItem(0).alpha, 0);
    EXPECT_TRUE(near(at(itemCentre(3).x, kTop + 8), kLitLook));
    EXPECT_TRUE(near(at(itemCentre(0).x, kTop + 8), kNormalLook));
    // A lit item sinks: its bottom rows are left to what lies below (the black frame).
    EXPECT_EQ(at(itemCentre(3).x, kTop + 20), kBlackCColor);
    EXPECT_TRUE(near(at(itemCentre(0).x, kTop + 20), kNormalLook));
    saveShot("main-bar");
}

TEST_F(MainBarTest, GlowsAddTheOverlayAtTheirLevel)
{
    auto* overlay = new CBitmap();
    overlay->setSize(250, 25);
    overlay->getDrawContext()->setFillColor(kGlowColour);
    overlay->getDrawContext()->drawRect(CRect(0, 0, 250, 25), kDrawFilled);
    Prismel::gButtonBarOverlay = overlay;

    struct Case
    {
        int level;
        int expectedRed;   // the normal look's 40 plus the glow
    };
    for (const Case& c : {Case{128, 40 + 200 * 128 / 255}, Case{0, 40}, Case{64, 40 + 200 * 64 / 255}}) {
        SCOPED_TRACE(c.level);
        bar->setGlowLevel(1, c.level);
        redrawAll();
        const CColor glowing = at(itemCentre(1).x, kTop + 10);
        EXPECT_NEAR(glowing.red, c.expectedRed, 2);
        EXPECT_EQ(glowing.blue, kNormalLook.blue);
    }
    bar->setGlowLevel(2, 500);
    EXPECT_EQ(bar->getGlowLevel(2), 128);
    // The page items never glow.
    bar->setGlowLevel(3, 128);
    redrawAll();
    EXPECT_TRUE(near(at(itemCentre(4).x, kTop + 10), kNormalLook));
}

}   // namespace
