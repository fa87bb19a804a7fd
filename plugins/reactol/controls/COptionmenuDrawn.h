// A parameter's option menu drawn as a caption and a rounded button showing the current entry.
#pragma once

#include <cstdint>

#include "COptionMenu.h"

namespace Reactol {

// The left 60 % of the rectangle holds the caption, the right 40 % the button (the middle 70 % of
// the height). Only a press on the button opens the menu; the caption takes no press. Caption in
// the normal font at 10 in the faint display colour; the button as the displays draw their round
// label buttons. Main thread (notifications as COptionMenu).
class COptionmenuDrawn : public Meruv::COptionMenu
{
public:
    static constexpr int kCaptionCapacity = 64;   // at most 63 characters

    // A menu on the parameter with one entry per name, the current item checked alone; it shows
    // the parameter's value (its plain value is the entry index).
    COptionmenuDrawn(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter, const char* caption,
                     const char** names, int count);

    void draw(Meruv::CDrawContext* context) override;
    // A press inside the button (edges included) goes to the menu; elsewhere it is not handled.
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;

    const Meruv::CRect& getButtonRect() const { return mButtonRect; }
    const Meruv::CRect& getCaptionRect() const { return mCaptionRect; }
    const char* getCaption() const { return mCaption; }

private:
    Meruv::CRect mButtonRect;
    Meruv::CRect mCaptionRect;
    char mCaption[kCaptionCapacity] = {};
};

}   // namespace Reactol
