// The backend's X error handler, chained to the one installed before it.
#include "X11Errors.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Meruv {
namespace X11 {
namespace {

std::mutex gMutex;
std::vector<Display*> gConnections;
XErrorHandler gPreviousHandler = nullptr;
bool gInstalled = false;
std::atomic<int> gErrorCount{0};

int handleError(Display* display, XErrorEvent* error)
{
    bool ours = false;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        ours = std::find(gConnections.begin(), gConnections.end(), display) != gConnections.end();
    }
    if (ours || gPreviousHandler == nullptr) {
        ++gErrorCount;
        char text[128] = "";
        XGetErrorText(display, error->error_code, text, sizeof(text));
        std::fprintf(stderr, "X error ignored: %s (request %d)\n", text, int(error->request_code));
        return 0;
    }
    return gPreviousHandler(display, error);
}

}   // namespace

void registerConnection(Display* display)
{
    if (display == nullptr)
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gInstalled) {
        gPreviousHandler = XSetErrorHandler(&handleError);
        gInstalled = true;
    }
    gConnections.push_back(display);
}

void unregisterConnection(Display* display)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gConnections.erase(std::remove(gConnections.begin(), gConnections.end(), display), gConnections.end());
}

int errorCount()
{
    return gErrorCount.load();
}

}   // namespace X11
}   // namespace Meruv
