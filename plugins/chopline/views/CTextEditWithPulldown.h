// A value box with a small arrow that opens a menu of all the values of its list parameter.
#pragma once

#include "Meruv_TextEdit.h"

namespace Meruv {
class COptionMenu;
}

namespace Chopline {

// The text of the attached parameter in the box, with a downward arrow at one end: faint, opaque
// while the mouse is over it. A left click on the arrow opens a menu with the value text of every
// whole value from 0 to the parameter's maximum, in three groups (straight, triplet, dotted); the
// chosen entry's position becomes the parameter's value. Any other press is the value box's own.
// Main thread.
class CTextEditWithPulldown : public Meruv::Meruv_TextEdit
{
public:
    static constexpr double kArrowSize = 10.0;
    static constexpr float kFaintAlpha = 0.35f;

    CTextEditWithPulldown(const Meruv::CRect& rect, long tag, const char* text,
                          Tarsis::ParameterProperty* property, bool arrowLeft);
    ~CTextEditWithPulldown() override;
    CTextEditWithPulldown(const CTextEditWithPulldown&) = delete;
    CTextEditWithPulldown& operator=(const CTextEditWithPulldown&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    Meruv::CView* newCopy() const override { return nullptr; }

    const Meruv::CRect& getArrowBox() const { return mArrowBox; }
    bool isArrowHovered() const { return mHover; }
    Meruv::COptionMenu* getMenu() const { return mMenu; }

private:
    bool inArrowBox(const Meruv::CPoint& where) const;
    int64_t openMenu();

    Meruv::CRect mArrowBox;
    Meruv::CRect mTextArea;
    Meruv::CPoint mArrow[3];
    bool mHover = false;
    Meruv::COptionMenu* mMenu;
};

}   // namespace Chopline
