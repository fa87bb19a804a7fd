// The button bar: cells and selection, the bound parameter (also from another thread), the frame
// drawn for a value, the additive cross-fade on the fake clock, copies.
#include "Meruv_ButtonBar.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Meruv;

namespace {

constexpr int kItems = 6;
constexpr int kItemHeight = 20;
constexpr int kBarLeft = 10;
constexpr int kBarTop = 10;
constexpr int kBarWidth = 240;          // six cells of 40
constexpr long kPageTag = 0x50414745;   // 'PAGE'

// Frame k of the filmstrip is filled with a colour of its own, red rising with k.
CColor frameColor(int k)
{
    return CColor{uint8_t(40 * (k + 1)), 0, uint8_t(200 - 30 * k), 255};
}

CBitmap* filmstrip()
{
    auto* bitmap = new CBitmap();
    bitmap->setSize(kBarWidth, kItems * kItemHeight);
    CDrawContext* context = bitmap->getDrawContext();
    for (int k = 0; k < kItems; ++k) {
        context->setFillColor(frameColor(k));
        context->drawRect(CRect(0, k * kItemHeight, kBarWidth, (k + 1) * kItemHeight), kDrawFilled);
    }
    return bitmap;
}

class CCountingListener : public CControlListener
{
public:
    void valueChanged(CControl*) override { ++changes; }
    int changes = 0;
};

class ButtonBarTest : public ::testing::Test
{
protected:
    ButtonBarTest()
    {
        parameter.setID("Page");
        parameter.setMin(0.0f);
        parameter.setMax(float(kItems));
        frame = new CFrame(CRect(0, 0, 300, 60), &platform, nullptr);
        frame->setBackgroundColor(kBlackCColor);
        window = platform.getLastFrame();
        bitmap = filmstrip();
    }
    ~ButtonBarTest() override
    {
        frame->removeAll(true);
        frame->forget();
        bitmap->forget();
    }

    Meruv_ButtonBar* addBar(bool fade, Tarsis::ParameterProperty* bound = nullptr)
    {
        Meruv_ButtonBar::CInfo info;
        info.setRect(CRect(kBarLeft, kBarTop, kBarLeft + kBarWidth, kBarTop + kItemHeight));
        info.mTag = kPageTag;
        info.mBitmap = bitmap;
        info.mFrameHeight = kItemHeight + 0.7;   // truncated
        info.mCount = kItems;
        info.mFlag = fade;
        info.mAttachedProperty = bound;
        auto* bar = static_cast<Meruv_ButtonBar*>(info.createObject());
        EXPECT_EQ(info.mCreatedObject, bar);
        bar->setMouseableArea(CRect(kBarLeft, kBarTop, kBarLeft + kBarWidth - 1, kBarTop + kItemHeight));
        bar->setListener(&listener);
        frame->addView(bar);
        frame->idle();
        return bar;
    }
    // The middle of cell k on the screen.
    CPoint cell(int k) const { return CPoint(kBarLeft + 40 * k + 20, kBarTop + 10); }
    CColor pixel(const CPoint& p) const { return window->windowPixel(int(p.x), int(p.y)); }

    Tarsis::ParameterProperty parameter;
    CCountingListener listener;
    CHeadlessPlatform platform;
    CFrame* frame = nullptr;
    CHeadlessFrame* window = nullptr;
    CBitmap* bitmap = nullptr;
};

}   // namespace

TEST_F(ButtonBarTest, ClickSelectsTheCellUnderTheMouse)
{
    Meruv_ButtonBar* bar = addBar(false);
    EXPECT_EQ(bar->getItemHeight(), kItemHeight);
    EXPECT_EQ(bar->getTag(), kPageTag);
    EXPECT_EQ(pixel(cell(0)), frameColor(0));

    struct Case
    {
        double x;   // relative to the bar's left edge
        int index;
        int changes;   // listener calls so far
    };
    const Case cases[] = {
        {3 * 40 + 5, 3, 1},    // the fourth of six cells
        {3 * 40 + 30, 3, 1},   // again in the same cell: nothing changes
        {39.9, 0, 2},          // the last pixel of the first cell
        {40.0, 1, 3},          // the first of the second
        {239.0, 5, 4},         // the mouse area's right edge
        {260.0, 5, 4},         // right of every cell: the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        window->click(CPoint(kBarLeft + c.x, kBarTop + 5));
        EXPECT_EQ(bar->getIndex(), c.index);
        EXPECT_FLOAT_EQ(bar->getValue(), float(c.index) / kItems);
        EXPECT_EQ(listener.changes, c.changes);
        frame->idle();
        EXPECT_EQ(pixel(cell(0)), frameColor(c.index));
    }
    EXPECT_FLOAT_EQ(bar->getValue(), 5.0f / 6.0f);
}

TEST_F(ButtonBarTest, ValuesAtTheTopStayOnTheLastItem)
{
    Meruv_ButtonBar* bar = addBar(false);
    struct Case
    {
        float value;
        int index;
    };
    // (count + 1) x value, truncated; from 6 / 7 on it would name a seventh item, which the bar lacks.
    const Case cases[] = {{0.0f, 0}, {0.5f, 3}, {0.8f, 5}, {6.0f / 7.0f, 5}, {1.0f, 5}, {-0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar->setValue(c.value);
        EXPECT_EQ(bar->getIndex(), c.index);
        frame->idle();
        EXPECT_EQ(pixel(cell(2)), frameColor(c.index));
    }
}

TEST_F(ButtonBarTest, BoundParameterTakesTheItemAndMovesTheBar)
{
    parameter.setValue(2.0f);
    Meruv_ButtonBar* bar = addBar(false, &parameter);
    EXPECT_EQ(bar->getIndex(), 2);   // taken from the parameter when made

    window->click(cell(4));
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 4.01f);
    EXPECT_EQ(bar->getIndex(), 4);
    EXPECT_EQ(listener.changes, 1);

    parameter.setValue(1.0f);   // main thread: at once
    EXPECT_EQ(bar->getIndex(), 1);

    // Automation from another thread only posts; the idle tick reads the parameter back.
    std::thread automation([&] { parameter.setValue(5.0f); });
    automation.join();
    EXPECT_EQ(bar->getIndex(), 1);
    frame->idle();
    EXPECT_EQ(bar->getIndex(), 5);
    EXPECT_EQ(pixel(cell(0)), frameColor(5));

    frame->removeAll(true);   // the destroyed bar no longer listens
    parameter.setValue(3.0f);
}

TEST_F(ButtonBarTest, FadeCrossesAdditivelyAndSettles)
{
    Meruv_ButtonBar* bar = addBar(true);
    EXPECT_FLOAT_EQ(bar->getFadeAlpha(), 255.0f);
    EXPECT_FALSE(bar->isDirty());

    window->click(cell(3));
    EXPECT_FLOAT_EQ(bar->getFadeAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(bar->getPreviousValue(), 0.0f);
    frame->idle();   // no time passed: the smallest step
    EXPECT_FLOAT_EQ(bar->getFadeAlpha(), 1.0f);
    EXPECT_TRUE(bar->isDirty());

    platform.advance(60);   // one unit of the coefficient: +100
    frame->idle();
    EXPECT_FLOAT_EQ(bar->getFadeAlpha(), 101.0f);
    // Halfway the two frames add up: (255 - 101) / 255 of frame 0 plus 101 / 255 of frame 3.
    const CColor mixed = pixel(cell(1));
    const CColor from = frameColor(0), to = frameColor(3);
    EXPECT_NEAR(mixed.red, (from.red * 154 + to.red * 101) / 255, 3);
    EXPECT_NEAR(mixed.blue, (from.blue * 154 + to.blue * 101) / 255, 3);

    int redraws = 0;
    while (bar->isDirty() && redraws < 10) {
        platform.advance(25);
        frame->idle();
        ++redraws;
    }
    EXPECT_FLOAT_EQ(bar->getFadeAlpha(), 255.0f);
    EXPECT_LE(redraws, 5);   // 154 more at about 42 per 25 ms tick
    EXPECT_FALSE(bar->isDirty());
    EXPECT_EQ(pixel(cell(1)), frameColor(3));

    // A second click in the same cell restarts the fade between two equal frames.
    window->click(cell(3));
    EXPECT_FLOAT_EQ(bar->getFadeAlpha(), 0.0f);
    EXPECT_EQ(bar->getIndex(), 3);
}

TEST_F(ButtonBarTest, CopyKeepsTheStateButNotTheBinding)
{
    Meruv_ButtonBar* bar = addBar(true, &parameter);
    window->click(cell(2));
    auto* copy = static_cast<Meruv_ButtonBar*>(bar->newCopy());
    EXPECT_EQ(copy->getIndex(), 2);
    EXPECT_EQ(copy->getItemCount(), kItems);
    EXPECT_EQ(copy->getItemHeight(), kItemHeight);
    EXPECT_TRUE(copy->hasFade());
    EXPECT_FLOAT_EQ(copy->getFadeAlpha(), bar->getFadeAlpha());
    EXPECT_EQ(copy->getAttachedProperty(), nullptr);
    EXPECT_TRUE(copy->isTypeOf("Meruv_ButtonBar") && copy->isTypeOf("CControl") && copy->isTypeOf("CView"));
    EXPECT_FALSE(copy->isTypeOf("COptionMenu"));
    EXPECT_STREQ(copy->getClassName(), "Meruv_ButtonBar");
    copy->forget();
    parameter.setValue(0.0f);   // only the bar follows
    EXPECT_EQ(bar->getIndex(), 0);
}
