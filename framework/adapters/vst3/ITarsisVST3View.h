// What the VST 3 component needs from an editor view it made.
#pragma once

// An editor view registers with its component while it exists (Tarsis_VST3::addOpenView,
// removeOpenView). When the component terminates, it deletes its plug-in and with it the
// editor; before that it calls componentTerminated() on every open view, which must close the
// editor and drop every pointer into the plug-in, so a view the host still holds never reaches
// a deleted instance. Main thread.
class ITarsisVST3View
{
public:
    virtual void componentTerminated() = 0;
    // The editor asks for a new size: an attached view asks the host's frame (resizeView) and
    // resizes the editor once the host agreed. False when not attached or refused.
    virtual bool requestSize(int width, int height) = 0;

protected:
    ~ITarsisVST3View() = default;
};
