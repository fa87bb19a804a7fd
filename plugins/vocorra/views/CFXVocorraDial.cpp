// CFXVocorraDial: the small arc knob.
#include "CFXVocorraDial.h"

#include "VocorraArcs.h"

using namespace Meruv;

namespace Vocorra {

// Snapping is switched on without a point or size, so those of the base class apply.
CFXVocorraDial::CFXVocorraDial(const CRect& rect, CControlListener* listener, long tag,
                               Tarsis::ParameterProperty* parameter, bool bipolar)
    : Meruv_AnimKnob(rect, listener, tag, 1, rect.height(), nullptr, CPoint(), parameter),
      mInner(rect.left + 7.0, rect.top + 7.0, rect.right - 7.0, rect.bottom - 7.0), mBipolar(bipolar)
{
    setUseSnap(true);
    setTransparency(true);
}

void CFXVocorraDial::draw(CDrawContext* context)
{
    // Widening the inner rectangle by 3 undoes part of its inset of 7. For a 20 pixel knob the arc
    // square is 12 wide, and the 4 pixel stroke ends 2 pixels inside the knob.
    const CRect arc(mInner.left - 3.0, mInner.top - 3.0, mInner.right + 3.0, mInner.bottom + 3.0);
    drawValueArcs(context, arc, getValue(), mBipolar, 4.0, 3.0);
    setDirty(false);
}

}   // namespace Vocorra
