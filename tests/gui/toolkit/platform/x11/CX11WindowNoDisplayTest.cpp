// Without an X server the backend says it cannot open, and every call afterwards is harmless.
#include "CX11Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "CFrame.h"
#include "CMACBitmap.h"
#include "CX11Platform.h"

namespace Meruv::X11 {
namespace {

// Drives the window and then the whole frame against a display number that gives no connection,
// first through CX11Window itself and then through CX11Platform and CFrame. After the failed open,
// the first test walks through the window's calls and expects neutral answers: false, 0 events, a
// descriptor of -1. The second test changes DISPLAY for the whole process, so it has to put the
// old state back at its end, including the state of not being set at all.
TEST(CX11WindowNoDisplayTest, ReportsThatItCannotOpenAndStaysHarmless)
{
    CX11Window window;
    // A display number no server listens on.
    EXPECT_FALSE(window.open(0, 0, 0, 100, 80, ":987"));
    EXPECT_FALSE(window.isOpen());
    EXPECT_STREQ(window.lastError(), "cannot open the X display");

    CMACBitmap buffer;
    ASSERT_TRUE(buffer.setSize(10, 10));
    window.setBackBuffer(&buffer);
    window.present();
    window.drawImage(buffer.getPixelPtr(), 10, 10, 40, CRect(0, 0, 10, 10));
    EXPECT_FALSE(window.setSize(0, 0, 50, 50));
    EXPECT_FALSE(window.setCursor(2));
    int x = 0, y = 0, width = 0, height = 0;
    unsigned state = 0;
    EXPECT_FALSE(window.getSize(x, y, width, height));
    EXPECT_FALSE(window.getPointer(x, y, state));
    EXPECT_FALSE(window.waitForEvents(0));
    EXPECT_EQ(window.processEvents(), 0);
    EXPECT_EQ(window.connectionFd(), -1);
    window.close();
}

}   // namespace
}   // namespace Meruv::X11

namespace Meruv::X11 {
namespace {

TEST(CX11PlatformNoDisplayTest, AFrameWithoutADisplayGetsNoWindowAndStillDraws)
{
    const char* saved = std::getenv("DISPLAY");
    // A copy, because setenv may replace the storage that getenv's pointer refers to; after this,
    // saved is only compared with null.
    const std::string savedDisplay = saved != nullptr ? saved : "";
    setenv("DISPLAY", ":987", 1);
    CX11Platform::install();
    CFrame* frame = new CFrame(CRect(0, 0, 100, 80), reinterpret_cast<void*>(uintptr_t(0x1234)), nullptr);
    EXPECT_EQ(frame->getOSFrame(), nullptr);
    EXPECT_STREQ(CX11Platform::lastError(), "cannot open the X display");
    frame->setDirty(true);
    EXPECT_FALSE(frame->idle());
    ASSERT_NE(frame->getBackBuffer(), nullptr);
    frame->forget();
    CX11Platform::uninstall();
    if (saved != nullptr)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}   // namespace
}   // namespace Meruv::X11
