// CCircDial: the arc knob's geometry, drawing and hit test.
#include "CCircDial.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "Meruv_HitCircular.h"
#include "ParameterProperty.h"
#include "VocorraArcs.h"

using namespace Meruv;

namespace Vocorra {

// The circle is a square with the height of the rectangle, and both texts start 5 pixels to its
// right, each with half the height. A 64 by 24 dial gets a 24 pixel circle and texts 35 wide and
// 12 high, so a rectangle must be clearly wider than it is high.
CCircDial::CCircDial(const CRect& rect, const char* label, CControlListener* listener, long tag,
                     Tarsis::ParameterProperty* parameter, bool bipolar, bool snap)
    : Meruv_AnimKnob(rect, listener, tag, 1, rect.height(), nullptr, CPoint(), parameter),
      mLabel(label ? label : ""), mBipolar(bipolar),
      mCircle(rect.left, rect.top, rect.left + rect.height(), rect.bottom)
{
    const double half = rect.top + rect.height() / 2.0;
    mLabelRect = CRect(mCircle.right + 5.0, rect.top, rect.right, half);
    mValueRect = CRect(mCircle.right + 5.0, half, rect.right, rect.bottom);
    setUseSnap(snap);
    setSnapPoint(0.5f);
    setSnapSize(0.05f);
    setTransparency(true);
}

std::string CCircDial::valueText() const
{
    // The zeroed buffer gives an empty text when no parameter is attached. Its 128 bytes exceed
    // the 64 that the renderers of the parameter table may write.
    char text[128] = {};
    if (mAttachedProperty) {
        mAttachedProperty->getStringFromValue(mAttachedProperty->getCurrentValue(), text, 1);
    }
    return text;
}

void CCircDial::draw(CDrawContext* context)
{
    CRect arc = mCircle;
    // The background arc is 6 pixels wide and reaches 3 to either side of its path, so the inset
    // of 3 keeps the stroke inside the circle.
    arc = CRect(arc.left + 3.0, arc.top + 3.0, arc.right - 3.0, arc.bottom - 3.0);
    drawValueArcs(context, arc, getValue(), mBipolar, 6.0, 4.0);
    context->setFont(kNormalFont, 10.0);
    context->setFontColor(kDisplayColor5);
    context->drawString(mLabel.c_str(), mLabelRect, true, kLeftText);
    context->drawString(valueText().c_str(), mValueRect, true, kLeftText);
    setDirty(false);
}

bool CCircDial::hitTest(const CPoint& where, int64_t)
{
    return hitCircular(where, mCircle);
}

int64_t CCircDial::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The base class handles the press first, so the redraw requested afterwards shows the state
    // it leaves. Its answer is passed on unchanged.
    const int64_t answer = Meruv_AnimKnob::onMouseDown(where, buttons);
    setDirty(true);
    return answer;
}

}   // namespace Vocorra
