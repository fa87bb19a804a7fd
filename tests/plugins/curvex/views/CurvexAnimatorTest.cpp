// The layout animator driven tick by tick: run length, exact targets, reversal, easing, "enabled"
// half-way, jumps.
#include "CAnimator.h"

#include <gtest/gtest.h>

#include <string>

using Curvex::CAnimationClient;
using Curvex::CAnimationObject;
using Curvex::CAnimator;

namespace {

// Keeps what the animator last handed over.
class CRecordingObject : public CAnimationObject
{
public:
    void ani_setPosition(Meruv::CPoint& topLeft) override { position = topLeft; }
    void ani_setWidth(float w) override { width = w; }
    void ani_setOpacity(float a) override { opacity = a; }
    void ani_setEnabled(bool b) override { enabled = b; }
    void ani_setLabel(const char* text) override { label = text; }
    void ani_update() override { ++updates; }

    Meruv::CPoint position;
    float width = 0.0f;
    float opacity = 1.0f;
    bool enabled = true;
    std::string label;
    int updates = 0;
};

// Counts start and end notices separately from the object's updates, so a test can tell a jump
// through setAllValues, which must not notify, from a real run.
class CCountingClient : public CAnimationClient
{
public:
    void ani_onAnimationStart(CAnimator*) override { ++starts; }
    void ani_onAnimationEnd(CAnimator*) override { ++ends; }
    int starts = 0;
    int ends = 0;
};

// One record that changes all five properties at once over 250 ms with easing curve -1.5. The
// tests push time in by hand through onTimer, so no real clock affects the results.
class CAnimatorTest : public ::testing::Test
{
protected:
    CAnimatorTest() : animator(2.0f, &client)
    {
        CAnimator::Record* r = animator.addNewCreateAnimation(&object, 1, 250.0f, -1.5f, 0.0f, true);
        r->properties = CAnimator::kPosition | CAnimator::kWidth | CAnimator::kOpacity | CAnimator::kEnabled |
                        CAnimator::kLabel;
        r->start.x = 250.0;
        r->start.y = 18.0;
        r->end.x = 435.0;
        r->end.y = 18.0;
        r->start.width = 165.0f;
        r->end.width = 350.0f;
        r->start.opacity = 1.0f;
        r->end.opacity = 0.0f;
        r->start.enabled = true;
        r->end.enabled = false;
        CAnimator::Record::setLabel(r->start, "<- Pos   Neg ->");
        CAnimator::Record::setLabel(r->end, "Pos + Neg");
    }

    // Exact comparisons are intended for x, width and opacity: the last tick has to land on the
    // stored end values, not on an eased value that is merely close to them.
    void expectAtEnd()
    {
        EXPECT_EQ(object.position.x, 435.0);
        EXPECT_EQ(object.width, 350.0f);
        EXPECT_EQ(object.opacity, 0.0f);
        EXPECT_FALSE(object.enabled);
        EXPECT_EQ(object.label, "Pos + Neg");
    }

    // The client and the object are declared before the animator, which keeps pointers to both.
    // They are therefore built before it and destroyed after it.
    CCountingClient client;
    CRecordingObject object;
    CAnimator animator;
};

TEST_F(CAnimatorTest, RunEndsOnTheFirstTickThatReachesItsLengthExactlyOnTarget)
{
    // Steps 2 and 25 divide 250 exactly, while 7 does not: 35 ticks make 245 ms and the next one
    // reaches 252. This covers both meeting and overshooting the end.
    for (int step : {2, 25, 7}) {
        SCOPED_TRACE(step);
        // Puts the record back at its start state. Without it the second pass would begin from the
        // end state, and the start call would run the layout backwards.
        animator.setAllValues(false);
        animator.startAllAnimations();   // the immediate tick shows the start state
        EXPECT_EQ(object.position.x, 250.0);
        int elapsed = 0;
        // Stops one tick short of the end, with elapsed at 248, 225 or 245 for the three steps.
        // Every tick inside the loop must still be short of the target and show the old label.
        while (elapsed + step < 250) {
            animator.onTimer(step);
            elapsed += step;
            EXPECT_LT(object.position.x, 435.0);
            EXPECT_EQ(object.label, "<- Pos   Neg ->");
        }
        animator.onTimer(step);   // reaches or passes 250 ms
        expectAtEnd();
        EXPECT_TRUE(animator.isRunning());
        animator.onTimer(step);   // the tick after the last notices the end
        EXPECT_FALSE(animator.isRunning());
        expectAtEnd();
    }
    // One start and one end for each of the three passes; the setAllValues calls between them add
    // none.
    EXPECT_EQ(client.starts, 3);
    EXPECT_EQ(client.ends, 3);
}

TEST_F(CAnimatorTest, EasesOutForwardAndFlipsEnabledHalfWay)
{
    animator.startAllAnimations();
    animator.onTimer(100);   // 40 % of the time covers 2.5 x 0.4 / 1.6 = 62.5 % of the way
    // With a distance of 185 this is 250 + 115.625 = 365.625. The tolerance allows for
    // single-precision easing.
    EXPECT_NEAR(object.position.x, 250.0 + 0.625 * 185.0, 1e-3);
    // Curve 0 is the linear case: progress equals time.
    EXPECT_NEAR(CAnimator::ease(0.4f, 0.0f), 0.4f, 1e-6f);

    // Eased progress 0.5 falls at d = 0.2857 (71.4 ms) with curve -1.5.
    animator.setAllValues(false);
    animator.startAllAnimations();
    // At 70 ms, d = 0.28 and the eased progress is 0.7 / 1.42 = 0.493, just under half. The 3 ms
    // that follow give d = 0.292 and 0.73 / 1.438 = 0.508, just over it.
    animator.onTimer(70);
    EXPECT_TRUE(object.enabled);
    animator.onTimer(3);
    EXPECT_FALSE(object.enabled);
    EXPECT_GT(object.opacity, 0.0f);   // still fading while it no longer takes the mouse
}

TEST_F(CAnimatorTest, SecondStartWithinTheRunGoesBack)
{
    animator.startAllAnimations();
    animator.onTimer(100);
    const double reached = object.position.x;
    animator.startAllAnimations();   // reverses: from the state it was heading to, back
    EXPECT_EQ(object.position.x, 435.0);
    animator.onTimer(50);
    // These two bounds are loose. They show that the object is moving back without fixing the
    // easing of the reverse run: reached is about 365.6, so the lower bound is about 165.6, which
    // is below the start position.
    EXPECT_LT(object.position.x, 435.0);
    EXPECT_GT(object.position.x, reached - 200.0);
    // 50 + 200 ms completes the reverse run, whose length counts from the second start and not
    // from the first.
    animator.onTimer(200);
    EXPECT_EQ(object.position.x, 250.0);
    EXPECT_TRUE(object.enabled);
    EXPECT_EQ(object.label, "<- Pos   Neg ->");
}

TEST_F(CAnimatorTest, JumpToTheEndThenStartRunsBack)
{
    animator.setAllValues(true);
    expectAtEnd();
    EXPECT_FALSE(animator.isRunning());
    animator.startAllAnimations();
    animator.onTimer(100);
    EXPECT_LT(object.position.x, 435.0);
    animator.onTimer(150);
    EXPECT_EQ(object.position.x, 250.0);
    EXPECT_EQ(object.opacity, 1.0f);
}

TEST(CAnimatorTable, RefusedRecordsAddNothing)
{
    CAnimator animator(0.0f, nullptr);
    CRecordingObject object;
    EXPECT_EQ(animator.addNewCreateAnimation(nullptr, 1, 250.0f, 0.0f, 0.0f, true), nullptr);
    CAnimator::Record* first = animator.addNewCreateAnimation(&object, 1, 250.0f, 0.0f, 0.0f, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->properties, CAnimator::kAllProperties);
    // Differs from accepted calls by its length of 0.5 ms. The refusal returns the record already
    // in the table instead of null, so a caller that fills in the result would overwrite that
    // record.
    EXPECT_EQ(animator.addNewCreateAnimation(&object, 2, 0.5f, 0.0f, 0.0f, true), first);
    // Starts at 1 because the first record already takes a place. The pass with i = 1 repeats that
    // record's object and number and is still accepted as a record of its own.
    for (int i = 1; i < CAnimator::kMaxRecords; ++i)
        animator.addNewCreateAnimation(&object, i, 250.0f, 0.0f, 0.0f, true);
    EXPECT_EQ(animator.getCount(), CAnimator::kMaxRecords);
    // With the table full, the call hands back the last record and the count stays put.
    const CAnimator::Record* last = animator.addNewCreateAnimation(&object, 99, 250.0f, 0.0f, 0.0f, true);
    EXPECT_EQ(last, &animator.getRecord(CAnimator::kMaxRecords - 1));
    EXPECT_EQ(animator.getCount(), CAnimator::kMaxRecords);
    animator.startAllAnimations();   // no client: runs without notifications
    animator.onTimer(300);
    animator.onTimer(1);
    EXPECT_FALSE(animator.isRunning());
}

}   // namespace
