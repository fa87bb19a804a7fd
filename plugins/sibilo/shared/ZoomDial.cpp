// The zoom knob built from its creation record.
#include "ZoomDial.h"

#include "CViewContainer.h"
#include "Meruv_MiniDial.h"
#include "ParameterProperty.h"

namespace ZoomDial {

// Fills a creation record for a mini dial on one setting, lets it build the view, then shows that
// view and adds it to the container; a null argument or a failed creation returns null and leaves
// the container untouched.
Meruv::CView* add(Meruv::CViewContainer* container, const Meruv::CRect& size,
                  Tarsis::ParameterProperty* setting, const char* label, Meruv::CColor labelColor,
                  double knobOffsetX)
{
    if (container == nullptr || setting == nullptr)
        return nullptr;
    Meruv::Meruv_MiniDial::CInfo dial;
    dial.setRect(size);
    dial.mTag = long(setting->getNumericID());
    dial.mAttachedProperty = setting;
    dial.mFlags = Meruv::Meruv_MiniDial::kDrawName | Meruv::Meruv_MiniDial::kNameLeftAligned;
    dial.mFontSize = 10.0;
    dial.mTextColor = labelColor;
    dial.mLabel = label;
    // With size starting at (430, 178) and knobOffsetX 38, the knob covers x 468 to 480 and y 182
    // to 194.
    dial.mKnobRect = Meruv::CRect(0, 0, 12, 12);
    dial.mKnobOffsetX = knobOffsetX;
    dial.mKnobOffsetY = 4.0;
    dial.mSnapPoint = 0.5f;
    dial.mSnapHalfWidth = 0.1f;
    dial.mSnapOn = false;
    dial.mStepped = false;
    Meruv::CView* created = dial.createObject();
    if (created == nullptr)
        return nullptr;
    created->setVisible(true);
    container->addView(created);
    return created;
}

}   // namespace ZoomDial
