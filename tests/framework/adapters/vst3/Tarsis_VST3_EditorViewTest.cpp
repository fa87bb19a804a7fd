// The VST 3 editor view over the probe instance, with the test editor on the headless backend
// and the host's frame and run loop from our test host.
#include "Tarsis_VST3_EditorView.h"
#include "CAdapterTestEditor.h"
#include "CEditorIdleEventLoop.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CHostObjects.h"
#include "CHostPlugFrame.h"
#include "CProbeInstance.h"
#include "IdleList.h"
#include "Tarsis_VST3.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Steinberg;
using namespace TarsisTestHost;
using AdapterTest::CAdapterTestEditor;

namespace {

// Plays the host's side of an editor view's life against a headless window system. Each test
// starts from an initialized component whose plug-in holds a closed test editor, then follows the
// host's order: create the view, give it a frame, attach it to a parent window, work with it, and
// undo this with removed, setFrame(nullptr) and release. Ticks come from the frame's runFor, and
// results are read from the editor's counters and the headless window. Components, views, frames
// and handlers are reference counted, so the final counts show whether a reference was kept too
// long.
class Tarsis_VST3_EditorViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform = std::make_unique<Meruv::CHeadlessPlatform>();
        vst = new Tarsis_VST3(0);
        // A fatal failure here leaves SetUp with editor still null; GoogleTest then skips the test
        // body but still runs TearDown, which needs vst to be usable.
        ASSERT_EQ(vst->initialize(&application), kResultOk);
        editor = new CAdapterTestEditor(vst->getPlugin(), 320, 200);
        vst->getPlugin()->setEditor(editor);   // the plug-in owns it
    }

    void TearDown() override
    {
        if (vst != nullptr) {
            vst->terminate();
            // A count of 0 means this was the last reference, so a test that forgets to give one
            // back fails here.
            EXPECT_EQ(vst->release(), 0u);
        }
        // Attaching a view makes the bundle's editor loop the current one, so the platform's own
        // loop is put back while the platform still exists.
        Core::setCurrentEventLoop(&platform->getEventLoop());
        platform.reset();
        // Only the fixture's own reference to its member object may be left, since that object is
        // destroyed with the fixture and not by its count.
        EXPECT_EQ(application.references(), 1u);
    }

    IPlugView* createView() { return vst->createView("editor"); }

    CHostApplication application;
    std::unique_ptr<Meruv::CHeadlessPlatform> platform;
    Tarsis_VST3* vst = nullptr;
    // Borrowed: it dies with the plug-in, so it must not be touched after terminate, nor after a
    // test has deleted it.
    CAdapterTestEditor* editor = nullptr;
    int parentWindow = 0;   // any address stands for the host's window here
};

}   // namespace

TEST_F(Tarsis_VST3_EditorViewTest, OnlyTheEditorViewOfAPlugInWithAnEditor)
{
    EXPECT_EQ(vst->createView("parameters"), nullptr);
    EXPECT_EQ(vst->createView(nullptr), nullptr);
    IPlugView* view = createView();
    ASSERT_NE(view, nullptr);
    ViewRect rect{};
    EXPECT_EQ(view->getSize(&rect), kResultTrue);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 320);
    EXPECT_EQ(rect.bottom, 200);

    struct Case
    {
        const char* type;
        tresult expected;
    };
    // The type must match exactly: the same X11 name in lower case is refused, and so are an empty
    // and a null name.
    const Case cases[] = {
        {"X11EmbedWindowID", kResultTrue},  {"NSView", kResultFalse}, {"HWND", kResultFalse},
        {"x11embedwindowid", kResultFalse}, {"", kResultFalse},       {nullptr, kResultFalse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "null");
        EXPECT_EQ(view->isPlatformTypeSupported(c.type), c.expected);
    }
    // A refused attach must leave no trace: the editor stays closed, and the view can be released
    // without a call to removed.
    EXPECT_EQ(view->attached(&parentWindow, "NSView"), kResultFalse);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(view->release(), 0u);

    // Taking the editor out first means the plug-in no longer refers to it, so the test can delete
    // it and TearDown finds none to destroy.
    vst->getPlugin()->setEditor(nullptr);
    delete editor;
    EXPECT_EQ(createView(), nullptr);
}

TEST_F(Tarsis_VST3_EditorViewTest, HostLoopTicksRedrawTheOpenEditor)
{
    CHostPlugFrame frame;
    IPlugView* view = createView();
    // The frame has to be set before attaching, because opening the editor starts a timer and the
    // host's loop is reached through the frame.
    ASSERT_EQ(view->setFrame(&frame), kResultTrue);
    ASSERT_EQ(view->attached(&parentWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_TRUE(editor->isOpen());
    Meruv::CHeadlessFrame* window = platform->getLastFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getParentSystemView(), &parentWindow);

    // The idle list's timer went to the bundle's editor loop, which the host's loop ticks.
    EXPECT_EQ(Core::getCurrentEventLoop(), &Tarsis::CEditorIdleEventLoop::bundleLoop());
    ASSERT_EQ(frame.getTimerCount(), 1);
    // Opening may already have drawn, so the check below compares with this count and not with 0.
    const int drawsBefore = editor->getView()->drawCount;
    frame.runFor(200);
    EXPECT_GE(editor->getIdleCount(), 3);
    const int draws = editor->getView()->drawCount;
    EXPECT_GT(draws, drawsBefore);
    // What the window shows is the last redraw.
    EXPECT_EQ(window->windowPixel(10, 10), AdapterTest::CRecordingView::colorOfDraw(draws));

    // The host's closing order: removed closes the editor, setFrame(nullptr) lets go of the frame,
    // and only then is the view released.
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->getCloseCount(), 1);
    EXPECT_EQ(view->setFrame(nullptr), kResultTrue);
    EXPECT_EQ(frame.getTimerCount(), 0);
    EXPECT_EQ(view->release(), 0u);
    // The frame lives on the stack, so the view must have returned its reference before this
    // function ends.
    EXPECT_EQ(frame.references(), 1u);
}

// With no run loop in the host's context, the open editor's idle tick carries the notifications.
TEST_F(Tarsis_VST3_EditorViewTest, OpenEditorsIdleTickSendsTheNotifications)
{
    CComponentHandler handler;
    vst->setComponentHandler(&handler);
    // Precondition of the test: with a run loop in the host's context, the notification could
    // arrive by another way than the editor's tick.
    ASSERT_EQ(vst->getHostRunLoop(), nullptr);
    CHostPlugFrame frame;
    IPlugView* view = createView();
    ASSERT_EQ(view->setFrame(&frame), kResultTrue);
    ASSERT_EQ(view->attached(&parentWindow, kPlatformTypeX11EmbedWindowID), kResultOk);

    vst->CB_parameterInfoChanged("kGain");
    // The change is only noted at first; the handler hears of it on a later tick and not inside
    // this call.
    EXPECT_TRUE(handler.calls.empty());
    frame.runFor(80);
    ASSERT_EQ(handler.calls.size(), 1u);
    // One change of parameter information arrives as a single call with both flags combined, not
    // as two calls.
    EXPECT_EQ(handler.calls[0].id, Vst::kParamValuesChanged | Vst::kParamTitlesChanged);

    // Closed: the editor loop no longer carries them.
    EXPECT_EQ(view->removed(), kResultOk);
    vst->CB_parameterInfoChanged("kGain");
    // The loop is ticked by hand as well as through the frame, so the unchanged count does not
    // merely come from a missing timer.
    Tarsis::CEditorIdleEventLoop::bundleLoop().idle();
    frame.runFor(60);
    EXPECT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(view->setFrame(nullptr), kResultTrue);
    EXPECT_EQ(view->release(), 0u);
    // The handler is a local object, so the component has to drop it before the function returns.
    vst->setComponentHandler(nullptr);
    EXPECT_EQ(handler.references(), 1u);
}

// The editor asks for a new size: the host's frame is asked first, and the editor and its window
// take the size only once the host agreed.
TEST_F(Tarsis_VST3_EditorViewTest, EditorResizesThroughTheHostsFrame)
{
    EXPECT_TRUE(editor->requestSize(360, 240));   // closed: only recorded for the next open
    CHostPlugFrame frame;
    IPlugView* view = createView();
    ASSERT_EQ(view->setFrame(&frame), kResultTrue);
    ASSERT_EQ(view->attached(&parentWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
    // Opening with the size recorded above does not ask the host to resize.
    EXPECT_EQ(frame.getResizeCount(), 0);
    Meruv::CHeadlessFrame* window = platform->getLastFrame();
    ASSERT_NE(window, nullptr);

    struct Case
    {
        const char* what;
        tresult answer;
        // Whether the frame calls the view's onSize while it answers the request. The editor must
        // end up with the same size either way.
        bool callsOnSize;
        int width;
        int height;
        bool resized;
    };
    const Case cases[] = {
        {"host agrees and tells the view", kResultTrue, true, 400, 300, true},
        {"host agrees and tells the view later", kResultTrue, false, 420, 310, true},
        {"host refuses", kResultFalse, true, 500, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.setResizeAnswer(c.answer, c.callsOnSize);
        // The frame's counter runs on through all cases, so each case checks for one more request
        // than before.
        const int asked = frame.getResizeCount();
        // The size a refusal must preserve. In the third case 500 x 500 is refused and 420 x 310
        // from the second case stays.
        ViewRect before{};
        view->getSize(&before);
        EXPECT_EQ(editor->requestSize(c.width, c.height), c.resized);
        EXPECT_EQ(frame.getResizeCount(), asked + 1);
        EXPECT_EQ(frame.getLastResize().getWidth(), c.width);
        EXPECT_EQ(frame.getLastResize().getHeight(), c.height);
        const int width = c.resized ? c.width : before.getWidth();
        const int height = c.resized ? c.height : before.getHeight();
        ViewRect size{};
        view->getSize(&size);
        EXPECT_EQ(size.getWidth(), width);
        EXPECT_EQ(size.getHeight(), height);
        // The view's rectangle, the editor's frame and the native window are checked separately,
        // since one could take the new size without the others.
        EXPECT_EQ(editor->getFrame()->getViewSize().getWidth(), width);
        EXPECT_EQ(window->getNativeRect().getWidth(), width);
        EXPECT_EQ(window->getNativeRect().getHeight(), height);
    }
    // The same size again asks nobody.
    const int asked = frame.getResizeCount();
    // 420 x 310 is still the current size because the last case was refused, so the request
    // succeeds without reaching the host.
    EXPECT_TRUE(editor->requestSize(420, 310));
    EXPECT_EQ(frame.getResizeCount(), asked);

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->setFrame(nullptr), kResultTrue);
    EXPECT_EQ(view->release(), 0u);
}

TEST_F(Tarsis_VST3_EditorViewTest, KeysAndWheelReachTheViews)
{
    CHostPlugFrame frame;
    IPlugView* view = createView();
    view->setFrame(&frame);
    // Not attached: nothing is taken.
    EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(view->onWheel(1.0f), kResultFalse);
    ASSERT_EQ(view->attached(&parentWindow, kPlatformTypeX11EmbedWindowID), kResultOk);

    // The first three fields are what the host passes in, the last three what the editor's view
    // must receive.
    struct Case
    {
        char16 key;
        int16 keyCode;
        int16 modifiers;
        int64_t character;
        uint8_t virt;
        uint8_t modifier;
    };
    // The modifier bits are translated, not copied: 1 arrives as shift, 8 as control, and 2 | 4 as
    // alternate and command together. A number-pad code such as 130 gives both the character '2'
    // and the virtual code 130.
    const Case cases[] = {
        {u'a', 0, 0, 'a', 0, 0},
        {u'A', 0, 1, 'A', 0, Meruv::kKeyModifierShift},
        {0, 130, 0, '2', 130, 0},   // a number-pad code without a character
        {0, 128, 0, '0', 128, 0},
        {0, Meruv::kVirtualKeyReturn, 2 | 4, 0, Meruv::kVirtualKeyReturn,
         Meruv::kKeyModifierAlternate | Meruv::kKeyModifierCommand},
        {u'\u00e9', 0, 8, 0, 0, Meruv::kKeyModifierControl},   // two bytes in UTF-8: no character
        {u'z', 0x1FF, 0, 'z', 0xFF, 0},                        // the low byte of the key code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCode);
        EXPECT_EQ(view->onKeyDown(c.key, c.keyCode, c.modifiers), kResultTrue);
        EXPECT_EQ(view->onKeyUp(c.key, c.keyCode, c.modifiers), kResultTrue);
        // The recorded keys pile up over the cases, so the newest entry belongs to this one.
        const Meruv::MeruvKeyCode& down = editor->getView()->keysDown.back();
        EXPECT_EQ(down.character, c.character);
        EXPECT_EQ(down.virt, c.virt);
        EXPECT_EQ(down.modifier, c.modifier);
        EXPECT_EQ(editor->getView()->keysUp.back().character, c.character);
    }

    // The wheel goes where the mouse last was.
    platform->getLastFrame()->mouseMove(Meruv::CPoint(50, 50));
    EXPECT_EQ(view->onWheel(-2.0f), kResultTrue);
    // Exactly one entry also shows that the wheel call refused before attaching was not delivered
    // later.
    ASSERT_EQ(editor->getView()->wheels.size(), 1u);
    EXPECT_EQ(editor->getView()->wheels[0], -2.0f);

    view->removed();
    EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);
    view->setFrame(nullptr);
    view->release();
}

// One idle list for the bundle, one run loop per view: the timers sit on the first open view's
// loop and move when that view closes.
TEST_F(Tarsis_VST3_EditorViewTest, TimersMoveToTheNextOpenViewsLoop)
{
    // A second component in the same process, with its own plug-in and editor but the same host
    // application and platform.
    Tarsis_VST3* second = new Tarsis_VST3(0);
    ASSERT_EQ(second->initialize(&application), kResultOk);
    auto* secondEditor = new CAdapterTestEditor(second->getPlugin(), 100, 80);
    second->getPlugin()->setEditor(secondEditor);

    CHostPlugFrame firstFrame;
    CHostPlugFrame secondFrame;
    IPlugView* firstView = createView();
    IPlugView* secondView = second->createView("editor");
    firstView->setFrame(&firstFrame);
    secondView->setFrame(&secondFrame);
    firstView->attached(&parentWindow, kPlatformTypeX11EmbedWindowID);
    secondView->attached(&parentWindow, kPlatformTypeX11EmbedWindowID);
    // Both editors are open, yet only the frame attached first carries a timer.
    EXPECT_EQ(firstFrame.getTimerCount(), 1);
    EXPECT_EQ(secondFrame.getTimerCount(), 0);

    firstView->removed();
    EXPECT_EQ(firstFrame.getTimerCount(), 0);
    ASSERT_EQ(secondFrame.getTimerCount(), 1);
    // The second editor may have been ticked already through the shared idle list, so only the
    // increase counts.
    const int idles = secondEditor->getIdleCount();
    secondFrame.runFor(150);
    EXPECT_GE(secondEditor->getIdleCount(), idles + 2);

    // The component terminates under an attached view: the editor closes and goes with the
    // plug-in, and the view the host still holds stays safe.
    second->terminate();
    // No window is left: the first closed with removed, the second with terminate. From here on
    // secondEditor points to a destroyed object.
    EXPECT_TRUE(platform->getFrames().empty());
    EXPECT_EQ(secondView->onKeyDown(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(secondView->onWheel(1.0f), kResultFalse);
    // The host may still go through its usual closing calls after terminate; they must work
    // without the plug-in.
    secondView->removed();
    secondView->setFrame(nullptr);
    EXPECT_EQ(secondView->release(), 0u);
    EXPECT_EQ(second->release(), 0u);

    // The first view was already removed above, so only its frame and its last reference remain to
    // be given up.
    firstView->setFrame(nullptr);
    firstView->release();
    EXPECT_EQ(secondFrame.getTimerCount(), 0);
}

TEST_F(Tarsis_VST3_EditorViewTest, OpenAndCloseTenTimes)
{
    // One frame serves all ten views, so a reference or timer left by one round would show in the
    // next.
    CHostPlugFrame frame;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        IPlugView* view = createView();
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        ASSERT_EQ(view->attached(&parentWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
        frame.runFor(30);
        EXPECT_TRUE(editor->isOpen());
        view->removed();
        view->setFrame(nullptr);
        EXPECT_EQ(view->release(), 0u);
        // Checked in each round, so the trace names the first round that keeps a reference.
        EXPECT_EQ(frame.references(), 1u);
    }
    EXPECT_EQ(editor->getOpenCount(), 10);
    EXPECT_EQ(editor->getCloseCount(), 10);
    EXPECT_TRUE(platform->getFrames().empty());
}
