// The bar across the top of the Prismel's filter display: edit style, Reset, Random and the amount
// of randomness of the filter on the current page.
#pragma once

#include "CFXFEQ1.h"
#include "CView.h"

#include <atomic>
#include <cstdint>

namespace Prismel {

class CFFTEditor;

// Zones, in local coordinates:
// - 'STYL' the style button ("Free" or "EQ-like"): a pop-up menu switches the filter's style;
// - 'RSET' "Reset" and 'RAND' "Random": act on release (wherever the mouse is then);
// - 'RAVL' the random amount, shown as 1 % to 100 % while the filter is free-drawn: a vertical
//   drag, the whole range over 300 pixels;
// - 'COVL' and 'COMB', not drawn: a drag of edit-state word 7 and a toggle of word 8 (turning it on
//   resets the filter's free curve to flat). The effect reads neither word.
//
// Threads: main thread.
class CDisplayTopMenu : public Meruv::CView
{
public:
    // Zone codes: four-character integers, the first letter in the most significant byte.
    enum Zone : int32_t
    {
        kNoZone = -1,
        kStyle = 0x5354594C,         // 'STYL'
        kReset = 0x52534554,         // 'RSET'
        kCombValue = 0x434F564C,     // 'COVL'
        kComb = 0x434F4D42,          // 'COMB'
        kRandomValue = 0x5241564C,   // 'RAVL'
        kRandom = 0x52414E44,        // 'RAND'
    };

    // owner applies the page's visibility after a style change and holds the views that Reset and
    // Random refresh; either may be null.
    CDisplayTopMenu(const Meruv::CRect& size, CFXFEQ1* effect, CFFTEditor* owner);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CDisplayTopMenu"; }

    // The filter the bar acts on (0 .. 3), set by the display when the page changes.
    void setCurrentFilter(int filter);
    int getCurrentFilter() const { return mCurrentFilter; }
    // A zone's rectangle, local; empty for an unknown code.
    static Meruv::CRect getZoneRect(int32_t zone);
    // The first zone holding the local point (edges included), in the order STYL, RSET, COMB, COVL,
    // RAND, RAVL; kNoZone for none.
    static int32_t zoneAt(const Meruv::CPoint& local);
    int32_t getHoveredZone() const { return mHoveredZone; }
    int32_t getPressedZone() const { return mPressedZone; }
    // The percentage box's text, "1%" .. "100%".
    const char* getAmountText() const { return mAmountText; }

private:
    Meruv::CPoint toLocal(const Meruv::CPoint& where) const;
    bool isFreeDrawn() const;
    void chooseStyle();
    // Reset and Random changed the current filter's curve: its views show it again.
    void refreshFilterViews();

    CFXFEQ1* mEffect;
    CFFTEditor* mOwner;
    int32_t mHoveredZone = 0;
    int32_t mPressedZone = 0;
    CFXFEQ1::edit_state_t* mEditState = nullptr;
    int mCurrentFilter = 0;
    float mValueAtPress = 0.0f;
    Meruv::CPoint mPressPoint;
    std::atomic<float>* mDraggedValue = nullptr;
    char mAmountText[64] = {};
};

}   // namespace Prismel
