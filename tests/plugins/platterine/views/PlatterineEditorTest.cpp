// The Platterine editor in the open editor shell: the type selectors on clicks and automation, the
// switches and knobs on their parameters, the system page's auto-off dial and its readout, and the
// editor's life with the effect.
#include "PlatterineEditorFixture.h"

#include "CAdditionalSystemPageView.h"
#include "CSysPage.h"
#include "CTypeSwitch.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "MouseEvents.h"

#include <thread>

using namespace PlatterineTest;
using L = libFX::libFXOrlempa;
using Meruv::CPoint;

namespace {

constexpr int kSelectorLeft = 202;
constexpr int kCrackleSelectorTop = 205;
constexpr int kScratchSelectorTop = 286;

bool isAmber(const Meruv::CColor& colour)
{
    return colour.red > 150 && colour.green > 100 && colour.blue < 110;
}

class PlatterineEditorTest : public PlatterineEditorFixture
{
protected:
    Meruv::CTypeSwitch* crackleSelector() const
    {
        return viewAt<Meruv::CTypeSwitch>(kSelectorLeft, kCrackleSelectorTop);
    }
    // Which of the four segments of the selector at top shows lit in the window; -1 for none or several.
    int litSegment(int top) const
    {
        int lit = -1;
        for (int segment = 0; segment < 4; ++segment) {
            if (isAmber(window->windowPixel(kSelectorLeft + 16 * segment + 4, top + 5))) {
                lit = lit == -1 ? segment : -2;
            }
        }
        return lit < 0 ? -1 : lit;
    }
};

}   // namespace

TEST_F(PlatterineEditorTest, TypeSelectorsShowTheParameterAndSelectBySegment)
{
    parameter(L::kCrackleType)->setValue(2.0f);
    open();
    Meruv::CTypeSwitch* selector = crackleSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getSegmentWidth(), 16);
    EXPECT_EQ(selector->getFrameHeight(), 18);
    EXPECT_EQ(selector->getIndex(), 2);
    EXPECT_EQ(litSegment(kCrackleSelectorTop), 2);
    EXPECT_EQ(litSegment(kScratchSelectorTop), 0);

    // x within the selector: the quarter it falls in; the last pixels beyond four whole quarters
    // belong to the fourth segment.
    const struct
    {
        int x;
        int index;
    } cases[] = {{1, 0}, {15, 0}, {16, 1}, {40, 2}, {48, 3}, {65, 3}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        host.events.clear();
        const bool changes = selector->getIndex() != c.index;
        window->click(CPoint(kSelectorLeft + c.x, kCrackleSelectorTop + 9));
        tick();
        EXPECT_EQ(selector->getIndex(), c.index);
        EXPECT_FLOAT_EQ(parameter(L::kCrackleType)->getCurrentValue(), float(c.index));
        EXPECT_EQ(litSegment(kCrackleSelectorTop), c.index);
        EXPECT_EQ(host.events, changes ? gestureOf(L::kCrackleType) : std::vector<std::string>{});
    }

    // Only the left button selects.
    window->click(CPoint(kSelectorLeft + 20, kCrackleSelectorTop + 9), Meruv::kRButton);
    EXPECT_EQ(selector->getIndex(), 0);
    EXPECT_FLOAT_EQ(parameter(L::kCrackleType)->getCurrentValue(), 0.0f);
}

TEST_F(PlatterineEditorTest, AutomationOnAnotherThreadMovesTheSelectorAtTheNextTick)
{
    open();
    const struct
    {
        float value;
        int index;
    } cases[] = {{2.97f, 3}, {0.94f, 0}, {0.95f, 1}, {1.96f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::thread automation([&] { parameter(L::kScratchType)->setValue(c.value); });
        automation.join();
        tick();
        EXPECT_EQ(viewAt<Meruv::CTypeSwitch>(kSelectorLeft, kScratchSelectorTop)->getIndex(), c.index);
        EXPECT_EQ(litSegment(kScratchSelectorTop), c.index);
    }
}

TEST_F(PlatterineEditorTest, SwitchesAndMiniKnobsEditTheirParameters)
{
    open();
    // Auto-off takes presses only inside its rectangle inset by 8.
    ASSERT_FLOAT_EQ(parameter(L::kAutoOff)->getCurrentValue(), 1.0f);
    window->click(CPoint(646 + 3, 48 + 3));
    EXPECT_FLOAT_EQ(parameter(L::kAutoOff)->getCurrentValue(), 1.0f);
    window->click(CPoint(646 + 16, 48 + 14));
    EXPECT_FLOAT_EQ(parameter(L::kAutoOff)->getCurrentValue(), 0.0f);

    const struct
    {
        int row;
        int x;
        int y;
    } switches[] = {{L::kHumPre, 204, 399},
                    {L::kInput, 340, 383},
                    {L::kEngineSpeed, 443, 291},
                    {L::kScratchPre, 124, 291}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.row);
        ASSERT_NE(viewAt<Meruv_ActionButton>(s.x, s.y), nullptr);
        const float before = parameter(s.row)->getCurrentValue();
        window->click(CPoint(s.x + 8, s.y + 8));
        EXPECT_FLOAT_EQ(parameter(s.row)->getCurrentValue(), 1.0f - before);
    }

    // A mini knob dragged upwards raises its parameter.
    auto* horn = viewAt<Meruv::Meruv_AnimKnob>(246, 136);
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->getViewSize().getWidth(), 15);
    window->drag(CPoint(253, 143), CPoint(253, 83));
    EXPECT_GT(parameter(L::kHorn)->getCurrentValue(), 0.2f);
}

TEST_F(PlatterineEditorTest, SystemPageDialSetsTheAutoOffTimeWithItsReadout)
{
    effect()->setAutoOffTime(1.25f);
    open();
    window->click(wrapper()->getSysPageButton()->getViewSize().center());
    tick();
    Meruv::CSysPage* page = wrapper()->getSysPage();
    ASSERT_TRUE(page->getVisibleFlag());
    Meruv::CAdditionalSystemPageView* row = nullptr;
    for (int64_t index = 0; index < page->getNbViews() && !row; ++index) {
        row = dynamic_cast<Meruv::CAdditionalSystemPageView*>(page->getView(index));
    }
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->getAutoOffTime(), 1.25f);
    EXPECT_FLOAT_EQ(row->getTimeProperty()->getCurrentValue(), 1.25f);

    // The dial in the window: the page's origin plus the dial's place in the page.
    const Meruv::CRect dial = row->getDial()->getViewSize();
    const CPoint centre(page->getViewSize().left + dial.center().x,
                        page->getViewSize().top + dial.center().y);
    window->mouseMove(centre);
    window->mouseDown(centre);
    EXPECT_TRUE(row->isDragging());
    for (int step = 1; step <= 10; ++step) {
        window->mouseMove(CPoint(centre.x, centre.y - 40 * step), Meruv::kLButton);
    }
    EXPECT_FLOAT_EQ(effect()->getAutoOffTime(), 5.0f);
    EXPECT_EQ(readout(), "Auto Off Time: 5.00s");
    // Leaving the row while dragging keeps the readout; after the release, leaving clears it.
    row->onMouseExited(centre, Meruv::kLButton);
    EXPECT_EQ(readout(), "Auto Off Time: 5.00s");
    window->mouseUp(CPoint(centre.x, centre.y - 400));
    EXPECT_FALSE(row->isDragging());
    EXPECT_FLOAT_EQ(effect()->getAutoOffTime(), 5.0f);
    row->onMouseExited(centre, 0);
    EXPECT_EQ(readout(), "");

    // A time that reaches the effect otherwise (a chunk) shows at the next drawing.
    effect()->setAutoOffTime(0.3f);
    row->setDirty(true);
    tick();
    EXPECT_FLOAT_EQ(row->getAutoOffTime(), 0.3f);
}

TEST(PlatterineSystemPageRowTest, WithoutAnEffectItKeepsItsTimeAndChangesNothing)
{
    Meruv::CAdditionalSystemPageView row(nullptr);
    const CPoint centre = row.getDial()->getViewSize().center();
    row.onMouseDown(centre, Meruv::kLButton);
    row.onMouseMoved(CPoint(centre.x, centre.y - 300), Meruv::kLButton);
    row.onMouseUp(CPoint(centre.x, centre.y - 300), Meruv::kLButton);
    EXPECT_FLOAT_EQ(row.getAutoOffTime(), 0.5f);
    EXPECT_EQ(row.getViewSize(), Meruv::CRect(175, 146, 325, 196));
    EXPECT_EQ(row.getLabelRect(), Meruv::CRect(175, 161, 250, 171));
}

TEST_F(PlatterineEditorTest, TheEffectMakesOneEditorThatOffersOneSystemPageRow)
{
    Meruv::CFXOrlempaEditor* first = editor();
    EXPECT_EQ(editor(), first);
    EXPECT_TRUE(first->isTypeOf("CFXOrlempaEditor"));
    EXPECT_TRUE(first->isTypeOf("CFXGenericEditor"));
    EXPECT_FALSE(first->isTypeOf("CTypeSwitch"));
    EXPECT_EQ(first->getNumSyspageViews(), 1);
    EXPECT_EQ(first->getSyspageView(1), nullptr);
    Meruv::CView* row = first->getSyspageView(0);
    ASSERT_NE(row, nullptr);
    row->forget();

    // A second instance shares the images; the first one going leaves them to the second.
    auto second = std::make_unique<CBrimoral_TarsisPlugin>(&host);
    auto* secondEffect = static_cast<Platterine::CFXOrlempa*>(second->getEffect());
    ASSERT_NE(secondEffect->getEditor(), nullptr);
    shell.reset();
    int secondView = 0;
    ASSERT_TRUE(second->getEditorWrapper()->open(&secondView));
    Meruv::CHeadlessFrame* secondWindow = platform.getLastFrame();
    platform.advance(500);
    EXPECT_TRUE(isAmber(secondWindow->windowPixel(kSelectorLeft + 4, kCrackleSelectorTop + 5)));
    second->getEditorWrapper()->close();
}
