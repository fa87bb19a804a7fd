// The Platterine editor from an archive that lacks the type selectors' and the power switch's
// images: their controls are there, bound to their parameters, but neither draw nor take presses;
// every other control works as usual.
#include "PlatterineEditorFixture.h"

#include "CTypeSwitch.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"

using namespace PlatterineTest;
using L = libFX::libFXOrlempa;
using Meruv::CPoint;

namespace {

using PlatterineEditorLackingImageTest = PlatterineEditorFixture;

int brightPixels(const Meruv::CHeadlessFrame& window, const Meruv::CRect& rect)
{
    int count = 0;
    for (int y = int(rect.top); y < int(rect.bottom); ++y) {
        for (int x = int(rect.left); x < int(rect.right); ++x) {
            const Meruv::CColor colour = window.windowPixel(x, y);
            count += colour.red + colour.green + colour.blue > 3 * 110 ? 1 : 0;
        }
    }
    return count;
}

}   // namespace

TEST_F(PlatterineEditorLackingImageTest, ControlsWithoutTheirImageNeitherDrawNorTakePresses)
{
    parameter(L::kCrackleType)->setValue(1.0f);
    open();
    auto* selector = viewAt<Meruv::CTypeSwitch>(202, 205);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getSegmentWidth(), 0);
    EXPECT_EQ(selector->getIndex(), 1);
    EXPECT_EQ(brightPixels(*window, selector->getViewSize()), 0);
    window->click(CPoint(202 + 40, 205 + 9));
    EXPECT_FLOAT_EQ(parameter(L::kCrackleType)->getCurrentValue(), 1.0f);
    // Automation still reaches it without drawing anything.
    parameter(L::kCrackleType)->setValue(3.0f);
    tick();
    EXPECT_EQ(selector->getIndex(), 3);
    EXPECT_EQ(brightPixels(*window, selector->getViewSize()), 0);

    auto* power = viewAt<Meruv_ActionButton>(646, 48);
    ASSERT_NE(power, nullptr);
    window->click(CPoint(646 + 16, 48 + 14));
    EXPECT_FLOAT_EQ(parameter(L::kAutoOff)->getCurrentValue(), 1.0f);

    // The controls whose images loaded draw and edit.
    EXPECT_GT(brightPixels(*window, viewAt<Meruv::Meruv_AnimKnob>(246, 136)->getViewSize()), 4);
    const float before = parameter(L::kHumPre)->getCurrentValue();
    window->click(CPoint(204 + 8, 399 + 8));
    EXPECT_FLOAT_EQ(parameter(L::kHumPre)->getCurrentValue(), 1.0f - before);
}
