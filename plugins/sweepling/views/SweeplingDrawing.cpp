// Shared drawing and readout helpers of the Sweepling's controls.
#include "SweeplingDrawing.h"

#include "CDrawContext.h"
#include "CFrame.h"
#include "CView.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <cmath>

namespace Sweepling {

// Keeps a one pixel wide stroke on whole pixels and inside the rectangle: with no inset, edges at
// 10 and 20 become 10.5 and 19.5.
Meruv::CRect snapRect(const Meruv::CRect& rect, double inset)
{
    return Meruv::CRect(std::floor(rect.left + inset) + 0.5, std::floor(rect.top + inset) + 0.5,
                        std::floor(rect.right - inset) - 0.5, std::floor(rect.bottom - inset) - 0.5);
}

float steppedPosition(Tarsis::ParameterProperty* parameter, float normalised)
{
    const float min = parameter->getMin();
    const float max = parameter->getMax();
    // Also keeps the division by the range below from dividing by zero.
    if (!(max > min)) {
        return normalised;
    }
    // Truncation goes toward zero, not down: on a range of 0 to 10, a plain 7.9 becomes 7 and x is
    // 0.7.
    const float x = (std::trunc(float(parameter->denormalize(normalised))) - min) / (max - min);
    const float c = parameter->getCurve();
    if (c > 0.0f) {
        // Puts the linear share back on the curve, leaving 0 and 1 in place: c = 1 takes x = 0.5
        // to about 0.667.
        return (1.0f + c) * x / (1.0f + c * x);
    }
    // With c = 0 this gives x back unchanged.
    return 1.0f - (1.0f + c) * (1.0f - x) / (1.0f + c * (1.0f - x));
}

// Rectangles that touch both contain a point on their shared edge, so the order of testing decides
// there.
bool containsWithBorders(const Meruv::CRect& rect, const Meruv::CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

void showReadout(Meruv::CView* view, const char* text)
{
    if (view != nullptr && view->getFrame() != nullptr) {
        // A null text clears the line.
        view->getFrame()->setDataReadOutText(text != nullptr ? text : "");
    }
}

void showParameterReadout(Meruv::CView* view, Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr) {
        return;
    }
    // Zeroed, so the text is an empty string even if nothing is written into it.
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    parameter->getStringFromValue(parameter->getCurrentValue(), text,
                                  Tarsis::ParameterProperty::kRenderWithName |
                                      Tarsis::ParameterProperty::kRenderWithUnit);
    showReadout(view, text);
}

void setViewCursor(Meruv::CView* view, int cursor)
{
    if (view != nullptr && view->getFrame() != nullptr) {
        view->getFrame()->setCursor(Meruv::CCursorType(cursor));
    }
}

void drawOnOffSwitch(const Meruv::CRect& rect, Meruv::CDrawContext* context, const Meruv::CColor& colour)
{
    if (context == nullptr) {
        return;
    }
    context->setFrameColor(colour);
    context->setLineWidth(1.5);
    // The 1.5 wide stroke reaches 0.75 past its path, so an inset of 1 keeps it inside the
    // rectangle.
    const Meruv::CRect ring(rect.left + 1.0, rect.top + 1.0, rect.right - 1.0, rect.bottom - 1.0);
    // Sweeping 300 degrees from 300 ends at 240, which leaves the gap centred on 270, where the
    // stroke passes.
    context->drawArc(ring, 300.0f, 300.0f, Meruv::kDrawStroked);
    const double centreX = (rect.left + rect.right) * 0.5;
    context->line(centreX, (rect.top + rect.bottom) * 0.5, centreX, rect.top);
}

}   // namespace Sweepling
