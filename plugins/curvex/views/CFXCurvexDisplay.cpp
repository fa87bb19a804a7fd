// The panel's children, its reactions to buttons and parameters, and the link layout animation.
#include "CFXCurvexDisplay.h"

#include "CFXCurvex.h"
#include "CFXCurvexEnvelopeDisplay.h"
#include "CFXCurvexScopeDisplay.h"
#include "CurvexControls.h"
#include "DisplayColors.h"
#include "EditorImages.h"

#include <cmath>

using namespace Meruv;

namespace Curvex {

namespace {

// The array reference takes exactly four characters and the terminator, so a literal of another
// length does not compile. The same codes serve as control tags and as animation ids.
constexpr long tag(const char (&code)[5])
{
    return long(EditorImages::fourCharacterId(code));
}

// The scope's zoom: a view setting of the panel, outside the effect's parameters.
const Tarsis::ParameterPropertySetup kZoomSetup = {
    "ZOOM", "Zoom Scope", "Zoom", 0.0f, 1.0f, 0.65f, 0.65f, false, -10.0f, Tarsis::kUnitNumber, tag("ZOOM")};

// The rows the panel listens to, in this order.
const int kListenedRows[9] = {kSmoothPositive, kSmoothNegative, kLinkCurves, kNoisePositive, kNoiseNegative,
                              kScalePositive,  kScaleNegative,  kSmoothLink, kNoiseLink};

}   // namespace

// The constructing thread is recorded as the main thread, and later calls are compared with it.
// Passing this to the animator is fine at this point because its constructor only stores the
// pointer. A null effect is tolerated: the panel is still built, with controls that have no
// parameter.
CFXCurvexDisplay::CFXCurvexDisplay(const CRect& size, CFXCurvex* effect, CFrame* frame)
    : CViewContainer(size, frame), mEffect(effect), mAnimator(2.0f, this),
      mOwnerThread(std::this_thread::get_id())
{
    // The property has to be set up before prepareControls attaches the zoom knob to it.
    mZoom.setup(&kZoomSetup);
    setTransparency(true);
    for (int i = 0; i < 9; ++i) {
        mListened[i] = parameter(kListenedRows[i]);
        // Listening starts before the child views exist. parameterChanged returns early while the
        // curve pointers are null, so a notification arriving in between does nothing.
        if (mListened[i] != nullptr)
            mListened[i]->AddListener(this, true);
    }
    prepareControls();
    // Needs the control pointers and the width of the positive curve, so it runs after
    // prepareControls.
    prepareAnimator();
}

CFXCurvexDisplay::~CFXCurvexDisplay()
{
    // Rows without a property were stored as null and are skipped. Listeners are withdrawn first,
    // so that no parameter calls back into a panel whose children are being removed.
    for (Tarsis::ParameterProperty* listened : mListened)
        if (listened != nullptr)
            listened->ForgetListener(this);
    mZoom.ForgetListener(this);
    // The children go while mZoom still exists, since the zoom knob was given its address.
    removeAll(true);
}

// Null without an effect; callers check the result or pass it on as an absent parameter.
Tarsis::ParameterProperty* CFXCurvexDisplay::parameter(int row) const
{
    return mEffect != nullptr ? mEffect->getParameterProperty(row) : nullptr;
}

void CFXCurvexDisplay::prepareControls()
{
    // Row -1 makes a button without a parameter: it only reports its press, and valueChanged tells
    // the presses apart by tag. Buttons with a row, such as "LINK", are bound to that parameter
    // and report through the same listener.
    auto button = [this](const CRect& rect, const char* label, long buttonTag, int row, bool action,
                         const char* readout, bool mini) {
        CFXCurvexButton::BUTTON_INFO info;
        info.rect = rect;
        info.label = label;
        info.tag = buttonTag;
        info.parameter = row >= 0 ? parameter(row) : nullptr;
        info.action = action;
        info.listener = this;
        info.readout = readout;
        return mini ? new CFXCurvexMiniButton(info, nullptr) : new CFXCurvexButton(info, nullptr);
    };
    auto dial = [this](const CRect& rect, int row) { return new CFXCurvexDial(rect, parameter(row)); };

    mPositiveCurve = new CFXCurvexEnvelopeDisplay(CRect(4, 18, 169, 179), mEffect,
                                                  mEffect != nullptr ? mEffect->getEnvelope(0) : nullptr, 0);
    mNegativeCurve = new CFXCurvexEnvelopeDisplay(CRect(250, 18, 415, 179), mEffect,
                                                  mEffect != nullptr ? mEffect->getEnvelope(1) : nullptr, 1);
    mResetPositive =
        button(CRect(67, 4, 116, 19), "Reset", tag("RESP"), -1, true, "Reset Positive Shape", false);
    mResetNegative =
        button(CRect(304, 4, 353, 19), "Reset", tag("RESN"), -1, true, "Reset Negative Shape", false);
    mPostGainLabel = new CFXCurvexLabel(CRect(176, 20, 244, 35), "Post Gain");
    mPostGain = dial(CRect(201, 4, 221, 24), kPostGain);
    mLink = button(CRect(168, 46, 252, 61), "<- Pos   Neg ->", tag("LINK"), kLinkCurves, false, "", false);
    mSmoothLabel = new CFXCurvexLabel(CRect(175, 63, 243, 78), "Smooth");
    mSmoothPositive = dial(CRect(166, 66, 186, 86), kSmoothPositive);
    mSmoothNegative = dial(CRect(232, 66, 252, 86), kSmoothNegative);
    mSmoothLink = button(CRect(193, 75, 227, 86), "Link", tag("SMLK"), kSmoothLink, false, "", true);
    mInvertPositive =
        button(CRect(168, 90, 208, 105), "Invert", tag("INVP"), -1, true, "Invert Positive Shape", false);
    mInvertNegative =
        button(CRect(212, 90, 252, 105), "Invert", tag("INVN"), -1, true, "Invert Negative Shape", false);
    mCopyLabel = new CFXCurvexLabel(CRect(176, 111, 244, 126), "Copy");
    mCopyPositive =
        button(CRect(168, 111, 193, 126), ">>", tag("CPYP"), -1, true, "Copy Shape To Negative", false);
    mCopyNegative =
        button(CRect(227, 111, 252, 126), "<<", tag("CPYN"), -1, true, "Copy Shape To Positive", false);
    mNoiseLabel = new CFXCurvexLabel(CRect(175, 128, 243, 143), "Noisefloor");
    mNoisePositive = dial(CRect(166, 131, 186, 151), kNoisePositive);
    mNoiseNegative = dial(CRect(232, 131, 252, 151), kNoiseNegative);
    mNoiseLink = button(CRect(193, 140, 227, 151), "Link", tag("NFLK"), kNoiseLink, false, "", true);

    Meruv_MiniDial::CInfo zoom;
    zoom.setRect(CRect(188, 164, 238, 184));
    zoom.mTag = tag("ZOOM");
    zoom.mAttachedProperty = &mZoom;
    zoom.mFlags = Meruv_MiniDial::kDrawName | Meruv_MiniDial::kNameLeftAligned;
    zoom.mFontSize = 10.0;
    zoom.mLabel = "Zoom";
    zoom.mKnobRect = CRect(0, 0, 12, 12);
    zoom.mKnobOffsetX = 30.0;
    zoom.mKnobOffsetY = 4.0;
    zoom.mTextColor = kDisplayColor5;
    zoom.mStepped = false;
    zoom.mSteps = 5;
    zoom.mSnapOn = false;
    zoom.mSnapPoint = 0.5f;
    zoom.mSnapHalfWidth = 0.1f;
    mZoomKnob = new CFXCurvexMiniDial(&zoom);
    mZoomKnob->setTag(tag("ZOOM"));

    mScope = new CFXCurvexScopeDisplay(CRect(18, 182, 402, 267),
                                       mEffect != nullptr ? mEffect->getScopeDataProvider() : nullptr);

    // Children are added in this order, and findTagged walks them by index, so the first control
    // with a tag is the one it returns.
    CView* children[] = {mPositiveCurve, mNegativeCurve,  mResetPositive,  mResetNegative,  mPostGainLabel,
                         mPostGain,      mLink,           mSmoothLabel,    mSmoothPositive, mSmoothNegative,
                         mSmoothLink,    mInvertPositive, mInvertNegative, mCopyLabel,      mCopyPositive,
                         mCopyNegative,  mNoiseLabel,     mNoisePositive,  mNoiseNegative,  mNoiseLink,
                         mZoomKnob,      mScope};
    for (CView* child : children)
        addView(child);
    // Left until the scope exists, because a zoom change is handed straight to it. The default of
    // 0.65 gives 0.35 x 7450 + 50 = 2657.5 ms.
    mZoom.AddListener(this, true);
}

// Builds one record per moving control, with the unlinked layout as start and the linked one as
// end. The start values repeat the rectangles of prepareControls, so a control moved there has to
// be moved here as well, or it jumps when the first run begins. The ids are all different, so each
// record finishes on its own; equal durations and zero delays keep the records in step.
void CFXCurvexDisplay::prepareAnimator()
{
    // With the 165 wide curve, E is 350, the linked width of the positive curve, and S is 185, the
    // shift into the right-hand column. The link button thus goes from 168 to 353.
    const double W = mPositiveCurve->getViewSize().getWidth();
    const double E = 20.0 + 2.0 * W;
    const double S = E - W;
    using Record = CAnimator::Record;

    auto add = [this](CAnimationObject* object, long id, int properties) -> Record* {
        Record* record =
            mAnimator.addNewCreateAnimation(object, id, kAnimationMs, kAnimationCurve, 0.0f, true);
        // A refused add returns the last accepted record, which belongs to another control.
        // Comparing the object keeps that record from being overwritten, and the helpers below
        // ignore the null that results.
        if (record != nullptr && record->object == object)
            record->properties = properties;
        else
            record = nullptr;
        return record;
    };
    auto position = [](Record* r, double x0, double y0, double x1, double y1) {
        if (r == nullptr)
            return;
        r->start.x = x0;
        r->start.y = y0;
        r->end.x = x1;
        r->end.y = y1;
    };
    auto fadeOut = [](Record* r) {
        if (r == nullptr)
            return;
        r->start.opacity = 1.0f;
        r->end.opacity = 0.0f;
        // Disabling goes with the fade, so a control that has become invisible no longer counts as
        // enabled. The flag turns when the eased fade passes one half, about 71 ms into the 250
        // with this curve.
        r->start.enabled = true;
        r->end.enabled = false;
    };
    // Moved by S, faded out and disabled when linked.
    auto leaving = [&](CAnimationObject* object, long id, double x, double y) {
        // The y coordinate is the same at both ends, so these controls only slide sideways while
        // they fade.
        Record* r = add(object, id, CAnimator::kPosition | CAnimator::kOpacity | CAnimator::kEnabled);
        position(r, x, y, x + S, y);
        fadeOut(r);
    };
    auto moving = [&](CAnimationObject* object, long id, double x0, double y0, double x1, double y1) {
        position(add(object, id, CAnimator::kPosition), x0, y0, x1, y1);
    };

    // This record has to stay first: applyPending takes the direction of record 0 as the state of
    // the whole layout.
    if (Record* r = add(mPositiveCurve, tag("DSPP"), CAnimator::kWidth)) {
        r->start.width = float(W);
        r->end.width = float(E);
    }
    leaving(mNegativeCurve, tag("DSPN"), 250, 18);
    if (Record* r = add(mResetPositive, tag("RESP"), CAnimator::kPosition | CAnimator::kWidth)) {
        position(r, 67, 4, 67 + 84, 4);
        r->start.width = 49.0f;
        r->end.width = 69.0f;
    }
    leaving(mResetNegative, tag("RESN"), 304, 4);
    moving(mPostGain, tag("PGDI"), 201, 4, 201 + W + 8, 4);
    moving(mPostGainLabel, tag("PGDL"), 176, 20, 176 + S - 12, 20);
    // Shared by the link and invert buttons, so both end 59 wide and line up in the column from
    // 353 to 412.
    const float linkedWidth = 84.0f - 25.0f;
    if (Record* r = add(mLink, tag("LINK"), CAnimator::kPosition | CAnimator::kWidth | CAnimator::kLabel)) {
        position(r, 168, 46, 168 + S, 46);
        r->start.width = 84.0f;
        r->end.width = linkedWidth;
        Record::setLabel(r->start, "<- Pos   Neg ->");
        Record::setLabel(r->end, "Pos + Neg");
    }
    moving(mSmoothPositive, tag("SMOP"), 166, 66, 166 + S + 1, 66);
    if (Record* r = add(mSmoothNegative, tag("SMON"),
                        CAnimator::kPosition | CAnimator::kOpacity | CAnimator::kEnabled)) {
        position(r, 232, 66, 418, 66);
        fadeOut(r);
    }
    moving(mSmoothLabel, tag("SMOL"), 175, 63, 175 + S - 3, 63 + 5);
    if (Record* r =
            add(mSmoothLink, tag("SMLK"), CAnimator::kPosition | CAnimator::kOpacity | CAnimator::kEnabled)) {
        position(r, 193, 75, 193 + W, 75);
        fadeOut(r);
    }
    if (Record* r = add(mInvertPositive, tag("INVP"), CAnimator::kPosition | CAnimator::kWidth)) {
        position(r, 168, 90, 168 + S, 90);
        r->start.width = 40.0f;
        r->end.width = linkedWidth;
    }
    leaving(mInvertNegative, tag("INVN"), 212, 90);
    // The label takes no enabled property, only position and opacity.
    if (Record* r = add(mCopyLabel, tag("CPYL"), CAnimator::kPosition | CAnimator::kOpacity)) {
        position(r, 176, 111, 176 + S, 111);
        r->start.opacity = 1.0f;
        r->end.opacity = 0.0f;
    }
    leaving(mCopyPositive, tag("CPYP"), 168, 111);
    leaving(mCopyNegative, tag("CPYN"), 227, 111);
    // Besides moving right by 207 to 373, the dial rises from 131 to 117.
    moving(mNoisePositive, tag("NFRP"), 166, 131, 166 + S + 22, 131 - 14);
    leaving(mNoiseNegative, tag("NFRN"), 232, 131);
    moving(mNoiseLabel, tag("NFRL"), 175, 128, 175 + S - 12, 128 + 5);
    leaving(mNoiseLink, tag("NFLK"), 193, 140);
    moving(mZoomKnob, tag("ZOOM"), 188, 164, 188 + S - 8, 164);
}

CView* CFXCurvexDisplay::findTagged(long wanted) const
{
    for (int64_t i = 0; i < getNbViews(); ++i) {
        // Children that are not controls fail the cast and are passed over, so only tagged
        // controls can be found.
        auto* control = dynamic_cast<CControl*>(getView(i));
        if (control != nullptr && control->getTag() == wanted)
            return control;
    }
    return nullptr;
}

void CFXCurvexDisplay::refreshAfterShapeAction()
{
    refreshEnvelopeDisplays();
}

// Brings the views back in line with the effect after a shape action or a preset load. The curves
// reload their points, then the two link buttons are treated as if pressed, which reattaches the
// negative dials and pushes smoothing and noise floor to both curves again. Those two branches of
// valueChanged do not call back here, so the recursion ends there.
void CFXCurvexDisplay::refreshEnvelopeDisplays()
{
    for (CFXCurvexEnvelopeDisplay* view : {mPositiveCurve, mNegativeCurve}) {
        view->loadEnvelopePointsFromDSPEnvelope();
        view->setDirty(true);
    }
    valueChanged(mNoiseLink);
    valueChanged(mSmoothLink);
}

// Dispatches on the control's tag, for real presses and for the calls made by
// refreshEnvelopeDisplays. Side 0 is the positive curve and side 1 the negative one. Without an
// effect nothing happens, so the branches may use mEffect freely.
void CFXCurvexDisplay::valueChanged(CControl* control)
{
    if (control == nullptr || mEffect == nullptr)
        return;
    const long pressed = control->getTag();
    if (pressed == tag("RESP") || pressed == tag("RESN")) {
        mEffect->resetShape(pressed == tag("RESP") ? 0 : 1);
        refreshAfterShapeAction();
    } else if (pressed == tag("INVP") || pressed == tag("INVN")) {
        mEffect->invertShape(pressed == tag("INVP") ? 0 : 1);
        refreshAfterShapeAction();
    } else if (pressed == tag("CPYP") || pressed == tag("CPYN")) {
        const bool fromPositive = pressed == tag("CPYP");
        // Copies one setting from the chosen side to the other. If either property is absent the
        // setting is left as it is.
        auto copy = [this, fromPositive](int positiveRow, int negativeRow) {
            Tarsis::ParameterProperty* source = parameter(fromPositive ? positiveRow : negativeRow);
            Tarsis::ParameterProperty* target = parameter(fromPositive ? negativeRow : positiveRow);
            if (source != nullptr && target != nullptr)
                target->setValue(source->getCurrentValue());
        };
        copy(kSmoothPositive, kSmoothNegative);
        copy(kNoisePositive, kNoiseNegative);
        mEffect->copyShape(fromPositive ? 0 : 1);
        refreshAfterShapeAction();
    } else if (pressed == tag("LINK")) {
        // The direction comes from the animator's own records, not from the parameter. A press
        // during a run turns it round: the new run starts from the stored state the old one was
        // heading for.
        mAnimator.startAllAnimations();
    } else if (pressed == tag("NFLK")) {
        Tarsis::ParameterProperty* link = parameter(kNoiseLink);
        const bool linked = link != nullptr && link->getCurrentValue_asBOOL();
        // While linked, the negative dial shows and edits the positive parameter. The negative
        // parameter keeps its own value, which returns to the dial once the link is released.
        mNoiseNegative->setAttachedProperty(parameter(linked ? kNoisePositive : kNoiseNegative));
        // Reports the positive row as changed, so that updateOverlays reads both dials afresh
        // after the reattachment.
        parameterChanged(parameter(kNoisePositive));
    } else if (pressed == tag("SMLK")) {
        Tarsis::ParameterProperty* link = parameter(kSmoothLink);
        const bool linked = link != nullptr && link->getCurrentValue_asBOOL();
        mSmoothNegative->setAttachedProperty(parameter(linked ? kSmoothPositive : kSmoothNegative));
        parameterChanged(parameter(kSmoothPositive));
    }
}

// Sorts a change into one of three paths. Zoom goes directly to the scope, smoothing and noise
// changes on the main thread update the curves at once, and the rest is left as bits in mPending.
// The other listened rows, such as the scales, leave which at 0 and change no overlay.
void CFXCurvexDisplay::parameterChanged(Tarsis::ParameterProperty* changed)
{
    if (changed == nullptr || mPositiveCurve == nullptr || mNegativeCurve == nullptr)
        return;
    int which = 0;
    if (changed == parameter(kSmoothPositive) || changed == parameter(kSmoothNegative))
        which = kPendingSmooth;
    else if (changed == parameter(kNoisePositive) || changed == parameter(kNoiseNegative))
        which = kPendingNoise;
    else if (changed == parameter(kLinkCurves))
        which = kPendingLink;
    const bool mainThread = std::this_thread::get_id() == mOwnerThread;
    if (changed == &mZoom) {
        if (mScope != nullptr && mainThread)
            mScope->setVisibleTime(visibleTimeForZoom(changed->getCurrentValue()));
        return;
    }
    // The link button follows its own change with the animation, so the layout is checked later.
    if (which == kPendingLink || (which != 0 && !mainThread)) {
        // Only the kind of change is stored, not its value. Several changes before the next drain
        // merge into one bit, and the value current at that time is used. With smoothing and noise
        // both waiting, the mask is 3.
        mPending.fetch_or(which, std::memory_order_acq_rel);
        postDirty();
        return;
    }
    updateOverlays(which);
}

void CFXCurvexDisplay::updateOverlays(int which)
{
    // Values are read through the dials rather than from fixed rows, so a linked negative dial
    // gives its curve the positive value without a special case here.
    auto overlay = [this](CFXCurvexDial* positive, CFXCurvexDial* negative, auto apply) {
        if (positive == nullptr || negative == nullptr)
            return;
        Tarsis::ParameterProperty* p = positive->getAttachedProperty();
        Tarsis::ParameterProperty* n = negative->getAttachedProperty();
        if (p == nullptr || n == nullptr)
            return;
        apply(mPositiveCurve, p->getCurrentValue());
        apply(mNegativeCurve, n->getCurrentValue());
    };
    if ((which & kPendingSmooth) != 0)
        overlay(mSmoothPositive, mSmoothNegative,
                [](CFXCurvexEnvelopeDisplay* view, float value) { view->setSmooth(value); });
    if ((which & kPendingNoise) != 0)
        overlay(mNoisePositive, mNoiseNegative, [](CFXCurvexEnvelopeDisplay* view, float value) {
            // Turns a linear level into decibels, as 20 times the base 10 logarithm: 1 gives 0 dB
            // and 0.001 gives -60 dB.
            view->setNoiseFloor(float(8.685889638065037 * std::log(double(value))));
        });
}

void CFXCurvexDisplay::applyPending()
{
    // Reads and clears in one atomic step, so a bit set by another thread at the same moment is
    // either taken now or kept for the next call.
    const int pending = mPending.exchange(0, std::memory_order_acq_rel);
    if (pending == 0)
        return;
    updateOverlays(pending);
    // A running animation is already moving the layout and is not cut short. The count is checked
    // because record 0 is read below.
    if ((pending & kPendingLink) != 0 && !mAnimator.isRunning() && mAnimator.getCount() > 0) {
        Tarsis::ParameterProperty* link = parameter(kLinkCurves);
        const bool linked = link != nullptr && link->getCurrentValue() > 0.5f;
        // A record whose next run is the reverse one rests at its end state, which is the linked
        // layout.
        const bool layoutLinked = mAnimator.getRecord(0).reverse;
        // When the button's own animation has brought the layout into line the two agree and
        // nothing moves. Otherwise the jump calls setDirty, which enters applyPending again; the
        // bits were cleared above, so that call normally returns at once.
        if (linked != layoutLinked)
            setAllAnimatorValues(linked);
    }
}

void CFXCurvexDisplay::setDirty(bool flag)
{
    CViewContainer::setDirty(flag);
    // The drain point for mPending. The owner check matters because applying the bits touches
    // views and the animator, which belong to the main thread. Animation ticks come through here
    // as well, so waiting overlay changes are also applied during a run.
    if (flag && std::this_thread::get_id() == mOwnerThread)
        applyPending();
}

void CFXCurvexDisplay::setScopeDirty()
{
    if (mScope != nullptr)
        mScope->postDirty();
}

// Jumps without a run. The redraw is requested here because setAllValues does not notify the
// animation client.
void CFXCurvexDisplay::setAllAnimatorValues(bool linked)
{
    mAnimator.setAllValues(linked);
    setDirty(true);
}

}   // namespace Curvex
