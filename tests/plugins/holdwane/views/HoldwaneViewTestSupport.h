// What the Holdwane view tests build on: a headless frame that keeps its readout text, the effect
// the views edit, pixel helpers and scripted menu choices.
#pragma once

#include "CFXHoldwane.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CMenuItem.h"
#include "COptionMenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace HoldwaneViewTest {

// Keeps the last readout text, as the editor wrapper's readout line would show it.
class CReadoutFrame : public Meruv::CFrame
{
public:
    CReadoutFrame(const Meruv::CRect& size, void* platform) : Meruv::CFrame(size, platform, nullptr) {}
    void setDataReadOutText(const char* text) override { readout = text; }
    std::string readout;
};

// A black 520 x 320 headless frame and a Holdwane effect at 44.1 kHz.
class ViewFixture : public testing::Test
{
protected:
    ViewFixture()
        : frame(new CReadoutFrame(Meruv::CRect(0, 0, 520, 320), &platform)), window(platform.getLastFrame()),
          effect(std::make_unique<Holdwane::CFXHoldwane>())
    {
        frame->setBackgroundColor(Meruv::kBlackCColor);
        effect->setSampleRate(44100.0f);
        effect->setBlockSize(64);
    }
    ~ViewFixture() override
    {
        platform.setMenuScript(nullptr);
        frame->removeAll(true);
        frame->forget();
    }

    // Takes the view into the frame and draws.
    template <class View> View* add(View* view)
    {
        frame->addView(view);
        tick();
        return view;
    }
    void tick() { frame->idle(); }
    void redrawAll()
    {
        frame->setDirty(true);
        tick();
    }
    Meruv::CColor at(double x, double y) const { return window->windowPixel(int(x), int(y)); }
    void set(int row, float value) { effect->getParameterProperty(row)->setValue(value); }
    float value(int row) { return effect->getParameterProperty(row)->getCurrentValue(); }

    // With HOLDWANE_VIEW_SHOTS naming a folder, what the window shows goes there as a PPM image
    // (for looking at it); otherwise nothing.
    void saveShot(const char* name) const
    {
        const char* folder = std::getenv("HOLDWANE_VIEW_SHOTS");
        if (folder == nullptr)
            return;
        const std::string path = std::string(folder) + "/" + name + ".ppm";
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return;
        const int width = int(window->getWindowWidth());
        const int height = int(window->getWindowHeight());
        std::fprintf(file, "P6\n%d %d\n255\n", width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Meruv::CColor c = window->windowPixel(x, y);
                const unsigned char rgb[3] = {c.red, c.green, c.blue};
                std::fwrite(rgb, 1, 3, file);
            }
        std::fclose(file);
    }

    // The titles of the next menu that opens, and its answer: the entry with that title (none when
    // it is empty or missing).
    void chooseFromNextMenu(const std::string& title)
    {
        menuTitles.clear();
        menuEnabled.clear();
        platform.setMenuScript([this, title](Meruv::COptionMenu* menu) {
            Meruv::COptionMenuChoice choice{nullptr, 0};
            for (long i = 0; i < menu->getNbEntries(); ++i) {
                Meruv::CMenuItem* item = menu->getEntry(i);
                menuTitles.push_back(item->isSeparator() ? "-" : item->getTitle());
                menuEnabled.push_back(item->isEnabled());
                if (!title.empty() && title == menuTitles.back())
                    choice = Meruv::COptionMenuChoice{menu, int32_t(i)};
            }
            return choice;
        });
    }

    Meruv::CHeadlessPlatform platform;
    CReadoutFrame* frame;
    Meruv::CHeadlessFrame* window;
    std::unique_ptr<Holdwane::CFXHoldwane> effect;
    std::vector<std::string> menuTitles;
    std::vector<bool> menuEnabled;
};

// A colour drawn over black: each channel times alpha / 255, truncated.
inline Meruv::CColor overBlack(Meruv::CColor colour)
{
    return Meruv::convertCColorNoAlpha(colour);
}

// Two colours within a few steps per channel (anti-aliasing and rounding).
inline bool near(Meruv::CColor a, Meruv::CColor b, int tolerance = 3)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

}   // namespace HoldwaneViewTest
