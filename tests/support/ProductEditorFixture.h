// A product's plug-in instance (the bundle's identity linked into the test program) with its editor
// open in the editor shell on the headless platform: the effect and its editor as their own types,
// the editor's views by type and place, the readout line and the host's edit gestures.
#pragma once

#include "CBrimoral_TarsisPlugin.h"
#include "CFXEditorWrapper.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CTextLabel.h"
#include "TarsisCallback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace EditorShellTest {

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
    int CB_getHostedPluginType() const override { return 2; }   // "VST3"

    std::vector<std::string> events;
};

template <class Effect, class Editor> class ProductEditorFixture : public ::testing::Test
{
protected:
    ProductEditorFixture()
    {
        platform.advance(5000);
        shell = std::make_unique<CBrimoral_TarsisPlugin>(&host);
        shell->setSampleRate(44100.0f);
        shell->setBlockSize(512);
    }
    ~ProductEditorFixture() override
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
    // Idle ticks of 25 ms: posted changes reach the views, the frame draws what is dirty.
    void tick(int count = 1) { platform.advance(uint32_t(25 * count)); }

    CFXEditorWrapper* wrapper() const { return shell->getEditorWrapper(); }
    Effect* effect() const { return static_cast<Effect*>(shell->getEffect()); }
    Editor* editor() const { return static_cast<Editor*>(effect()->getEditor()); }
    Tarsis::ParameterProperty* parameter(int row) const { return effect()->getParameterProperty(row); }
    std::string automationIndexOf(int row) const { return std::to_string(parameter(row)->mAutomationIndex); }
    std::string readout() const { return wrapper()->getReadoutLabel()->getText(); }
    // The whole gesture of one edit of the parameter, as the host records it.
    std::vector<std::string> gestureOf(int row) const
    {
        const std::string index = automationIndexOf(row);
        return {"begin " + index, "perform " + index, "end " + index};
    }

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

}   // namespace EditorShellTest
