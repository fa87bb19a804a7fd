// The envelope display's drawing and mouse steps in their plain form: the display draws nothing
// of its own and leaves every mouse event to the control. Richer drawing and editing replace
// these bodies; the virtual steps stay where subclasses expect them.
#include "Meruv_NPointEnvelopeDisplay.h"

#include "MouseEvents.h"

namespace Meruv {

// Main thread. Drawing only try-locks the point list and skips the drawing while it is rebuilt.
void Meruv_NPointEnvelopeDisplay::draw(CDrawContext* context)
{
    if (!mDisplayLock.tryEnter())
        return;
    drawGrid(context, mInnerRect);
    drawEnvelopeLines(context, mInnerRect);
    if (mHoverPoint)
        drawMouseOver(context, mHoverPoint);
    mDisplayLock.leave();
    setDirty(false);
}

void Meruv_NPointEnvelopeDisplay::drawGrid(CDrawContext* context, CRect& r)
{
    drawGridX(context, r);
    drawGridY(context, r);
}

void Meruv_NPointEnvelopeDisplay::drawGridX(CDrawContext*, CRect&)
{}

void Meruv_NPointEnvelopeDisplay::drawGridY(CDrawContext*, CRect&)
{}

void Meruv_NPointEnvelopeDisplay::drawEnvelopeLines(CDrawContext* context, CRect& r)
{
    drawEnvelopeHandles(context, r);
}

void Meruv_NPointEnvelopeDisplay::drawEnvelopeHandles(CDrawContext*, CRect&)
{}

void Meruv_NPointEnvelopeDisplay::drawMouseOver(CDrawContext*, CEnvelopePoint*)
{}

void Meruv_NPointEnvelopeDisplay::updateReadout()
{}

int64_t Meruv_NPointEnvelopeDisplay::onMouseDown(const CPoint&, int64_t)
{
    return kMouseDownNotHandled;
}

int64_t Meruv_NPointEnvelopeDisplay::onMouseUp(const CPoint& where, int64_t buttons)
{
    mMouseDownHere = false;
    return CControl::onMouseUp(where, buttons);
}

int64_t Meruv_NPointEnvelopeDisplay::onMouseMoved(const CPoint& where, int64_t buttons)
{
    return CControl::onMouseMoved(where, buttons);
}

int64_t Meruv_NPointEnvelopeDisplay::onMouseExited(const CPoint& where, int64_t buttons)
{
    return CControl::onMouseExited(where, buttons);
}

int64_t Meruv_NPointEnvelopeDisplay::onMouseMove_EnvelopePoint(CEnvelopePoint*, const CPoint&, const long&)
{
    return 0;
}

bool Meruv_NPointEnvelopeDisplay::addNewEnvelopePoint(CPoint)
{
    return false;
}

}   // namespace Meruv
