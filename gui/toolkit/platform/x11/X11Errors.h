// Keeps X protocol errors on our own connections from ending the host process.
#pragma once

struct _XDisplay;

namespace Meruv {
namespace X11 {

// Xlib's default error handler exits the process. An error on a registered connection of ours is
// written to standard error and otherwise ignored (a window the host destroyed under us, say). The
// process-wide handler is never touched: the host's own handler stays in place, whatever bundles
// of ours are loaded and unloaded in whatever order, and errors on the host's connections reach it
// as before. Register right after XOpenDisplay, unregister before XCloseDisplay. UI thread.
void registerConnection(_XDisplay* display);
void unregisterConnection(_XDisplay* display);
// How many errors our connections had so far (for tests).
int errorCount();

}   // namespace X11
}   // namespace Meruv
