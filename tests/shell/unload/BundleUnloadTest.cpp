// What a bundle leaves behind once a host has opened and closed its editor and unloaded it: the
// editor's event loop, the VST 3 run-loop ticker and the toolkit's timer list are made at the
// first open and must go with the library. Under the sanitizer build the leak check runs after
// each unload; every build loads the bundle again afterwards and opens the editor once more.
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "CHostPlugFrame.h"
#include "CHostViewContainer.h"
#include "CVst2Host.h"
#include "CVst3Module.h"
#include "CVst3Plugin.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Meruv::X11::Drive::CHostWindow;

constexpr int kOpenings = 2;

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Opens and closes the editor kOpenings times in the host's window (it shows between), then
// unloads the bundle.
using Session = void (*)(CHostWindow& window);

void vst3Session(CHostWindow& window)
{
    TarsisTestHost::CVst3Module module(TARSIS_UNLOAD_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    TarsisTestHost::CHostPlugFrame frame;
    TarsisTestHost::CVst3Plugin plugin(module, TarsisTestHost::classIdFor("Qcnx"));
    ASSERT_EQ(plugin.initialize(), TarsisTestHost::kResultOk);
    plugin.setup(44100.0, 512);
    plugin.setActive(true);
    for (int i = 0; i < kOpenings; ++i) {
        TarsisTestHost::IPlugView* view = plugin.controller()->createView("editor");
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        ASSERT_EQ(view->attached(window.parentHandle(), TarsisTestHost::kPlatformTypeX11EmbedWindowID),
                  TarsisTestHost::kResultOk);
        frame.runFor(150);
        EXPECT_FALSE(window.children().empty());
        EXPECT_EQ(view->removed(), TarsisTestHost::kResultOk);
        view->setFrame(nullptr);
        view->release();
    }
    plugin.setActive(false);
    plugin.terminate();
}

void vst2Session(CHostWindow& window)
{
    Vst2TestHost::CVst2Host host;
    Vst2TestHost::EntryFunction entry = host.loadEntry(TARSIS_UNLOAD_LIBRARY);
    ASSERT_NE(entry, nullptr) << host.error();
    ASSERT_NE(host.create(entry), nullptr);
    host.start(44100.0f, 512);
    for (int i = 0; i < kOpenings; ++i) {
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.parentHandle()), 1);
        for (int tick = 0; tick < 10; ++tick) {
            host.dispatch(effEditIdle);
            pause(15);
        }
        EXPECT_FALSE(window.children().empty());
        host.dispatch(effEditClose);
    }
}

void aaxSession(CHostWindow& window)
{
    TarsisAaxHost::CAaxModule module(TARSIS_UNLOAD_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    TarsisAaxHost::CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_FALSE(collection.mPackage.effects.empty());
    const TarsisAaxHost::EffectRecord& effect = collection.mPackage.effects[0];
    TarsisAaxHost::CAaxInstance instance(effect, effect.components[0]);
    ASSERT_TRUE(instance.isReady());
    AAX_IEffectGUI* gui = instance.createEditor();
    ASSERT_NE(gui, nullptr);
    for (int i = 0; i < kOpenings; ++i) {
        TarsisAaxHost::CHostViewContainer container(AAX_eViewContainer_Type_NSView, window.parentHandle());
        ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
        for (int tick = 0; tick < 10; ++tick) {
            gui->TimerWakeup();
            pause(15);
        }
        EXPECT_FALSE(window.children().empty());
        ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    }
}

class BundleUnloadTest : public ::testing::TestWithParam<std::pair<const char*, Session>>
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        mHostWindow = std::make_unique<Meruv::X11::Drive::CHostWindow>(760, 500);
        ASSERT_NE(mHostWindow->display(), nullptr);
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
};

}   // namespace

TEST_P(BundleUnloadTest, EditorStateGoesWithTheLibrary)
{
    const Session session = GetParam().second;
    session(*mHostWindow);
    if (HasFatalFailure()) {
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory left behind by the unloaded bundle";
#endif
    // Loaded again, the bundle makes its editor state afresh.
    session(*mHostWindow);
}

INSTANTIATE_TEST_SUITE_P(Formats, BundleUnloadTest,
                         ::testing::Values(std::make_pair("Vst3", Session(&vst3Session)),
                                           std::make_pair("Vst2", &vst2Session),
                                           std::make_pair("Aax", &aaxSession)),
                         [](const auto& info) { return std::string(info.param.first); });
