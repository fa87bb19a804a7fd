// The editors' rotary control on a headless frame: vertical and fine drags, snapping, steps, the
// circular hit area, the wheel, the default click, host gestures in order, and the filmstrip frame
// (cross-faded, smoothed, dimmed) that the window shows for a value.
#include "Meruv_AnimKnob.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CBitmap.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "KnobTestSupport.h"
#include "ParameterProperty.h"
#include "ParameterPropertySetup.h"

using namespace Meruv;

namespace {

using KnobTest::CLoggingFrame;
using KnobTest::entry;
using KnobTest::Log;

// The listener and the frame write into the same log, so the tests can check how the two kinds of
// report are ordered against each other.
class CLoggingListener : public CControlListener
{
public:
    explicit CLoggingListener(Log* log) : mLog(log) {}
    void valueChanged(CControl* control) override
    {
        mLog->push_back(entry("listener.value", control->getValue()));
    }
    void controlBeginEdit(CControl*) override { mLog->push_back("listener.begin"); }
    void controlEndEdit(CControl*) override { mLog->push_back("listener.end"); }

private:
    Log* mLog;
};

// With five frames the values 0, 0.25, 0.5, 0.75 and 1 fall exactly on a frame, and any other
// value in the range is a mix of two neighbours.
constexpr int kFrames = 5;
constexpr int kSide = 20;
// The knob is 20 x 20, the size of one frame, so the picture is shown unscaled. Its centre is (40,
// 50) and half its width, 10, is the default hit radius.
const CRect kKnobRect(30, 40, 50, 60);
const CPoint kCentre(40, 50);

// Frame k of the strip is one flat colour, so a window pixel tells which frame (or mix) shows.
CColor colourOfFrame(int k)
{
    // From one frame to the next red rises by 60 and green falls by 60, far more than the
    // tolerance of 2, so neighbours cannot be confused. The formula fits k from 0 to 4; at 5, 300
    // would no longer fit into eight bits.
    return CColor{uint8_t(60 * k), uint8_t(240 - 60 * k), 0, 255};
}

// The frames are stacked downwards, so the strip is 20 x 100. The caller receives the first
// reference and has to release it.
CBitmap* newFilmstrip()
{
    CBitmap* strip = new CBitmap();
    strip->setSize(kSide, kSide * kFrames);
    CDrawContext* context = strip->getDrawContext();
    for (int k = 0; k < kFrames; ++k) {
        context->setFillColor(colourOfFrame(k));
        context->drawRect(CRect(0, k * kSide, kSide, (k + 1) * kSide), kDrawFilled);
    }
    return strip;
}

// Compares red, green and blue and leaves alpha out.
bool near(CColor a, CColor b, int tolerance = 2)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

::testing::AssertionResult colourIs(CColor actual, CColor expected, int tolerance = 2)
{
    if (near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    // The channels are cast to int because a stream would print eight-bit values as characters.
    return ::testing::AssertionFailure()
           << "pixel " << int(actual.red) << "," << int(actual.green) << "," << int(actual.blue)
           << " expected " << int(expected.red) << "," << int(expected.green) << "," << int(expected.blue);
}

class Meruv_AnimKnobTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, not in the order of this list. The
    // platform and the log must exist before the frame that is given them, and the window can be
    // asked for only once the frame has been made.
    Meruv_AnimKnobTest()
        : frame(new CLoggingFrame(CRect(0, 0, 200, 150), &platform, &log)), window(platform.getLastFrame()),
          strip(newFilmstrip()), listener(&log)
    {
        frame->setBackgroundColor(kBlackCColor);
        setUp(parameter, 0.0f, 1.0f, 0.25f, 0.0f, Tarsis::kUnitPercent, 17);
    }
    ~Meruv_AnimKnobTest() override
    {
        // The knobs go first, while the parameter, the listener and the strip they use still
        // exist. Then the frame is released, and last the fixture's own reference to the strip.
        frame->removeAll(true);
        frame->forget();
        strip->forget();
    }

    // Takes the property as an argument so that tests can also prepare parameters of their own.
    // The default comes before the value here but after it in the setup row; both are floats, so
    // the compiler would not notice a swap.
    static void setUp(Tarsis::ParameterProperty& p, float minimum, float maximum, float defaultValue,
                      float value, Tarsis::ParameterUnitType unit, int32_t numericId)
    {
        const Tarsis::ParameterPropertySetup row{"Cutoff",     "Cutoff", "Cut", minimum, maximum,  value,
                                                 defaultValue, true,     0.0f,  unit,    numericId};
        p.setup(&row);
        p.setValue(value);
    }

    // A knob on the parameter, in the frame, drawn once, with the log cleared.
    Meruv_AnimKnob* addKnob(bool withListener = true)
    {
        // The knob is given tag 3 but is attached to a parameter with the numeric id 17. Passing
        // no listener leaves only the frame's lines in the log.
        auto* knob = new Meruv_AnimKnob(kKnobRect, withListener ? &listener : nullptr, 3, kFrames, kSide,
                                        strip, CPoint(), &parameter);
        frame->addView(knob);
        tick();
        // Drops whatever attaching and the first draw may have logged, so that a test sees only
        // what it causes itself.
        log.clear();
        return knob;
    }

    void tick() { frame->idle(); }
    CColor shown() const { return window->windowPixel(int(kCentre.x), int(kCentre.y)); }
    // Presses at the centre, moves up by each distance in turn, and answers the values on the way.
    std::vector<float> dragUp(Meruv_AnimKnob* knob, const std::vector<double>& distances,
                              int64_t buttons = kLButton, bool release = true)
    {
        // Distances are measured from the centre, not from the previous point: {50, 100} ends 100
        // pixels up, not 150. Negative distances go down. The release happens at the last point,
        // so it adds no movement of its own.
        std::vector<float> values;
        window->mouseDown(kCentre, buttons);
        for (double distance : distances) {
            window->mouseMove(CPoint(kCentre.x, kCentre.y - distance), buttons);
            values.push_back(knob->getValue());
        }
        if (release)
            window->mouseUp(CPoint(kCentre.x, kCentre.y - (distances.empty() ? 0.0 : distances.back())),
                            buttons);
        return values;
    }

    Tarsis::ParameterProperty parameter;   // outlives the knobs
    Log log;
    CHeadlessPlatform platform;
    CLoggingFrame* frame;
    CHeadlessFrame* window;
    CBitmap* strip;
    CLoggingListener listener;
};

TEST_F(Meruv_AnimKnobTest, VerticalDragCoversTheRangeInRangePixelsOrZoomTimesThatInFineMode)
{
    struct Case
    {
        int64_t buttons;
        double distance;
        float expected;
    };
    // The plain left button covers the range in 200 pixels. Shift or the right button makes that
    // ten times as long, so 200 pixels give 200 / 2000 = 0.1 and 1000 give 0.5. Drags past either
    // end stop at 0 or 1.
    const Case cases[] = {
        {kLButton, 200, 1.0f},  {kLButton, 100, 0.5f},          {kLButton, 300, 1.0f},
        {kLButton, -50, 0.0f},  {kLButton | kShift, 200, 0.1f}, {kLButton | kShift, 2000, 1.0f},
        {kRButton, 1000, 0.5f}, {kRButton, 2000, 1.0f},
    };
    Meruv_AnimKnob* knob = addKnob();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "buttons " << c.buttons << " distance " << c.distance);
        parameter.setValue(0.0f);
        // The drag stops half way first, so the result must depend on the total distance and not
        // on how many moves it took.
        const std::vector<float> values = dragUp(knob, {c.distance / 2, c.distance}, c.buttons);
        EXPECT_NEAR(values.back(), c.expected, 1e-4);
        EXPECT_NEAR(parameter.getCurrentValue(), c.expected, 1e-4);
        EXPECT_FALSE(knob->isDragging());
    }
    // setRange changes the pixels per range; 0 means the default.
    knob->setRange(400);
    parameter.setValue(0.0f);
    EXPECT_NEAR(dragUp(knob, {200}).back(), 0.5f, 1e-4);
    knob->setRange(0);
    parameter.setValue(0.0f);
    EXPECT_NEAR(dragUp(knob, {200}).back(), 1.0f, 1e-4);
}

TEST_F(Meruv_AnimKnobTest, DragIsBracketedByOneGestureInOrder)
{
    Meruv_AnimKnob* knob = addKnob();
    // There are four moves but only two reported values: the move by 0 and the second 50 change
    // nothing and are not logged. At 200 pixels per range, 50 give 0.25 and 100 give 0.5.
    dragUp(knob, {0, 50, 50, 100});
    // The listener's bracket encloses the host's: it begins first and ends last. In between, the
    // host is told each value before the listener.
    const Log expected = {"listener.begin",
                          "frame.begin",
                          entry("frame.perform", 0.25),
                          entry("listener.value", 0.25),
                          entry("frame.perform", 0.5),
                          entry("listener.value", 0.5),
                          "frame.end",
                          "listener.end"};
    EXPECT_EQ(log, expected);
}

TEST_F(Meruv_AnimKnobTest, SwitchingFineModeMidDragContinuesWithoutAJump)
{
    Meruv_AnimKnob* knob = addKnob();
    window->mouseDown(kCentre, kLButton);
    // The pointer leaves the frame at negative heights. The press captured the mouse, so the knob
    // goes on receiving the moves.
    window->mouseMove(CPoint(40, -50), kLButton);   // 100 px: 0.5
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-4);
    // Shift arrives with the next pixel: the start is rebased there, so the value goes on from
    // where the coarse scale had it and only the pixels after that are fine.
    window->mouseMove(CPoint(40, -51), kLButton | kShift);
    // The pixel that brings the shift key is still counted on the coarse scale: 101 / 200 = 0.505.
    // The next 100 pixels count 1 / 2000 each and add 0.05.
    EXPECT_NEAR(knob->getValue(), 0.505f, 1e-4);
    window->mouseMove(CPoint(40, -151), kLButton | kShift);   // 100 fine pixels: +0.05
    EXPECT_NEAR(knob->getValue(), 0.555f, 1e-4);
    window->mouseMove(CPoint(40, -152), kLButton);   // shift released: coarse again from here
    // The same holds the other way round: the first pixel without shift is still fine and adds
    // 0.0005, the one after it is coarse again and adds 0.005.
    EXPECT_NEAR(knob->getValue(), 0.5555f, 1e-4);
    window->mouseMove(CPoint(40, -153), kLButton);
    EXPECT_NEAR(knob->getValue(), 0.5605f, 1e-4);
    window->mouseUp(CPoint(40, -153), kLButton);
}

TEST_F(Meruv_AnimKnobTest, SnapPointHoldsTheValueOverADeadZone)
{
    Meruv_AnimKnob* knob = addKnob();
    knob->setUseSnap(true);
    knob->setSnapPoint(0.5f);
    // The size reaches to both sides of the snap point. 0.1 each way is 0.2 of the range, and at
    // 200 pixels per range that makes a dead zone of 40 pixels.
    knob->setSnapSize(0.1f);
    parameter.setValue(0.3f);
    // Rises continuously to 0.5 over 40 pixels, stays for 40, then goes on from 0.5.
    const std::vector<double> distances = {1, 20, 39, 40, 60, 80, 81, 100, 200};
    // From 0.3 the snap point is (0.5 - 0.3) * 200 = 40 pixels away. The value rests until 80 and
    // then goes on without a jump: 0.5 + 20 / 200 = 0.6 at 100 pixels. At 200 it would be 1.1 and
    // is held at 1.
    const float expected[] = {0.305f, 0.4f, 0.495f, 0.5f, 0.5f, 0.5f, 0.505f, 0.6f, 1.0f};
    const std::vector<float> values = dragUp(knob, distances);
    for (size_t i = 0; i < distances.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-4) << distances[i] << " pixels";

    // From the snap point itself the drag starts in the middle of the zone: half of it each way.
    parameter.setValue(0.5f);
    const std::vector<float> down = dragUp(knob, {-10, -20, -21, -40, -60});
    // Starting on the snap point leaves 20 pixels of dead zone, so 21 pixels down give 0.495 and
    // 40 give 0.4.
    const float expectedDown[] = {0.5f, 0.5f, 0.495f, 0.4f, 0.3f};
    for (size_t i = 0; i < down.size(); ++i)
        EXPECT_NEAR(down[i], expectedDown[i], 1e-4) << i;
}

TEST_F(Meruv_AnimKnobTest, SteppedKnobOnAnIntegerParameterTakesOnlyTheSteps)
{
    setUp(parameter, 0.0f, 4.0f, 2.0f, 0.0f, Tarsis::kUnitInteger, 17);
    Meruv_AnimKnob* knob = addKnob();
    knob->setUseSteps(true);
    // Five steps mean five positions with four gaps between them, so the normalised values are
    // multiples of 0.25 and the plain values are the whole numbers from 0 to 4.
    knob->setNumSteps(5);
    std::vector<double> distances;
    // Moves of 7 pixels are much finer than the 50 pixels between steps, so a wrong value in
    // between would show. The last move is at 196 pixels, 0.98 of the range, which still lands on
    // the top step.
    for (int d = 0; d <= 200; d += 7)
        distances.push_back(d);
    window->mouseDown(kCentre, kLButton);
    std::vector<float> seenPlain;
    for (double d : distances) {
        window->mouseMove(CPoint(kCentre.x, kCentre.y - d), kLButton);
        const float value = knob->getValue();
        EXPECT_FLOAT_EQ(value * 4.0f, std::floor(value * 4.0f + 0.5f)) << d;
        EXPECT_FLOAT_EQ(parameter.getCurrentValue(), value * 4.0f) << d;
        // Only changes are recorded, so the list compared below proves that each step was taken
        // once, in order, with none left out and no falling back.
        if (seenPlain.empty() || seenPlain.back() != parameter.getCurrentValue())
            seenPlain.push_back(parameter.getCurrentValue());
    }
    window->mouseUp(kCentre, kLButton);
    EXPECT_EQ(seenPlain, (std::vector<float>{0, 1, 2, 3, 4}));

    // A plain value from outside lands on its step.
    parameter.setValue(3.0f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);

    // One position only cannot be divided into steps: the knob then drags continuously.
    knob->setNumSteps(1);
    // Gives the parameter a range of 0 to 1 again and sets it to 0, so the 30 pixels below are
    // worth 30 / 200 = 0.15.
    setUp(parameter, 0.0f, 1.0f, 0.5f, 0.0f, Tarsis::kUnitPercent, 17);
    EXPECT_NEAR(dragUp(knob, {30}).back(), 0.15f, 1e-4);
}

TEST_F(Meruv_AnimKnobTest, MiddleOrCommandClickRestoresTheDefaultInOneGesture)
{
    struct Case
    {
        int64_t buttons;
        bool resets;
    };
    // Only the plain middle button and command with the left button reset the value. The other
    // three combinations start an ordinary drag.
    const Case cases[] = {{kMButton, true},
                          {kLButton | kCommand, true},
                          {kMButton | kShift, false},
                          {kLButton, false},
                          {kRButton | kCommand, false}};
    Meruv_AnimKnob* knob = addKnob();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        // Starts away from the default of 0.25, so a reset cannot be mistaken for a value that did
        // not move.
        parameter.setValue(0.8f);
        log.clear();
        const int64_t answer = window->mouseDown(kCentre, c.buttons);
        if (c.resets) {
            // The whole gesture begins and ends inside the press, so the mouse is not captured and
            // no release is sent in this branch.
            EXPECT_EQ(answer, kMouseDownTakenNoCapture);
            EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 0.25f);
            EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
            EXPECT_FLOAT_EQ(knob->getShownValue(), 0.25f);
            EXPECT_FALSE(knob->isDragging());
            const Log expected = {
                "listener.begin", "frame.begin", entry("frame.perform", 0.25), entry("listener.value", 0.25),
                "frame.end",      "listener.end"};
            EXPECT_EQ(log, expected);
        } else {
            EXPECT_EQ(answer, kMouseDownCaptured);
            // The press captured the mouse, so it has to be released before the next case can
            // begin with a fresh one.
            window->mouseUp(kCentre, c.buttons);
            EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 0.8f);
            // This must stop the test, because front() and back() on an empty log would be
            // undefined.
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.front(), "listener.begin");
            EXPECT_EQ(log.back(), "listener.end");
        }
    }
}

TEST_F(Meruv_AnimKnobTest, ReturnToDefaultOnReleaseIsReportedBeforeTheGestureEnds)
{
    Meruv_AnimKnob* knob = addKnob(false);
    knob->setReturnToDefault(true);
    // The 100 pixels bring the value to 0.5. The release then writes the default of 0.25 while the
    // gesture is still open, so the host receives it as part of the same edit.
    dragUp(knob, {100});
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 0.25f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    const Log expected = {"frame.begin", entry("frame.perform", 0.5), entry("frame.perform", 0.25),
                          "frame.end"};
    EXPECT_EQ(log, expected);
}

TEST_F(Meruv_AnimKnobTest, CircularKnobIgnoresClicksInItsCorners)
{
    struct Case
    {
        CPoint where;
        bool circular;
        int radius;   // 0: the default, half the width
        bool hit;
    };
    // Distances from the centre (40, 50) decide the circular cases: (31, 41) is about 12.7 away
    // and misses a radius of 10, (49, 50) is 9 away and hits. With a radius of 4, 5 pixels miss
    // and 3 hit. The point (51, 50) is outside the view itself.
    const Case cases[] = {
        {CPoint(40, 50), true, 0, true},   {CPoint(31, 41), true, 0, false}, {CPoint(49, 50), true, 0, true},
        {CPoint(31, 41), false, 0, true},  {CPoint(45, 50), true, 4, false}, {CPoint(43, 50), true, 4, true},
        {CPoint(51, 50), false, 0, false},
    };
    Meruv_AnimKnob* knob = addKnob();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.where.x << "," << c.where.y << " circular " << c.circular);
        knob->setCircular(c.circular);
        // All cases share one knob, so the default radius of 10 has to be set again explicitly;
        // otherwise a radius from an earlier case would stay in force.
        knob->setHitRadius(c.radius == 0 ? 10 : c.radius);
        log.clear();
        const int64_t answer = window->mouseDown(c.where, kLButton);
        window->mouseUp(c.where, kLButton);
        EXPECT_EQ(answer == kMouseDownCaptured, c.hit);
        EXPECT_EQ(!log.empty(), c.hit);
        EXPECT_EQ(knob->hitTest(c.where), c.hit);
    }
}

TEST_F(Meruv_AnimKnobTest, WheelStepsWithoutSnapOrStepsAndIsIgnoredWhenDisabled)
{
    Meruv_AnimKnob* knob = addKnob();
    knob->setUseSnap(true);   // the wheel does not snap
    knob->setSnapPoint(0.3f);
    knob->setSnapSize(0.1f);
    struct Case
    {
        float start;
        float delta;
        int64_t modifiers;
        float expected;
    };
    // One wheel unit is worth 0.1, or 0.01 with shift. The first case goes from 0.25 to 0.35,
    // straight over the snap point at 0.3, and the last two are held at the ends of the range.
    const Case cases[] = {{0.25f, 1, 0, 0.35f},
                          {0.25f, 1, kShift, 0.26f},
                          {0.25f, -1, 0, 0.15f},
                          {0.95f, 1, 0, 1.0f},
                          {0.05f, -2, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.delta << " mods " << c.modifiers);
        parameter.setValue(c.start);
        log.clear();
        EXPECT_TRUE(window->wheel(kCentre, 0.0f, c.delta, c.modifiers));
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-5);
        EXPECT_NEAR(parameter.getCurrentValue(), c.expected, 1e-5);
        EXPECT_NEAR(knob->getShownValue(), c.expected, 1e-5);
        // Each turn of the wheel is a complete gesture of six lines, also where the value is held
        // at an end. The check has to stop the test, since the lines below index into the log.
        ASSERT_EQ(log.size(), 6u);
        EXPECT_EQ(log[0], "listener.begin");
        EXPECT_EQ(log[1], "frame.begin");
        EXPECT_EQ(log[4], "frame.end");
        EXPECT_EQ(log[5], "listener.end");
    }

    parameter.setValue(0.5f);
    log.clear();
    EXPECT_FALSE(window->wheel(CPoint(31, 41), 0.0f, 1.0f));   // corner: outside the circle
    knob->setEnabled(false);
    EXPECT_FALSE(window->wheel(kCentre, 0.0f, 1.0f));
    knob->setEnabled(true);
    knob->setMouseEnabled(false);
    // Called on the knob itself and not through the window, so it is the knob's own check of the
    // mouse setting that is tested.
    EXPECT_FALSE(knob->onWheel(kCentre, 1.0f, 0));
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 0.5f);
    EXPECT_TRUE(log.empty());
}

TEST_F(Meruv_AnimKnobTest, WindowShowsTheFilmstripFrameOfTheValueCrossFadedBetweenFrames)
{
    Meruv_AnimKnob* knob = addKnob();
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        // Dividing by kFrames - 1 puts the value exactly on frame k: 0, 0.25, 0.5, 0.75 and 1.
        // Nothing is mixed then, so the colour must match with no tolerance.
        knob->setValue(float(k) / float(kFrames - 1));
        tick();
        EXPECT_TRUE(colourIs(shown(), colourOfFrame(k), 0));
        EXPECT_TRUE(colourIs(window->windowPixel(30, 40), colourOfFrame(k), 0));
        EXPECT_TRUE(colourIs(window->windowPixel(49, 59), colourOfFrame(k), 0));
        // The right edge is exclusive: column 49 still belongs to the knob and column 50 already
        // shows the background.
        EXPECT_TRUE(colourIs(window->windowPixel(50, 50), kBlackCColor, 0));
        EXPECT_FALSE(knob->isDirty());
    }
    // Half way between frames 1 and 2: both at about half strength.
    knob->setValue(0.375f);
    tick();
    const CColor a = colourOfFrame(1);
    const CColor b = colourOfFrame(2);
    EXPECT_TRUE(
        colourIs(shown(), CColor{uint8_t((a.red + b.red) / 2), uint8_t((a.green + b.green) / 2), 0, 255}));
    // A quarter of the way: three quarters of frame 1.
    knob->setValue(0.3125f);
    tick();
    EXPECT_TRUE(colourIs(
        shown(), CColor{uint8_t((3 * a.red + b.red) / 4), uint8_t((3 * a.green + b.green) / 4), 0, 255}));
    // Values past the ends show the end frames.
    knob->setValue(1.5f);
    tick();
    EXPECT_TRUE(colourIs(shown(), colourOfFrame(kFrames - 1), 0));
}

TEST_F(Meruv_AnimKnobTest, DisabledKnobIsDimmed)
{
    Meruv_AnimKnob* knob = addKnob();
    knob->setValue(1.0f);
    knob->setEnabled(false);
    tick();
    // A disabled knob is drawn at 60 / 255 of its strength. Over the black background the last
    // frame's red of 240 becomes 240 * 60 / 255, about 56.
    const CColor full = colourOfFrame(kFrames - 1);
    EXPECT_TRUE(
        colourIs(shown(), CColor{uint8_t(full.red * 60 / 255), uint8_t(full.green * 60 / 255), 0, 255}));
    knob->setEnabled(true);
    tick();
    EXPECT_TRUE(colourIs(shown(), full, 0));
}

TEST_F(Meruv_AnimKnobTest, AutomationGlidesOverRedrawsWhileADragShowsTheFinalFrameAtOnce)
{
    Meruv_AnimKnob* knob = addKnob();
    knob->setSmoothing(true);
    parameter.setValue(1.0f);   // host automation on the main thread
    // The value itself arrives at once; only the shown value, and with it the picture, lags
    // behind.
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    EXPECT_TRUE(knob->isDirty());
    std::vector<float> shownValues;
    int redraws = 0;
    // The limit of 50 ends the loop for a glide that never settles; the checks below then fail
    // instead of the test hanging.
    while (knob->isDirty() && redraws < 50) {
        tick();
        ++redraws;
        shownValues.push_back(knob->getShownValue());
    }
    EXPECT_FALSE(knob->isDirty());   // the redraws stop once arrived
    EXPECT_GE(redraws, 5);
    EXPECT_LT(redraws, 20);
    // The first redraw covers half the distance from 0 to 1, and the last one has to land on the
    // target exactly, not just near it.
    EXPECT_NEAR(shownValues.front(), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(shownValues.back(), 1.0f);
    EXPECT_TRUE(colourIs(shown(), colourOfFrame(kFrames - 1), 0));

    // First redraw after a jump back to 0 shows the middle frame, not the end.
    parameter.setValue(0.0f);
    tick();
    EXPECT_TRUE(colourIs(shown(), colourOfFrame(2), 0));
    // Gives the glide back to 0 more than enough redraws to settle, so that the drag starts from a
    // resting picture.
    for (int i = 0; i < 30; ++i)
        tick();

    // A drag moves the picture with the mouse.
    dragUp(knob, {200});
    tick();
    EXPECT_TRUE(colourIs(shown(), colourOfFrame(kFrames - 1), 0));
    EXPECT_FALSE(knob->isDirty());

    // Reappearing after being hidden shows the value at once.
    knob->setVisible(false);
    // The parameter changes while the knob is hidden. One redraw after it returns must already
    // show frame 0; a glide would still be on its way from frame 4.
    parameter.setValue(0.0f);
    knob->setVisible(true);
    tick();
    EXPECT_TRUE(colourIs(shown(), colourOfFrame(0), 0));
}

TEST_F(Meruv_AnimKnobTest, AutomationFromAnotherThreadIsAppliedOnTheNextIdleTick)
{
    Meruv_AnimKnob* knob = addKnob();
    std::thread host([this] { parameter.setValue(1.0f); });
    host.join();
    EXPECT_FLOAT_EQ(knob->getValue(), 0.0f);   // nothing touched off the main thread
    tick();
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    // A further tick before the pixel is read, so the check does not depend on the tick that
    // applied the value also having redrawn the knob.
    tick();
    EXPECT_TRUE(colourIs(shown(), colourOfFrame(kFrames - 1), 0));
}

TEST_F(Meruv_AnimKnobTest, RecordBuildsABoundKnobAndCopiesAreIndependent)
{
    // Both parameters are local and are destroyed when this test ends, before the fixture's
    // destructor clears the frame. That is why the test has to remove the knob itself.
    Tarsis::ParameterProperty enable;
    Tarsis::ParameterProperty secondary;
    setUp(enable, 0.0f, 1.0f, 1.0f, 1.0f, Tarsis::kUnitOnOff, 90);
    setUp(secondary, 0.0f, 10.0f, 0.0f, 7.0f, Tarsis::kUnitNumber, 91);
    parameter.setValue(0.75f);
    {
        Meruv_AnimKnob::CInfo info;
        info.setRect(kKnobRect);
        // This tag does not survive: attaching the parameter replaces it with the parameter's
        // numeric id, 17.
        info.mTag = 5;
        info.mAttachedProperty = &parameter;
        info.mEnableProperty = &enable;
        info.mSecondaryProperty = &secondary;
        info.mBitmap = strip;
        // The strip is 100 rows high with 20 per frame, which gives 5.
        info.mFrameCount = 65;   // replaced by the count the strip's height gives
        info.mFrameHeight = kSide;
        info.mSnapOn = true;
        info.mSnapPoint = 0.4f;
        info.mSnapSize = 0.1f;
        info.mZoomFactor = 4.0f;
        info.mSmoothing = true;
        CView* view = info.createObject();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(info.mCreatedObject, view);
        auto* knob = static_cast<Meruv_AnimKnob*>(view);
        frame->addView(knob);
        EXPECT_TRUE(knob->isTypeOf("Meruv_AnimKnob") && knob->isTypeOf("CAnimKnob") &&
                    knob->isTypeOf("CKnob") && knob->isTypeOf("CControl") && knob->isTypeOf("CView"));
        EXPECT_STREQ(knob->getClassName(), "Meruv_AnimKnob");
        EXPECT_EQ(knob->getTag(), 17);   // the parameter's numeric id
        EXPECT_EQ(knob->getSubPixmaps(), kFrames);
        EXPECT_EQ(knob->getHitRadius(), 10);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);
        EXPECT_FLOAT_EQ(knob->getShownValue(), 0.75f);   // no glide on first show
        EXPECT_FLOAT_EQ(knob->getSecondaryValue(), 7.0f);
        EXPECT_FLOAT_EQ(knob->getZoomFactor(), 4.0f);
        secondary.setValue(3.0f);
        EXPECT_FLOAT_EQ(knob->getSecondaryValue(), 3.0f);
        // The enable parameter switches the whole knob: 0 disables it, and it is set back to 1
        // before the copy is made.
        enable.setValue(0.0f);
        EXPECT_FALSE(knob->getEnabled());
        enable.setValue(1.0f);

        // A copy has a picture of its own and follows the same parameter.
        auto* copy = static_cast<Meruv_AnimKnob*>(knob->newCopy());
        // The data pointers differ, so each knob draws into a buffer of its own and neither can
        // paint over the other's picture.
        EXPECT_NE(copy->getImage().data, knob->getImage().data);
        EXPECT_EQ(copy->getImage().width, 20u);
        EXPECT_TRUE(copy->getUseSnap());
        parameter.setValue(0.25f);
        // The copy hears the parameter without having been added to a frame. It therefore belongs
        // to the test alone and is released directly.
        EXPECT_FLOAT_EQ(copy->getValue(), 0.25f);
        copy->forget();

        // Resizing gives the picture a buffer of the new size.
        CRect bigger(30, 40, 70, 80);
        knob->setViewSize(bigger);
        EXPECT_EQ(knob->getImage().width, 40u);
        EXPECT_EQ(knob->getImage().height, 40u);
        frame->removeAll(true);   // the knob stops listening before the parameters go
    }
    // With the knob gone, these writes must not reach it; a registration left behind would call
    // into a destroyed object.
    enable.setValue(0.0f);
    parameter.setValue(0.5f);
}

// A dial built on the record knob that adds a member and draws itself (as the big dials of the
// editors do): the record's settings, drags and notifications all reach it.
class CDerivedDial : public Meruv_AnimKnob
{
public:
    CDerivedDial(CInfo* info, CColor colour) : Meruv_AnimKnob(info), mColour(colour) {}
    void draw(CDrawContext* context) override
    {
        // A bar as wide as the value, in the dial's own colour.
        context->setFillColor(mColour);
        context->drawRect(CRect(mSize.left, mSize.top, mSize.left + mSize.width() * getValue(), mSize.bottom),
                          kDrawFilled);
        // This draw replaces the base class's version completely, so it has to clear the dirty
        // flag itself.
        setDirty(false);
    }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override
    {
        // The call has to be passed on after counting, because the base class is what takes the
        // new value over into the knob.
        ++notifications;
        Meruv_AnimKnob::parameterChanged(parameter);
    }
    int notifications = 0;

private:
    CColor mColour;
};

TEST_F(Meruv_AnimKnobTest, RecordKnobServesAsTheBaseOfADerivedDial)
{
    parameter.setValue(0.5f);
    Meruv_AnimKnob::CInfo info;
    // The dial is 100 pixels wide, so the bar's edge is easy to work out: at 0.5 it lies at 20 +
    // 50 = 70, between the two pixels read below. The hit radius of 50 is again half the width.
    info.setRect(CRect(20, 100, 120, 110));
    info.mAttachedProperty = &parameter;
    info.mSnapOn = true;
    info.mSnapPoint = 0.5f;
    info.mSnapSize = 0.1f;
    info.mStepped = false;
    auto* dial = new CDerivedDial(&info, kRedCColor);
    frame->addView(dial);
    tick();
    EXPECT_FLOAT_EQ(dial->getValue(), 0.5f);
    EXPECT_TRUE(dial->getUseSnap());
    EXPECT_EQ(dial->getHitRadius(), 50);
    EXPECT_TRUE(colourIs(window->windowPixel(65, 105), kRedCColor));
    EXPECT_TRUE(colourIs(window->windowPixel(75, 105), kBlackCColor));

    parameter.setValue(0.9f);   // the derived dial hears its parameter
    // Exactly one: taking over the value while the dial was being built is not counted. During the
    // base constructor the derived override is not yet in effect.
    EXPECT_EQ(dial->notifications, 1);
    tick();
    // At 0.9 the bar reaches to 20 + 90 = 110, so column 105 is now covered.
    EXPECT_TRUE(colourIs(window->windowPixel(105, 105), kRedCColor));
    // A drag from the snap point: the record's snap zone holds 0.5 for 20 pixels either way.
    parameter.setValue(0.5f);
    window->mouseDown(CPoint(70, 105), kLButton);
    window->mouseMove(CPoint(70, 90), kLButton);
    // 15 pixels up are still inside the 20 pixels of dead zone above the snap point. The next
    // move, 50 pixels from the start, leaves 30 beyond the zone: 0.5 + 30 / 200 = 0.65.
    EXPECT_FLOAT_EQ(parameter.getCurrentValue_normalized(), 0.5f);
    window->mouseMove(CPoint(70, 55), kLButton);
    EXPECT_NEAR(parameter.getCurrentValue_normalized(), 0.65f, 1e-5f);
    window->mouseUp(CPoint(70, 55), kLButton);
    frame->removeAll(true);
}

TEST_F(Meruv_AnimKnobTest, ReadoutFollowsHoverAndDragAndClearsWhenReleasedOutside)
{
    addKnob();
    parameter.setValue(0.5f);
    EXPECT_EQ(window->mouseMove(CPoint(31, 41), 0), kMouseDownNoTarget);   // corner: not the knob
    // Sets the marker again after the move over the corner, so a change below can come only from
    // the pointer entering the knob.
    frame->readout = "unset";
    window->mouseMove(kCentre, 0);
    EXPECT_NE(frame->readout, "unset");
    EXPECT_NE(frame->readout, "");
    const std::string half = frame->readout;

    window->mouseDown(kCentre, kLButton);
    // 50 pixels up take the value from 0.5 to 0.75, so the text has to differ from the one kept
    // above.
    window->mouseMove(CPoint(40, 0), kLButton);
    EXPECT_NE(frame->readout, half);   // follows the drag
    EXPECT_NE(frame->readout, "");
    window->mouseUp(CPoint(120, 0), kLButton);   // released outside the knob
    // Empty, not the last value: the release came at (120, 0), so the pointer is no longer over
    // the knob.
    EXPECT_EQ(frame->readout, "");
}

TEST_F(Meruv_AnimKnobTest, MouseOverBitmapIsKeptWithOneReference)
{
    Meruv_AnimKnob* knob = addKnob();
    CBitmap* over = new CBitmap();
    CBitmap* other = new CBitmap();
    knob->setMouseOverBitmap(over);
    knob->setMouseOverBitmap(nullptr);   // ignored
    EXPECT_EQ(knob->getMouseOverBitmap(), over);
    // One reference belongs to the test and one to the knob. Replacing the bitmap gives the knob's
    // reference back, and destroying the knob does the same for the second bitmap.
    EXPECT_EQ(over->getNbReference(), 2);
    knob->setMouseOverBitmap(other);
    EXPECT_EQ(over->getNbReference(), 1);
    frame->removeAll(true);
    EXPECT_EQ(other->getNbReference(), 1);
    // The test's own references are the last ones left by now.
    over->forget();
    other->forget();
}

}   // namespace
