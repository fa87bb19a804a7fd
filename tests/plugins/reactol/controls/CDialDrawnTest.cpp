// The drawn dial: geometry, the unipolar and bipolar value arcs over the track (the 1-degree tick at
// the centre), the circular hit area, a drag that moves Boost Range inside one gesture, the default
// click, and automation from another thread.
#include "CDialDrawn.h"

#include <cmath>
#include <thread>

#include "DisplayColors.h"
#include "ReactolControlsTestSupport.h"

using namespace Meruv;
using Reactol::CDialDrawn;

namespace ReactolControlsTest {
namespace {

// A large dial, so the arcs can be sampled: knob square (190, 103) to (230, 143), arcs on a circle
// of radius 18 around (210, 123).
const CRect kDial(100, 100, 250, 150);
constexpr double kCentreX = 210.0;
constexpr double kCentreY = 123.0;
constexpr double kRadius = 18.0;

enum Seen
{
    kNothing,
    kTrack,
    kValue
};

class CDialDrawnTest : public ControlsFixture
{
protected:
    // What the dial shows at an angle of the context's arcs (degrees, clockwise, 270 up).
    Seen seen(double degrees) const
    {
        const double a = degrees * M_PI / 180.0;
        const int red = pixel(int(std::floor(kCentreX + kRadius * std::cos(a))),
                              int(std::floor(kCentreY + kRadius * std::sin(a))))
                            .red;
        // Over the background's 34: the track (alpha 60) reaches about 64, the value over it 110.
        if (red < 45)
            return kNothing;
        return red < 90 ? kTrack : kValue;
    }
};

TEST_F(CDialDrawnTest, Geometry)
{
    auto* dial = add(new CDialDrawn(CRect(444, 88, 504, 108), "Range", nullptr, 0, &boost));
    EXPECT_EQ(dial->getCaptionRect(), CRect(444, 88, 480, 108));
    EXPECT_EQ(dial->getKnobRect(), CRect(480, 91, 496, 107));
    EXPECT_FALSE(dial->isBipolar());
    EXPECT_FALSE(dial->getUseSnap());
    EXPECT_FLOAT_EQ(dial->getValue(), boost.getCurrentValue_normalized());
    auto* snapping = add(new CDialDrawn(kDial, "Pan", nullptr, 0, &boost, true, true));
    EXPECT_TRUE(snapping->getUseSnap());
    EXPECT_FLOAT_EQ(snapping->getSnapPoint(), 0.5f);
    EXPECT_FLOAT_EQ(snapping->getSnapSize(), 0.05f);
}

TEST_F(CDialDrawnTest, ValueArcsOverTheTrack)
{
    struct Case
    {
        bool bipolar;
        float value;
        double degrees;
        Seen expected;
    };
    const Case cases[] = {
        // Unipolar: from the track's start at 125 degrees.
        {false, 0.0f, 180.0, kTrack},
        {false, 0.0f, 270.0, kTrack},
        {false, 0.0f, 90.0, kNothing},   // the gap at the bottom
        {false, 0.5f, 200.0, kValue},
        {false, 0.5f, 300.0, kTrack},
        {false, 1.0f, 400.0, kValue},
        // Bipolar: from the top; at 0.5 a 1-degree tick.
        {true, 0.5f, 270.0, kValue},
        {true, 0.5f, 255.0, kTrack},
        {true, 0.5f, 285.0, kTrack},
        {true, 0.0f, 140.0, kValue},   // 145 degrees to the left
        {true, 0.0f, 200.0, kValue},
        {true, 0.0f, 330.0, kTrack},
        {true, 1.0f, 330.0, kValue},
        {true, 1.0f, 400.0, kValue},
        {true, 1.0f, 200.0, kTrack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.bipolar ? "bipolar " : "unipolar ") << c.value << " at " << c.degrees);
        boost.setValue_Normalized(c.value);
        auto* dial = add(new CDialDrawn(kDial, "Range", nullptr, 0, &boost, c.bipolar));
        EXPECT_EQ(seen(c.degrees), c.expected);
        frame->removeView(dial, true);
        frame->setDirty(true);
        frame->idle();
    }
}

TEST_F(CDialDrawnTest, OnlyTheKnobsCircleTakesPresses)
{
    auto* dial = add(new CDialDrawn(kDial, "Range", nullptr, 0, &boost));
    struct Case
    {
        CPoint where;
        bool hit;
    };
    const Case cases[] = {{{210, 123}, true},  {{229, 123}, true},  {{210, 104}, true},
                          {{231, 123}, false}, {{195, 108}, false}, {{150, 125}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(dial->hitTest(c.where), c.hit) << c.where.x << "," << c.where.y;
    window->mouseDown(CPoint(150, 125), kLButton);   // the caption
    window->mouseUp(CPoint(150, 125), kLButton);
    EXPECT_TRUE(log.empty());
}

TEST_F(CDialDrawnTest, DragMovesBoostRangeInOneGesture)
{
    auto* dial = add(new CDialDrawn(kDial, "Range", nullptr, 0, &boost));
    boost.setValue_Normalized(0.2f);
    frame->idle();
    log.clear();
    window->mouseDown(CPoint(210, 123), kLButton);
    window->mouseMove(CPoint(210, 73), kLButton);
    window->mouseMove(CPoint(210, 23), kLButton);
    window->mouseUp(CPoint(210, 23), kLButton);
    EXPECT_NEAR(boost.getCurrentValue_normalized(), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(dial->getValue(), boost.getCurrentValue_normalized());
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "begin BoostRange");
    EXPECT_EQ(log[log.size() - 2], entry("perform BoostRange", boost.getCurrentValue_normalized()));
    EXPECT_EQ(log.back(), "end BoostRange");

    // The default click takes the parameter's default, which the dial then shows.
    window->mouseDown(CPoint(210, 123), kMButton);
    window->mouseUp(CPoint(210, 123), kMButton);
    EXPECT_FLOAT_EQ(boost.getCurrentValue(), 24.0f);
    EXPECT_FLOAT_EQ(dial->getValue(), boost.getCurrentValue_normalized());
}

TEST_F(CDialDrawnTest, AutomationFromAnotherThreadWaitsForTheIdleTick)
{
    auto* dial = add(new CDialDrawn(kDial, "Range", nullptr, 0, &boost, true));
    const float before = dial->getValue();
    std::thread automation([&] { boost.setValue(96.0f); });
    automation.join();
    EXPECT_FLOAT_EQ(dial->getValue(), before);
    frame->idle();
    EXPECT_FLOAT_EQ(dial->getValue(), 1.0f);
    EXPECT_EQ(seen(330.0), kValue);
}

}   // namespace
}   // namespace ReactolControlsTest
