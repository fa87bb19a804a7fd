// The Audio Unit editor view: hands itself to the plug-in's editor and forwards sizes and
// attach/detach through the unit's editor dispatcher.
#pragma once

#include "AUComponent.h"
#include "TarsisAUEditorDispatcher.h"

namespace Tarsis {
class TarsisOS;
}

// A rectangle of the host's view, in points.
struct TarsisAUViewRect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// On Linux the view is a stand-in for the platform's native view: its superview is the host's
// native parent (an X11 window id, or the parent a test's backend accepts), and that parent is
// what the editor opens in. The view finds its plug-in and dispatcher only through the unit it
// is given, so the copy of this class in any bundle serves every bundle. Main thread.
class Tarsis_AU_NSVIEW_Dispatched
{
public:
    // Reads the unit's editor dispatcher (custom property 70003); the view stays empty without
    // one. Attaching waits for a superview: a view without a parent has no window to show in.
    Tarsis_AU_NSVIEW_Dispatched(Tarsis::TarsisOS* plugin, AudioUnit unit, double width, double height);
    // Closes the editor when attached.
    ~Tarsis_AU_NSVIEW_Dispatched();

    Tarsis_AU_NSVIEW_Dispatched(const Tarsis_AU_NSVIEW_Dispatched&) = delete;
    Tarsis_AU_NSVIEW_Dispatched& operator=(const Tarsis_AU_NSVIEW_Dispatched&) = delete;

    // The host sizes the view: the editor's frame takes the size truncated to whole pixels.
    void setFrame(const TarsisAUViewRect& frame);
    const TarsisAUViewRect& frame() const { return mFrame; }
    // Origin at the top left, as the toolkit draws.
    bool isFlipped() const { return true; }

    // The host puts the view into its window (a native parent) or takes it out (null).
    void setSuperview(void* nativeParent);
    void* superview() const { return mSuperview; }
    void viewDidMoveToSuperview();

    bool isAttached() const { return mAttached; }
    AudioUnit audioUnit() const { return mAudioUnit; }
    int getDisplayCount() const { return mDisplays; }

private:
    void attach();
    void display() { ++mDisplays; }

    AudioUnit mAudioUnit;
    Tarsis::TarsisOS* m_thePlugin;
    TarsisAUEditorDispatcherProc m_dispatcher = nullptr;
    bool mAttached = false;
    TarsisAUViewRect mFrame;
    void* mSuperview = nullptr;
    int mDisplays = 0;
};
