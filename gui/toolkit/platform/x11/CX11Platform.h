// Installs the X11 backend: every new frame gets its window inside the host's X11 window.
#pragma once

namespace Meruv {
namespace X11 {

// The backend seam's X11 side. Install it on the UI thread before an editor opens in a host
// window (VST 3 "X11EmbedWindowID", VST 2 parent window id); also installs the X11 message box as
// the dialog presenter. When the display cannot be opened, the factory reports it (standard error
// and lastError()) and gives the frame no platform frame: the editor then draws into its back
// buffer and shows nothing, and nothing crashes.
class CX11Platform
{
public:
    static void install();
    // Back to no backend and the headless dialog presenter.
    static void uninstall();
    static bool isInstalled();
    // Why the last frame got no window ("" when it got one).
    static const char* lastError();
};

}   // namespace X11
}   // namespace Meruv
