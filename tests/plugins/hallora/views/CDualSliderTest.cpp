// The cut slider: the 15-pixel distance between the handles, presses that do not move, the glide
// toward a new value, and the lit LED range on pixels.
#include "CDualSlider.h"
#include "HalloraViewTestSupport.h"
#include "ParameterPropertySetup.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Hallora;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

const Tarsis::ParameterPropertySetup kLowerRow = {
    "LO", "Lower", "Lower", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, 1};
const Tarsis::ParameterPropertySetup kUpperRow = {
    "HI", "Upper", "Upper", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, 2};

// A slider of the editor's geometry on two plain 0..1 parameters, with the bundle's images.
class DualSliderTest : public HalloraTest::HalloraViewFixture
{
protected:
    DualSliderTest()
    {
        Meruv::CFXGenericEditor::openResources();
        Meruv::CFXGenericEditor::takeGlobalBitmap(&gLedSlider, "LEDSlider.png");
        Meruv::CFXGenericEditor::takeGlobalBitmap(&gSlider, "Slider.png");
        Meruv::CFXGenericEditor::closeResources();
        lower.setup(&kLowerRow);
        upper.setup(&kUpperRow);
        slider =
            add(new CDualSlider(CRect(196, 389, 507, 428), CRect(201, 390, 498, 408),
                                CRect(208, 394, 496, 429), 4, 3, 3, &lower, &upper, gLedSlider, gSlider));
    }
    ~DualSliderTest() override
    {
        frame->removeAll(true);
        Meruv::CFXGenericEditor::releaseGlobalBitmap(&gLedSlider);
        Meruv::CFXGenericEditor::releaseGlobalBitmap(&gSlider);
    }
    // Glides to the values and draws.
    void settle()
    {
        for (int k = 0; k < 40 && slider->isDirty(); ++k)
            tick();
    }
    // The LED strip's brightness in its top rows (above the handles) at segment s.
    int segmentLight(int s) { return brightest(CRect(201 + 4 * s + 3, 392, 201 + 4 * s + 6, 394)); }

    Tarsis::ParameterProperty lower;
    Tarsis::ParameterProperty upper;
    CDualSlider* slider = nullptr;
};

TEST_F(DualSliderTest, HandlesStopFifteenPixelsApartAndPressesAloneChangeNothing)
{
    ASSERT_TRUE(gLedSlider && gSlider);
    EXPECT_EQ(slider->getSegmentCount(), 72);
    lower.setValue(0.25f);
    upper.setValue(0.75f);
    settle();
    const double lowerCentre = slider->getLowerHandle().center().x;
    const double upperCentre = slider->getUpperHandle().center().x;
    EXPECT_DOUBLE_EQ(lowerCentre, 208.0 + 72.0);
    EXPECT_DOUBLE_EQ(upperCentre, 208.0 + 216.0);

    // A press that stays on its point (off the handle's centre) keeps the value.
    const CPoint offCentre(lowerCentre + 4.0, 400.0);
    drag(slider, offCentre, {offCentre});
    EXPECT_FLOAT_EQ(lower.getCurrentValue(), 0.25f);

    struct Case
    {
        bool lowerHandle;
        double toX;
        float lowerValue;
        float upperValue;
    };
    const Case cases[] = {
        {true, 700.0, float((upperCentre - 15.0 - 208.0) / 288.0), 0.75f},   // pushed into the upper one
        {true, 0.0, 0.0f, 0.75f},                                            // past the track's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        lower.setValue(0.25f);
        upper.setValue(0.75f);
        settle();
        const CRect handle = c.lowerHandle ? slider->getLowerHandle() : slider->getUpperHandle();
        drag(slider, handle.center(), {CPoint(handle.center().x + 1.0, 400.0), CPoint(c.toX, 400.0)});
        EXPECT_NEAR(lower.getCurrentValue(), c.lowerValue, 1e-4);
        EXPECT_NEAR(upper.getCurrentValue(), c.upperValue, 1e-4);
    }
    // The upper handle pushed into the lower one stops 15 pixels to its right.
    upper.setValue(0.75f);
    lower.setValue(0.25f);
    settle();
    drag(slider, slider->getUpperHandle().center(), {CPoint(300.0, 400.0), CPoint(0.0, 400.0)});
    tick();
    EXPECT_NEAR(slider->getUpperHandle().center().x - slider->getLowerHandle().center().x, 15.0, 0.01);
    EXPECT_NEAR(upper.getCurrentValue(), (208.0 + 72.0 + 15.0 - 208.0) / 288.0, 1e-4);
    // A press beside both handles is not taken.
    EXPECT_EQ(slider->onMouseDown(CPoint(350.0, 425.0), Meruv::kLButton), Meruv::kMouseDownNotHandled);
}

TEST_F(DualSliderTest, AChangeFromElsewhereGlidesInHalvingStepsAndEndsOnTheTarget)
{
    settle();
    lower.setValue(1.0f);
    std::vector<float> shown;
    for (int k = 0; k < 20 && slider->isDirty(); ++k) {
        tick();
        shown.push_back(slider->getLowerShown());
    }
    ASSERT_EQ(shown.size(), 10u);
    for (size_t k = 0; k + 1 < shown.size(); ++k)
        EXPECT_NEAR(shown[k], 1.0 - std::ldexp(1.0, -int(k + 1)), 1e-6) << k;
    EXPECT_EQ(shown.back(), 1.0f);
    EXPECT_FALSE(slider->isDirty());

    // While dragging, the handle jumps.
    lower.setValue(0.0f);
    settle();
    drag(slider, slider->getLowerHandle().center(), {CPoint(208.0 + 144.0, 400.0)});
    EXPECT_FLOAT_EQ(slider->getLowerShown(), 0.5f);
}

TEST_F(DualSliderTest, TheLedsLightTheChosenRangeWithPartialEnds)
{
    lower.setValue(0.25f);   // segment 18
    upper.setValue(0.75f);   // exactly on the start of segment 54
    settle();
    const int lit = segmentLight(30);
    EXPECT_GT(lit, 3 * 120);
    for (int s : {2, 10, 17, 60, 70})
        EXPECT_LT(segmentLight(s), 30) << s;
    for (int s : {18, 19, 53})
        EXPECT_NEAR(segmentLight(s), lit, 6) << s;
    // An end on a segment boundary lights that segment fully.
    EXPECT_NEAR(segmentLight(54), lit, 6);

    // Half into segment 54 it is at half strength; the lower end half into segment 18 fades too.
    lower.setValue(18.5f / 72.0f);
    upper.setValue(54.5f / 72.0f);
    settle();
    EXPECT_NEAR(segmentLight(54), lit * 127 / 255, 12);
    EXPECT_NEAR(segmentLight(18), lit * 128 / 255, 12);
    EXPECT_NEAR(segmentLight(19), lit, 6);
    saveShot("dual-slider");
}

}   // namespace
