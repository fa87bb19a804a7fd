// Our connections' X errors, kept on the connection itself.
#include "X11Errors.h"

#include <atomic>
#include <cstdio>

// Xlib last: Xlibint.h defines min and max as macros.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace Meruv {
namespace X11 {
namespace {

std::atomic<int> gErrorCount{0};

// Xlib asks a connection's own wire-to-error hook before the process-wide handler; answering False
// drops the error there. So the host's handler is never replaced, and nothing of this module is
// left behind in the host once our connections are closed and the bundle is unloaded.
Bool dropError(Display* display, XErrorEvent* error, xError* /*wire*/)
{
    ++gErrorCount;
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof(text));
    std::fprintf(stderr, "X error ignored: %s (request %d)\n", text, int(error->request_code));
    return False;
}

}   // namespace

void registerConnection(Display* display)
{
    if (display == nullptr)
        return;
    // Code 0 is not an error; 1 to 255 cover the core errors and every extension's.
    for (int code = 1; code < 256; ++code)
        XESetWireToError(display, code, &dropError);
}

void unregisterConnection(Display* /*display*/)
{
    // The hooks go with the connection when it is closed.
}

int errorCount()
{
    return gErrorCount.load();
}

}   // namespace X11
}   // namespace Meruv
