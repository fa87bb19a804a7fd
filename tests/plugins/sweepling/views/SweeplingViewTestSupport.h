// What the Sweepling view tests build on: a headless frame that keeps its readout text and the
// edit gestures it passes on, the effect the views edit, pixel helpers and scripted menu choices.
#pragma once

#include "CFXSweepling.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "ParameterProperty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace SweeplingViewTest {

// Keeps the last readout text and logs the edit gestures, as the editor wrapper's frame would
// pass them to the host.
class CRecordingFrame : public Meruv::CFrame
{
public:
    CRecordingFrame(const Meruv::CRect& size, void* platform) : Meruv::CFrame(size, platform, nullptr) {}
    void setDataReadOutText(const char* text) override { readout = text; }
    void beginEdit(Tarsis::ParameterProperty* p) override { gestures.push_back("begin " + id(p)); }
    void endEdit(Tarsis::ParameterProperty* p) override { gestures.push_back("end " + id(p)); }
    void performEdit(Tarsis::ParameterProperty* p) override { gestures.push_back("perform " + id(p)); }
    static std::string id(Tarsis::ParameterProperty* p) { return p != nullptr ? p->getID() : "null"; }
    bool hasGesture(const std::string& text) const
    {
        for (const std::string& g : gestures) {
            if (g == text) {
                return true;
            }
        }
        return false;
    }

    std::string readout;
    std::vector<std::string> gestures;
};

// A black headless frame (700 x 440 unless given) and a Sweepling effect at 44.1 kHz.
class ViewFixture : public testing::Test
{
protected:
    explicit ViewFixture(Meruv::CRect size = Meruv::CRect(0, 0, 700, 440))
        : frame(new CRecordingFrame(size, &platform)), window(platform.getLastFrame()),
          effect(std::make_unique<Sweepling::CFXSweepling>())
    {
        frame->setBackgroundColor(Meruv::kBlackCColor);
        effect->setSampleRate(44100.0f);
        effect->setBlockSize(64);
        effect->setTempo(120.0f);
    }
    ~ViewFixture() override
    {
        platform.setMenuScript(nullptr);
        frame->removeAll(true);
        frame->forget();
    }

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
    Tarsis::ParameterProperty* param(int row) { return effect->getParameterProperty(row); }
    void set(int row, float value) { param(row)->setValue(value); }
    float value(int row) { return param(row)->getCurrentValue(); }

    // With SWEEPLING_VIEW_SHOTS naming a folder, the window goes there as a PPM image (to look at).
    void saveShot(const char* name) const
    {
        const char* folder = std::getenv("SWEEPLING_VIEW_SHOTS");
        if (folder == nullptr) {
            return;
        }
        const std::string path = std::string(folder) + "/" + name + ".ppm";
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            return;
        }
        const int width = int(window->getWindowWidth());
        const int height = int(window->getWindowHeight());
        std::fprintf(file, "P6\n%d %d\n255\n", width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Meruv::CColor c = window->windowPixel(x, y);
                const unsigned char rgb[3] = {c.red, c.green, c.blue};
                std::fwrite(rgb, 1, 3, file);
            }
        }
        std::fclose(file);
    }

    // The next menu that opens answers with the entry of that title (none when empty or missing);
    // its titles are kept in menuTitles and the checked ones in menuChecked.
    void chooseFromNextMenu(const std::string& title)
    {
        menuTitles.clear();
        menuChecked.clear();
        platform.setMenuScript([this, title](Meruv::COptionMenu* menu) {
            Meruv::COptionMenuChoice choice{nullptr, 0};
            for (long i = 0; i < menu->getNbEntries(); ++i) {
                Meruv::CMenuItem* item = menu->getEntry(i);
                menuTitles.push_back(item->isSeparator() ? "-" : item->getTitle());
                if (menu->isCheckEntry(i)) {
                    menuChecked.push_back(menuTitles.back());
                }
                if (!title.empty() && title == menuTitles.back() && choice.menu == nullptr) {
                    choice = Meruv::COptionMenuChoice{menu, int32_t(i)};
                }
            }
            // As the platform's menu does: the chosen entry becomes the menu's value.
            if (choice.menu != nullptr) {
                menu->setValue(float(choice.index));
            }
            return choice;
        });
    }

    // The brightness (sum of the three channels) of a pixel.
    int brightness(double x, double y) const
    {
        const Meruv::CColor c = at(x, y);
        return c.red + c.green + c.blue;
    }

    Meruv::CHeadlessPlatform platform;
    CRecordingFrame* frame;
    Meruv::CHeadlessFrame* window;
    std::unique_ptr<Sweepling::CFXSweepling> effect;
    std::vector<std::string> menuTitles;
    std::vector<std::string> menuChecked;
};

}   // namespace SweeplingViewTest
