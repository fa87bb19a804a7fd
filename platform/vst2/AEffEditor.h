// The editor an effect hands to the host's editor window.
#pragma once

#include "Vst2Records.h"

class AudioEffect;

// Base of a plug-in editor. The dispatcher calls these on the host's main thread: getRect before
// and while the window is shown, open with the host's parent window (an X11 window id on Linux),
// close before the window goes away. The effect owns its editor (AudioEffect::setEditor).
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Points *rect at the editor's size; false when there is none yet.
    virtual bool getRect(ERect** rect)
    {
        if (rect) {
            *rect = nullptr;
        }
        return false;
    }
    virtual bool open(void* parentWindow)
    {
        systemWindow = parentWindow;
        return true;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    // True when the editor used the key; the host then does not act on it.
    virtual bool onKeyDown(VstKeyCode&) { return false; }
    virtual bool onKeyUp(VstKeyCode&) { return false; }
    virtual bool onWheel(float) { return false; }
    virtual bool setKnobMode(VstInt32) { return false; }

    AudioEffect* getEffect() const { return effect; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
