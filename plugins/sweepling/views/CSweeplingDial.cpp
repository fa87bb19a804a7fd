// CSweeplingDial: layout, arc drawing, the value text and the right-click value menu.
#include "CSweeplingDial.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "DisplayColors.h"
#include "Meruv_HitCircular.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "SweeplingDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Meruv;

namespace Sweepling {

namespace {}   // namespace

// The base gets null and zero for its picture arguments, since draw paints everything here. A null
// name becomes an empty string, and snprintf cuts a long one to fit mName with its terminator.
CSweeplingDial::CSweeplingDial(const CRect& rect, const char* name, CControlListener* listener, long tag,
                               Tarsis::ParameterProperty* property, bool bipolar, bool snap)
    : Meruv_AnimKnob(rect, listener, tag, 0, 0.0, nullptr, CPoint(0.0, 0.0), property), mBipolar(bipolar)
{
    std::snprintf(mName, sizeof(mName), "%s", name != nullptr ? name : "");
    const double height = rect.height();
    const double middle = rect.top + height / 2.0;
    // The knob is a square as wide as the view is high, and the texts share what is left after a 3
    // px gap. A view 100 wide and 30 high at the origin gives the knob x 0 to 30 and the texts x
    // 33 to 100, split at y 15.
    mKnobRect = CRect(rect.left, rect.top, rect.left + height, rect.bottom);
    mNameRect = CRect(rect.left + height + 3.0, rect.top, rect.right, middle);
    mValueRect = CRect(rect.left + height + 3.0, middle, rect.right, rect.bottom);
    setSnapPoint(0.5f);
    setSnapSize(0.05f);
    setUseSnap(snap);
    // The qualified call brings only the knob's state up to date; the text is then rendered
    // directly, without the thread test in this class's own parameterChanged.
    Meruv_AnimKnob::parameterChanged(property);
    renderValueText(property);
}

// A null parameter leaves the previous text standing, so callers may pass an unbound dial's
// property without a test.
void CSweeplingDial::renderValueText(Tarsis::ParameterProperty* parameter)
{
    if (parameter != nullptr) {
        char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
        parameter->getStringFromValue(parameter->getCurrentValue(), text,
                                      Tarsis::ParameterProperty::kRenderWithUnit);
        std::snprintf(mValueText, sizeof(mValueText), "%s", text);
    }
}

float CSweeplingDial::getDrawnPosition() const
{
    const float value = float(mValue);
    if (mSteppedDisplay && mAttachedProperty != nullptr) {
        return steppedPosition(mAttachedProperty, value);
    }
    return value;
}

void CSweeplingDial::draw(CDrawContext* context)
{
    const float v = getDrawnPosition();
    const CRect arc(mKnobRect.left + 3.0, mKnobRect.top + 3.0, mKnobRect.right - 3.0, mKnobRect.bottom - 3.0);
    context->setFrameColor(kDisplayColor2);
    context->setLineWidth(6.0);
    context->drawArc(arc, 125.0f, 290.0f, kDrawStroked);
    context->setLineWidth(4.0);
    context->setFrameColor(kDisplayColor5);
    // The track covers 290 degrees from 125, so a value of 0.5 ends at 125 + 145 = 270, the top of
    // the dial.
    if (!mBipolar) {
        context->drawArc(arc, 125.0f, 290.0f * v, kDrawStroked);
    } else {
        // Maps 0..1 to -145..145 degrees around the top: 0.75 gives 72.5, 0.25 gives -72.5. Both
        // ends meet the ends of the track.
        const float sweep = (2.0f * v - 1.0f) * 145.0f;
        // Close to the centre the sweep would be too short to see, so a one degree mark centred on
        // 270 stands in for it.
        if (std::fabs(sweep) < 0.5f) {
            context->drawArc(arc, 269.5f, 1.0f, kDrawStroked);
        } else {
            context->drawArc(arc, 270.0f, sweep, kDrawStroked);
        }
    }
    context->setFont(kNormalFont, 10.0, 0);
    context->setFontColor(kDisplayColor5);
    context->drawString(mName, mNameRect, true, kCenterText);
    context->drawString(mValueText, mValueRect, true, kCenterText);
    setDirty(false);
}

bool CSweeplingDial::hitTest(const CPoint& where, int64_t)
{
    return hitCircular(where, mKnobRect);
}

int64_t CSweeplingDial::openValueMenu()
{
    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    if (mFrame == nullptr || parameter == nullptr) {
        return kMouseDownTakenNoCapture;
    }
    // The menu runs from 0 to the maximum inclusive: a maximum of 4 gives five entries. The clamp
    // keeps a negative maximum from becoming a huge vector size.
    const int count = std::max(0, int(parameter->getMax()) + 1);
    // texts owns the strings and names only points into them. Both are sized up front, because
    // growing texts later could move the strings and leave the pointers dangling.
    std::vector<std::string> texts(static_cast<size_t>(count));
    std::vector<const char*> names(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
        parameter->getStringFromValue(float(i), text, 0);
        texts[size_t(i)] = text;
        names[size_t(i)] = texts[size_t(i)].c_str();
    }
    // The view rectangle is relative to the parent, while the menu opens directly on the frame, so
    // the corner is converted first.
    CPoint topLeft = getViewSize().getTopLeft();
    if (mParent != nullptr) {
        mParent->localToFrame(topLeft);
    }
    const CRect at(topLeft.x, topLeft.y, topLeft.x + getViewSize().width(),
                   topLeft.y + getViewSize().height());
    auto* menu = new COptionMenu(at, parameter, names.data(), count);
    // The menu is never added as a child view. It borrows the frame for the pop-up, and the frame
    // is detached again before the reference is given up.
    menu->setFrame(mFrame);
    menu->popUp();
    mFrame->setFocusView(nullptr);
    menu->setFrame(nullptr);
    menu->forget();
    return kMouseDownTakenNoCapture;
}

int64_t CSweeplingDial::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The comparison is exact, so a right click that carries any other button or modifier bit goes
    // to the knob's normal handling.
    const int64_t answer =
        mValueMenu && buttons == kRButton ? openValueMenu() : Meruv_AnimKnob::onMouseDown(where, buttons);
    // Both paths may have changed the value, so the knob state and the text are refreshed here at
    // once.
    parameterChanged(mAttachedProperty);
    setDirty(true);
    return answer;
}

void CSweeplingDial::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    Meruv_AnimKnob::parameterChanged(parameter);
    // mValueText has no lock and draw reads it, so only the owner thread may render into it.
    // Changes from other threads get their text in applyPostedChanges.
    if (parameter != nullptr && parameter == mAttachedProperty && isOwnerThread()) {
        renderValueText(parameter);
    }
}

void CSweeplingDial::applyPostedChanges()
{
    Meruv_AnimKnob::applyPostedChanges();
    renderValueText(mAttachedProperty);
}

}   // namespace Sweepling
