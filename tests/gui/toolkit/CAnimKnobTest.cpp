// Filmstrip knob tests: a generated 65-frame strip, the sub-image shown for each value, inversion,
// the redraw rule and copies.
#include <gtest/gtest.h>

#include "CAnimKnob.h"
#include "CBitmap.h"
#include "ControlTestSupport.h"

namespace Meruv::ControlTest {
namespace {

constexpr int kFrameCount = 65;
constexpr int kFrameSide = 20;

// Sub-image k is filled with a colour of its own, so a pixel tells which one is shown.
CColor colourOfFrame(int k)
{
    return CColor{uint8_t(3 * k), uint8_t(255 - 3 * k), uint8_t(k % 2 == 0 ? 40 : 200), 255};
}

CBitmap* newFilmstrip()
{
    CBitmap* strip = new CBitmap();
    strip->setSize(kFrameSide, kFrameSide * kFrameCount);
    CDrawContext* context = strip->getDrawContext();
    for (int k = 0; k < kFrameCount; ++k) {
        context->setFillColor(colourOfFrame(k));
        context->drawRect(CRect(0, k * kFrameSide, kFrameSide, (k + 1) * kFrameSide), kDrawFilled);
    }
    return strip;
}

class CAnimKnobTest : public ::testing::Test
{
protected:
    CAnimKnobTest() : frame(platform, &log), strip(newFilmstrip()) {}
    ~CAnimKnobTest() override { strip->forget(); }

    CAnimKnob* addKnob()
    {
        // The count given here is replaced by the one the strip's height gives.
        CAnimKnob* knob = new CAnimKnob(CRect(30, 40, 50, 60), nullptr, 1, 1, kFrameSide, strip);
        frame.frame->addView(knob);
        return knob;
    }

    CHeadlessPlatform platform;
    GestureLog log;
    ControlFrame frame;
    CBitmap* strip;
};

TEST_F(CAnimKnobTest, ShowsTheSubImageOfEachValue)
{
    CAnimKnob* knob = addKnob();
    EXPECT_EQ(knob->getSubPixmaps(), kFrameCount);
    struct Case
    {
        float value;
        bool inverse;
        int expectedFrame;
    };
    const Case cases[] = {
        {0.0f, false, 0}, {0.5f, false, 32}, {1.0f, false, 64}, {0.26f, false, 16},
        {1.0f, true, 0},  {0.0f, true, 64},  {-0.2f, false, 0}, {0.999f, false, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.inverse ? " inverse" : ""));
        knob->setInverseBitmap(c.inverse);
        knob->setValue(c.value);
        knob->setDirty(true);
        frame.tick();
        EXPECT_EQ(frame.pixel(40, 50), colourOfFrame(c.expectedFrame));
        EXPECT_EQ(frame.pixel(30, 40), colourOfFrame(c.expectedFrame));
        EXPECT_EQ(frame.pixel(49, 59), colourOfFrame(c.expectedFrame));
        EXPECT_EQ(frame.pixel(50, 50), kBlackCColor);   // nothing outside the knob
        EXPECT_FALSE(knob->isDirty());
    }
}

TEST_F(CAnimKnobTest, RedrawsOnlyWhenTheHandlePointMoves)
{
    CAnimKnob* knob = addKnob();
    knob->setValue(0.5f);
    frame.tick();
    ASSERT_FALSE(knob->isDirty());
    // Whoever changes the value marks the knob when it asks to be redrawn, as the mouse does.
    knob->setValue(0.6f);
    EXPECT_TRUE(knob->isDirty());
    knob->setDirty(true);
    frame.tick();
    EXPECT_EQ(frame.pixel(40, 50), colourOfFrame(38));

    // With the inset at the radius the handle point is the centre for every value: no change of
    // the value moves it, so none redraws the strip.
    knob->setInsetValue(10);
    knob->setDirty(true);
    frame.tick();
    knob->setValue(0.9f);
    EXPECT_FALSE(knob->isDirty());
    if (knob->isDirty())
        knob->setDirty(true);
    frame.tick();
    EXPECT_EQ(frame.pixel(40, 50), colourOfFrame(38));
}

TEST_F(CAnimKnobTest, HeightAndCountFollowTheStrip)
{
    CAnimKnob* knob = addKnob();
    knob->setHeightOfOneImage(40.0);
    EXPECT_EQ(knob->getSubPixmaps(), 32);   // 1300 / 40, truncated
    EXPECT_DOUBLE_EQ(knob->getHeightOfOneImage(), 40.0);
    knob->setHeightOfOneImage(0.0);
    EXPECT_EQ(knob->getSubPixmaps(), 32);   // a zero height leaves the count

    // Without a strip the count stays as given, and drawing records the handle point only.
    CAnimKnob* bare = new CAnimKnob(CRect(0, 0, 20, 20), nullptr, 2, 5, 20.0, nullptr);
    EXPECT_EQ(bare->getSubPixmaps(), 5);
    frame.frame->addView(bare);
    frame.tick();
    EXPECT_FALSE(bare->isDirty());
    EXPECT_EQ(frame.pixel(10, 10), kBlackCColor);
}

TEST_F(CAnimKnobTest, EmptyHeightAndEmptyRangeDrawTheFirstSubImage)
{
    CAnimKnob* knob = new CAnimKnob(CRect(30, 40, 50, 60), nullptr, 1, 65, 0.0, strip);
    knob->setMin(0.3f);
    knob->setMax(0.3f);
    knob->setStartAngle(knob->getStartAngle());
    knob->setValue(0.3f);
    frame.frame->addView(knob);
    frame.tick();
    EXPECT_EQ(frame.pixel(40, 50), colourOfFrame(0));
}

TEST_F(CAnimKnobTest, CopyRecountsAndSharesTheStrip)
{
    CAnimKnob* knob = addKnob();
    knob->setInverseBitmap(true);
    CAnimKnob* copy = static_cast<CAnimKnob*>(knob->newCopy());
    EXPECT_EQ(copy->getSubPixmaps(), kFrameCount);
    EXPECT_TRUE(copy->isInverseBitmap());
    EXPECT_DOUBLE_EQ(copy->getHeightOfOneImage(), kFrameSide);
    EXPECT_EQ(copy->getBackground(), strip);
    EXPECT_TRUE(copy->isTypeOf("CAnimKnob") && copy->isTypeOf("CKnob"));
    EXPECT_STREQ(copy->getClassName(), "CAnimKnob");
    const int references = strip->getNbReference();
    copy->forget();
    EXPECT_EQ(strip->getNbReference(), references - 1);
}

}   // namespace
}   // namespace Meruv::ControlTest
