// The seam between a frame and the window system: the native view and the services it offers.
#pragma once

#include <cstdint>

#include "CBaseObject.h"
#include "CRect.h"
#include "MouseEvents.h"

namespace Meruv {

class CFrame;
class CView;
class IOSTextEdit;
class IPlatformOptionMenu;
class ITextEditCallback;

// One platform frame per frame, made by the frame's constructor through createPlatformFrame and
// released (forget) by the frame's destructor, which destroys the native view. The backend
// (platform/x11, platform/headless) feeds the frame its mouse, wheel and key events in plug-in
// coordinates, and shows the frame's back buffer after invalidRect. Main thread.
class IFrame : public CBaseObject
{
public:
    explicit IFrame(CFrame* frame) : mFrame(frame) {}

    // The window system's position of the native view; false when it has none.
    virtual bool getGlobalPosition(CPoint& point) const = 0;
    virtual bool setSize(const CRect& rect) = 0;
    // The native view's rectangle in its parent's coordinates.
    virtual bool getSize(CRect& rect) const = 0;
    // The mouse position now, in plug-in coordinates; false when the platform cannot tell.
    virtual bool getCurrentMousePosition(CPoint& point) const = 0;
    // The buttons held now; false when the platform cannot tell (the frame then uses the last ones).
    virtual bool getCurrentMouseButtons(int64_t& buttons) const = 0;
    virtual bool setMouseCursor(CCursorType type) = 0;
    // Asks for the back buffer to be shown again (rect in plug-in coordinates); not a redraw.
    virtual bool invalidRect(const CRect& rect) = 0;
    // A text field over view for callback, owned by the caller; null when the platform has none.
    virtual IOSTextEdit* createPlatformTextEdit(CFrame* frame, ITextEditCallback* callback, CView* view) = 0;
    // A pop-up menu runner (count 1, the caller forgets it); null when the platform has none.
    virtual IPlatformOptionMenu* createOptionMenu(CFrame* frame) = 0;
    // The native view (an X11 window id on Linux, or the backend's own object).
    virtual void* getSystemWindow() const = 0;
    // One redraw: a drawing context on the frame and the frame's draw(context).
    virtual void paint();

    CFrame* getFrame() const { return mFrame; }

    // Made by the installed factory; null when no backend is installed (the frame then draws into
    // its back buffer but shows nothing).
    static IFrame* createPlatformFrame(CFrame* frame, const CRect& rect, void* parentSystemView);
    // Milliseconds of the toolkit's clock (the installed clock source, else Meruv_getTicks).
    static uint32_t getTicks();

    // The backend seam. A factory makes the platform frame of each new frame; the backend that
    // owns the UI thread installs it (the X11 layer when the host gives a window, the headless one
    // in tests). Answers the previous one. Main thread.
    using Factory = IFrame* (*)(CFrame* frame, const CRect& rect, void* parentSystemView, void* context);
    static void setPlatformFactory(Factory factory, void* context);
    static Factory getPlatformFactory();

    // The clock seam: where the toolkit's timers read the time. Null goes back to the system clock.
    class IClockSource
    {
    public:
        virtual ~IClockSource() = default;
        virtual uint32_t milliseconds() const = 0;
    };
    static void setClockSource(IClockSource* source);

protected:
    CFrame* mFrame;   // not counted: the frame owns its platform frame
};

}   // namespace Meruv
