// The LFO page: panel layout, the cycle preview, the drawn dials and the sync, modifier and link
// buttons.
#include "CLFODisplay.h"

#include "CDrawContext.h"
#include "CDrawPath.h"
#include "CFXFEQ1.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "ClibFXLFO.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"
#include "PrismelSyncTimes.h"
#include "PrismelValueTexts.h"
#include "PrismelViewMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Meruv;

namespace Prismel {

namespace {

// Implements the LFO page: two identical panels, one per LFO, each with a cycle preview, dials,
// sync and modifier buttons and filter links. Most controls are bound straight to parameters,
// while the modifier buttons and links work on atomics in the effect. Parameter changes may arrive
// on another thread; the dials then leave the work to applyPostedChanges. The sync button converts
// the speed value between its free and synced meanings and reports to the page, which enables or
// disables the modifier buttons.
constexpr float kRandomValues[] = {0.0f, 0.8f,  -0.5f, -0.8f, 0.4f,   -0.1f,
                                   0.8f, -0.9f, -0.2f, 0.5f,  -0.77f, -0.3f};
constexpr int kRandomCount = int(sizeof kRandomValues / sizeof kRandomValues[0]);
// For these two shapes curvePoints replaces the LFO's output with fixed tables, so the preview
// looks the same at every redraw.
constexpr int kShapeRandomSquare = 23;
constexpr int kShapeRandomTriangle = 25;
// The order must match the first parameters of an LFO's block, because createLFO uses one index
// for both label and parameter.
const char* const kDepthLabels[kNumTargets] = {"LPF", "HPF", "Sweep", "Mph.X", "Mph.Y", "M.Rot", "M.Spd."};

CRect box(double left, double top, double width, double height)
{
    return CRect(left, top, left + width, top + height);
}

CRect halfPixels(const CRect& rect)
{
    return CRect(std::floor(rect.left) + 0.5, std::floor(rect.top) + 0.5, std::floor(rect.right) - 0.5,
                 std::floor(rect.bottom) - 0.5);
}

bool inside(const CRect& rect, const CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// The free-running rate of a speed value, in Hz.
double freeRate(float speed)
{
    // The square gives finer control at low rates: 0 gives 0.01 Hz, 0.5 gives about 5.01 Hz and 1
    // gives 20 Hz. freeSpeed holds the inverse, so the two must change together.
    return double(speed) * speed * 19.99 + 0.01;
}

}   // namespace

// -- Shape preview ----------------------------------------------------------------------------

CLFOShapeDisplay::CLFOShapeDisplay(const CRect& size, Tarsis::ParameterProperty* shape,
                                   Tarsis::ParameterProperty* offset, Tarsis::ParameterProperty* phase)
    : CView(size), mShape(shape), mOffset(offset), mPhase(phase)
{
    // Filled once from the width at construction; a later resize would not rebuild the tables.
    fillPreviewTables(int(size.width()));
    for (Tarsis::ParameterProperty* parameter : {mShape, mOffset, mPhase}) {
        if (parameter != nullptr) {
            parameter->AddListener(this, true);
        }
    }
}

CLFOShapeDisplay::~CLFOShapeDisplay()
{
    for (Tarsis::ParameterProperty* parameter : {mShape, mOffset, mPhase}) {
        if (parameter != nullptr) {
            // Undoes the registration from the constructor, so no parameter keeps a pointer to a
            // destroyed view.
            parameter->ForgetListener(this);
        }
    }
}

void CLFOShapeDisplay::fillPreviewTables(int width)
{
    // About ten segments fill the width: 186 pixels give a step of 18. The lower bound keeps the
    // modulo valid for widths under 10.
    const int step = std::max(1, width / 10);
    float current = kRandomValues[0];
    float previous = kRandomValues[0];
    int position = 0;
    int counter = 0;
    for (int j = 0; j < std::min(width, kPreviewPoints); ++j) {
        if (j % step == 0) {
            // Advances before reading, so the first segment already heads for the second value.
            // With a step of 18, points 0 to 17 hold 0.8 while the interpolated table climbs from
            // 0 and reaches 0.4 at point 9.
            position = (position + 1) % kRandomCount;
            previous = current;
            current = kRandomValues[position];
            counter = 0;
        }
        mHeld[j] = current;
        mInterpolated[j] = previous + (float(counter) / float(step)) * (current - previous);
        ++counter;
    }
}

void CLFOShapeDisplay::parameterChanged(Tarsis::ParameterProperty*)
{
    // Posts the redraw, since the change may come from a thread other than the view's own.
    postDirty();
}

int CLFOShapeDisplay::curvePoints(double* ys, int capacity)
{
    const double width = mSize.width();
    // One point per pixel between the side borders: a width of 186 gives 184. A very narrow view
    // gives 0 points, and draw copes with that.
    const int count = std::min(capacity, std::max(0, int(width) - 2));
    const float shapeValue = mShape != nullptr ? mShape->getCurrentValue() : 0.0f;
    const int shape = __convertLFOShape(shapeValue);
    libFX::ClibFXLFO lfo;
    lfo.setShape(shape);
    lfo.setFrequency(1.0);
    // With 1 Hz and as many samples per second as there are points, the preview spans exactly one
    // cycle.
    lfo.setSampleRate(float(width - 2.0));
    const float phase = mPhase != nullptr ? mPhase->getCurrentValue() : 0.0f;
    // Maps a signed phase to a start position: -0.25 starts at 0.25 and 0.25 starts at 0.75, while
    // 0 stays 0.
    lfo.setStartPhase(phase <= 0.0f ? -phase : 1.0f - phase);
    lfo.reset(0.0);
    const float offset = (mOffset != nullptr ? mOffset->getCurrentValue() : 0.0f) / 2.0f;
    // Shrinks the wave as the offset grows so it stays within range: an offset parameter of 1
    // becomes 0.5 with scale 0.5, and a wave from -1 to 1 then covers 0 to 1.
    const float scale = 1.0f - std::fabs(offset);
    // Leaves 2 pixels free at the top and the bottom.
    const double half = (mSize.height() - 4.0) / 2.0;
    const double centre = std::floor(mSize.top + mSize.height() / 2.0) + 0.5;
    for (int i = 0; i < count; ++i) {
        float v = lfo.process(1);
        if (shape == kShapeRandomSquare) {
            v = mHeld[std::min(i, kPreviewPoints - 1)];
        } else if (shape == kShapeRandomTriangle) {
            v = mInterpolated[std::min(i, kPreviewPoints - 1)];
        }
        // Subtracted because y grows downwards, so positive values appear above the centre line.
        ys[i] = centre - (v * scale + offset) * half;
    }
    return count;
}

void CLFOShapeDisplay::draw(CDrawContext* context)
{
    const double centre = std::floor(mSize.top + mSize.height() / 2.0) + 0.5;
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor3);
    context->drawRoundRect(halfPixels(mSize), 2.0f, kDrawStroked);
    context->line(mSize.left + 1.0, centre, mSize.right - 1.0, centre);

    double ys[kPreviewPoints];
    const int count = curvePoints(ys, kPreviewPoints);
    CDrawPath path(context);
    // Starting 10 pixels left of the view and ending 10 pixels right of it puts the outline's
    // upright closing edges outside the frame, so they do not look like part of the wave.
    path.moveTo(mSize.left - 10.0, centre);
    // With no curve points the path stays on the centre line.
    double last = centre;
    for (int i = 0; i < count; ++i) {
        path.lineTo(mSize.left + 1.0 + i, ys[i]);
        last = ys[i];
    }
    path.lineTo(mSize.right + 10.0, last);
    path.lineTo(mSize.right + 10.0, centre);
    path.closePath();
    CColor faint = kDisplayColor3;
    faint.alpha = uint8_t(faint.alpha * 0.1);
    path.setFillColorLinearGradient(CPoint(mSize.left, mSize.top), CPoint(mSize.left, mSize.bottom),
                                    kDisplayColor3, faint, kDisplayColor3);
    path.setLineWidth(2.0);
    path.setLineColor(kDisplayColor5);
    path.finish(kDrawFilledAndStroked, false);
    setDirty(false);
}

// -- Dials ------------------------------------------------------------------------------------

CLFODisplayDial::CLFODisplayDial(const CRect& size, Tarsis::ParameterProperty* parameter, const char* label)
    : Meruv_AnimKnob(size, nullptr, 0, 1, size.height(), nullptr, CPoint(), nullptr)
{
    // The dial fills a 26 pixel square at the left, and the texts start 29 pixels in. At a height
    // of 30 the label takes 5 to 15 and the value 15 to 25.
    mKnobRect = box(size.left, size.top, 26.0, 26.0);
    const double middle = size.top + size.height() / 2.0;
    mLabelRect = CRect(size.left + 29.0, size.top + 5.0, size.right, middle);
    mValueRect = CRect(size.left + 29.0, middle, size.right, size.bottom - 5.0);
    std::snprintf(mLabel, sizeof mLabel, "%s", label);
    setHitRadius(int(size.width() / 2.0));
    setAttachedProperty(parameter);
    // Needs the property attached just above; without one the text is left untouched.
    renderValueText();
}

void CLFODisplayDial::renderValueText()
{
    if (Tarsis::ParameterProperty* parameter = getAttachedProperty()) {
        char text[256];
        Tarsis::renderPropertyText(parameter, text, true, true, false);
        std::snprintf(mValueText, sizeof mValueText, "%.63s", text);
    }
}

void CLFODisplayDial::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    Meruv_AnimKnob::parameterChanged(parameter);
    // The text buffer is read by draw, so it is rewritten on the view's own thread only. For a
    // change from elsewhere applyPostedChanges does it later.
    if (isOwnerThread()) {
        renderValueText();
    }
}

void CLFODisplayDial::applyPostedChanges()
{
    Meruv_AnimKnob::applyPostedChanges();
    renderValueText();
}

void CLFODisplayDial::draw(CDrawContext* context)
{
    const CRect knob(mKnobRect.left + 6.0, mKnobRect.top + 6.0, mKnobRect.right - 6.0,
                     mKnobRect.bottom - 6.0);
    // Reads the parameter itself for the current position and uses the control's own value when
    // nothing is attached.
    const float value =
        getAttachedProperty() != nullptr ? getAttachedProperty()->getCurrentValue_normalized() : getValue();
    if (mFromCenter) {
        drawDisplayDial_typeFromCenter(context, knob, value, 6.0f, 4.0f);
    } else {
        drawDisplayDial_typeNormal(context, knob, value, 6.0f, 4.0f);
    }
    context->setFontColor(kDisplayColor5);
    context->setFont(kNormalFont, 9, 1);
    context->drawString(mLabel, mLabelRect);
    context->setFont(kNormalFont, 9, 0);
    context->drawString(mValueText, mValueRect);
    setDirty(false);
}

bool CLFODisplayDial::hitTest(const CPoint& where, int64_t buttons)
{
    // A left click may land anywhere in the rectangle, the texts included; other cases use the
    // knob's own test. The value -1 has every bit set and would pass as a left click, so it is
    // excluded first.
    if (buttons != -1 && (buttons & kLButton) != 0) {
        return inside(mSize, where);
    }
    return Meruv_AnimKnob::hitTest(where, buttons);
}

int64_t CLFODisplayDial::onMouseDown(const CPoint& where, int64_t buttons)
{
    Tarsis::ParameterProperty* parameter = getAttachedProperty();
    // Opens the list on a right click alone: any other button or modifier key makes the comparison
    // fail and goes to the knob.
    if (mMenu && (buttons & (kLButton | kMButton | kRButton | kModifierBits)) == kRButton &&
        parameter != nullptr) {
        CFrame* frame = getFrame();
        if (frame != nullptr) {
            CPoint topLeft(mSize.left, mSize.top);
            CPoint bottomRight(mSize.right, mSize.bottom);
            if (CView* parent = getParentView()) {
                parent->localToFrame(topLeft);
                parent->localToFrame(bottomRight);
            }
            auto* menu = new COptionMenu(CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y), parameter,
                                         nullptr, 0);
            const int last = int(parameter->getMax());
            // Entry i stands for the value i, both ends included, so a dial with a menu needs a
            // parameter that counts in whole numbers from 0.
            for (int i = 0; i <= last; ++i) {
                char text[256];
                Tarsis::renderPropertyTextValue(parameter, float(i), text, true, false, false);
                menu->addEntry(text);
            }
            menu->setFrame(frame);
            menu->setValue(parameter->getCurrentValue());
            menu->popUp();
            frame->setFocusView(nullptr);
            // The menu is made for this one click, so its reference is dropped here.
            menu->forget();
        }
        renderValueText();
        setDirty(true);
        // Not captured, so no drag starts on the dial once the menu has closed.
        return kMouseDownTakenNoCapture;
    }
    const int64_t answer = Meruv_AnimKnob::onMouseDown(where, buttons);
    renderValueText();
    setDirty(true);
    return answer;
}

CLFODisplaySpeedDial::CLFODisplaySpeedDial(const CRect& size, Tarsis::ParameterProperty* parameter,
                                           Tarsis::ParameterProperty* sync, const char* label)
    : CLFODisplayDial(size, parameter, label), mSync(sync)
{
    setFromCenter(false);
    if (mSync != nullptr) {
        mSync->AddListener(this, true);
    }
}

CLFODisplaySpeedDial::~CLFODisplaySpeedDial()
{
    if (mSync != nullptr) {
        mSync->ForgetListener(this);
    }
}

// Caches the sync state for bounceValue and doubles the range from 200 to 400 while synced.
// Touches view state, so it belongs on the view's own thread.
void CLFODisplaySpeedDial::takeSync()
{
    mSynced = mSync != nullptr && mSync->getCurrentValue_asBOOL();
    setRange(mSynced ? 400.0f : 200.0f);
    renderValueText();
    setDirty(true);
}

// Serves two parameters: the sync switch, which this class registered for itself, and the attached
// speed, which goes to the base class. Others are ignored.
void CLFODisplaySpeedDial::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter != nullptr && parameter == mSync) {
        if (isOwnerThread()) {
            takeSync();
        } else {
            // Set before the post, so applyPostedChanges finds the flag when the posted work runs.
            mSyncChanged = true;
            postDirty();
        }
        return;
    }
    if (parameter == getAttachedProperty()) {
        CLFODisplayDial::parameterChanged(parameter);
    }
}

void CLFODisplaySpeedDial::applyPostedChanges()
{
    CLFODisplayDial::applyPostedChanges();
    // The exchange clears the flag as it reads it, so several changes before one pass lead to a
    // single update.
    if (mSyncChanged.exchange(false)) {
        takeSync();
    }
}

void CLFODisplaySpeedDial::bounceValue()
{
    CLFODisplayDial::bounceValue();
    if (mSynced) {
        // Snaps down to the grid of one third of the sync table. With 33 entries there are 10
        // steps, and 0.57 becomes 5.7, then 5, then 0.5.
        const float steps = float(gSyncTimesRef->getCount() / 3 - 1);
        setValue(std::trunc(steps * getValue()) / steps);
    }
}

// -- Buttons ----------------------------------------------------------------------------------

CLFODisplayButton::CLFODisplayButton(const CRect& size, Tarsis::ParameterProperty* parameter,
                                     const char* text)
    : Meruv_ActionButton(size, parameter, nullptr, 0, false, 1.0f)
{
    std::snprintf(mText, sizeof mText, "%s", text);
    mFrameRect = size;
}

CLFODisplayButton::CLFODisplayButton(const CRect& size, CControlListener* listener, long tag,
                                     const char* text)
    : Meruv_ActionButton(size, listener, tag, nullptr, 0, false, 1.0f)
{
    std::snprintf(mText, sizeof mText, "%s", text);
    mFrameRect = size;
}

CRect CLFODisplayButton::buttonRect() const
{
    return halfPixels(mSize);
}

void CLFODisplayButton::draw(CDrawContext* context)
{
    drawRoundLabelButton(context, buttonRect(), mText, mState, false, getEnabled());
    setDirty(false);
}

CLFODisplaySyncButton::CLFODisplaySyncButton(const CRect& size, Tarsis::ParameterProperty* sync,
                                             Tarsis::ParameterProperty* speed, CControlListener* listener,
                                             long tag)
    : CLFODisplayButton(size, listener, tag, "Sync"), mSpeed(speed)
{
    setAttachedProperty(sync);
    if (sync != nullptr) {
        setValue(sync->getCurrentValue_asBOOL() ? 1.0f : 0.0f);
    }
}

// Finds the synced speed value whose rate lies closest to the current free rate, so switching sync
// on changes the speed as little as possible.
float CLFODisplaySyncButton::syncedSpeed(float freeSpeedValue, double tempo)
{
    // Written as a negation so that a NaN tempo is caught along with zero and negative ones; the
    // speed then stays as it is.
    if (!(tempo > 0.0)) {
        return freeSpeedValue;
    }
    const double rate = freeRate(freeSpeedValue);
    int best = 0;
    double bestDistance = 1e30;
    for (int i = 0; i < kSyncGroupSize; ++i) {
        // Compares rates by ratio, so half and double count as equally far. From 5.01 Hz, 4 Hz is
        // at 0.22 and 8 Hz at 0.47, so 4 Hz wins. On a tie the lower index stays.
        const double distance = std::fabs(std::log(gSyncTimesRef->getBeatTime_Hz(i, tempo) / rate));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    // The table runs against the dial: index 0 gives 1.0 and index 10 gives 0.0.
    return 1.0f - float(best) / 10.0f;
}

float CLFODisplaySyncButton::freeSpeed(float syncedSpeedValue, double tempo)
{
    if (!(tempo > 0.0)) {
        return syncedSpeedValue;
    }
    const double rate = gSyncTimesRef->getBeatTime_Hz(__get_lfo_speed_index(syncedSpeedValue), tempo);
    // Inverse of freeRate: 5.0075 Hz gives 0.5. Rates below 0.01 Hz would need the root of a
    // negative number, so they are held at 0.
    return float(std::sqrt(std::max(0.0, (rate - 0.01) / 19.99)));
}

int64_t CLFODisplaySyncButton::onMouseDown(const CPoint&, int64_t buttons)
{
    if ((buttons & (kLButton | kMButton | kRButton)) == 0) {
        return kMouseDownCaptured;
    }
    Tarsis::ParameterProperty* sync = getAttachedProperty();
    mState = !mState;
    const float state = mState ? 1.0f : 0.0f;
    CFrame* frame = getFrame();
    if (frame != nullptr && sync != nullptr) {
        frame->beginEdit(sync);
    }
    // Precedes the listener call below, because the page reads this control's value to enable the
    // modifier buttons.
    setValue(state);
    // Without a frame there is no tempo to ask for, so 120 is used.
    const double tempo = frame != nullptr ? frame->getEffectTempo() : 120.0;
    if (sync != nullptr) {
        sync->setValue(state);
    }
    if (mSpeed != nullptr) {
        const float speed = mSpeed->getCurrentValue();
        // The same parameter means a free rate or a table position depending on sync, so its value
        // is converted whenever sync flips.
        mSpeed->setValue(mState ? syncedSpeed(speed, tempo) : freeSpeed(speed, tempo));
    }
    if (CControlListener* listener = getListener()) {
        listener->valueChanged(this);
    }
    if (frame != nullptr && sync != nullptr) {
        frame->performEdit(sync);
        frame->endEdit(sync);
    }
    setDirty(true);
    return kMouseDownTakenNoCapture;
}

// The two modifier buttons of an LFO share one atomic number in the effect, and each is lit while
// that number equals its own.
CLFODisplayButtonWithNotify::CLFODisplayButtonWithNotify(const CRect& size, CFXFEQ1* effect, int lfo,
                                                         int modifier, const char* text)
    : CLFODisplayButton(size, nullptr, 0, text), mEffect(effect), mModifier(effect->getSyncModifier(lfo)),
      mOwnModifier(modifier)
{
    setValue(mModifier->load() == mOwnModifier ? 1.0f : 0.0f);
}

int64_t CLFODisplayButtonWithNotify::notify(CBaseObject* sender, const char* message)
{
    if (sender != this && (message == kLFOSpeedChanged || message == kNotifyPresetChanged)) {
        setDirty(true);
    }
    return 0;
}

void CLFODisplayButtonWithNotify::draw(CDrawContext* context)
{
    // Derives the state from the shared number at each draw. That is how one button goes dark when
    // the other is pressed, without the two knowing each other.
    mState = mModifier->load() == mOwnModifier;
    CControl::setValue(mState ? 1.0f : 0.0f);
    drawRoundLabelButton(context, buttonRect(), mText, mState, false, getEnabled());
    setDirty(false);
}

int64_t CLFODisplayButtonWithNotify::onMouseDown(const CPoint& where, int64_t buttons)
{
    const bool before = mModifier->load() == mOwnModifier;
    // Brings the state up to date before the base class handles the click, since the other button
    // may have changed the number since the last draw.
    mState = before;
    const int64_t answer = Meruv_ActionButton::onMouseDown(where, buttons);
    // Pressing T while D is active stores 1 over 2, and D goes dark at its next draw; pressing a
    // lit button stores 0, meaning no modifier.
    if (mState && !before) {
        mModifier->store(mOwnModifier);
    } else if (!mState) {
        mModifier->store(0);
    }
    if (CFrame* frame = getFrame()) {
        frame->notify(this, kLFOSpeedChanged);
    }
    mEffect->onLFOSpeedChanged();
    setDirty(true);
    return answer;
}

// -- Links ------------------------------------------------------------------------------------

CLFOFFTLinkView::CLFOFFTLinkView(const CRect& size, CFXFEQ1* effect, int lfo)
    : CFilterLinkView(size, effect->getLFO(lfo).links)
{
    const double quarter = size.height() / 4.0;
    for (int k = 0; k < 4; ++k) {
        // Each cell gives up 2 pixels of its quarter as a gap to the next.
        mCells[k] = halfPixels(box(size.left, size.top + k * quarter, size.width(), quarter - 2.0));
        std::snprintf(mTexts[k], sizeof mTexts[k], "FFT%i", k + 1);
    }
}

// -- Page -------------------------------------------------------------------------------------

long CLFODisplay::syncTag(int lfo)
{
    // The two LFOs get neighbouring tag values. createLFO and valueChanged both use this function,
    // so they cannot drift apart.
    return viewTag("Sync") + lfo;
}

CLFODisplay::CLFODisplay(const CRect& size, CFXFEQ1* effect) : CViewContainer(size, nullptr)
{
    setTransparency(true);
    createLFO(0, effect);
    createLFO(1, effect);
}

CLFODisplayButtonWithNotify* CLFODisplay::getModifierButton(int lfo, int modifier) const
{
    // Buttons are grouped by modifier and then by LFO: slots 0 and 1 hold modifier 1, slots 2 and
    // 3 modifier 2. LFO 1 with modifier 2 is slot 3.
    return mModifierButtons[(modifier == 2 ? 2 : 0) + lfo];
}

void CLFODisplay::createLFO(int index, CFXFEQ1* effect)
{
    const int first = lfoFirstRow(index);
    auto parameter = [&](int k) { return effect->getParameterProperty(first + k); };
    const double y0 = index == 0 ? 0.0 : getViewSize().height() / 2.0;
    // Height left above the row of depth dials. For a page 229 high a panel has 114.5 and f is
    // 79.5; the dials start at 84.5 and end exactly at the panel's lower edge.
    const double f = getViewSize().height() / 2.0 - 35.0;

    mShapeDisplays[index] = new CLFOShapeDisplay(box(17, y0 + 3, 186, f - 5), parameter(kLFOShape),
                                                 parameter(kLFOOffset), parameter(kLFOPhaseOffset));
    addView(mShapeDisplays[index]);

    auto* shape = new CLFODisplayDial(box(245, y0 + 10, 80, 30), parameter(kLFOShape), "Shape");
    shape->setFromCenter(false);
    shape->setUseSteps(true);
    // One step per shape, matching the whole-number entries of the right-click menu enabled below.
    shape->setNumSteps(gNumLFOShapes);
    shape->setRange(400.0f);
    shape->setMenu(true);
    mShapeDials[index] = shape;
    addView(shape);
    auto* phase = new CLFODisplayDial(box(325, y0 + 10, 80, 30), parameter(kLFOPhaseOffset), "Phase");
    phase->setUseSnap(true);
    addView(phase);
    auto* offset = new CLFODisplayDial(box(245, y0 + 40, 80, 30), parameter(kLFOOffset), "Offset");
    offset->setUseSnap(true);
    addView(offset);
    mSpeedDials[index] = new CLFODisplaySpeedDial(box(325, y0 + 40, 80, 30), parameter(kLFOSpeed),
                                                  parameter(kLFOSync), "Speed");
    addView(mSpeedDials[index]);

    mSyncButtons[index] = new CLFODisplaySyncButton(box(315, y0 + 67, 45, 12), parameter(kLFOSync),
                                                    parameter(kLFOSpeed), this, syncTag(index));
    addView(mSyncButtons[index]);
    mModifierButtons[index] =
        new CLFODisplayButtonWithNotify(box(366, y0 + 67, 12, 12), effect, index, 1, "T");
    addView(mModifierButtons[index]);
    mModifierButtons[2 + index] =
        new CLFODisplayButtonWithNotify(box(380, y0 + 67, 12, 12), effect, index, 2, "D");
    addView(mModifierButtons[2 + index]);

    addView(new CLFODisplayButton(box(4, y0 + 3, 12, f - 5), parameter(kSourceEnable), "I"));

    for (int k = 0; k < kNumTargets; ++k) {
        // The dials are 60 wide and placed edge to edge, so seven of them fill the page width of
        // 420.
        auto* depth = new CLFODisplayDial(box(60.0 * k, y0 + f + 5, 60, 30), parameter(k), kDepthLabels[k]);
        depth->setUseSnap(true);
        mDepthDials[index][k] = depth;
        addView(depth);
    }
    mLinkViews[index] = new CLFOFFTLinkView(box(205, y0 + 3, 30, f - 3), effect, index);
    addView(mLinkViews[index]);
}

void CLFODisplay::valueChanged(CControl* control)
{
    for (int lfo = 0; lfo < 2; ++lfo) {
        if (control != nullptr && control->getTag() == syncTag(lfo)) {
            const bool enabled = control->getValue() > 0.5f;
            // Used without a null check: a sync button reports on a click, and by then createLFO
            // has made both modifier buttons.
            mModifierButtons[lfo]->setEnabled(enabled);
            mModifierButtons[2 + lfo]->setEnabled(enabled);
            mModifierButtons[lfo]->setDirty(true);
            mModifierButtons[2 + lfo]->setDirty(true);
        }
    }
}

}   // namespace Prismel
