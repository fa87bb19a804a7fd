// Steinberg::CPluginView: the base of an editor view, keeping its rectangle, parent and frame.
#pragma once

#include "Vst3View.h"

#include <atomic>

namespace Steinberg {

// Main thread. Derived views override the IPlugView calls they handle and the
// two hooks that run when the host attaches or removes the view.
class CPluginView : public IPlugView
{
public:
    explicit CPluginView(const ViewRect* rect = nullptr);
    virtual ~CPluginView();

    CPluginView(const CPluginView&) = delete;
    CPluginView& operator=(const CPluginView&) = delete;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
    tresult PLUGIN_API attached(void* parent, FIDString type) override;
    tresult PLUGIN_API removed() override;
    tresult PLUGIN_API onWheel(float distance) override;
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API getSize(ViewRect* size) override;
    tresult PLUGIN_API onSize(ViewRect* newSize) override;
    tresult PLUGIN_API onFocus(TBool state) override;
    // Keeps the frame pointer without a reference: the host's frame outlives the attachment.
    tresult PLUGIN_API setFrame(IPlugFrame* frame) override;
    tresult PLUGIN_API canResize() override;
    tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) override;

    const ViewRect& getRect() const { return rect; }
    void setRect(const ViewRect& newRect) { rect = newRect; }
    bool isAttached() const { return systemWindow != nullptr; }
    void* getSystemWindow() const { return systemWindow; }
    IPlugFrame* getFrame() const { return plugFrame; }

protected:
    virtual void attachedToParent() {}
    virtual void removedFromParent() {}

    ViewRect rect{0, 0, 0, 0};
    void* systemWindow = nullptr;
    IPlugFrame* plugFrame = nullptr;

private:
    std::atomic<uint32> mReferences{1};
};

}   // namespace Steinberg
