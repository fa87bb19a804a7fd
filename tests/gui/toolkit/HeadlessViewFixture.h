// What product view tests build on: a black headless frame that keeps its readout text, pixel
// reads and shots, and scripted menu choices.
#pragma once

#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "ParameterProperty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace EditorViewTest {

// Keeps the last readout text, as the editor wrapper's readout line would show it, and logs the
// host edit gestures it passes on ("begin 16", "perform 16", "end 16" by numeric parameter ID).
class CReadoutFrame : public Meruv::CFrame
{
public:
    CReadoutFrame(const Meruv::CRect& size, void* platform) : Meruv::CFrame(size, platform, nullptr) {}
    void setDataReadOutText(const char* text) override { readout = text; }
    // The host tempo the editor would report (none, -1, unless a test sets one).
    float getEffectTempo() const override { return tempo; }
    void beginEdit(Tarsis::ParameterProperty* parameter) override
    {
        log("begin", parameter);
        Meruv::CFrame::beginEdit(parameter);
    }
    void performEdit(Tarsis::ParameterProperty* parameter) override
    {
        log("perform", parameter);
        Meruv::CFrame::performEdit(parameter);
    }
    void endEdit(Tarsis::ParameterProperty* parameter) override
    {
        log("end", parameter);
        Meruv::CFrame::endEdit(parameter);
    }
    std::string readout;
    std::vector<std::string> edits;
    float tempo = -1.0f;

private:
    void log(const char* what, Tarsis::ParameterProperty* parameter)
    {
        edits.push_back(
            std::string(what) + " " +
            (parameter != nullptr ? std::to_string(parameter->getNumericID()) : std::string("-")));
    }
};

// A black frame of the given size on the headless backend. A fixture that owns what its views
// edit (an effect) removes the views in its own destructor, before that goes.
class HeadlessViewFixture : public testing::Test
{
protected:
    // shotsVariable names the environment variable that, when set to a folder, receives saveShot's
    // images.
    HeadlessViewFixture(const Meruv::CRect& size, const char* shotsVariable)
        : frame(new CReadoutFrame(size, &platform)), window(platform.getLastFrame()),
          mShotsVariable(shotsVariable)
    {
        frame->setBackgroundColor(Meruv::kBlackCColor);
    }
    ~HeadlessViewFixture() override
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

    // What the window shows, as a PPM image in the shots folder (for looking at it); nothing when
    // the variable is not set.
    void saveShot(const char* name) const
    {
        const char* folder = std::getenv(mShotsVariable);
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

    // The next menu that opens answers with the entry of that title (dismissed when it is empty or
    // missing); its titles ("-" for a separator) and enabled states are kept.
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
    std::vector<std::string> menuTitles;
    std::vector<bool> menuEnabled;

private:
    const char* mShotsVariable;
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

}   // namespace EditorViewTest
