// The adapters' editors in a real X11 window under Xvfb: a host window as the parent, our VST 3
// test host's frame with its run loop, and our VST 2 test host's editor-idle calls. The ticks
// redraw, the window shows the back buffer, keys and wheel turns arrive as the formats map them,
// and ten openings leave nothing behind.
#include <gtest/gtest.h>

#include "AEffEditor.h"
#include "CAdapterTestEditor.h"
#include "CFrame.h"
#include "CHostObjects.h"
#include "CHostPlugFrame.h"
#include "CProbeInstance.h"
#include "CTarsisVST2_Editor.h"
#include "CVst2Host.h"
#include "CX11Frame.h"
#include "CX11Platform.h"
#include "IOSBitmap.h"
#include "TarsisVST.h"
#include "Tarsis_VST3.h"
#include "X11TestSupport.h"

// Xlib last: its macros must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

using namespace Steinberg;
using AdapterTest::CAdapterTestEditor;
using TarsisTestHost::CHostPlugFrame;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

class EditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        mHostWindow = std::make_unique<Meruv::X11::Drive::CHostWindow>(500, 400);
        mHost = mHostWindow->display();
        ASSERT_NE(mHost, nullptr);
    }

    void* parent() const { return mHostWindow->parentHandle(); }

    // The editor windows inside the host's window now.
    unsigned childWindows() { return unsigned(mHostWindow->children().size()); }

    // Compares the editor window's pixels, as the server shows them, with the frame's back buffer
    // on a grid over the whole editor.
    void expectWindowShowsBackBuffer(CAdapterTestEditor* editor)
    {
        auto* window = dynamic_cast<Meruv::X11::CX11Frame*>(editor->getFrame()->getOSFrame());
        ASSERT_NE(window, nullptr);
        Meruv::IOSBitmap* back = editor->getFrame()->getBackBuffer();
        ASSERT_NE(back, nullptr);
        ASSERT_GE(back->getWidth(), unsigned(kWidth));
        XSync(mHost, False);
        XImage* image =
            XGetImage(mHost, window->getWindow().window(), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        int mismatches = 0;
        for (int y = 0; y < kHeight; y += 7) {
            for (int x = 0; x < kWidth; x += 7) {
                const unsigned char* pixel = back->getPixelPtr() + y * back->getBytesPerRow() + x * 4;
                const uint32_t expected = (uint32_t(pixel[2]) << 16) | (uint32_t(pixel[1]) << 8) | pixel[0];
                const uint32_t shown = uint32_t(XGetPixel(image, x, y)) & 0xffffff;
                mismatches += shown != expected ? 1 : 0;
            }
        }
        XDestroyImage(image);
        EXPECT_EQ(mismatches, 0);
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    Display* mHost = nullptr;   // the host window's connection
};

// Runs the loop until done() or timeoutMs.
bool runUntil(const std::function<void(int)>& run, const std::function<bool()>& done, int timeoutMs = 2000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        run(10);
    }
    return true;
}

// One VST 3 component over the probe instance with the test editor.
struct Vst3Editor
{
    Vst3Editor()
    {
        vst = new Tarsis_VST3(0);
        vst->initialize(&application);
        editor = new CAdapterTestEditor(vst->getPlugin(), kWidth, kHeight);
        vst->getPlugin()->setEditor(editor);
    }
    ~Vst3Editor()
    {
        vst->terminate();
        vst->release();
    }

    TarsisTestHost::CHostApplication application;
    Tarsis_VST3* vst = nullptr;
    CAdapterTestEditor* editor = nullptr;
};

}   // namespace

TEST_F(EditorDisplayTest, Vst3ViewInTheHostsWindowWithItsRunLoop)
{
    Vst3Editor component;
    CAdapterTestEditor* editor = component.editor;
    CHostPlugFrame frame;
    IPlugView* view = component.vst->createView("editor");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->setFrame(&frame), kResultTrue);
    ASSERT_EQ(view->attached(parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_TRUE(Meruv::X11::CX11Platform::isInstalled());
    ASSERT_TRUE(editor->isOpen());
    auto* window = dynamic_cast<Meruv::X11::CX11Frame*>(editor->getFrame()->getOSFrame());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isOpen()) << window->lastError();
    EXPECT_EQ(childWindows(), 1u);
    // The view's run loop carries the timers and watches the display connection.
    EXPECT_GE(frame.getTimerCount(), 1);
    EXPECT_EQ(frame.getEventHandlerCount(), 1);

    // The 25 ms ticks redraw, and the window shows what was drawn.
    const int draws = editor->getView()->drawCount;
    frame.runFor(250);
    EXPECT_GE(editor->getView()->drawCount, draws + 3);
    expectWindowShowsBackBuffer(editor);

    // Keys from the host, mapped as the view maps them.
    EXPECT_EQ(view->onKeyDown(0, 130, 1 | 4), kResultTrue);
    const Meruv::MeruvKeyCode& key = editor->getView()->keysDown.back();
    EXPECT_EQ(key.character, '2');
    EXPECT_EQ(key.virt, 130);
    EXPECT_EQ(key.modifier, Meruv::kKeyModifierShift | Meruv::kKeyModifierCommand);
    EXPECT_EQ(view->onKeyUp(u'q', 0, 0), kResultTrue);
    EXPECT_EQ(editor->getView()->keysUp.back().character, 'q');

    // A wheel turn over the window arrives through the display connection's handler.
    const std::string id = Meruv::X11::Drive::windowId(window->getWindow().window());
    ASSERT_TRUE(Meruv::X11::Drive::xdotool({"mousemove", "--window", id, "60", "50"}));
    ASSERT_TRUE(Meruv::X11::Drive::xdotool({"click", "4"}));
    EXPECT_TRUE(
        runUntil([&](int ms) { frame.runFor(ms); }, [&] { return !editor->getView()->wheels.empty(); }));
    // And the host's own wheel call.
    const size_t wheels = editor->getView()->wheels.size();
    EXPECT_EQ(view->onWheel(-1.0f), kResultTrue);
    EXPECT_EQ(editor->getView()->wheels.size(), wheels + 1);

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(frame.getEventHandlerCount(), 0);
    EXPECT_EQ(childWindows(), 0u);
    view->setFrame(nullptr);
    EXPECT_EQ(frame.getTimerCount(), 0);
    EXPECT_EQ(view->release(), 0u);
    EXPECT_EQ(frame.references(), 1u);
}

TEST_F(EditorDisplayTest, Vst3OpenAndCloseTenTimes)
{
    Vst3Editor component;
    CHostPlugFrame frame;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        IPlugView* view = component.vst->createView("editor");
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        ASSERT_EQ(view->attached(parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
        frame.runFor(40);
        EXPECT_EQ(childWindows(), 1u);
        view->removed();
        view->setFrame(nullptr);
        EXPECT_EQ(view->release(), 0u);
        EXPECT_EQ(childWindows(), 0u);
        EXPECT_EQ(frame.getEventHandlerCount(), 0);
        EXPECT_EQ(frame.references(), 1u);
    }
    EXPECT_EQ(component.editor->getOpenCount(), 10);
    EXPECT_EQ(component.editor->getCloseCount(), 10);
}

namespace {

// The VST 2 effect over the probe instance, its editor wrapped as the constructor wraps an
// editor the plug-in has from the start.
struct Vst2Editor
{
    Vst2Editor()
    {
        effectPointer = host.create(TarsisVST::pluginMain);
        if (effectPointer == nullptr) {
            return;
        }
        host.start(48000.0f, 256);
        auto* effect = static_cast<TarsisVST*>(static_cast<AudioEffect*>(effectPointer->object));
        editor = new CAdapterTestEditor(effect->getPlugin(), kWidth, kHeight);
        effect->getPlugin()->setEditor(editor);
        effect->setEditor(new CTarsisVST2_Editor(effect, editor));
    }

    // The host's editor-idle calls for about milliseconds, every 5 ms.
    void idleFor(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            host.dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    Vst2TestHost::CVst2Host host;
    AEffect* effectPointer = nullptr;
    CAdapterTestEditor* editor = nullptr;
};

}   // namespace

TEST_F(EditorDisplayTest, Vst2EditorTickedByTheHostsIdleCalls)
{
    Vst2Editor vst2;
    ASSERT_NE(vst2.editor, nullptr);
    ERect* rect = nullptr;
    ASSERT_EQ(vst2.host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, kWidth);
    EXPECT_EQ(rect->bottom, kHeight);
    ASSERT_EQ(vst2.host.dispatch(effEditOpen, 0, 0, parent()), 1);
    CAdapterTestEditor* editor = vst2.editor;
    ASSERT_TRUE(editor->isOpen());
    auto* window = dynamic_cast<Meruv::X11::CX11Frame*>(editor->getFrame()->getOSFrame());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isOpen()) << window->lastError();
    EXPECT_EQ(childWindows(), 1u);

    const int draws = editor->getView()->drawCount;
    vst2.idleFor(250);
    EXPECT_GE(editor->getView()->drawCount, draws + 3);
    expectWindowShowsBackBuffer(editor);

    EXPECT_EQ(vst2.host.dispatch(effEditKeyDown, 'k', 0, nullptr, 4.0f), 1);
    EXPECT_EQ(editor->getView()->keysDown.back().character, 'k');
    EXPECT_EQ(editor->getView()->keysDown.back().modifier, Meruv::kKeyModifierCommand);

    // A wheel turn over the window arrives while the host idles.
    const std::string id = Meruv::X11::Drive::windowId(window->getWindow().window());
    ASSERT_TRUE(Meruv::X11::Drive::xdotool({"mousemove", "--window", id, "60", "50"}));
    ASSERT_TRUE(Meruv::X11::Drive::xdotool({"click", "5"}));
    EXPECT_TRUE(
        runUntil([&](int ms) { vst2.idleFor(ms); }, [&] { return !editor->getView()->wheels.empty(); }));

    vst2.host.dispatch(effEditClose);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(childWindows(), 0u);
}

TEST_F(EditorDisplayTest, Vst2OpenAndCloseTenTimes)
{
    Vst2Editor vst2;
    ASSERT_NE(vst2.editor, nullptr);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(vst2.host.dispatch(effEditOpen, 0, 0, parent()), 1);
        vst2.idleFor(40);
        EXPECT_EQ(childWindows(), 1u);
        vst2.host.dispatch(effEditClose);
        EXPECT_EQ(childWindows(), 0u);
    }
    EXPECT_EQ(vst2.editor->getOpenCount(), 10);
    EXPECT_EQ(vst2.editor->getCloseCount(), 10);
}
