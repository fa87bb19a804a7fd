// The editor shell around the test effect on the headless platform, for the wrapper's, the preset
// browser's and the system page's tests.
#pragma once

#include "CBrimoral_TarsisPlugin.h"
#include "CFXEditorWrapper.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "ShellTestSupport.h"
#include "TarsisCallback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ShellTest {

// Records the edit gestures the instance reports to the host.
class CGestureLog : public Tarsis::TarsisCallback
{
public:
    int CB_beginEdit(int index) override
    {
        EXPECT_TRUE(index >= 0 && index < 16) << index;
        events.push_back("begin " + std::to_string(index));
        return 0;
    }
    int CB_endEdit(int index) override
    {
        events.push_back("end " + std::to_string(index));
        return 0;
    }
    void CB_performEdit(int index, float) override
    {
        ASSERT_TRUE(index >= 0 && index < 16) << index;
        ++performs[index];
    }
    int CB_getHostedPluginType() const override { return 2; }   // "VST3"

    std::vector<std::string> events;
    int performs[16] = {};
};

// The shell with the test effect, its wrapper, and once open() has run, the headless window. The
// clock starts well after 0; tick() lets the 25 ms idle list run. Base is the test fixture it
// builds on (one that prepares a content folder, say), constructed first.
template <class Base = ::testing::Test> class EditorShellFixtureOn : public Base
{
protected:
    EditorShellFixtureOn()
    {
        platform.advance(5000);
        shell = std::make_unique<CBrimoral_TarsisPlugin>(&host);
        wrapper = shell->getEditorWrapper();
    }
    ~EditorShellFixtureOn() override
    {
        if (shell && wrapper->isOpen()) {
            wrapper->close();
        }
        shell.reset();
    }

    void open()
    {
        ASSERT_TRUE(wrapper->open(&parentView));
        window = platform.getLastFrame();
        ASSERT_NE(window, nullptr);
        tick();
    }
    // Idle ticks (25 ms each): readings reach the meters, the frame draws what is dirty.
    void tick(int count = 1) { platform.advance(uint32_t(25 * count)); }
    Meruv::CFrame* frame() const { return wrapper->getFrame(); }
    Meruv::CPoint centreOf(const Meruv::CView* view) const { return view->getViewSize().center(); }

    // The platform first: it outlives the editor.
    Meruv::CHeadlessPlatform platform;
    CGestureLog host;
    std::unique_ptr<CBrimoral_TarsisPlugin> shell;
    CFXEditorWrapper* wrapper = nullptr;
    Meruv::CHeadlessFrame* window = nullptr;
    int parentView = 0;
};

using EditorShellFixture = EditorShellFixtureOn<>;

}   // namespace ShellTest
