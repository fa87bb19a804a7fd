// Helpers of the display tests: xdotool, waiting for events, reading pixels and screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CX11Window.h"

namespace Meruv::X11::Drive {

// A host's window for editors to open in: a mapped window on a connection of its own (as a host's
// is). Check display() for null: there is no display to open. The test's thread only.
class CHostWindow
{
public:
    CHostWindow(int width, int height);
    ~CHostWindow();
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    _XDisplay* display() const { return mDisplay; }
    unsigned long window() const { return mWindow; }
    // The window as the format adapters take their parent.
    void* parentHandle() const { return reinterpret_cast<void*>(mWindow); }
    // The windows inside it now (the editors' windows), once the server has caught up.
    std::vector<unsigned long> children();

private:
    _XDisplay* mDisplay = nullptr;
    unsigned long mWindow = 0;
};

// Runs xdotool with these arguments (no shell) and waits for it; true when it exited with 0.
bool xdotool(const std::vector<std::string>& arguments);
std::string windowId(unsigned long window);
// Starts xdotool without waiting (for steps taken while a nested loop holds the test's thread);
// finish() waits for it and answers whether it exited with 0.
struct AsyncTool
{
    int pid = -1;
    bool finish();
};
AsyncTool xdotoolAsync(const std::vector<std::string>& arguments);

// Handles the window's events until done() answers true or timeoutMs pass; answers done().
bool pumpUntil(CX11Window& window, const std::function<bool()>& done, int timeoutMs = 2000);
// Handles events for a while (lets the server catch up).
void pumpFor(CX11Window& window, int milliseconds);

// The colour (0xRRGGBB) of one pixel of a window as the server shows it.
uint32_t readPixel(_XDisplay* display, unsigned long window, int x, int y);
// Reads a pixel that `drawnBy` put there through its own connection: that connection is synced
// first, since a flushed request may still be queued when another client reads.
uint32_t readPixel(_XDisplay* reader, CX11Window& drawnBy, int x, int y);
// Writes the window's pixels as an RGB PNG; true on success.
bool saveScreenshot(_XDisplay* display, unsigned long window, const std::string& path);

}   // namespace Meruv::X11::Drive
