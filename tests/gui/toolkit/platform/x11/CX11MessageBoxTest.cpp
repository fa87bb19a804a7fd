// The message box under Xvfb: Return, Escape, a click and the window's close button answer it.
#include "CX11MessageBox.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "CX11Window.h"
#include "X11TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace Meruv::X11 {
namespace {

// What the user does once the dialog is on screen; runs on a thread of its own while runAlert
// blocks the test's thread.
using Action = std::function<void(Display* display, Window window)>;

// Runs the real message box and answers it as a user would, since runAlert blocks its caller until
// the dialog closes. A second thread waits for the dialog's window to become viewable, then runs
// the test's action, which sends keys, clicks or a close message. The answer is the index of a
// button in the request: 0 is "Save", 1 "Don't Save" and 2 "Cancel". The box and the action are
// shared with that thread by reference, so it is joined before the answer is returned.
int showAndAnswer(const MacOS::AlertRequest& request, const Action& action)
{
    CX11MessageBox box;
    std::thread user([&] {
        // The thread opens its own connection, so its Xlib calls do not share one with the dialog.
        Display* display = XOpenDisplay(nullptr);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        Window window = 0;
        while (std::chrono::steady_clock::now() < end) {
            // Polled because the window only comes into being once runAlert is under way on the
            // other thread; 0 means not yet.
            window = box.lastWindow();
            XWindowAttributes attributes;
            if (window != 0 && XGetWindowAttributes(display, window, &attributes) &&
                attributes.map_state == IsViewable)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A viewable window is mapped but not necessarily painted, and the first test reads its
        // pixels.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));   // drawn
        action(display, window);
        XCloseDisplay(display);
    });
    const int answer = box.runAlert(request);
    // Destroying a thread that is still joinable would end the process.
    user.join();
    return answer;
}

class CX11MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running.
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        mRequest.message = "Save changes to the preset?";
        mRequest.informativeText = "Your changes to \"Warm Room\" are lost when you do not save them.";
        // The order matters: the tests expect positions in this list as answers.
        mRequest.buttons = {"Save", "Don't Save", "Cancel"};
    }

    MacOS::AlertRequest mRequest;
};

TEST_F(CX11MessageBoxTest, ReturnAnswersTheDefaultButtonAndTheDialogIsDrawn)
{
    const int answer = showAndAnswer(mRequest, [](Display* display, Window window) {
        // Without the variable the screenshot goes to the current directory.
        const char* folder = std::getenv("TARSIS_SCREENSHOT_DIR");
        Drive::saveScreenshot(display, window, std::string(folder ? folder : ".") + "/x11-message-box.png");
        // Background, and the default button's blue face near its right end.
        EXPECT_EQ(Drive::readPixel(display, window, 5, 5), 0xecececu);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        // Six pixels in from the bottom right corner of the rightmost button, which is the default
        // one.
        EXPECT_EQ(Drive::readPixel(display, window, attributes.width - CX11MessageBox::kPadding - 6,
                                   attributes.height - CX11MessageBox::kPadding - 6),
                  0x3070d6u);
        // This corner is bare background, as read above, so the pointer rests on no button when
        // the key arrives.
        Drive::xdotool({"mousemove", "--window", Drive::windowId(window), "5", "5"});
        Drive::xdotool({"key", "Return"});
    });
    EXPECT_EQ(answer, 0);
}

TEST_F(CX11MessageBoxTest, EscapeAnswersCancelAndAClickAnswersItsButton)
{
    // The returned action keeps only the pointer to the key name, which is fine for string
    // literals.
    auto pressKey = [](const char* key) {
        return [key](Display*, Window window) {
            Drive::xdotool({"mousemove", "--window", Drive::windowId(window), "5", "5"});
            Drive::xdotool({"key", key});
        };
    };
    EXPECT_EQ(showAndAnswer(mRequest, pressKey("Escape")), 2);
    // Tab moves the focus to the second button, space presses it.
    EXPECT_EQ(showAndAnswer(mRequest,
                            [](Display*, Window window) {
                                Drive::xdotool({"mousemove", "--window", Drive::windowId(window), "5", "5"});
                                Drive::xdotool({"key", "Tab", "space"});
                            }),
              1);

    // A click on "Don't Save", which lies left of "Save" (84 wide, the narrowest button).
    EXPECT_EQ(showAndAnswer(mRequest,
                            [](Display* display, Window window) {
                                XWindowAttributes attributes;
                                XGetWindowAttributes(display, window, &attributes);
                                // Starting at the right edge of "Save", 84 crosses that button and
                                // 10 the gap; 20 more lands inside "Don't Save".
                                const int x =
                                    CX11MessageBox::kWidth - CX11MessageBox::kPadding - 84 - 10 - 20;
                                // The height is read from the window because it depends on how the
                                // text wraps; 13 up from the buttons' bottom edge is inside them.
                                const int y = attributes.height - CX11MessageBox::kPadding - 13;
                                Drive::xdotool({"mousemove", "--window", Drive::windowId(window),
                                                std::to_string(x), std::to_string(y)});
                                Drive::xdotool({"click", "1"});
                            }),
              1);
}

TEST_F(CX11MessageBoxTest, ClosingTheWindowAnswersCancel)
{
    const int answer = showAndAnswer(mRequest, [](Display* display, Window window) {
        // This is the message a window manager sends when the user clicks the close button, so
        // none needs to be running.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        // With an empty event mask the event goes to the client that created the window, which is
        // the dialog's own connection.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    });
    // Closing counts as Cancel, like Escape, and not as the default button.
    EXPECT_EQ(answer, 2);
}

// With an editor open in a host's window, the dialog is a dialog transient for that host window, so
// a window manager keeps it above the host instead of letting it hide behind.
TEST_F(CX11MessageBoxTest, TheDialogStaysAboveTheHostWindow)
{
    Drive::CHostWindow host(400, 300);
    CX11Window editor;
    // The editor is never passed to the box, which has to find the host window by itself.
    ASSERT_TRUE(editor.open(host.window(), 0, 0, 200, 100));
    Window owner = 0;
    std::string type;
    // The action writes owner and type on the other thread; they are read only after showAndAnswer
    // has joined it.
    const int answer = showAndAnswer(mRequest, [&](Display* display, Window window) {
        XGetTransientForHint(display, window, &owner);
        Atom actual = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Asks for one 32-bit item. Xlib hands such items back as longs, so the data can be read
        // as an Atom.
        if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0, 1,
                               False, XA_ATOM, &actual, &format, &items, &after, &data) == Success &&
            items == 1) {
            char* name = XGetAtomName(display, *reinterpret_cast<Atom*>(data));
            type = name;
            XFree(name);
        }
        // Xlib can allocate a buffer even when the property holds no items, so this is freed apart
        // from the check above.
        if (data != nullptr)
            XFree(data);
        Drive::xdotool({"key", "Return"});
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(owner, host.window());
    EXPECT_EQ(type, "_NET_WM_WINDOW_TYPE_DIALOG");
}

}   // namespace
}   // namespace Meruv::X11
