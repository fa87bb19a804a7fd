// The action button: frame geometry, momentary and toggle presses with their host gestures and
// listener reports, the cross-fade on the fake clock, parameter changes from another thread.
#include "Meruv_ActionButton.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace Meruv;

namespace {

using Log = std::vector<std::string>;

// The two colours use separate full channels, blue for off and green for on, so a pixel taken
// during a cross-fade shows the strength of both frames at once: half way, each channel is near
// 128.
const CColor kOffColor{0, 0, 255, 255};
const CColor kOnColor{0, 255, 0, 255};
constexpr long kBypassTag = 0x42595053;   // 'BYPS'

// Logs the host gestures the editor would pass on, with the parameter's value at that moment.
class CGestureFrame : public CFrame
{
public:
    CGestureFrame(const CRect& size, void* parent, Log* log) : CFrame(size, parent, nullptr), mLog(log) {}
    void beginEdit(Tarsis::ParameterProperty* p) override { record("begin", p); }
    void endEdit(Tarsis::ParameterProperty* p) override { record("end", p); }
    void performEdit(Tarsis::ParameterProperty* p) override { record("perform", p); }

private:
    // The value is read from the parameter during the call, not afterwards. A log line therefore
    // tells whether a gesture step came before or after the parameter was written, and the
    // expected logs below depend on that.
    void record(const char* what, Tarsis::ParameterProperty* p)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%s %.1f", what, p->getCurrentValue());
        mLog->push_back(text);
    }
    Log* mLog;
};

// Reports go to whichever log the test hands in. Given the fixture's log, they interleave with the
// host gestures and the order between the two can be checked; given a log of its own, they stay
// apart from them.
class CListener : public CControlListener
{
public:
    explicit CListener(Log* log) : mLog(log) {}
    void valueChanged(CControl* control) override
    {
        char text[64];
        std::snprintf(text, sizeof(text), "value %.1f", control->getValue());
        mLog->push_back(text);
    }

private:
    Log* mLog;
};

// A width x height bitmap: the off colour on top, the on colour in the lower half.
CBitmap* twoFrameBitmap(int width, int height)
{
    // The new bitmap goes to the caller together with its first reference, which the caller has to
    // give back with forget().
    auto* bitmap = new CBitmap();
    bitmap->setSize(width, height);
    CDrawContext* context = bitmap->getDrawContext();
    context->setFillColor(kOffColor);
    context->drawRect(CRect(0, 0, width, height / 2), kDrawFilled);
    context->setFillColor(kOnColor);
    context->drawRect(CRect(0, height / 2, width, height), kDrawFilled);
    return bitmap;
}

// Buttons, frame and bitmap are reference counted, while the parameter, the log and the platform
// are plain members. The destructor body runs before any member is destroyed, so the buttons are
// gone while the parameter they are attached to and the log the frame writes to still exist.
class ActionButtonTest : public ::testing::Test
{
protected:
    ActionButtonTest()
    {
        parameter.setID("Bypass");
        frame = new CGestureFrame(CRect(0, 0, 200, 150), &platform, &log);
        frame->setBackgroundColor(kBlackCColor);
        // This has to follow the construction of the frame, because the platform answers with the
        // headless window it made last.
        window = platform.getLastFrame();
        bitmap = twoFrameBitmap(40, 60);
    }
    ~ActionButtonTest() override
    {
        // Buttons first, then the frame that holds them, and last the fixture's own reference to
        // the bitmap they draw from.
        frame->removeAll(true);
        frame->forget();
        bitmap->forget();
    }

    // A button on the parameter at (10, 10), in the frame.
    Meruv_ActionButton* addButton(long style, bool fade = false, Tarsis::ParameterProperty* p = nullptr)
    {
        // A frame height of 0 makes the button take half the bitmap: 40 x 30 pixels out of 40 x
        // 60. The view itself is 100 x 100, which leaves room inside it where a press or a pixel
        // misses the frame rectangle.
        auto* button = new Meruv_ActionButton(CRect(10, 10, 110, 110), p != nullptr ? p : &parameter, bitmap,
                                              0, fade, 1.0f);
        button->setKnobActionStyle(style);
        frame->addView(button);
        // One idle pass draws the button, so pixel() can be read straight after addButton.
        frame->idle();
        return button;
    }
    CColor pixel(int x, int y) const { return window->windowPixel(x, y); }

    Tarsis::ParameterProperty parameter;
    Log log;
    CHeadlessPlatform platform;
    CGestureFrame* frame = nullptr;
    CHeadlessFrame* window = nullptr;
    CBitmap* bitmap = nullptr;
};

}   // namespace

TEST_F(ActionButtonTest, FrameRectangleFollowsTheBitmap)
{
    struct Case
    {
        const char* name;
        bool withBitmap;
        int frameHeight;
        int expectedHeight;
        CRect expectedFrame;
    };
    // The frame rectangle starts at the view's top left corner and takes its width from the
    // bitmap. With no height given, 60 / 2 = 30 rows put the bottom at 10 + 30 = 40; a given 20
    // puts it at 30. Without a bitmap it is the whole view.
    const Case cases[] = {
        {"half the bitmap", true, 0, 30, CRect(10, 10, 50, 40)},
        {"given height", true, 20, 20, CRect(10, 10, 50, 30)},
        {"no bitmap", false, 0, 0, CRect(10, 10, 110, 110)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = new Meruv_ActionButton(CRect(10, 10, 110, 110), nullptr, 0,
                                              c.withBitmap ? bitmap : nullptr, c.frameHeight, false, 1.0f);
        EXPECT_EQ(button->getFrameHeight(), c.expectedHeight);
        EXPECT_EQ(button->getFrameRect(), c.expectedFrame);
        EXPECT_EQ(button->getKnobActionStyle(), Meruv_ActionButton::kToggle);
        EXPECT_FALSE(button->getState());
        // These buttons never enter the frame, so the test holds the only reference and releases
        // it here.
        button->forget();
    }
    Meruv_ActionButton* button = addButton(Meruv_ActionButton::kToggle);
    CRect moved(60, 70, 160, 140);
    button->setViewSize(moved, true);
    // The 40 x 30 size stays and only the origin moves: 60 + 40 = 100 and 70 + 30 = 100.
    EXPECT_EQ(button->getFrameRect(), CRect(60, 70, 100, 100));
}

TEST_F(ActionButtonTest, DrawsTheOffOrOnFrameIntoTheFrameRectangle)
{
    Meruv_ActionButton* button = addButton(Meruv_ActionButton::kToggle);
    // The two points lie just inside opposite corners of the frame rectangle (10, 10, 50, 40), so
    // together they show that the off frame fills it.
    EXPECT_EQ(pixel(12, 12), kOffColor);
    EXPECT_EQ(pixel(48, 38), kOffColor);
    EXPECT_EQ(pixel(12, 45), kBlackCColor);   // inside the view, below the frame rectangle
    EXPECT_EQ(pixel(55, 12), kBlackCColor);   // beside it

    button->setValue(1.0f);
    frame->idle();
    EXPECT_TRUE(button->getState());
    EXPECT_EQ(pixel(12, 12), kOnColor);
    EXPECT_EQ(pixel(48, 38), kOnColor);
    EXPECT_FALSE(button->isDirty());

    // The offset moves where the frames are taken from: 15 rows down, the off frame shows the
    // on colour in its lower half.
    button->setValue(0.0f);
    // The off frame now takes bitmap rows 15 to 44 instead of 0 to 29. Window row 12 shows row 2 +
    // 15 = 17, still blue, and window row 38 shows row 28 + 15 = 43, past the colour change at 30.
    button->setOffset(CPoint(0, 15));
    frame->idle();
    EXPECT_EQ(pixel(12, 12), kOffColor);
    EXPECT_EQ(pixel(12, 38), kOnColor);
}

TEST_F(ActionButtonTest, MomentaryPressWritesOneAndReleaseZeroInOneGesture)
{
    CListener listener(&log);
    Meruv_ActionButton* button = addButton(Meruv_ActionButton::kMomentary);
    button->setListener(&listener);
    log.clear();

    EXPECT_EQ(window->mouseDown(CPoint(20, 20), kLButton), 1);
    EXPECT_TRUE(button->getState());
    EXPECT_EQ(parameter.getCurrentValue(), 1.0f);
    // The press sets the level to 128 although this button was built without a fade.
    EXPECT_FLOAT_EQ(button->getFadeLevel(), 128.0f);
    EXPECT_EQ(window->mouseUp(CPoint(20, 20), kLButton), 1);
    EXPECT_FALSE(button->getState());
    EXPECT_EQ(parameter.getCurrentValue(), 0.0f);
    EXPECT_EQ(button->getValue(), 0.0f);
    // The press opens the gesture, repeats the unchanged value and then writes 1; the release
    // writes 0 and closes it. On the press the host hears the new value before the listener does,
    // on the release after it.
    const Log expected = {"begin 0.0", "perform 0.0", "perform 1.0", "value 1.0",
                          "value 0.0", "perform 0.0", "end 0.0"};
    EXPECT_EQ(log, expected);
}

TEST_F(ActionButtonTest, ListenerButtonReportsWithoutParameterOrGesture)
{
    // A log of its own for the listener, so that the fixture's log would hold nothing but host
    // gestures and can be checked for being empty.
    Log reports;
    CListener listener(&reports);
    auto* button =
        new Meruv_ActionButton(CRect(10, 10, 110, 110), &listener, kBypassTag, bitmap, 0, false, 1.0f);
    button->setKnobActionStyle(Meruv_ActionButton::kMomentary);
    frame->addView(button);
    EXPECT_EQ(button->getTag(), kBypassTag);
    // A button without a fade rests at the full level even while it is off. The fading button
    // further down rests at 0 instead.
    EXPECT_FLOAT_EQ(button->getFadeLevel(), 255.0f);
    window->click(CPoint(20, 20), kLButton);
    EXPECT_EQ(reports, (Log{"value 1.0", "value 0.0"}));
    EXPECT_TRUE(log.empty());   // no parameter: no host gesture
}

TEST_F(ActionButtonTest, TogglePressedTwiceWithTheRightButton)
{
    Meruv_ActionButton* button = addButton(Meruv_ActionButton::kToggle);
    log.clear();
    window->click(CPoint(20, 20), kRButton);
    EXPECT_EQ(parameter.getCurrentValue(), 1.0f);
    EXPECT_TRUE(button->getState());
    window->click(CPoint(20, 20), kRButton);
    EXPECT_EQ(parameter.getCurrentValue(), 0.0f);
    EXPECT_FALSE(button->getState());
    // Each click is a complete gesture: it begins with the old value and ends with the new one,
    // which then stays, unlike a momentary press. There are no value lines because this button has
    // no listener.
    const Log expected = {"begin 0.0", "perform 0.0", "perform 1.0", "end 1.0",
                          "begin 1.0", "perform 1.0", "perform 0.0", "end 0.0"};
    EXPECT_EQ(log, expected);
    frame->idle();
    EXPECT_EQ(pixel(12, 12), kOffColor);
}

TEST_F(ActionButtonTest, PressesThatDoNotCountChangeNothing)
{
    struct Case
    {
        const char* name;
        long style;
        // The point (20, 60) is inside the view but below the frame rectangle, whose bottom edge
        // is at 40.
        CPoint where;
        int64_t buttons;
    };
    const Case cases[] = {
        {"middle button", Meruv_ActionButton::kToggle, CPoint(20, 20), kMButton},
        {"below the frame rectangle", Meruv_ActionButton::kToggle, CPoint(20, 60), kLButton},
        {"momentary, below the frame rectangle", Meruv_ActionButton::kMomentary, CPoint(20, 60), kLButton},
        {"another action style", 2, CPoint(20, 20), kLButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meruv_ActionButton* button = addButton(c.style);
        log.clear();
        // The handlers are called directly and answer 1 even for a press that is ignored, so the
        // return value does not tell whether a press counted; only the state, the parameter and
        // the log do.
        EXPECT_EQ(button->onMouseDown(c.where, c.buttons), 1);
        EXPECT_EQ(button->onMouseUp(c.where, c.buttons), 1);
        EXPECT_FALSE(button->getState());
        EXPECT_EQ(parameter.getCurrentValue(), 0.0f);
        // Another action style still brackets its press; ignored presses send the host nothing.
        if (c.style == 2)
            EXPECT_EQ(log, (Log{"begin 0.0", "perform 0.0", "perform 0.0", "end 0.0"}));
        else
            EXPECT_TRUE(log.empty());
        // Each case adds a fresh button at the same place, so the last one must go before the next
        // is attached to the same parameter.
        frame->removeAll(true);
    }
}

TEST_F(ActionButtonTest, FadeTakes360MillisecondsOfRedraws)
{
    Meruv_ActionButton* button = addButton(Meruv_ActionButton::kToggle, true);
    EXPECT_FLOAT_EQ(button->getFadeLevel(), 0.0f);
    EXPECT_EQ(pixel(12, 12), kOffColor);

    button->setValue(1.0f);
    // Moving the fake clock does not redraw by itself; the level is worked out in the idle pass
    // that follows. The full way of 255 takes 360 ms, so 180 ms give 255 * 180 / 360 = 127.5.
    platform.advance(180);
    frame->idle();
    EXPECT_NEAR(button->getFadeLevel(), 127.5f, 0.01f);
    // The button stays dirty until the fade arrives, which is what brings the next redraw.
    EXPECT_TRUE(button->isDirty());
    const CColor half = pixel(12, 12);
    EXPECT_NEAR(half.green, 127, 3);
    EXPECT_NEAR(half.blue, 128, 3);

    platform.advance(180);
    frame->idle();
    EXPECT_FLOAT_EQ(button->getFadeLevel(), 255.0f);
    EXPECT_FALSE(button->isDirty());
    EXPECT_EQ(pixel(12, 12), kOnColor);

    // Switching off fades back; a long pause is one full step, not more.
    button->setValue(0.0f);
    // At 255 levels per 360 ms, five seconds would be worth about 3540 levels, so the level has to
    // stop at 0 instead of running past it.
    platform.advance(5000);
    frame->idle();
    EXPECT_FLOAT_EQ(button->getFadeLevel(), 0.0f);
    EXPECT_FALSE(button->isDirty());
    EXPECT_EQ(pixel(12, 12), kOffColor);

    // A momentary press starts half-lit and fades down after the release.
    button->setKnobActionStyle(Meruv_ActionButton::kMomentary);
    window->mouseDown(CPoint(20, 20), kLButton);
    EXPECT_FLOAT_EQ(button->getFadeLevel(), 128.0f);
    window->mouseUp(CPoint(20, 20), kLButton);
    platform.advance(90);
    frame->idle();
    // 90 ms are a quarter of the full fade time: 255 / 4 = 63.75 levels down from the 128 the
    // press had set.
    EXPECT_NEAR(button->getFadeLevel(), 128.0f - 63.75f, 0.01f);
    EXPECT_TRUE(button->isDirty());
}

TEST_F(ActionButtonTest, ParameterStateWithoutTouchingTheFade)
{
    // The parameter is on before the button exists, so the button has to start fully lit instead
    // of fading up from 0.
    parameter.setValue(1.0f);
    Meruv_ActionButton* button = addButton(Meruv_ActionButton::kToggle, true);
    EXPECT_TRUE(button->getState());
    EXPECT_FLOAT_EQ(button->getFadeLevel(), 255.0f);
    EXPECT_EQ(pixel(12, 12), kOnColor);

    parameter.setValue(0.0f);
    // A change made on the main thread reaches the state at once, without an idle pass. The level
    // still reads 255 because nothing has been redrawn since, and the dirty flag marks the redraw
    // as due.
    EXPECT_FALSE(button->getState());
    EXPECT_FLOAT_EQ(button->getFadeLevel(), 255.0f);
    EXPECT_TRUE(button->isDirty());

    // Values from 0.5 up count as on.
    parameter.setValue(0.5f);
    EXPECT_TRUE(button->getState());
}

TEST_F(ActionButtonTest, ParameterChangedOnAnotherThreadWaitsForTheIdleTick)
{
    Meruv_ActionButton* button = addButton(Meruv_ActionButton::kToggle);
    std::thread audio([this] { parameter.setValue(1.0f); });
    // Joining first means the write is complete before the checks, so the state that is still off
    // shows a change held back for the idle pass, not one that has yet to happen.
    audio.join();
    EXPECT_FALSE(button->getState());
    EXPECT_EQ(pixel(12, 12), kOffColor);
    frame->idle();
    EXPECT_TRUE(button->getState());
    EXPECT_EQ(pixel(12, 12), kOnColor);
}

TEST_F(ActionButtonTest, CopiesAndReleasedButtons)
{
    Meruv_ActionButton* button = addButton(Meruv_ActionButton::kMomentary, true);
    button->setOffset(CPoint(0, 4));
    auto* copy = static_cast<Meruv_ActionButton*>(button->newCopy());
    EXPECT_EQ(copy->getFrameRect(), button->getFrameRect());
    EXPECT_EQ(copy->getFrameHeight(), 30);
    EXPECT_EQ(copy->getKnobActionStyle(), Meruv_ActionButton::kMomentary);
    EXPECT_TRUE(copy->getFade());
    EXPECT_EQ(copy->getOffset(), CPoint(0, 4));
    // The copy takes over the look and the action style but not the parameter, so it has to be
    // attached before it can follow one.
    EXPECT_EQ(copy->getAttachedProperty(), nullptr);
    EXPECT_STREQ(copy->getClassName(), "Meruv_ActionButton");
    for (const char* name : {"Meruv_ActionButton", "CControl", "CView"})
        EXPECT_TRUE(copy->isTypeOf(name)) << name;
    EXPECT_FALSE(copy->isTypeOf("CParamDisplay"));
    copy->forget();

    // A released button is no longer called by its parameter (sanitizers watch).
    frame->removeAll(true);
    parameter.setValue(1.0f);
    // Attaching another parameter leaves the first behind.
    Tarsis::ParameterProperty other;
    Meruv_ActionButton* second = addButton(Meruv_ActionButton::kToggle, false, &other);
    EXPECT_FALSE(second->getState());
    second->setAttachedProperty(&parameter);
    // Attaching takes over the parameter's present value, the 1 set above, without waiting for a
    // change. It also matters for lifetime: the local parameter is destroyed at the end of this
    // test, before the fixture removes the button.
    EXPECT_TRUE(second->getState());
    other.setValue(0.0f);
    EXPECT_TRUE(second->getState());
}
