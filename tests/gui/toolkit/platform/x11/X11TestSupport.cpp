// Helpers of the display tests.
#include "X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

// Lets display tests act as a separate X client: xdotool child processes supply the input, and
// Xlib calls read back what the server holds. A test starts a tool, pumps the toolkit window's
// events until a condition holds, then probes pixels or writes a PNG. Input can be run to
// completion, or started in the background and collected later through the returned handle.
// Failures come back as false, an empty list or a marker colour, so the calling test decides what
// they mean.
extern char** environ;

namespace {

// The tests' own connections (host windows, pixel probes, the simulated user) read windows that
// the code under test may have destroyed a moment before: such an error is printed, never fatal.
// The toolkit's connections keep their own handling.
int printTestConnectionError(Display* display, XErrorEvent* error)
{
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof(text));
    std::fprintf(stderr, "X error on a test connection: %s (request %d)\n", text, int(error->request_code));
    return 0;
}

// Runs during static initialisation, before main. Xlib keeps one error handler per process, and
// its default one ends the process on a protocol error such as BadWindow.
const bool gTestErrorHandlerInstalled = [] {
    XSetErrorHandler(&printTestConnectionError);
    return true;
}();

}   // namespace

namespace Meruv::X11::Drive {

// Without a display the constructor stops early and mWindow stays 0. The closing XSync waits until
// the server has handled the create and map requests, so another connection can then use the
// window id.
CHostWindow::CHostWindow(int width, int height) : mDisplay(XOpenDisplay(nullptr))
{
    if (mDisplay == nullptr)
        return;
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, unsigned(width),
                                  unsigned(height), 0, 0, 0xffffff);
    XMapWindow(mDisplay, mWindow);
    XSync(mDisplay, False);
}

CHostWindow::~CHostWindow()
{
    if (mDisplay == nullptr)
        return;
    XDestroyWindow(mDisplay, mWindow);
    XCloseDisplay(mDisplay);
}

std::vector<unsigned long> CHostWindow::children()
{
    std::vector<unsigned long> found;
    if (mDisplay == nullptr)
        return found;
    XSync(mDisplay, False);
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned count = 0;
    if (!XQueryTree(mDisplay, mWindow, &root, &parent, &list, &count))
        return found;
    // A window without children gives a null list and a count of 0, which assigns an empty range;
    // XFree is needed only for a real list.
    found.assign(list, list + count);
    if (list != nullptr)
        XFree(list);
    return found;
}

AsyncTool xdotoolAsync(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers refer into the strings of `all`, so that vector must be complete before they
    // are taken and must outlive the spawn call. The null entry ends the argument list.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    AsyncTool tool;
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) == 0)
        tool.pid = pid;
    return tool;
}

// Reaps the child and resets pid to -1, so a second call, or one after a failed spawn, returns
// false without waiting. A child ended by a signal also counts as failure.
bool AsyncTool::finish()
{
    if (pid < 0)
        return false;
    int status = 0;
    const bool waited = waitpid(pid, &status, 0) == pid;
    pid = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string windowId(unsigned long window)
{
    return std::to_string(window);
}

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0.
bool pumpUntil(CX11Window& window, const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    window.flush();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        window.waitForEvents(10);
        window.processEvents();
    }
    return true;
}

void pumpFor(CX11Window& window, int milliseconds)
{
    pumpUntil(
        window, [] { return false; }, milliseconds);
}

uint32_t readPixel(Display* display, unsigned long window, int x, int y)
{
    XSync(display, False);
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // The marker has bits above the low 24, so it can't equal a real result, which is masked to
    // 0xffffff.
    if (image == nullptr)
        return 0xdeadbeef;
    const uint32_t pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

uint32_t readPixel(Display* reader, CX11Window& drawnBy, int x, int y)
{
    XSync(drawnBy.display(), False);
    return readPixel(reader, drawnBy.window(), x, y);
}

bool saveScreenshot(Display* display, unsigned long window, const std::string& path)
{
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        XDestroyImage(image);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool written = false;
    // A libpng error jumps back here with a nonzero value; the block is then skipped, `written`
    // stays false and the cleanup below still runs.
    if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(attributes.width), png_uint_32(attributes.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(size_t(attributes.width) * 3);
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                // Pixel 0x2e3440 at x = 2 puts 0x2e, 0x34 and 0x40 into bytes 6, 7 and 8.
                row[size_t(x) * 3 + 0] = png_byte((pixel >> 16) & 0xff);
                row[size_t(x) * 3 + 1] = png_byte((pixel >> 8) & 0xff);
                row[size_t(x) * 3 + 2] = png_byte(pixel & 0xff);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    XDestroyImage(image);
    return written;
}

}   // namespace Meruv::X11::Drive
