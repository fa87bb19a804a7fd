// Drawing, mouse handling and animation hooks of the panel's controls.
#include "CurvexControls.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Curvex {

namespace {

// Draws the panel's button, dials and label, and lets an animation move, resize and fade them. The
// button keeps its on/off state in mState, which mouse clicks, parameter changes and setValue all
// write and draw reads; a click passes the state to the parameter first and then to the listener.
// Animation calls go through setViewSize or store an opacity, which the drawing code multiplies
// into each colour's alpha. Geometry derived from the view rectangle is recomputed whenever that
// rectangle changes.
CColor withOpacity(CColor colour, float opacity)
{
    colour.alpha = static_cast<uint8_t>(int(float(colour.alpha) * opacity));
    return colour;
}

CRect movedTo(const CRect& rect, const CPoint& topLeft)
{
    return CRect(topLeft.x, topLeft.y, topLeft.x + rect.getWidth(), topLeft.y + rect.getHeight());
}

constexpr int64_t kNotHandled = 0;
constexpr int64_t kHandled = 1;
const CColor kLitTextColour = {34, 37, 59, 255};

}   // namespace

float clampOpacity(float opacity)
{
    if (!(opacity > 0.0f))
        return 0.0f;
    return opacity < 1.0f ? opacity : 1.0f;
}

// Button

CFXCurvexButton::CFXCurvexButton(const BUTTON_INFO& info, CView* editor)
    : CControl(info.rect, info.listener, 0), mInfo(info), mLabel(info.label != nullptr ? info.label : ""),
      mReadout(info.readout != nullptr ? info.readout : ""), mEditor(editor)
{
    // A longer text is cut to kMaxReadout characters.
    if (mReadout.size() > kMaxReadout)
        mReadout.resize(kMaxReadout);
    // The texts now live in mLabel and mReadout; clearing the pointers keeps mInfo from referring
    // to the caller's strings.
    mInfo.label = nullptr;
    mInfo.readout = nullptr;
    computeInner();
    if (info.parameter != nullptr) {
        mAttachedProperty = info.parameter;
        // Takes over the current value before registering, so the button starts in the parameter's
        // state without waiting for a change.
        parameterChanged(info.parameter);
        info.parameter->AddListener(this, false);
        mListening = true;
    }
    setTag(info.tag);
    if (info.parameter != nullptr)
        mState = info.parameter->getCurrentValue_asBOOL();
}

// Copies state and look but does not register with the parameter. mListening is not among the
// copied members, because the registration belongs to the other object.
CFXCurvexButton::CFXCurvexButton(const CFXCurvexButton& other)
    : CControl(other), CAnimationObject(), mInfo(other.mInfo), mLabel(other.mLabel), mReadout(other.mReadout),
      mEditor(other.mEditor), mState(other.mState), mHover(other.mHover), mInner(other.mInner),
      mOpacity(other.mOpacity)
{}

CFXCurvexButton::~CFXCurvexButton()
{
    // Only a button that registered itself takes itself off the list.
    if (mListening && mInfo.parameter != nullptr)
        mInfo.parameter->ForgetListener(this);
    // Cleared in this body, so the base class destructor, which runs afterwards, finds no attached
    // property.
    mAttachedProperty = nullptr;
}

void CFXCurvexButton::computeInner()
{
    const CRect r = getViewSize();
    // One pixel inside the view and then on half pixels: left 10 becomes 11.5, right 60 becomes
    // 58.5. Drawing and the click test share this rectangle.
    mInner = CRect(std::floor(r.left + 1.0) + 0.5, std::floor(r.top + 1.0) + 0.5,
                   std::floor(r.right - 1.0) - 0.5, std::floor(r.bottom - 1.0) - 0.5);
}

void CFXCurvexButton::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const CColor frame = withOpacity(kDisplayColor3, mOpacity);
    // Hovering alone fills with the dark-state colour; only mState switches fill and text to the
    // lit pair.
    const CColor fill = withOpacity(mState ? kDisplayColor3 : kDisplayColor1, mOpacity);
    const CColor text = withOpacity(mState ? kLitTextColour : kDisplayColor3, mOpacity);
    context->setFont(kNormalFont, fontSize(), 0);
    context->setLineWidth(0.5);
    context->setFrameColor(frame);
    context->setFillColor(fill);
    context->drawRoundRect(mInner, 2.0f, (mState || mHover) ? kDrawFilledAndStroked : kDrawStroked);
    context->setFontColor(text);
    context->drawString(mLabel.c_str(), mInner, true, kCenterText);
    setDirty(false);
}

int64_t CFXCurvexButton::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (!getEnabled())
        return kMouseDownNotHandled;
    // A click with another button or outside the inner rectangle is consumed without changing the
    // state.
    if ((buttons & kLButton) == 0 || !mInner.pointInside(where))
        return kMouseDownTakenNoCapture;
    // An action button goes on for as long as it is held, and onMouseUp switches it off; any other
    // button toggles at each press.
    mState = mInfo.action ? true : !mState;
    // Set before the listener is called, so a listener that reads the parameter meets the new
    // value.
    if (mInfo.parameter != nullptr)
        mInfo.parameter->setValue(mState ? 1.0f : 0.0f);
    if (getListener() != nullptr)
        getListener()->valueChanged(this);
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CFXCurvexButton::onMouseUp(const CPoint&, int64_t)
{
    if (!getEnabled())
        return kNotHandled;
    if (mInfo.action)
        mState = false;
    setDirty(true);
    return kHandled;
}

void CFXCurvexButton::showReadout()
{
    if (getFrame() == nullptr)
        return;
    // With a parameter, the text is built from its current value, with name and unit; otherwise
    // the fixed readout is shown.
    if (mInfo.parameter != nullptr) {
        char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
        mInfo.parameter->getStringFromValue(mInfo.parameter->getCurrentValue(), text,
                                            Tarsis::ParameterProperty::kRenderWithUnit |
                                                Tarsis::ParameterProperty::kRenderWithName);
        getFrame()->setDataReadOutText(text);
    } else {
        getFrame()->setDataReadOutText(mReadout.c_str());
    }
}

int64_t CFXCurvexButton::onMouseEntered(const CPoint&, int64_t buttons)
{
    if (!getEnabled())
        return kNotHandled;
    // Entering with a mouse button held, as in a drag from another control, does not count as
    // hovering.
    mHover = (buttons & (kLButton | kMButton | kRButton)) == 0;
    if (mHover)
        showReadout();
    setDirty(true);
    return kNotHandled;
}

int64_t CFXCurvexButton::onMouseMoved(const CPoint&, int64_t)
{
    if (!getEnabled())
        return kNotHandled;
    // Written again on each move, so a value that changed under a resting hover is picked up.
    if (mHover)
        showReadout();
    return kHandled;
}

int64_t CFXCurvexButton::onMouseExited(const CPoint&, int64_t)
{
    if (!getEnabled())
        return kNotHandled;
    // Cleared only if this button was hovered, so a drag passing over it does not wipe another
    // control's readout.
    if (mHover && getFrame() != nullptr)
        getFrame()->setDataReadOutText("");
    mHover = false;
    setDirty(true);
    return kNotHandled;
}

void CFXCurvexButton::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    mState = parameter->getCurrentValue_asBOOL();
    postDirty();
}

void CFXCurvexButton::setValue(float value)
{
    CControl::setValue(value);
    // Exactly 0.5 counts as off. Neither the parameter nor the listener is told from here.
    mState = value > 0.5f;
    setDirty(true);
}

void CFXCurvexButton::setViewSize(const CRect& rect, bool invalid)
{
    const CRect old = getViewSize();
    CControl::setViewSize(rect, invalid);
    setMouseableArea(rect);
    // Must follow the base call, because computeInner reads the new view rectangle.
    computeInner();
    if (getFrame() != nullptr)
        getFrame()->invalidRect(old);
}

bool CFXCurvexButton::isTypeOf(const char* name) const
{
    // The null test comes first because strcmp needs a valid string.
    return name != nullptr && (std::strcmp(name, "CFXCurvexButton") == 0 || CControl::isTypeOf(name));
}

void CFXCurvexButton::ani_setPosition(CPoint& topLeft)
{
    setViewSize(movedTo(getViewSize(), topLeft), false);
}

void CFXCurvexButton::ani_setWidth(float width)
{
    const CRect r = getViewSize();
    setViewSize(CRect(r.left, r.top, r.left + width, r.bottom), false);
}

void CFXCurvexButton::ani_setHeight(float height)
{
    const CRect r = getViewSize();
    setViewSize(CRect(r.left, r.top, r.right, r.top + height), false);
}

void CFXCurvexButton::ani_setOpacity(float opacity)
{
    // Stores the value without asking for a redraw; it shows at the next draw.
    mOpacity = clampOpacity(opacity);
}

void CFXCurvexButton::ani_setEnabled(bool enabled)
{
    setEnabled(enabled);
}

void CFXCurvexButton::ani_setLabel(const char* text)
{
    // A null text empties the label, since a string must not be assigned from a null pointer.
    mLabel = text != nullptr ? text : "";
}

// Dial

CFXCurvexDial::CFXCurvexDial(const CRect& size, Tarsis::ParameterProperty* parameter)
    : Meruv_AnimKnob(size, nullptr, 0, 0, 0.0, nullptr, CPoint(0, 0), parameter),
      mArcRect(size.left + 7, size.top + 7, size.right - 7, size.bottom - 7)
{}

void CFXCurvexDial::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    // 7 pixels of inset minus 3 leave the arc 4 pixels inside the view, which gives the 4-pixel
    // track line room.
    const CRect arc(mArcRect.left - 3, mArcRect.top - 3, mArcRect.right + 3, mArcRect.bottom + 3);
    float v = getValue();
    // Written so that NaN ends up as 0, like any value that is not above 0.
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    context->setFrameColor(withOpacity(kDisplayColor2, mOpacity));
    context->setLineWidth(4.0);
    context->drawArc(arc, 125.0f, 290.0f, kDrawStroked);
    if (v > 0.0f) {
        context->setFrameColor(withOpacity(kDisplayColor5, mOpacity));
        context->setLineWidth(3.0);
        // The sweep is the value's share of the full 290 degrees: 0.5 gives 145. At 0 the arc is
        // left out and only the track shows.
        context->drawArc(arc, 125.0f, 290.0f * v, kDrawStroked);
    }
    setDirty(false);
}

void CFXCurvexDial::setViewSize(const CRect& rect, bool invalid)
{
    const CRect old = getViewSize();
    Meruv_AnimKnob::setViewSize(rect, invalid);
    setMouseableArea(rect);
    // Follows the view with the same inset as in the constructor; otherwise the arc would stay at
    // its old place.
    mArcRect = CRect(rect.left + 7, rect.top + 7, rect.right - 7, rect.bottom - 7);
    if (getFrame() != nullptr)
        getFrame()->invalidRect(old);
}

void CFXCurvexDial::ani_setPosition(CPoint& topLeft)
{
    setViewSize(movedTo(getViewSize(), topLeft), true);
}

void CFXCurvexDial::ani_setOpacity(float opacity)
{
    mOpacity = clampOpacity(opacity);
}

// Mini dial

void CFXCurvexMiniDial::setViewSize(const CRect& rect, bool invalid)
{
    const CRect old = getViewSize();
    Meruv_MiniDial::setViewSize(rect, invalid);
    setMouseableArea(rect);
    // The base call covers the new rectangle; the old one is repainted here, so no trace stays
    // behind when the dial moves.
    if (getFrame() != nullptr)
        getFrame()->invalidRect(old);
}

void CFXCurvexMiniDial::ani_setPosition(CPoint& topLeft)
{
    setViewSize(movedTo(getViewSize(), topLeft), true);
}

// Label

CFXCurvexLabel::CFXCurvexLabel(const CRect& size, const char* text) : CView(size)
{
    if (text != nullptr)
        std::strncpy(mText, text, sizeof(mText) - 1);
}

void CFXCurvexLabel::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    context->setFont(kNormalFont, 10.0, 0);
    context->setFontColor(withOpacity(kDisplayColor5, mOpacity));
    context->drawString(mText, getViewSize(), true, kCenterText);
    setDirty(false);
}

void CFXCurvexLabel::ani_setPosition(CPoint& topLeft)
{
    const CRect moved = movedTo(getViewSize(), topLeft);
    CView::setViewSize(moved, false);
    // Set separately, so that the mouse area moves along with the picture.
    setMouseableArea(moved);
}

void CFXCurvexLabel::ani_setOpacity(float opacity)
{
    mOpacity = clampOpacity(opacity);
}

}   // namespace Curvex
