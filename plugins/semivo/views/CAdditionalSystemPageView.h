// The Semivo's row on the shell's system page: the anti-alias switch.
#pragma once

#include "CView.h"

namespace Semivo {

class CFXSemivo;

// "Anti Alias" and a check box. A click in the box switches the effect's anti-aliasing; hovering
// it shows the state in the frame's readout line. Made anew for each opening of the page, which
// owns it. Main thread.
class CAdditionalSystemPageView : public Meruv::CView
{
public:
    static constexpr double kLeft = 175.0;
    static constexpr double kTop = 150.0;

    explicit CAdditionalSystemPageView(CFXSemivo* effect);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CAdditionalSystemPageView"; }

    const Meruv::CRect& getCheckBox() const { return mCheckBox; }
    bool isShownOn() const { return mShownOn; }

private:
    bool inCheckBox(const Meruv::CPoint& where) const;
    void showReadout(const char* text);

    CFXSemivo* mEffect;
    Meruv::CRect mLabel;
    Meruv::CRect mCheckBox;
    bool mShownOn;
};

}   // namespace Semivo
