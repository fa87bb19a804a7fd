// A Chopline effect with a headless frame for its views: pixels, synthetic mouse events and the
// readout line.
#pragma once

#include "CChoplineDisplay.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "ChoplineEffectFixture.h"
#include "ReadoutTestFrame.h"

#include <string>

namespace ChoplineTest {

// Holds one effect and one headless frame for view tests, with short ways to set parameters, fill
// the pattern and read window pixels. Derived fixtures add their view to the frame. The destructor
// empties the frame before the effect goes, so views never outlive the effect they show.
class ChoplineViewTest : public ChoplineEffectTest
{
protected:
    ChoplineViewTest()
        : effect(makeEffect()),
          frame(new TestSupport::CReadoutTestFrame(Meruv::CRect(0, 0, 700, 440), &platform)),
          window(platform.getLastFrame())
    {
        frame->setBackgroundColor(Meruv::kBlackCColor);
    }
    ~ChoplineViewTest() override
    {
        frame->removeAll(true);
        frame->forget();
    }

    libFX::CChopline& engine() { return *effect->getChopline(); }
    void set(int row, float value) { param(*effect, row).setValue(value); }

    // Every tick of both rows as given, then the engine's notification.
    void fillPattern(bool on, float level, int link = 0)
    {
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < libFX::CChopline::kMaxTicks; ++i) {
                libFX::CChopline::TickValues tick;
                tick.on = on;
                tick.level = level;
                tick.link = link;
                // Ticks are written without any notice to the views. The single
                // notifyPatternChanged() after both loops announces them together.
                engine().setTick(row, i, tick);
            }
        }
        engine().notifyPatternChanged();
    }

    void idle() { frame->idle(); }
    Meruv::CColor at(double x, double y) const { return window->windowPixel(int(x), int(y)); }
    static int brightness(const Meruv::CColor& c) { return c.red + c.green + c.blue; }

    // Declaration order matters: the frame is built on the platform, and window is fetched from
    // the platform once that frame exists.
    Meruv::CHeadlessPlatform platform;
    std::unique_ptr<Chopline::CFXChopline> effect;
    TestSupport::CReadoutTestFrame* frame;
    Meruv::CHeadlessFrame* window;
};

}   // namespace ChoplineTest
