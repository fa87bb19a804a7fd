// Keeps X protocol errors on our own connections from ending the host process.
#pragma once

struct _XDisplay;

namespace Meruv {
namespace X11 {

// Xlib's default error handler exits the process. While a connection of ours is registered, an
// error on it is written to standard error and otherwise ignored (a window the host destroyed
// under us, say); errors on any other connection go to the handler that was installed before
// ours. Register right after XOpenDisplay, unregister before XCloseDisplay. UI thread.
void registerConnection(_XDisplay* display);
void unregisterConnection(_XDisplay* display);
// How many errors our connections had so far (for tests).
int errorCount();

}   // namespace X11
}   // namespace Meruv
