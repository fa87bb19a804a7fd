// Editor base: open, idle on the framework's 25 ms list, close, repeatedly; redraw only on ticks;
// keys and wheel through the frame; the plug-in instance behind views.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CFrame.h"
#include "CMeruvineEditor.h"
#include "IdleList.h"
#include "TarsisOS.h"
#include "ViewTestSupport.h"

namespace Meruv {
namespace {

using ToolkitTest::CProbeView;
using ToolkitTest::EventLog;

// An editor that builds one probe view and counts its idle hooks.
class CProbeEditor : public CMeruvineEditor
{
public:
    CProbeEditor(Tarsis::TarsisOS* plugin, EventLog* log) : CMeruvineEditor(plugin), mLog(log)
    {
        setSize(120, 80);
    }

    void prepeareGUI(CFrame* frame) override
    {
        frame->setBackgroundColor(kBlackCColor);
        probe = new CProbeView("probe", CRect(10, 10, 50, 50), mLog, kRedCColor);
        frame->addView(probe);
    }
    void onIdle() override { ++idles; }

    CProbeView* probe = nullptr;
    int idles = 0;

private:
    EventLog* mLog;
};

// A plug-in instance with a known rate and tempo.
class CFixedInstance : public Tarsis::TarsisOS
{
public:
    CFixedInstance() : Tarsis::TarsisOS(nullptr) {}
    float getSampleRate() override { return 48000.0f; }
    float getCurrentHostTempo() override { return 133.0f; }
};

int gParentView = 0;   // stands for the host's window

TEST(CMeruvineEditorTest, OpensIdlesAndClosesRepeatedly)
{
    CHeadlessPlatform platform;
    EventLog log;
    CProbeEditor editor(nullptr, &log);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(editor.open(&gParentView));
        ASSERT_TRUE(editor.isOpen());
        CHeadlessFrame* window = platform.getLastFrame();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getParentSystemView(), &gParentView);
        // open draws the new frame at once.
        EXPECT_EQ(window->windowPixel(20, 20), kRedCColor);
        EXPECT_EQ(window->getShowCount(), 1);

        const int idlesBefore = editor.idles;
        platform.advance(100);
        EXPECT_EQ(editor.idles - idlesBefore, 4);

        editor.close();
        EXPECT_FALSE(editor.isOpen());
        EXPECT_EQ(editor.getFrame(), nullptr);
        EXPECT_TRUE(platform.getFrames().empty());   // the platform frame went with the frame
        platform.advance(50);
        EXPECT_EQ(editor.idles - idlesBefore, 4);   // no ticks after close
    }
    EXPECT_FALSE(Tarsis::idleList.isTimerRunning());
}

TEST(CMeruvineEditorTest, ADirtyViewIsRedrawnOnTheNextTwentyFiveMillisecondTickOnly)
{
    CHeadlessPlatform platform;
    EventLog log;
    CProbeEditor editor(nullptr, &log);
    editor.open(&gParentView);
    CHeadlessFrame* window = platform.getLastFrame();
    platform.advance(25);   // the idle list's first tick
    const int drawsBefore = editor.probe->drawCount;

    editor.probe->color = kGreenCColor;
    editor.probe->postDirty();   // as the audio thread would
    platform.advance(24);
    EXPECT_EQ(editor.probe->drawCount, drawsBefore);
    EXPECT_EQ(window->windowPixel(20, 20), kRedCColor);
    platform.advance(1);
    EXPECT_EQ(editor.probe->drawCount, drawsBefore + 1);
    EXPECT_EQ(window->windowPixel(20, 20), kGreenCColor);
    platform.advance(100);
    EXPECT_EQ(editor.probe->drawCount, drawsBefore + 1);
    editor.close();
}

TEST(CMeruvineEditorTest, KeysAndWheelGoThroughTheFrame)
{
    CHeadlessPlatform platform;
    EventLog log;
    CProbeEditor editor(nullptr, &log);
    MeruvKeyCode key;
    key.character = 'k';
    EXPECT_FALSE(editor.onKeyDown(key));   // closed: no frame
    EXPECT_FALSE(editor.onWheel(1.0f));

    editor.open(&gParentView);
    editor.probe->keyAnswer = 1;
    EXPECT_TRUE(editor.onKeyDown(key));
    EXPECT_TRUE(editor.onKeyUp(key) == false);   // no focus and no modal view: nobody gets releases
    // The frame has never seen the mouse: the wheel goes to (-1, -1), where no view is.
    EXPECT_FALSE(editor.onWheel(1.0f));
    platform.getLastFrame()->mouseMove(CPoint(20, 20));
    EXPECT_TRUE(editor.onWheel(1.0f));
    EXPECT_EQ(log.back(), "probe:wheel 20,20 1");
    editor.close();
}

TEST(CMeruvineEditorTest, ViewsReachThePlugInInstanceAndTheRectIsScaledByOne)
{
    CHeadlessPlatform platform;
    CFixedInstance* instance = new CFixedInstance;
    EventLog log;
    CProbeEditor* editor = new CProbeEditor(instance, &log);
    instance->setEditor(editor);
    editor->open(&gParentView);
    EXPECT_FLOAT_EQ(editor->probe->getSampleRate(), 48000.0f);
    EXPECT_FLOAT_EQ(editor->getFrame()->getEffectTempo(), 133.0f);
    CRect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(*rect, CRect(0, 0, 120, 80));
    // Destroyed while open (the instance deletes its editor): frame and views are released too.
    delete instance;
    EXPECT_TRUE(platform.getFrames().empty());
}

TEST(CMeruvineEditorTest, CloseOnAClosedEditorOnlyLeavesTheIdleList)
{
    CHeadlessPlatform platform;
    EventLog log;
    CProbeEditor editor(nullptr, &log);
    editor.close();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(editor.setBackground(nullptr));
    editor.draw(nullptr);   // nothing to draw into
}

TEST(CMeruvineEditorTest, AnIdleTickDuringCloseIsSkipped)
{
    CHeadlessPlatform platform;
    EventLog log;
    CProbeEditor editor(nullptr, &log);
    editor.open(&gParentView);
    const int idlesBefore = editor.idles;
    // Hold the editor lock from another thread as close would, then tick: the tick must not wait.
    class CLockProbe : public CProbeEditor
    {
    public:
        using CProbeEditor::CProbeEditor;
        Core::Threads::CriticalSection& lock() { return mEditorLock; }
    };
    CLockProbe probe(nullptr, &log);
    probe.open(&gParentView);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        probe.lock().enter();
        held = true;
        while (!release.load())
            std::this_thread::yield();
        probe.lock().leave();
    });
    while (!held.load())
        std::this_thread::yield();
    const int probeIdles = probe.idles;
    platform.advance(25);
    EXPECT_EQ(probe.idles, probeIdles);         // skipped
    EXPECT_EQ(editor.idles, idlesBefore + 1);   // the other editor still idles
    release = true;
    holder.join();
    platform.advance(25);
    EXPECT_EQ(probe.idles, probeIdles + 1);
    probe.close();
    editor.close();
}

}   // namespace
}   // namespace Meruv
