// The Sweepling's titled pop-up menu: a title on the left, the current entry in a box on the right.
#pragma once

#include "COptionMenu.h"

namespace Sweepling {

// Bound to a list parameter (one entry per name); a click pops the menu up and writes the choice
// to the parameter and the listener (the base menu's behaviour). The box is lit while pressed and
// faintly filled while the mouse is over it. Main thread.
class CSweeplingOptionMenu : public Meruv::COptionMenu
{
public:
    // title is not copied: it must outlive the menu (the editor passes literals).
    CSweeplingOptionMenu(const Meruv::CRect& rect, Tarsis::ParameterProperty* property, const char* title,
                         const char** names, int count);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;

    const Meruv::CRect& getBoxRect() const { return mBoxRect; }
    const Meruv::CRect& getTitleRect() const { return mTitleRect; }
    bool isPressed() const { return mPressed; }
    bool isHovered() const { return mHover; }

private:
    const char* mTitle;
    Meruv::CRect mTitleRect;
    Meruv::CRect mBoxRect;
    bool mPressed = false;
    bool mHover = false;
};

}   // namespace Sweepling
