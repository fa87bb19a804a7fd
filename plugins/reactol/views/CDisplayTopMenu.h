// The row of three toggles above the Reactol's magnitude view: input, output and difference.
#pragma once

#include "CView.h"

namespace Reactol {
class CFXReactol;
}

namespace Meruv {

class CMagnitudeView;

// Three rounded toggles side by side switch the view's input, output and difference layers; all
// three start on. Hovering shows what a toggle does in the frame's readout line. The states make a
// word the effect keeps with its state: bit 2 Input, bit 1 Output, bit 0 Difference (7 = all on).
// Main thread.
class CDisplayTopMenu : public CView
{
public:
    static constexpr int kButtons = 3;
    static constexpr int kInput = 0;
    static constexpr int kOutput = 1;
    static constexpr int kDifference = 2;

    // view is not owned; without it the menu shows and toggles its own states only.
    CDisplayTopMenu(const CRect& size, Reactol::CFXReactol* effect, CMagnitudeView* view);

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CDisplayTopMenu"; }

    int getButtonStates() const;
    // Other bits than the three are ignored. Does nothing without a view.
    void setButtonStates(int word);

    bool getState(int button) const { return mStates[button]; }
    int getHoverIndex() const { return mHoverIndex; }
    const CRect& getButtonRect(int button) const { return mRects[button]; }

private:
    int buttonAt(const CPoint& where) const;
    void applyToView(int button);
    void updateReadout();

    Reactol::CFXReactol* mEffect;
    CMagnitudeView* mView;
    CRect mRects[kButtons];
    char mLabels[kButtons][32] = {};
    char mReadouts[kButtons][32] = {};
    bool mStates[kButtons] = {};
    int mHoverIndex = -1;
};

}   // namespace Meruv
