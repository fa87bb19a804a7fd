// The animation clock on the fake clock, and the circular hit test of round controls.
#include "Meruv_Animation.h"
#include "CHeadlessPlatform.h"
#include "Meruv_HitCircular.h"

#include <gtest/gtest.h>

using namespace Meruv;

TEST(Meruv_AnimationTest, ProgressOverTheDurationOnceOrLooping)
{
    CHeadlessPlatform platform;
    struct Case
    {
        bool looping;
        uint32_t after;
        float progress;
        bool done;
    };
    const Case cases[] = {
        {false, 0, 0.0f, false},  {false, 50, 0.5f, false},  {false, 100, 1.0f, false},
        {false, 150, 1.0f, true}, {true, 0, 0.0f, false},    {true, 50, 0.5f, false},
        {true, 150, 0.5f, false}, {true, 1020, 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.looping ? "looping " : "once ") << c.after << " ms");
        Meruv_Animation animation;
        EXPECT_EQ(animation.mDuration, 100);
        animation.mLooping = c.looping;
        animation.start();
        EXPECT_FALSE(animation.done());
        platform.advance(c.after);
        EXPECT_FLOAT_EQ(animation.tick(), c.progress);
        EXPECT_EQ(animation.done(), c.done);
    }
}

TEST(Meruv_AnimationTest, RestartAndDegenerateDurations)
{
    CHeadlessPlatform platform;
    platform.advance(1000);
    Meruv_Animation animation;
    animation.start();
    platform.advance(150);
    EXPECT_FLOAT_EQ(animation.tick(), 1.0f);
    EXPECT_TRUE(animation.done());
    // done() answers for the last start or tick, not for the time now.
    animation.start();
    EXPECT_FALSE(animation.done());
    platform.advance(500);
    EXPECT_FALSE(animation.done());
    EXPECT_FLOAT_EQ(animation.tick(), 1.0f);
    EXPECT_TRUE(animation.done());

    // No duration: finished at once, also when looping (no division by zero).
    for (bool looping : {false, true}) {
        Meruv_Animation empty;
        empty.mDuration = 0;
        empty.mLooping = looping;
        empty.start();
        platform.advance(10);
        EXPECT_FLOAT_EQ(empty.tick(), 1.0f);
    }
}

TEST(Meruv_HitCircularTest, DistanceFromTheCentreAgainstHalfTheWidth)
{
    struct Case
    {
        CPoint point;
        CRect rect;
        bool hit;
    };
    const Case cases[] = {
        {CPoint(10, 14), CRect(0, 0, 20, 10), true},    // distance 9, radius 10: the height does not count
        {CPoint(10, 16), CRect(0, 0, 20, 10), false},   // distance 11
        {CPoint(20, 5), CRect(0, 0, 20, 10), true},     // exactly on the circle
        {CPoint(10, 5), CRect(0, 0, 20, 10), true},
        {CPoint(0, 0), CRect(0, 0, 20, 10), false},
        // Centre (10.5, 10.5) is cut to (10, 10): 10 to the left hits, 10.6 to the right does not.
        {CPoint(0, 10), CRect(0, 0, 21, 21), true},
        {CPoint(20.6, 10), CRect(0, 0, 21, 21), false},
        {CPoint(110, 50), CRect(100, 40, 120, 60), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(hitCircular(c.point, c.rect), c.hit);
    }
}
