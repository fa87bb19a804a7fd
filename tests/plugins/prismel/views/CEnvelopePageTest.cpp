// The envelope page inside the editor: tabs, the context menu's actions on the DSP envelope, the
// depth dials, the Speed and Enable buttons, the Offset bar, and the filter links.
#include "CEnvelopeDisplayContainer.h"
#include "CFXFEQ1Editor.h"
#include "EditorTestSupport.h"
#include "MouseEvents.h"
#include "PrismelViewMessages.h"
#include "PrismelViewTestSupport.h"
#include "libFXPingPongEnvelope.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Meruv;
using namespace Prismel;
using namespace PrismelViewTest;

namespace {

using ENV_POINT = DSP::CNPointEnvelope::ENV_POINT;

struct Point
{
    double time;
    float level;
    float curve;
};

void setPoints(DSP::CNPointEnvelope& envelope, float start, const std::vector<Point>& points)
{
    envelope.setStartLevel(start, true);
    envelope.clearPoints();
    for (const Point& p : points) {
        ENV_POINT point{};
        point.timeMs = p.time;
        point.level = p.level;
        point.curve = p.curve;
        envelope.addPoint(-1, point);
    }
}

std::vector<Point> pointsOf(DSP::CNPointEnvelope& envelope)
{
    std::vector<Point> points;
    for (int i = 0; i < envelope.getNumPoints(); ++i) {
        const ENV_POINT* point = envelope.getPoint(i);
        points.push_back(Point{point->timeMs, point->level, point->curve});
    }
    return points;
}

class EnvelopePageTest : public EditorFixture
{
protected:
    EnvelopePageTest()
    {
        window->click(CPoint(156 + 160 + 19, 318));   // main bar: envelope page
        idle();
        page = editor->getEnvelopePage();
    }
    // A rectangle of page e's views (the page lies at (0, 21) of the container at (140, 66)).
    CPoint inFrame(const CRect& r) const
    {
        return CPoint(140.0 + (r.left + r.right) / 2.0, 87.0 + (r.top + r.bottom) / 2.0);
    }
    // Right-click on an empty place of the shown curve editor and choose the entry.
    void menu(int envelope, const char* entry)
    {
        chooseFromNextMenu(entry);
        window->click(CPoint(140 + 400, 87 + 10), kRButton);
        ASSERT_EQ(page->getDisplay(envelope)->isVisible(), true);
    }
    DSP::CNPointEnvelope& dsp(int e) { return effect->getEnvelope(e).envelope; }
    void showTab(int e)
    {
        const CRect& tab = page->getTabs()->getTab(e);
        window->click(CPoint(140.0 + (tab.left + tab.right) / 2.0, 66.0 + (tab.top + tab.bottom) / 2.0));
    }

    CEnvelopeDisplayContainer* page = nullptr;
};

TEST_F(EnvelopePageTest, TabsPickThePageTheEffectKeeps)
{
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->getTabs()->getActive(), 0);
    // A stored page (from a chunk) is shown and highlighted when the page opens again.
    effect->getEditState()->envelopePage = 3;
    page->getTabs()->setVisible(true);
    EXPECT_EQ(page->getTabs()->getActive(), 3);
    EXPECT_TRUE(page->getPage(3)->isVisible());
    showTab(2);
    EXPECT_EQ(effect->getEditState()->envelopePage.load(), 2);
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(page->getPage(e)->isVisible(), e == 2) << e;
    }
    redrawAll();
    saveShot("envelope-page");
    // Between two tabs: nothing highlighted, the page stays.
    const CRect& first = page->getTabs()->getTab(0);
    window->click(CPoint(140.0 + first.right + 2.0, 66.0 + 10.0));
    EXPECT_EQ(page->getTabs()->getActive(), -1);
    EXPECT_EQ(effect->getEditState()->envelopePage.load(), 2);
}

TEST_F(EnvelopePageTest, CopyOnOneInstancePastesOnAnother)
{
    setPoints(dsp(0), 0.7f, {{250.0, 0.2f, 0.1f}, {500.0, 0.9f, -0.4f}});
    frame->notify(nullptr, kEnvelopeChanged);
    menu(0, "Copy");
    EXPECT_EQ(menuTitles,
              (std::vector<std::string>{"Copy", "Paste", "-", "Invert", "Reverse", "-", "Reset"}));

    auto other = PrismelTest::makeEffect();
    auto* otherEditor = static_cast<CFXFEQ1Editor*>(other->getEditor());
    otherEditor->getEnvelopePage()->getDisplay(2)->pasteEnvelope();
    DSP::CNPointEnvelope& target = other->getEnvelope(2).envelope;
    EXPECT_FLOAT_EQ(target.getStartLevel(), 0.7f);
    const std::vector<Point> pasted = pointsOf(target);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[1].time, 500.0);
    EXPECT_FLOAT_EQ(pasted[1].level, 0.9f);
    EXPECT_FLOAT_EQ(pasted[1].curve, -0.4f);
}

TEST_F(EnvelopePageTest, ReverseInvertAndResetRewriteThePoints)
{
    setPoints(dsp(0), 1.0f, {{500.0, 0.5f, 0.3f}, {250.0, 0.0f, -0.2f}});
    frame->notify(nullptr, kEnvelopeChanged);
    menu(0, "Reverse");
    EXPECT_FLOAT_EQ(dsp(0).getStartLevel(), 0.0f);
    std::vector<Point> points = pointsOf(dsp(0));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].time, 250.0);
    EXPECT_FLOAT_EQ(points[0].level, 0.5f);
    EXPECT_FLOAT_EQ(points[0].curve, 0.2f);
    EXPECT_EQ(points[1].time, 500.0);
    EXPECT_FLOAT_EQ(points[1].level, 1.0f);
    EXPECT_FLOAT_EQ(points[1].curve, -0.3f);

    menu(0, "Invert");
    EXPECT_FLOAT_EQ(dsp(0).getStartLevel(), 1.0f);
    EXPECT_FLOAT_EQ(pointsOf(dsp(0))[0].level, 0.5f);
    EXPECT_FLOAT_EQ(pointsOf(dsp(0))[1].level, 0.0f);

    menu(0, "Reset");
    EXPECT_FLOAT_EQ(dsp(0).getStartLevel(), 1.0f);
    points = pointsOf(dsp(0));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].time, 1000.0);
    EXPECT_EQ(points[0].level, 0.0f);
}

TEST_F(EnvelopePageTest, DepthDialsOffsetBarAndButtons)
{
    CEnvelopeBottomMenu* bottom = page->getBottomMenu(0);
    const int first = envelopeFirstRow(0);
    // A depth dial dragged 300 pixels up goes from 0 to full scale.
    parameter(first)->setValue_Normalized(0.0f);
    const CPoint dial = inFrame(bottom->getItem(0).controlRect);
    window->mouseDown(dial);
    window->mouseMove(dial - CPoint(0, 150), kLButton);
    window->mouseMove(dial - CPoint(0, 300), kLButton);
    window->mouseUp(dial - CPoint(0, 300));
    EXPECT_FLOAT_EQ(parameter(first)->getCurrentValue_normalized(), 1.0f);

    // The Offset bar dragged 150 pixels right from the middle: 0.5 to 1.
    parameter(first + 9)->setValue_Normalized(0.5f);
    const CPoint bar = inFrame(bottom->getItem(9).controlRect);
    window->mouseDown(bar);
    window->mouseMove(bar + CPoint(150, 0), kLButton);
    window->mouseUp(bar + CPoint(150, 0));
    EXPECT_FLOAT_EQ(parameter(first + 9)->getCurrentValue_normalized(), 1.0f);

    // Shift-click on Speed resets it instead of opening the menu; a plain click opens the lengths.
    parameter(first + 8)->setValue(3.0f);
    menuTitles.clear();
    frame->edits.clear();
    window->click(inFrame(bottom->getItem(8).controlRect), kLButton | kShift);
    EXPECT_TRUE(menuTitles.empty());
    EXPECT_EQ(parameter(first + 8)->getCurrentValue(), parameter(first + 8)->getDefaultValue());
    EXPECT_EQ(frame->edits.size(), 3u);
    chooseFromNextMenu("1 Bar");
    window->click(inFrame(bottom->getItem(8).controlRect));
    EXPECT_EQ(menuTitles.size(), 33u);
    EXPECT_EQ(parameter(first + 8)->getCurrentValue(), 5.0f);

    // Enable toggles as one gesture.
    const bool enabled = parameter(first + 7)->getCurrentValue_asBOOL();
    window->click(inFrame(bottom->getItem(7).controlRect));
    EXPECT_NE(parameter(first + 7)->getCurrentValue_asBOOL(), enabled);
}

TEST_F(EnvelopePageTest, LinkTogglesFeedTheFilterSums)
{
    CEnvelopeFFTLinkView* links = page->getLinkView(0);
    for (int k = 0; k < 4; ++k) {
        const bool before = effect->getEnvelope(0).links[k].load();
        window->click(inFrame(links->getCell(k)));
        EXPECT_NE(effect->getEnvelope(0).links[k].load(), before) << k;
    }
    // Linked to filter 1 only, a full LPF depth of an enabled envelope moves filter 1's sum alone.
    for (int k = 0; k < 4; ++k) {
        effect->getEnvelope(0).links[k] = k == 0;
    }
    const int first = envelopeFirstRow(0);
    parameter(first + kSourceEnable)->setValue(1.0f);
    parameter(first + kTargetLPF)->setValue_Normalized(1.0f);
    PrismelTest::render(*effect, std::vector<float>(8192, 0.1f));
    EXPECT_NE(effect->getFilterSettings(0).modulationSums[kTargetLPF], 0.0f);
    EXPECT_EQ(effect->getFilterSettings(1).modulationSums[kTargetLPF], 0.0f);
}

TEST_F(EnvelopePageTest, GridOfAnAreaWithoutWidthDrawsNothingAndEnds)
{
    CEnvelopeDisplay* display = page->getDisplay(0);
    display->setViewSize(CRect(0, 0, 0, 148));
    redrawAll();   // returns: the line loop stops at once
    display->setViewSize(CRect(0, 0, 420, 148));
    redrawAll();
    int litPixels = 0;
    for (int x = 141; x < 559; ++x) {
        litPixels += PrismelViewTest::lit(at(x, 87 + 100), 10) ? 1 : 0;
    }
    EXPECT_GT(litPixels, 0);
}

}   // namespace
