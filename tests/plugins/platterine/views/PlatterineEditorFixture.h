// The Quarvo Platterine's plug-in instance with its editor open on the headless platform, for the
// editor's tests: the effect, its views by type and position, the host's edit gestures.
#pragma once

#include "CBrimoral_TarsisPlugin.h"
#include "CFXEditorWrapper.h"
#include "CFXOrlempa.h"
#include "CFXOrlempaEditor.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CSysPage.h"
#include "CTextLabel.h"
#include "TarsisCallback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PlatterineTest {

// The gestures the instance reports to the host, as "begin N", "perform N" and "end N".
class CGestureLog : public Tarsis::TarsisCallback
{
public:
    int CB_beginEdit(int index) override
    {
        events.push_back("begin " + std::to_string(index));
        return 0;
    }
    int CB_endEdit(int index) override
    {
        events.push_back("end " + std::to_string(index));
        return 0;
    }
    void CB_performEdit(int index, float) override { events.push_back("perform " + std::to_string(index)); }
    int CB_getHostedPluginType() const override { return 2; }

    std::vector<std::string> events;
};

class PlatterineEditorFixture : public ::testing::Test
{
protected:
    PlatterineEditorFixture()
    {
        platform.advance(5000);
        shell = std::make_unique<CBrimoral_TarsisPlugin>(&host);
        shell->setSampleRate(44100.0f);
        shell->setBlockSize(512);
    }
    ~PlatterineEditorFixture() override
    {
        if (shell && shell->getEditorWrapper()->isOpen()) {
            shell->getEditorWrapper()->close();
        }
        shell.reset();
    }

    void open()
    {
        ASSERT_TRUE(wrapper()->open(&parentView));
        window = platform.getLastFrame();
        ASSERT_NE(window, nullptr);
        tick(20);   // the switches' fades settle
    }
    void tick(int count = 1) { platform.advance(uint32_t(25 * count)); }

    CFXEditorWrapper* wrapper() const { return shell->getEditorWrapper(); }
    Platterine::CFXOrlempa* effect() const
    {
        return static_cast<Platterine::CFXOrlempa*>(shell->getEffect());
    }
    Meruv::CFXOrlempaEditor* editor() const
    {
        return static_cast<Meruv::CFXOrlempaEditor*>(effect()->getEditor());
    }
    Tarsis::ParameterProperty* parameter(int row) const { return effect()->getParameterProperty(row); }
    std::string readout() const { return wrapper()->getReadoutLabel()->getText(); }

    // The editor's child of this type whose top-left corner is at (x, y).
    template <class View> View* viewAt(int x, int y) const
    {
        for (int64_t index = 0; index < editor()->getNbViews(); ++index) {
            auto* view = dynamic_cast<View*>(editor()->getView(index));
            if (view && int(view->getViewSize().left) == x && int(view->getViewSize().top) == y) {
                return view;
            }
        }
        return nullptr;
    }

    // The platform first: it outlives the editor.
    Meruv::CHeadlessPlatform platform;
    CGestureLog host;
    std::unique_ptr<CBrimoral_TarsisPlugin> shell;
    Meruv::CHeadlessFrame* window = nullptr;
    int parentView = 0;
};

}   // namespace PlatterineTest
