// What an X11 editor window reports to the toolkit side, already translated.
#pragma once

#include <cstdint>

#include "X11Translate.h"

union _XEvent;

namespace Meruv {
namespace X11 {

// Points are in window pixels (origin top-left, y downwards). Button words carry the button bits
// and modifiers as the toolkit knows them; a press that continues a click series carries 0x400.
// Called on the UI thread from CX11Window::processEvents.
class IX11WindowListener
{
public:
    virtual ~IX11WindowListener() = default;

    virtual void onMouseDown(double x, double y, int64_t buttons) = 0;
    virtual void onMouseUp(double x, double y, int64_t buttons) = 0;
    virtual void onMouseMoved(double x, double y, int64_t buttons) = 0;
    virtual void onMouseExited(double x, double y, int64_t buttons) = 0;
    // axis 0 horizontal, 1 vertical.
    virtual void onWheel(double x, double y, int32_t axis, float distance, int64_t buttons) = 0;
    // Answer 1 when the key was used, -1 when not; an unused key goes on to the host's window.
    virtual int64_t onKeyDown(TranslatedKey& key) = 0;
    virtual int64_t onKeyUp(TranslatedKey& key) = 0;
    // The window changed size (by the host or the window manager).
    virtual void onResized(int, int) {}
    // Whether a control that takes keys has the focus now (asked after a click): only then does
    // the window take the keyboard from the host.
    virtual bool wantsKeys() const { return false; }
};

// A window of ours nested in the editor window (the text field's overlay) that takes its own
// events from the editor's connection. Answer true when the event was used.
class IX11EventHandler
{
public:
    virtual ~IX11EventHandler() = default;
    virtual bool handleEvent(_XEvent& event) = 0;
};

}   // namespace X11
}   // namespace Meruv
