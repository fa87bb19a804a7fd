// What an update session tells the editor that shows it.
#pragma once

namespace Pyxle {

// isPyxleHandlerType and getSystemWindow are asked on the GUI thread; the download calls
// (progress, finished, failed) arrive on the download thread, always while the session holds its
// lock, so they must only store what they are told and leave the view tree to the GUI thread.
class IPyxleSessionListener
{
public:
    // True for the in-editor notification views, which show the offer themselves; any other
    // listener gets a modal question.
    virtual bool isPyxleHandlerType() = 0;
    // The native window a modal question is attached to; may be null.
    virtual void* getSystemWindow() = 0;
    virtual void setUpdateAvailable() = 0;
    virtual void setDownloadProgress(float fraction) = 0;   // 0..1 of the download received
    virtual void setDownloadFinished() = 0;
    virtual void setDownloadFailed() = 0;

protected:
    ~IPyxleSessionListener() = default;
};

}   // namespace Pyxle
