// The X11 backend's factory of platform frames and its dialog presenter.
#include "CX11Platform.h"

#include <cstdio>

#include "CX11Frame.h"
#include "CX11MessageBox.h"

namespace Meruv {
namespace X11 {
namespace {

// Plugs the X11 windows and message box into the toolkit: install() registers both, and
// createFrame then makes each platform frame and keeps the outcome in gLastError.
CX11MessageBox gMessageBox;
const char* gLastError = "";

IFrame* createFrame(CFrame* frame, const CRect& rect, void* parentSystemView, void*)
{
    CX11Frame* platformFrame = new CX11Frame(frame, rect, parentSystemView);
    if (platformFrame->isOpen()) {
        gLastError = "";
        return platformFrame;
    }
    gLastError = platformFrame->lastError();
    std::fprintf(stderr, "editor window not shown: %s\n", gLastError);
    // The link to the CFrame is cut before the reference is dropped, so the failed platform frame
    // goes without reaching it.
    platformFrame->detachFrame();
    platformFrame->forget();
    return nullptr;
}

}   // namespace

void CX11Platform::install()
{
    IFrame::setPlatformFactory(&createFrame, nullptr);
    MacOS::setDialogPresenter(&gMessageBox);
}

void CX11Platform::uninstall()
{
    // Each registration is removed only if it is still ours; one made by someone else since stays.
    if (IFrame::getPlatformFactory() == &createFrame)
        IFrame::setPlatformFactory(nullptr, nullptr);
    if (&MacOS::dialogPresenter() == &gMessageBox)
        MacOS::setDialogPresenter(nullptr);
}

bool CX11Platform::isInstalled()
{
    return IFrame::getPlatformFactory() == &createFrame;
}

const char* CX11Platform::lastError()
{
    return gLastError;
}

}   // namespace X11
}   // namespace Meruv
