// A row of equal items drawn from a filmstrip, one of them selected: the selection is the value.
#pragma once

#include <cstdint>

#include "CControl.h"
#include "CMultiBMPControlInfo.h"

namespace Tarsis {
class ParameterProperty;
}

// Frame k of the bitmap (item height pixels tall, frames one above the other) shows the row with
// item k lit. Item k stands for the value k / count; a value maps back to the item
// (int)((count + 1) x value), kept within the items. A click selects the item under the mouse
// within the mouseable area, which is cut into count equal cells. A bound parameter gets the plain
// value k + 0.01 inside one host edit gesture and is read back through its normalised value, so a
// parameter ranging over 0 .. count (linear) keeps bar and parameter in step.
//
// With fade on, a change of selection cross-fades (additively) from the old frame to the new one,
// 100 x getFPSCoeff per redraw: about 150 ms. A settled bar asks for no redraw.
//
// Threads: made, drawn and clicked on the main thread. A notification of the bound parameter from
// another thread (automation on the audio thread) only posts the change; the main thread's idle tick
// reads the parameter back before the redraw.
class Meruv_ButtonBar : public Meruv::CControl
{
public:
    // The construction record: rectangle, tag, the readout, visibility and enable parameters, the
    // attached parameter, the background bitmap, item height (mFrameHeight, truncated), item count
    // (mCount) and fade flag (mFlag).
    class CInfo : public Meruv::CMultiBMPControlInfo
    {
    public:
        // Makes a bar from the record and stores it in the created-object field.
        Meruv::CView* createObject() override;
    };

    // Listens to the record's attached parameter (after taking its value) until destroyed.
    explicit Meruv_ButtonBar(CInfo* info);
    // Counts, index, fade state and tick; no parameter binding (as every control copy).
    Meruv_ButtonBar(const Meruv_ButtonBar& other);
    ~Meruv_ButtonBar() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "Meruv_ButtonBar"; }
    // The value and the item it selects; marks the bar dirty.
    void setValue(float value) override;
    // Any thread (see the class comment); only the attached parameter moves the selection.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    // The bar shows no readout text.
    void updateReadout() override {}

    int getItemCount() const { return mItemCount; }
    int getItemHeight() const { return mItemHeight; }
    int getIndex() const { return mIndex; }
    bool hasFade() const { return mFade; }
    float getFadeAlpha() const { return mFadeAlpha; }
    float getPreviousValue() const { return mPreviousValue; }
    // The item a value selects, within 0 .. count - 1.
    int itemOfValue(float value) const;

protected:
    void applyPostedChanges() override;
    // The row of item `item` of the filmstrip into the bar's top item height pixels.
    void drawItemFrame(Meruv::CDrawContext* context, int item, int alpha);

    int mItemCount = 0;
    int mItemHeight = 0;
    int mIndex = 0;
    bool mFade = false;
    int64_t mLastTick = 0;
    float mPreviousValue = 0.0f;
    float mFadeAlpha = 255.0f;   // 255: the fade is complete
};
