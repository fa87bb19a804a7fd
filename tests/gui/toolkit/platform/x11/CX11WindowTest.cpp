// The editor window under Xvfb: embedding, size, blit and Expose, and input driven by xdotool.
#include "CX11Window.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "CMACBitmap.h"
#include "X11Errors.h"
#include "X11TestSupport.h"

namespace Meruv::X11 {
namespace {

// Runs the window against a live X server over two connections: the fixture's plays the host and
// owns the parent window, and CX11Window opens its own. xdotool injects input, the pump helpers
// let the window process it, and the recording listener turns each mouse, wheel and key callback
// into one entry. The translation tests take the listener's size as a mark before new input and
// search from there, so an earlier event cannot answer for a later one. What the host connection
// changes needs an XSync before the other side can rely on it.
struct Recorded
{
    enum Kind
    {
        kDown,
        kUp,
        kMoved,
        kExited,
        kWheel,
        kKeyDown,
        kKeyUp
    } kind = kDown;
    double x = 0;
    double y = 0;
    int64_t buttons = 0;
    // Stays -1 for anything but a wheel event, which reports 0 for horizontal and 1 for vertical.
    int32_t axis = -1;
    float distance = 0;
    // Filled in only by onKeyDown and onKeyUp; for the other kinds it keeps its default.
    TranslatedKey key;
};

Recorded makeEvent(Recorded::Kind kind, double x = 0, double y = 0, int64_t buttons = 0, int32_t axis = -1,
                   float distance = 0)
{
    Recorded event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.buttons = buttons;
    event.axis = axis;
    event.distance = distance;
    return event;
}

class CRecordingListener : public IX11WindowListener
{
public:
    void onMouseDown(double x, double y, int64_t buttons) override
    {
        add(makeEvent(Recorded::kDown, x, y, buttons));
    }
    void onMouseUp(double x, double y, int64_t buttons) override
    {
        add(makeEvent(Recorded::kUp, x, y, buttons));
    }
    void onMouseMoved(double x, double y, int64_t buttons) override
    {
        add(makeEvent(Recorded::kMoved, x, y, buttons));
    }
    void onMouseExited(double x, double y, int64_t buttons) override
    {
        add(makeEvent(Recorded::kExited, x, y, buttons));
    }
    void onWheel(double x, double y, int32_t axis, float distance, int64_t buttons) override
    {
        add(makeEvent(Recorded::kWheel, x, y, buttons, axis, distance));
    }
    // The key is copied before the answer is given, so the entry shows what the window passed in,
    // whatever keyAnswer says.
    int64_t onKeyDown(TranslatedKey& key) override
    {
        Recorded event = makeEvent(Recorded::kKeyDown);
        event.key = key;
        add(event);
        return keyAnswer;
    }
    int64_t onKeyUp(TranslatedKey& key) override
    {
        Recorded event = makeEvent(Recorded::kKeyUp);
        event.key = key;
        add(event);
        return 1;
    }

    // The first recorded event of this kind from index `from` on, or null.
    const Recorded* find(Recorded::Kind kind, size_t from = 0) const
    {
        for (size_t i = from; i < mEvents.size(); ++i)
            if (mEvents[i].kind == kind)
                return &mEvents[i];
        return nullptr;
    }
    // Holds copies rather than pointers into mEvents, which could dangle once the vector grows, so
    // a test can keep the list while it pumps on.
    std::vector<Recorded> all(Recorded::Kind kind, size_t from) const
    {
        std::vector<Recorded> found;
        for (size_t i = from; i < mEvents.size(); ++i)
            if (mEvents[i].kind == kind)
                found.push_back(mEvents[i]);
        return found;
    }
    size_t count(Recorded::Kind kind) const
    {
        size_t n = 0;
        for (const Recorded& event : mEvents)
            n += event.kind == kind ? 1 : 0;
        return n;
    }
    size_t size() const { return mEvents.size(); }
    void clear() { mEvents.clear(); }

    // The answer to each key press. With 1 the key counts as used and stays in the editor; with -1
    // the window hands it on to the host.
    int64_t keyAnswer = 1;
    bool takesKeys = true;   // as if a control that takes keys had the focus
    bool wantsKeys() const override { return takesKeys; }

private:
    void add(const Recorded& event) { mEvents.push_back(event); }
    std::vector<Recorded> mEvents;
};

class CX11WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        // The host: its own connection and a plain top-level window, as a DAW gives one.
        mHost = XOpenDisplay(nullptr);
        ASSERT_NE(mHost, nullptr);
        mHostWindow = XCreateSimpleWindow(mHost, DefaultRootWindow(mHost), 10, 10, 400, 300, 0, 0, 0xffffff);
        XMapWindow(mHost, mHostWindow);
        // Requests on separate connections have no order between them. The round trip makes sure
        // the server knows the host window before open names it as the parent.
        XSync(mHost, False);
        ASSERT_TRUE(mWindow.open(mHostWindow, 0, 0, 200, 120));
        mWindow.setListener(&mListener);
        Drive::pumpFor(mWindow, 100);
    }
    void TearDown() override
    {
        // The child closes before its parent goes: XDestroyWindow takes subwindows along, and the
        // window would then be closing something the server no longer has.
        mWindow.close();
        // Null when SetUp skipped for want of a display; googletest runs TearDown even then.
        if (mHost != nullptr) {
            XDestroyWindow(mHost, mHostWindow);
            XCloseDisplay(mHost);
        }
    }

    // Waits until an event of this kind arrived after index from.
    const Recorded* waitFor(Recorded::Kind kind, size_t from)
    {
        // The result of the wait is not used. The search runs once more afterwards, so a wait that
        // ended without the event gives null, which the callers check for.
        Drive::pumpUntil(mWindow, [&] { return mListener.find(kind, from) != nullptr; });
        return mListener.find(kind, from);
    }

    Display* mHost = nullptr;
    Window mHostWindow = 0;
    CX11Window mWindow;
    CRecordingListener mListener;
};

TEST_F(CX11WindowTest, IsAChildOfTheHostWindowAndFollowsTheEditorSize)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Asked over the host's connection, so the answer is the server's own view of the tree and not
    // what the window remembers.
    ASSERT_TRUE(XQueryTree(mHost, mWindow.window(), &root, &parent, &children, &count));
    // Xlib allocates the child list and leaves freeing it to the caller; the pointer is null when
    // there are no children.
    if (children != nullptr)
        XFree(children);
    EXPECT_EQ(parent, mHostWindow);

    int x = -1, y = -1, width = 0, height = 0;
    ASSERT_TRUE(mWindow.getSize(x, y, width, height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 120);
    ASSERT_TRUE(mWindow.setSize(5, 6, 320, 240));
    // Nothing is pumped in between: getSize has to give the new position and size directly after
    // setSize.
    ASSERT_TRUE(mWindow.getSize(x, y, width, height));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_TRUE(mWindow.setCursor(2));
    EXPECT_EQ(mWindow.getCursor(), 2);
}

TEST_F(CX11WindowTest, ShowsTheBackBufferAndShowsItAgainOnExpose)
{
    CMACBitmap buffer;
    ASSERT_TRUE(buffer.setSize(200, 120));
    // Blue, green, red, alpha in memory: left half one colour, right half another.
    for (uint32_t y = 0; y < 120; ++y) {
        for (uint32_t x = 0; x < 200; ++x) {
            // Steps by getBytesPerRow and not by 200 * 4, since a bitmap may pad its rows.
            unsigned char* pixel = buffer.getPixelPtr() + y * buffer.getBytesPerRow() + x * 4;
            // The lowest byte in memory is blue, so the left half's 30 60 90 reads back as
            // 0x906030 and the right half's ff 00 00 as 0x0000ff.
            pixel[0] = x < 100 ? 0x30 : 0xff;
            pixel[1] = x < 100 ? 0x60 : 0x00;
            pixel[2] = x < 100 ? 0x90 : 0x00;
            pixel[3] = 0xff;
        }
    }
    mWindow.setBackBuffer(&buffer);
    mWindow.present();
    EXPECT_EQ(Drive::readPixel(mHost, mWindow, 10, 10), 0x906030u);
    EXPECT_EQ(Drive::readPixel(mHost, mWindow, 150, 100), 0x0000ffu);

    // The host clears the window and the server asks for it again.
    XClearArea(mHost, mWindow.window(), 0, 0, 0, 0, False);
    XSync(mHost, False);
    // Width and height of 0 extend the clear to the window's edges. With the last argument False
    // the server sends no Expose, so the cleared background stays and the pixel reads 0.
    EXPECT_EQ(Drive::readPixel(mHost, mWindow, 10, 10), 0u);
    // With True the same clear is followed by an Expose. The window then has to repaint from the
    // buffer given to setBackBuffer, as no one calls present here.
    XClearArea(mHost, mWindow.window(), 0, 0, 0, 0, True);
    XSync(mHost, False);
    Drive::pumpFor(mWindow, 100);
    EXPECT_EQ(Drive::readPixel(mHost, mWindow, 10, 10), 0x906030u);

    // A part placed elsewhere, clipped to the window.
    mWindow.drawImage(buffer.getPixelPtr(), 200, 120, buffer.getBytesPerRow(), CRect(-100, 0, 100, 120));
    // The image begins at x = -100, so window column 10 shows image column 110. That lies in the
    // right half, hence 0x0000ff where 0x906030 stood before.
    EXPECT_EQ(Drive::readPixel(mHost, mWindow, 10, 10), 0x0000ffu);
}

TEST_F(CX11WindowTest, TranslatesPointerInput)
{
    const std::string id = Drive::windowId(mWindow.window());
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", id, "20", "30"}));
    const Recorded* moved = waitFor(Recorded::kMoved, 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->x, 20);
    EXPECT_EQ(moved->y, 30);
    EXPECT_EQ(moved->buttons, 0);

    struct Case
    {
        std::vector<std::string> keysHeld;
        std::string button;
        // The button's bit plus the modifier's: ctrl with button 1 is 0x02 + 0x20 = 0x22, and
        // shift with button 3 is 0x08 + 0x10 = 0x18. X counts the middle button as 2 and the right
        // one as 3, so button 2 gives 0x04 and button 3 gives 0x08.
        int64_t downButtons;
    };
    // Ctrl is command (0x20), Alt option (0x40), Super control (0x80).
    const Case cases[] = {
        {{}, "1", 0x02},      {{}, "3", 0x08},        {{}, "2", 0x04},        {{"ctrl"}, "1", 0x22},
        {{"alt"}, "1", 0x42}, {{"super"}, "1", 0x82}, {{"shift"}, "3", 0x18},
    };
    for (const Case& c : cases) {
        for (const std::string& key : c.keysHeld)
            ASSERT_TRUE(Drive::xdotool({"keydown", key}));
        // Far apart in time from the last click, so no double click.
        Drive::pumpFor(mWindow, 550);
        // Marked after the pump, so whatever the held keys or the previous case still caused lies
        // in front of the mark.
        const size_t from = mListener.size();
        ASSERT_TRUE(Drive::xdotool({"click", c.button}));
        const Recorded* down = waitFor(Recorded::kDown, from);
        const Recorded* up = waitFor(Recorded::kUp, from);
        // Released before the events are checked: a fatal check leaves the test at once, and a
        // modifier still held at the server would change the input that follows.
        for (const std::string& key : c.keysHeld)
            ASSERT_TRUE(Drive::xdotool({"keyup", key}));
        ASSERT_NE(down, nullptr) << c.button;
        ASSERT_NE(up, nullptr) << c.button;
        EXPECT_EQ(down->buttons, c.downButtons) << c.button;
        EXPECT_EQ(up->buttons, c.downButtons) << c.button;
        EXPECT_EQ(down->x, 20);
        EXPECT_EQ(down->y, 30);
    }

    // A double click: the second press carries 0x400, its release does not.
    Drive::pumpFor(mWindow, 550);
    size_t from = mListener.size();
    ASSERT_TRUE(Drive::xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    // waitFor would stop at the first release. The list has to hold both clicks before it is split
    // into presses and releases.
    Drive::pumpUntil(mWindow, [&] { return mListener.all(Recorded::kUp, from).size() >= 2; });
    const std::vector<Recorded> downs = mListener.all(Recorded::kDown, from);
    const std::vector<Recorded> ups = mListener.all(Recorded::kUp, from);
    ASSERT_EQ(downs.size(), 2u);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(downs[0].buttons, 0x02);
    EXPECT_EQ(downs[1].buttons, 0x402);
    EXPECT_EQ(ups[1].buttons, 0x02);

    // Wheel buttons: up and down vertical, 6 and 7 horizontal; a drag carries the held button.
    struct Wheel
    {
        const char* button;
        int32_t axis;
        float distance;
    };
    for (const Wheel& wheel :
         {Wheel{"4", 1, 1.0f}, Wheel{"5", 1, -1.0f}, Wheel{"6", 0, 1.0f}, Wheel{"7", 0, -1.0f}}) {
        from = mListener.size();
        ASSERT_TRUE(Drive::xdotool({"click", wheel.button}));
        const Recorded* event = waitFor(Recorded::kWheel, from);
        ASSERT_NE(event, nullptr) << wheel.button;
        EXPECT_EQ(event->axis, wheel.axis) << wheel.button;
        EXPECT_EQ(event->distance, wheel.distance) << wheel.button;
        // X delivers wheel steps as presses of buttons 4 to 7, so the window has to sort them out
        // and report onWheel alone.
        EXPECT_EQ(mListener.find(Recorded::kDown, from), nullptr) << "a wheel is no click";
    }
    from = mListener.size();
    ASSERT_TRUE(Drive::xdotool({"mousedown", "1"}));
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", id, "40", "50"}));
    ASSERT_TRUE(Drive::xdotool({"mouseup", "1"}));
    // The release is the last of the three inputs, so once it is recorded the move between press
    // and release has been handled too.
    Drive::pumpUntil(mWindow, [&] { return mListener.find(Recorded::kUp, from) != nullptr; });
    const Recorded* drag = mListener.find(Recorded::kMoved, from);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->buttons, 0x02);
    EXPECT_EQ(drag->x, 40);

    // Leaving the window.
    from = mListener.size();
    // Without --window these are screen coordinates. The host window was asked for at 10, 10 with
    // 400 by 300 pixels, so the point lies well outside it.
    ASSERT_TRUE(Drive::xdotool({"mousemove", "900", "700"}));
    EXPECT_NE(waitFor(Recorded::kExited, from), nullptr);
}

// In the cases below a key gives either a character or a virtual key, and the other one is 0. Ctrl
// leaves the character a plain 'a' and sets modifier 0x04, where Xlib's own lookup would give
// control code 1. These modifier bits are numbered differently from those in the mouse buttons,
// where ctrl is 0x20.
TEST_F(CX11WindowTest, TranslatesKeys)
{
    const std::string id = Drive::windowId(mWindow.window());
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", id, "20", "30"}));
    ASSERT_TRUE(Drive::xdotool({"click", "1"}));   // takes the focus
    Drive::pumpFor(mWindow, 100);

    struct Case
    {
        const char* keys;
        int64_t character;
        uint8_t virtualKey;
        uint8_t modifiers;
    };
    const Case cases[] = {
        {"a", 'a', 0, 0},        {"shift+a", 'A', 0, 0x01}, {"ctrl+a", 'a', 0, 0x04},
        {"alt+b", 'b', 0, 0x02}, {"super+c", 'c', 0, 0x08}, {"5", '5', 0, 0},
        {"Left", 0, 11, 0},      {"F3", 0, 42, 0},          {"Return", 0, 4, 0},
        {"space", 0, 7, 0},      {"Escape", 0, 6, 0},       {"BackSpace", 0, 1, 0},
        {"Delete", 0, 22, 0},    {"KP_Enter", 0, 19, 0},    {"shift+Tab", 0, 2, 0x01},
    };
    for (const Case& c : cases) {
        const size_t from = mListener.size();
        ASSERT_TRUE(Drive::xdotool({"key", c.keys}));
        // For shift+a, Shift itself goes down first. The first entry must already be the 'A', so a
        // modifier pressed alone may not be reported as a key.
        const Recorded* down = waitFor(Recorded::kKeyDown, from);
        ASSERT_NE(down, nullptr) << c.keys;
        EXPECT_EQ(down->key.character, c.character) << c.keys;
        EXPECT_EQ(down->key.virtualKey, c.virtualKey) << c.keys;
        EXPECT_EQ(down->key.modifiers, c.modifiers) << c.keys;
        // Waiting for the release also keeps it in front of the next case's mark.
        EXPECT_NE(waitFor(Recorded::kKeyUp, from), nullptr) << c.keys;
    }
}

TEST_F(CX11WindowTest, AHostThatDestroysItsWindowFirstDoesNotEndTheProcess)
{
    // errorCount is a running total, so only its growth during this test says anything.
    const int errorsBefore = errorCount();
    XDestroyWindow(mHost, mHostWindow);
    XSync(mHost, False);
    mHostWindow =
        XCreateSimpleWindow(mHost, DefaultRootWindow(mHost), 0, 0, 10, 10, 0, 0, 0);   // for TearDown
    // Our window went with its parent; every call on it now fails at the server.
    EXPECT_TRUE(mWindow.setCursor(4));
    Drive::pumpFor(mWindow, 50);
    mWindow.close();
    // Xlib's default handler ends the process on a protocol error. A higher count shows that
    // errors did arrive and were counted instead.
    EXPECT_GT(errorCount(), errorsBefore);
    EXPECT_FALSE(mWindow.isOpen());
}

TEST_F(CX11WindowTest, AParentIdTheServerDoesNotKnowIsRefused)
{
    CX11Window other;
    // An id of the host's connection that was never made.
    EXPECT_FALSE(other.open(mHostWindow + 4000, 0, 0, 50, 50));
    EXPECT_FALSE(other.isOpen());
    // This message, and not the one about the display, shows that the connection was made and only
    // the parent was refused.
    EXPECT_STREQ(other.lastError(), "the host's parent window does not exist");
}

TEST_F(CX11WindowTest, KeysTheEditorDoesNotUseGoToTheHostWindow)
{
    // The fixture selects no input on the host window; this test needs key presses there to see
    // what the editor passes on.
    XSelectInput(mHost, mHostWindow, KeyPressMask);
    XSync(mHost, False);
    const std::string id = Drive::windowId(mWindow.window());
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", id, "20", "30", "click", "1"}));
    Drive::pumpFor(mWindow, 100);

    // Empties the host's queue and keeps only key presses, so a second call sees just what came
    // after the first. Index 0 looks the key up without its modifiers.
    auto hostKeys = [&] {
        std::vector<KeySym> keys;
        while (XPending(mHost) > 0) {
            XEvent event;
            XNextEvent(mHost, &event);
            if (event.type == KeyPress)
                keys.push_back(XLookupKeysym(&event.xkey, 0));
        }
        return keys;
    };
    mListener.keyAnswer = 1;   // used: the host hears nothing
    ASSERT_TRUE(Drive::xdotool({"key", "a"}));
    Drive::pumpFor(mWindow, 100);
    // After this round trip, events the server had already sent to the host are in its queue, and
    // XPending can find them.
    XSync(mHost, False);
    EXPECT_TRUE(hostKeys().empty());

    mListener.keyAnswer = -1;   // not used: the host gets it
    ASSERT_TRUE(Drive::xdotool({"key", "space"}));
    Drive::pumpFor(mWindow, 100);
    XSync(mHost, False);
    EXPECT_EQ(hostKeys(), std::vector<KeySym>{XK_space});
}

// The keyboard stays with the host unless a click lands on a control that takes keys; the wheel
// never takes it, and a click elsewhere gives it back.
TEST_F(CX11WindowTest, OnlyAClickOnAControlThatTakesKeysTakesTheKeyboard)
{
    // Gives the keyboard a known owner to start from, as the first steps expect the host still to
    // have it.
    XSetInputFocus(mHost, mHostWindow, RevertToParent, CurrentTime);
    XSync(mHost, False);
    // Pumps first, so that the window has handled the click, and then asks the server who has the
    // focus, over the host's connection.
    const auto focus = [&] {
        Drive::pumpFor(mWindow, 80);
        XSync(mHost, False);
        Window window = 0;
        int revertTo = 0;
        XGetInputFocus(mHost, &window, &revertTo);
        return window;
    };
    const std::string id = Drive::windowId(mWindow.window());
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", id, "20", "30"}));
    struct Step
    {
        const char* button;
        bool takesKeys;
        bool editorHasKeys;
    };
    // The steps build on each other: the later "5" finds the keyboard in the editor only because
    // the "1" before it took it, and the "3" after it gives it back.
    const Step steps[] = {
        {"4", true, false},  {"5", true, false}, {"6", true, false}, {"7", true, false},   // wheel
        {"1", false, false},                                                               // no keys wanted
        {"1", true, true},   {"5", true, true},   // taken; wheel keeps it
        {"3", false, false},                      // given back
        {"2", true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("button ") + step.button + (step.takesKeys ? " on a key control" : ""));
        // Set before the click, because the window asks wantsKeys while it handles the press.
        mListener.takesKeys = step.takesKeys;
        ASSERT_TRUE(Drive::xdotool({"click", step.button}));
        EXPECT_EQ(focus(), step.editorHasKeys ? mWindow.window() : mHostWindow);
    }
}

TEST_F(CX11WindowTest, OtherThreadsDoNotTouchXlib)
{
    // The start values are the opposite of what is expected, so a call that never stored its
    // result fails the checks below.
    bool resized = true;
    bool cursor = true;
    int processed = -1;
    std::thread other([&] {
        resized = mWindow.setSize(0, 0, 10, 10);
        cursor = mWindow.setCursor(3);
        processed = mWindow.processEvents();
        mWindow.present();
        mWindow.close();   // refused: the window stays open
    });
    // The lambda writes these locals by reference; they may be read only after the join.
    other.join();
    EXPECT_FALSE(resized);
    EXPECT_FALSE(cursor);
    EXPECT_EQ(processed, 0);
    EXPECT_TRUE(mWindow.isOpen());
}

}   // namespace
}   // namespace Meruv::X11
