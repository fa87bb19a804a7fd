// The Quietor's row on the shell's system page: the "De-Click" check box.
#pragma once

#include "CView.h"

namespace Quietor {

class CFXQuietor;

// A label and a check box that switches the gate's de-click on and off; the engine takes the flag
// when it next recomputes its attack step. Made new for each opening of the system page, which
// owns and releases it. Main thread.
class CAdditionalSystemPageView : public Meruv::CView
{
public:
    static constexpr const char* kLabel = "De-Click";
    static constexpr const char* kReadout = "Enable for De-Clicking while Attack Time";

    // The row's top-left is the rectangle's; the check box starts in the engine's state.
    CAdditionalSystemPageView(const Meruv::CRect& size, CFXQuietor* effect);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const Meruv::CPoint& where, int64_t buttons) override;

    bool isChecked() const { return mChecked; }
    const Meruv::CRect& getCheckBoxRect() const { return mCheckBoxRect; }

private:
    CFXQuietor* mEffect;
    bool mChecked = false;
    Meruv::CRect mLabelRect;
    Meruv::CRect mCheckBoxRect;
};

}   // namespace Quietor
