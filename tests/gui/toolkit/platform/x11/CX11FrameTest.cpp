// A toolkit frame on the X11 backend under Xvfb: its window in the host's, the redraw on screen,
// and xdotool input arriving at a view in plug-in coordinates.
#include "CX11Frame.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "CDrawContext.h"
#include "CFrame.h"
#include "CView.h"
#include "CX11MessageBox.h"
#include "CX11Platform.h"
#include "IDialogPresenter.h"
#include "X11TestSupport.h"

namespace Meruv::X11 {
namespace {

// Paints itself one colour and keeps what reached it.
class CTargetView : public CView
{
public:
    explicit CTargetView(const CRect& size) : CView(size) { setWantsFocus(true); }

    void draw(CDrawContext* context) override
    {
        context->setFillColor(CColor{40, 160, 90, 255});
        context->setFrameColor(CColor{40, 160, 90, 255});
        context->drawRect(mSize, kDrawFilledAndStroked);
        setDirty(false);
    }
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override
    {
        downs.push_back({where, buttons});
        return kMouseDownCaptured;
    }
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override
    {
        ups.push_back({where, buttons});
        return 1;
    }
    // Views at the root get the form without an axis (vertical).
    bool onWheel(const CPoint&, float distance, int64_t) override
    {
        wheels.push_back({kMouseWheelAxisY, distance});
        return true;
    }
    bool onWheel(const CPoint&, CMouseWheelAxis axis, float distance, int64_t) override
    {
        wheels.push_back({axis, distance});
        return true;
    }
    int64_t onKeyDown(MeruvKeyCode& key) override
    {
        keys.push_back(key);
        return 1;
    }

    struct Click
    {
        CPoint where;
        int64_t buttons;
    };
    std::vector<Click> downs;
    std::vector<Click> ups;
    std::vector<std::pair<CMouseWheelAxis, float>> wheels;
    std::vector<MeruvKeyCode> keys;
};

class CX11FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        mHost = XOpenDisplay(nullptr);
        ASSERT_NE(mHost, nullptr);
        mHostWindow = XCreateSimpleWindow(mHost, DefaultRootWindow(mHost), 0, 0, 400, 300, 0, 0, 0xffffff);
        XMapWindow(mHost, mHostWindow);
        XSync(mHost, False);
        CX11Platform::install();
    }
    void TearDown() override
    {
        CX11Platform::uninstall();
        if (mHost != nullptr) {
            XDestroyWindow(mHost, mHostWindow);
            XCloseDisplay(mHost);
        }
    }

    Display* mHost = nullptr;
    Window mHostWindow = 0;
};

TEST_F(CX11FrameTest, FrameShowsItsViewsAndItsViewsGetTheInput)
{
    CFrame* frame = new CFrame(CRect(0, 0, 240, 160), reinterpret_cast<void*>(mHostWindow), nullptr);
    auto* platformFrame = dynamic_cast<CX11Frame*>(frame->getOSFrame());
    ASSERT_NE(platformFrame, nullptr);
    CX11Window& window = platformFrame->getWindow();
    CTargetView* view = new CTargetView(CRect(40, 30, 140, 90));
    frame->addView(view);
    frame->setFocusView(view);
    frame->setDirty(true);
    frame->idle();
    Drive::pumpFor(window, 100);
    EXPECT_EQ(Drive::readPixel(mHost, window, 50, 40), 0x28a05au);

    // The window follows the frame's size.
    frame->setSize(300, 200);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(window.getSize(x, y, width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);

    const std::string id = Drive::windowId(window.window());
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", id, "60", "50"}));
    ASSERT_TRUE(Drive::xdotool({"keydown", "ctrl"}));
    ASSERT_TRUE(Drive::xdotool({"click", "1"}));
    ASSERT_TRUE(Drive::xdotool({"keyup", "ctrl"}));
    // A command-click (Ctrl) reaches views as a middle click, as the frame remaps it.
    ASSERT_TRUE(Drive::pumpUntil(window, [&] { return !view->ups.empty(); }));
    ASSERT_EQ(view->downs.size(), 1u);
    EXPECT_EQ(view->downs[0].where.x, 60);
    EXPECT_EQ(view->downs[0].where.y, 50);
    EXPECT_EQ(view->downs[0].buttons, 0x04);

    ASSERT_TRUE(Drive::xdotool({"click", "5"}));
    ASSERT_TRUE(Drive::pumpUntil(window, [&] { return !view->wheels.empty(); }));
    EXPECT_EQ(view->wheels[0].first, kMouseWheelAxisY);
    EXPECT_EQ(view->wheels[0].second, -1.0f);

    ASSERT_TRUE(Drive::xdotool({"key", "KP_5"}));
    ASSERT_TRUE(Drive::pumpUntil(window, [&] { return !view->keys.empty(); }));
    EXPECT_EQ(view->keys[0].virt, 29);
    EXPECT_EQ(view->keys[0].character, 0);

    int64_t buttons = -1;
    EXPECT_TRUE(platformFrame->getCurrentMouseButtons(buttons));
    EXPECT_EQ(buttons, 0);
    CPoint where;
    EXPECT_TRUE(platformFrame->getCurrentMousePosition(where));
    EXPECT_EQ(where.x, 60);
    EXPECT_TRUE(platformFrame->setMouseCursor(kCursorHand));
    EXPECT_EQ(window.getCursor(), kCursorHand);

    const Window editorWindow = window.window();
    // Views hold their frame: an editor's close takes them off first.
    frame->removeAll(true);
    frame->forget();
    // The editor window went with the frame.
    XSync(mHost, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(mHost, mHostWindow, &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i)
        EXPECT_NE(children[i], editorWindow);
    if (children != nullptr)
        XFree(children);
}

// Closes the editor from its own click, as a "close" button would.
class CClosingView : public CView
{
public:
    CClosingView(const CRect& size, CFrame*& frame) : CView(size), mFrame(frame) {}
    int64_t onMouseDown(const CPoint&, int64_t) override
    {
        CFrame* frame = mFrame;
        mFrame = nullptr;
        frame->removeAll(true);   // this view goes too, once the event has left it
        frame->forget();
        return kMouseDownTakenNoCapture;
    }

private:
    CFrame*& mFrame;
};

TEST_F(CX11FrameTest, AnEditorClosedByItsOwnClickIgnoresTheRestOfTheBatch)
{
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), reinterpret_cast<void*>(mHostWindow), nullptr);
    auto* platformFrame = dynamic_cast<CX11Frame*>(frame->getOSFrame());
    ASSERT_NE(platformFrame, nullptr);
    frame->addView(new CClosingView(CRect(0, 0, 200, 100), frame));
    Drive::pumpFor(platformFrame->getWindow(), 100);
    const std::string id = Drive::windowId(platformFrame->getWindow().window());
    // Down, up, a move and a key arrive in one batch; the first closes the editor.
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", id, "50", "50", "click", "1", "mousemove",
                                "--window", id, "60", "60", "key", "a"}));
    XSync(mHost, False);
    usleep(100000);
    platformFrame->processEvents();   // the platform frame goes at the end of this call
    EXPECT_EQ(frame, nullptr);
}

TEST_F(CX11FrameTest, InstallingTheBackendInstallsTheMessageBox)
{
    EXPECT_TRUE(CX11Platform::isInstalled());
    EXPECT_NE(dynamic_cast<CX11MessageBox*>(&MacOS::dialogPresenter()), nullptr);
    CX11Platform::uninstall();
    EXPECT_FALSE(CX11Platform::isInstalled());
    EXPECT_EQ(dynamic_cast<CX11MessageBox*>(&MacOS::dialogPresenter()), nullptr);
}

}   // namespace
}   // namespace Meruv::X11
