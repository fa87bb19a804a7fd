// The Prismel's main bar: item looks with their fades, the morph glows, and the selection rules.
#include "CFEQMainBar.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "MouseEvents.h"

#include <algorithm>

using namespace Meruv;

namespace Prismel {

// Draws the six items with their fades and glows, and turns clicks into selection changes. A click
// only sets the items' selected flags, marks the bar dirty and tells the listener; the look
// follows later. Each draw moves the items' alpha one step towards their flags and leaves the bar
// dirty while a fade is still under way, so the fade runs on redraws, not on time. Glow levels are
// stored apart from the selection and are read in the same draw.
CBitmap* gButtonBarOverlay = nullptr;

namespace {

constexpr int kAlphaStep = 50;
constexpr int kMaxGlow = 128;
constexpr double kSinkPixels = 4.0;

// Item k lies at x = 5 + 40k, 39 x 16; its normal look comes from frame 0 (item 1's from frame 1),
// its selected look from its own frame.
constexpr CFEQMainBar::item_t kInitialItems[CFEQMainBar::kItems] = {
    {true, 255, CRect(5, 5, 44, 21), CPoint(5, 30), CPoint(5, 5)},
    {false, 0, CRect(45, 5, 84, 21), CPoint(45, 5), CPoint(45, 30)},
    {false, 0, CRect(85, 5, 124, 21), CPoint(85, 5), CPoint(85, 55)},
    {false, 0, CRect(125, 5, 164, 21), CPoint(125, 5), CPoint(125, 80)},
    {false, 0, CRect(165, 5, 204, 21), CPoint(165, 5), CPoint(165, 105)},
    {false, 0, CRect(205, 5, 244, 21), CPoint(205, 5), CPoint(205, 130)},
};

// Edges count as inside. Item 0 ends at x = 44 and item 1 starts at 45, so no whole-pixel point
// falls into two items.
bool holds(const CRect& rect, const CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}   // namespace

CFEQMainBar::CFEQMainBar(CInfo* info) : Meruv_ButtonBar(info)
{
    std::copy(std::begin(kInitialItems), std::end(kInitialItems), std::begin(mItems));
}

// Does not mark the bar dirty: a new level shows at the next redraw.
void CFEQMainBar::setGlowLevel(int filter, int level)
{
    if (filter >= 0 && filter < kFilterItems) {
        mGlowLevels[filter] = std::clamp(level, 0, kMaxGlow);
    }
}

void CFEQMainBar::draw(CDrawContext* context)
{
    // Without a bitmap the fades stand still, and the dirty flag is cleared so that the bar does
    // not keep asking for redraws.
    if (mBackground == nullptr || context == nullptr) {
        setDirty(false);
        return;
    }
    bool moving = false;
    for (item_t& item : mItems) {
        const int alpha = item.alpha;
        CRect destination = item.rect;
        destination.offset(mSize.left, mSize.top);
        if (alpha > 0) {
            const double share = double(alpha) / 255.0;
            // The bottom edge rises with the square of the share, slowly at first: alpha 100 gives
            // 4 * 0.39 * 0.39, about 0.6 pixels, and alpha 255 the full 4.
            destination.bottom -= kSinkPixels * share * share;
        }
        mBackground->drawAlphaBlend(context, destination, item.normalSource,
                                    static_cast<unsigned char>(255 - alpha));
        const int next = item.selected ? alpha + kAlphaStep : alpha - kAlphaStep;
        // Tested before the clamp: a fade in runs 50, 100, 150, 200, 250, 255, and the step that
        // reaches 300 no longer asks for a redraw.
        moving = moving || (item.selected ? next < 255 : next > 0);
        item.alpha = std::clamp(next, 0, 255);
        if (item.alpha != 0) {
            mBackground->drawAlphaBlend(context, destination, item.selectedSource,
                                        static_cast<unsigned char>(item.alpha));
        }
    }

    // An area 239 wide gives cells of 40 and glows 38 wide.
    const double cell = (1.0 + mMouseableArea.right - mMouseableArea.left) / double(kItems);
    CRect glow = mMouseableArea;
    glow.right = glow.left + cell - 2.0;
    CPoint source(5.0, 5.0);
    context->setDrawMode(kAdditiveMode);
    for (int k = 0; k < kFilterItems; ++k) {
        if (mGlowLevels[k] > 0 && gButtonBarOverlay != nullptr) {
            gButtonBarOverlay->drawAlphaBlend(context, glow, source,
                                              static_cast<unsigned char>(mGlowLevels[k]));
        }
        glow.offset(cell, 0.0);
        source.x += cell;
    }
    context->setDrawMode(kCopyMode);
    setDirty(moving);
}

int64_t CFEQMainBar::onMouseDown(const CPoint& where, int64_t)
{
    const CPoint local(where.x - mSize.left, where.y - mSize.top);
    int clicked = -1;
    for (int i = 0; i < kItems && clicked < 0; ++i) {
        if (holds(mItems[i].rect, local)) {
            clicked = i;
        }
    }
    if (clicked < 0) {
        // A press between the items is still captured but changes nothing, and the listener is not
        // called.
        return kMouseDownCaptured;
    }
    if (clicked >= kFilterItems) {
        item_t& page = mItems[clicked];
        page.selected = !page.selected;
        if (page.selected) {
            // Runs only when a page was switched on, so clicking the lit page leaves both pages
            // off.
            mItems[clicked == kEnvelopeItem ? kLFOItem : kEnvelopeItem].selected = false;
        }
    } else {
        for (int i = 0; i < kFilterItems; ++i) {
            mItems[i].selected = i == clicked;
        }
    }
    setDirty(true);
    if (mListener != nullptr) {
        mListener->valueChanged(this);
    }
    return kMouseDownCaptured;
}

}   // namespace Prismel
