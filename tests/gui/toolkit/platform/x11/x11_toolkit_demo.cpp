// Opens the demonstration editor in a window of its own: x11_toolkit_demo [seconds]
// (0 or nothing: until the window is closed or the program is interrupted).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "CX11Frame.h"
#include "CX11Platform.h"
#include "X11DemoEditor.h"

int main(int argc, char** argv)
{
    using namespace Meruv::X11;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    CX11Platform::install();
    int result = 0;
    {
        CX11DemoEditor editor(0);
        if (!editor.isOpen()) {
            std::fprintf(stderr, "x11_toolkit_demo: %s\n", CX11Platform::lastError());
            result = 1;
        } else {
            editor.getPlatformFrame()->getWindow().setTitle("Toolkit on X11");
            const auto start = std::chrono::steady_clock::now();
            while (seconds <= 0.0 ||
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                       seconds) {
                editor.getPlatformFrame()->getWindow().waitForEvents(25);
                editor.tick();
            }
        }
    }
    CX11Platform::uninstall();
    return result;
}
