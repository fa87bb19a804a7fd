// The VST 3 editor view: the plug-in's editor inside the host's X11 window.
#pragma once

#include "CPluginView.h"
#include "ITarsisVST3View.h"
#include "MeruvKeyCode.h"
#include "Vst3RunLoop.h"

namespace Meruv {
class CFrame;
class CMeruvineEditor;
}   // namespace Meruv

namespace Tarsis {
class CRunLoopFdHandler;
}

class Tarsis_VST3;

// Made by the component's createView; lives until the host releases it. Between attached and
// removed the editor is open in the host's window (an X11 window id). The view takes the host's
// run loop from the frame given in setFrame and offers it to the bundle's run-loop ticker, whose
// 25 ms timer (on the first open view's loop) ticks the bundle's editor event loop; while
// attached, the view's own loop also watches the editor window's display connection. Without a
// window-system backend installed (tests install the headless one) attaching installs X11.
// Host's main thread.
class Tarsis_VST3_EditorView : public Steinberg::CPluginView, public ITarsisVST3View
{
public:
    // Takes a reference on the component and joins its open views; the rectangle is the
    // editor's (right and bottom truncated).
    Tarsis_VST3_EditorView(Tarsis_VST3* component, Meruv::CMeruvineEditor* editor);

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float distance) override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    // Keeps the host's size; the size the editor asked for also resizes the editor.
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;

    // The component terminates: close the editor and forget the plug-in.
    void componentTerminated() override;
    // Asks the host's frame for the size (resizeView); the editor takes it when the host calls
    // onSize with it, or when resizeView agreed without calling onSize.
    bool requestSize(int width, int height) override;

    // The host's key as the toolkit's views receive it.
    static Meruv::MeruvKeyCode makeKeyCode(Steinberg::char16 key, Steinberg::int16 keyCode,
                                           Steinberg::int16 modifiers);

    Meruv::CFrame* getEditorFrame() const { return mFrame; }
    Steinberg::Linux::IRunLoop* getRunLoop() const { return mRunLoop; }

private:
    ~Tarsis_VST3_EditorView() override;

    void closeEditor();
    // Handles the editor window's X events as soon as its display connection is readable.
    void watchDisplay();
    void unwatchDisplay();
    static void onDisplayReadable(void* self);

    Tarsis_VST3* mComponent;
    Meruv::CMeruvineEditor* mEditor;
    Meruv::CFrame* mFrame = nullptr;
    Steinberg::Linux::IRunLoop* mRunLoop = nullptr;   // referenced while a frame is set
    bool mRunLoopOffered = false;
    bool mTicksComponent = false;   // the component's notifications ride the editor idle tick
    bool mSizeRequested = false;    // the editor's request is with the host
    Steinberg::ViewRect mRequestedSize{0, 0, 0, 0};
    Tarsis::CRunLoopFdHandler* mDisplayHandler = nullptr;   // registered on mRunLoop while attached
};
