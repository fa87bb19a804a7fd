// The VST 2 editor wrapper: the plug-in's editor in the host's X11 window.
#pragma once

#include "AEffEditor.h"
#include "EditorInterface.h"

namespace Meruv {
class CMeruvineEditor;
}

// The effect owns the wrapper; the plug-in owns the editor. The host calls everything here from
// its GUI thread, which need not be the process's main thread: the thread that opens the editor
// becomes the UI thread of the bundle's editor-idle event loop, on which the idle list and the
// toolkit's timers then run, ticked by the host's editor-idle calls.
class CTarsisVST2_Editor : public AEffEditor, public Meruv::EditorInterface
{
public:
    CTarsisVST2_Editor(AudioEffect* effect, Meruv::CMeruvineEditor* editor);
    ~CTarsisVST2_Editor() override;

    // The editor's screen rectangle, truncated to 16 bits.
    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;

    // The host's editor-idle call: ticks the timers whose period passed and handles window events.
    void idle() override;
    bool onWheel(float distance) override;

    Meruv::CMeruvineEditor* getPluginEditor() const { return mEditor; }

private:
    Meruv::CMeruvineEditor* mEditor;
    ERect mRect{0, 0, 0, 0};
};
