// What the Sweepling view tests build on: the headless frame of the editor view tests, the effect
// the views edit, and menu choices that also note which entries were checked.
#pragma once

#include "CFXSweepling.h"
#include "HeadlessViewFixture.h"
#include "ParameterProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace SweeplingViewTest {

// A black headless frame (700 x 440 unless given) and a Sweepling effect at 44.1 kHz, 120 BPM.
class ViewFixture : public EditorViewTest::HeadlessViewFixture
{
protected:
    explicit ViewFixture(Meruv::CRect size = Meruv::CRect(0, 0, 700, 440))
        : HeadlessViewFixture(size, "SWEEPLING_VIEW_SHOTS"),
          effect(std::make_unique<Sweepling::CFXSweepling>())
    {
        effect->setSampleRate(44100.0f);
        effect->setBlockSize(64);
        effect->setTempo(120.0f);
    }
    // The views go before the effect they edit.
    ~ViewFixture() override { frame->removeAll(true); }

    Tarsis::ParameterProperty* param(int row) { return effect->getParameterProperty(row); }
    void set(int row, float value) { param(row)->setValue(value); }
    float value(int row) { return param(row)->getCurrentValue(); }

    // An edit gesture as the frame logs it ("begin 42").
    static std::string edit(const char* what, int row)
    {
        return std::string(what) + " " + std::to_string(row);
    }
    bool hasEdit(const std::string& text) const
    {
        for (const std::string& logged : frame->edits) {
            if (logged == text) {
                return true;
            }
        }
        return false;
    }

    // As chooseFromNextMenu, and the titles of the entries checked when the menu opened go to
    // menuChecked; the chosen entry becomes the menu's value, as the platform's menu sets it.
    void chooseNotingChecks(const std::string& title)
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

    std::unique_ptr<Sweepling::CFXSweepling> effect;
    std::vector<std::string> menuChecked;
};

}   // namespace SweeplingViewTest
