// The Prismel editor's main selector: four filter items, the envelope page and the LFO page.
#pragma once

#include "CRect.h"
#include "Meruv_ButtonBar.h"

namespace Meruv {
class CBitmap;
}

namespace Prismel {

// The glow drawn over the filter items ("ButtonbarDisplayOverlay.png"): loaded and shared by the
// editors (takeGlobalBitmap / releaseGlobalBitmap); the bar draws no glow while it is null.
extern Meruv::CBitmap* gButtonBarOverlay;

// A button bar with its own drawing and selection rules. The four filter items form a radio group;
// the envelope and LFO items are toggles of which at most one is on, and a filter click leaves them
// as they are. Each item fades between its normal and its selected look (50 alpha steps per
// redraw, a few redraws in all) and sinks a little while lit; the filter items also glow with the
// level the editor writes (0 .. 128, the alpha of the overlay). A settled bar asks for no redraw.
// The bitmap holds six frames of the item height; frame f shows item f + 1 lit.
//
// The base's value, index and fade are not used. Threads: main thread (the editor's idle writes the
// glow levels there too).
class CFEQMainBar : public Meruv_ButtonBar
{
public:
    static constexpr int kItems = 6;
    static constexpr int kFilterItems = 4;
    static constexpr int kEnvelopeItem = 4;
    static constexpr int kLFOItem = 5;

    struct item_t
    {
        bool selected;
        int alpha;           // 0 .. 255: how far the selected look shows
        Meruv::CRect rect;   // relative to the bar's top-left corner
        Meruv::CPoint normalSource;
        Meruv::CPoint selectedSource;
    };

    // The items start as the editor's layout has them: filter 1 selected, the rest not.
    explicit CFEQMainBar(CInfo* info);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CFEQMainBar"; }

    item_t& getItem(int item) { return mItems[item]; }
    const item_t& getItem(int item) const { return mItems[item]; }
    bool isSelected(int item) const { return mItems[item].selected; }
    void setSelected(int item, bool selected) { mItems[item].selected = selected; }
    // Clamped to 0 .. 128.
    void setGlowLevel(int filter, int level);
    int getGlowLevel(int filter) const { return mGlowLevels[filter]; }

private:
    int mGlowLevels[kFilterItems] = {};
    item_t mItems[kItems];
};

}   // namespace Prismel
