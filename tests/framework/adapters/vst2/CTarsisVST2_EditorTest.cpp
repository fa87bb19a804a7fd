// The VST 2 editor wrapper in-process: the test editor on the headless backend, opened, idled,
// keyed and closed through the host's dispatcher calls.
#include "CTarsisVST2_Editor.h"
#include "CAdapterTestEditor.h"
#include "CEditorIdleEventLoop.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CVst2Host.h"
#include "CVst2TestInstance.h"
#include "TarsisVST.h"
#include "Vst2Strings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using Vst2Test::gBundle;
using Vst2TestHost::CVst2Host;

namespace {

// Runs the plug-in entry and a headless platform in one process. The platform is made before the
// host and outlives it, because the host's effect may still hold an open editor with a frame on
// that platform.
class CTarsisVST2_EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // reset() turns withEditor off, so the switch is set after it, and before create(),
        // because createTarsisInstance reads it while making the instance.
        gBundle.reset();
        gBundle.withEditor = true;
        platform = std::make_unique<Meruv::CHeadlessPlatform>();
        host = std::make_unique<CVst2Host>();
        ASSERT_NE(host->create(TarsisVST::pluginMain), nullptr);
        host->start(48000.0f, 256);
    }

    void TearDown() override
    {
        host.reset();
        gBundle.reset();
        // Opening an editor makes the bundle's idle loop the current one, so the platform's own
        // loop is put back here for the platform's teardown.
        Core::setCurrentEventLoop(&platform->getEventLoop());
        platform.reset();
    }

    AdapterTest::CAdapterTestEditor* editor()
    {
        // The effect's object field holds the AudioEffect, which holds the wrapper, which holds
        // the test editor. The casts are unchecked, so this needs a live host whose bundle was set
        // up with withEditor. It also works after effEditClose, which is how the tests read the
        // close count.
        auto* wrapper =
            static_cast<CTarsisVST2_Editor*>(static_cast<AudioEffect*>(host->effect()->object)->getEditor());
        return static_cast<AdapterTest::CAdapterTestEditor*>(wrapper->getPluginEditor());
    }

    // Host idle calls for about milliseconds of real time, every 5 ms.
    void idleFor(int milliseconds)
    {
        // Real time passes here, so the number of idle calls depends on the machine's load; tests
        // compare tick counts with ranges or with earlier counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            EXPECT_EQ(host->dispatch(effEditIdle), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::unique_ptr<Meruv::CHeadlessPlatform> platform;
    std::unique_ptr<CVst2Host> host;
    int parentWindow = 0;
};

}   // namespace

TEST_F(CTarsisVST2_EditorTest, RectOpenIdleAndClose)
{
    EXPECT_TRUE(host->effect()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(host->dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    // The 320 x 200 size comes from createTarsisInstance; the rectangle is already answered before
    // the editor opens.
    EXPECT_EQ(rect->bottom, 200);
    EXPECT_EQ(rect->right, 320);

    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, &parentWindow), 1);
    ASSERT_TRUE(editor()->isOpen());
    Meruv::CHeadlessFrame* window = platform->getLastFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getParentSystemView(), &parentWindow);
    EXPECT_EQ(Core::getCurrentEventLoop(), &Tarsis::CEditorIdleEventLoop::bundleLoop());

    // The host's idle calls answer 0 and tick the editor every 25 ms.
    const int draws = editor()->getView()->drawCount;
    idleFor(200);
    // 200 ms hold at most 8 periods of 25 ms, so 9 leaves one spare, while 3 tolerates a machine
    // that sleeps far longer than 5 ms between calls.
    EXPECT_GE(editor()->getIdleCount(), 3);
    EXPECT_LE(editor()->getIdleCount(), 9);
    // Read after idling and with no host call in between, so the pixel checked below must show the
    // colour of this very draw.
    const int drawn = editor()->getView()->drawCount;
    EXPECT_GT(drawn, draws);
    EXPECT_EQ(window->windowPixel(5, 5), AdapterTest::CRecordingView::colorOfDraw(drawn));

    host->dispatch(effEditClose);
    EXPECT_FALSE(editor()->isOpen());
    EXPECT_EQ(editor()->getCloseCount(), 1);
    EXPECT_TRUE(platform->getFrames().empty());
}

// The editor asks for a new size: the host sizes its window first (audioMasterSizeWindow), and
// only when it did does the editor take the size.
TEST_F(CTarsisVST2_EditorTest, EditorResizesThroughTheHost)
{
    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, &parentWindow), 1);
    Meruv::CHeadlessFrame* window = platform->getLastFrame();
    ASSERT_NE(window, nullptr);
    struct Case
    {
        VstIntPtr answer;
        int width;
        int height;
        bool resized;
    };
    // The order matters: the first case takes the editor to 400 x 300, and the refused 500 x 500
    // must leave it there. That is why the size checks below expect 400 x 300 in both rounds.
    const Case cases[] = {{1, 400, 300, true}, {0, 500, 500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host->sizeWindowAnswer = c.answer;
        host->clearCalls();
        EXPECT_EQ(editor()->requestSize(c.width, c.height), c.resized);
        // A refused request must still have asked the host exactly once.
        ASSERT_EQ(host->count(audioMasterSizeWindow), 1);
        for (const Vst2TestHost::HostCall& call : host->calls) {
            if (call.opcode == audioMasterSizeWindow) {
                EXPECT_EQ(call.index, c.width);
                EXPECT_EQ(call.value, c.height);
            }
        }
        ERect* rect = nullptr;
        ASSERT_EQ(host->dispatch(effEditGetRect, 0, 0, &rect), 1);
        EXPECT_EQ(rect->right - rect->left, 400);
        EXPECT_EQ(rect->bottom - rect->top, 300);
        EXPECT_EQ(window->getNativeRect().getWidth(), 400.0);
        EXPECT_EQ(window->getNativeRect().getHeight(), 300.0);
    }
    host->dispatch(effEditClose);
}

TEST_F(CTarsisVST2_EditorTest, KeysAndWheelReachTheViews)
{
    // Without an open editor nothing takes them.
    EXPECT_EQ(host->dispatch(effEditKeyDown, 'a', 0, nullptr, 0.0f), 0);
    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, &parentWindow), 1);

    struct Case
    {
        VstInt32 character;
        VstIntPtr virt;
        float modifiers;
    };
    // A plain character, a virtual key without a character, a capital with a modifier, and 0x263A,
    // which does not fit in a byte and would arrive changed if the character were narrowed on its
    // way.
    const Case cases[] = {{'a', 0, 0.0f}, {0, 4, 1.0f}, {'Z', 0, 2.0f}, {0x263A, 0, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(host->dispatch(effEditKeyDown, c.character, c.virt, nullptr, c.modifiers), 1);
        EXPECT_EQ(host->dispatch(effEditKeyUp, c.character, c.virt, nullptr, c.modifiers), 1);
        const Meruv::MeruvKeyCode& key = editor()->getView()->keysDown.back();
        EXPECT_EQ(key.character, c.character);
        EXPECT_EQ(key.virt, c.virt);
        // The modifiers travel in the dispatcher's float argument and arrive as a byte, so 8.0
        // must come out as 8.
        EXPECT_EQ(key.modifier, static_cast<uint8_t>(c.modifiers));
        EXPECT_EQ(editor()->getView()->keysUp.back().character, c.character);
    }

    // The wheel call below carries a distance but no position, so the pointer is first put at (40,
    // 40), inside the 320 x 200 view.
    platform->getLastFrame()->mouseMove(Meruv::CPoint(40, 40));
    EXPECT_EQ(host->dispatch(effVendorSpecific, vstFourCC('s', 't', 'C', 'A'), vstFourCC('W', 'h', 'e', 'e'),
                             nullptr, 3.0f),
              1);
    ASSERT_EQ(editor()->getView()->wheels.size(), 1u);
    EXPECT_EQ(editor()->getView()->wheels[0], 3.0f);
    host->dispatch(effEditClose);
}

// A host may call the editor from a GUI thread of its own: the thread that opened it is the one
// whose idle calls tick.
TEST_F(CTarsisVST2_EditorTest, IdleFromAnotherThreadThanTheOpenerDoesNothing)
{
    // An ASSERT in this lambda leaves the lambda, not the test, so after a failed open the checks
    // below still run.
    std::thread gui([this] {
        ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, &parentWindow), 1);
        idleFor(100);
    });
    gui.join();
    // Read after the join, so the opening thread no longer ticks and the count cannot move by
    // itself.
    const int idles = editor()->getIdleCount();
    EXPECT_GE(idles, 1);
    idleFor(60);   // this thread did not open the editor
    EXPECT_EQ(editor()->getIdleCount(), idles);
    std::thread closer([this] { host->dispatch(effEditClose); });
    closer.join();
    EXPECT_FALSE(editor()->isOpen());
    // The bundle's loop outlives this test and still names the finished thread as its UI thread,
    // so the current thread takes that role back for the tests that follow.
    Tarsis::CEditorIdleEventLoop::bundleLoop().setUIThread();
}

TEST_F(CTarsisVST2_EditorTest, OpenAndCloseTenTimes)
{
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, &parentWindow), 1);
        idleFor(30);
        EXPECT_TRUE(editor()->isOpen());
        host->dispatch(effEditClose);
        EXPECT_FALSE(editor()->isOpen());
    }
    // The counts add up across the rounds, which shows that one editor object is reopened each
    // time and not made anew.
    EXPECT_EQ(editor()->getOpenCount(), 10);
    EXPECT_EQ(editor()->getCloseCount(), 10);
    EXPECT_TRUE(platform->getFrames().empty());
}

TEST(CTarsisVST2_EditorWithoutOneTest, APlugInWithoutAnEditorHasNoWrapper)
{
    // Uses no fixture, because its SetUp switches the editor on; after reset() alone the bundle
    // has none.
    gBundle.reset();
    CVst2Host host;
    ASSERT_NE(host.create(TarsisVST::pluginMain), nullptr);
    EXPECT_FALSE(host.effect()->flags & effFlagsHasEditor);
    EXPECT_EQ(host.dispatch(effEditIdle), 0);
    EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, nullptr), 0);
}
