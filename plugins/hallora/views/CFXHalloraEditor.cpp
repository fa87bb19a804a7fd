// CFXHalloraEditor: the view tree, the pre-delay's two modes and send mode; the big Mix dial and
// the pre-delay box with its note menu.
#include "CFXHalloraEditor.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CDualSlider.h"
#include "CFXHallora.h"
#include "CFXHalloraDisplay.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "EditorImages.h"
#include "HalloraParameters.h"
#include "Meruv_ActionButton.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Hallora {

// Builds the reverb editor's controls and keeps them in step with two modes: the pre-delay knob
// and box sit on either the millisecond or the synchronised parameter, and the Mix controls are
// disabled while send mode is on. The constructor takes the shared images, looks up the two mode
// properties, creates the views, starts listening and then applies both modes once. Later changes
// reach parameterChanged, which applies them directly on the main thread and otherwise raises a
// flag that onIdle consumes. The destructor stops listening before it destroys the views, and
// releases the images last.
CBitmap* gCorvaneDial = nullptr;
CBitmap* gLedSlider = nullptr;
CBitmap* gSlider = nullptr;
CBitmap* gHorizDip = nullptr;
CBitmap* gOnOffButton = nullptr;

namespace {

// The same table goes to take and release, so an image added here is covered by both.
const EditorImages::Image kImages[] = {{&gCorvaneDial, "DialFilmstrip.png"},
                                       {&gLedSlider, "LEDSlider.png"},
                                       {&gSlider, "Slider.png"},
                                       {&gHorizDip, "HorizDip.png"},
                                       {&gOnOffButton, "OnOff_Button.png"}};

constexpr int kCorvaneFrames = 128;
// Both heights equal those of the rectangles that addOnOff (29) and addSwitch (22) create; change
// them together.
constexpr int kOnOffFrameHeight = 29;
constexpr int kDipFrameHeight = 22;
// The straight note lengths of the pre-delay menu, longest last (1/32, 1/16, 1/8, 1/4).
constexpr long kMenuNotes[] = {8, 7, 6, 5};

}   // namespace

// Big Mix dial

CFXHallora_BigDial::CFXHallora_BigDial(Meruv_AnimKnob::CInfo* info, Tarsis::ParameterProperty* sendMode)
    : Meruv_AnimKnob(info), mSendMode(sendMode)
{
    const double left = mSize.left;
    const double top = mSize.top;
    const double width = mSize.width();
    // Edges are floored and then moved half a pixel inwards. A top of 234 gives 287.5 to 320.5, a
    // height of 33 and so a text line step of 16.5.
    mNoticeRect = CRect(std::floor(left + 8.0) + 0.5, std::floor(top + 53.0) + 0.5,
                        std::floor(left + width - 8.0) - 0.5, std::floor(top + 87.0) - 0.5);
    mNoticeStep = 0.5 * (mNoticeRect.bottom - mNoticeRect.top);
    if (mSendMode)
        mSendMode->AddListener(this, true);
}

CFXHallora_BigDial::~CFXHallora_BigDial()
{
    // The property is not owned here, so it must not keep a pointer to this dial after its end.
    if (mSendMode)
        mSendMode->ForgetListener(this);
}

// The base sees every notification first, since the knob's own parameter arrives here too; only
// the send-mode property continues past the check. The notice flag is atomic and may be written on
// any thread, but enabling is left to the owner thread, either here or through applyPostedChanges.
void CFXHallora_BigDial::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    Meruv_AnimKnob::parameterChanged(parameter);
    if (parameter == nullptr || parameter != mSendMode)
        return;
    mNotice.store(parameter->getCurrentValue() > 0.5f);
    if (isOwnerThread()) {
        setEnabled(!mNotice.load());
        setDirty(true);
    } else {
        postChange();
    }
}

void CFXHallora_BigDial::applyPostedChanges()
{
    Meruv_AnimKnob::applyPostedChanges();
    // Reads the flag as it is now, so several changes posted before one tick end in the latest
    // state.
    setEnabled(!mNotice.load());
}

void CFXHallora_BigDial::draw(CDrawContext* context)
{
    // The knob is painted first, so the partly transparent notice lies over it.
    Meruv_AnimKnob::draw(context);
    if (context == nullptr || !mNotice.load())
        return;
    context->setFont(kNormalFont, 12.0);
    context->setFontColor(kDisplayTextColor);
    context->setFillColor(CColor{0, 0, 0, 165});
    context->setFrameColor(kDisplayTextColor);
    context->setLineWidth(2.0);
    context->drawRoundRect(mNoticeRect, 5.0f, kDrawFilledAndStroked);
    // Each text line takes half of the notice: the first starts at its top, and the offset below
    // moves the same rectangle to the second half.
    CRect line(mNoticeRect.left, mNoticeRect.top, mNoticeRect.right, mNoticeRect.top + mNoticeStep);
    context->drawString("Send Mode is active!", line, true, kCenterText);
    line.offset(0.0, mNoticeStep);
    context->drawString("Mix will stay at 100%.", line, true, kCenterText);
}

// Pre-delay box

int CFXHallora_BeatTimeEdit::syncIndexOfTag(long tag)
{
    // Undoes the offset that buildMenu gives triplet tags. Tag 8 (1/32) gives 0 and tag 5 (1/4)
    // gives 3; kTripletTag + 6 (1/8 triplet) gives 2 + 4 = 6.
    const bool triplet = tag >= kTripletTag;
    const long note = triplet ? tag - kTripletTag : tag;
    if (note < 5 || note > 8)
        return -1;
    return int(8 - note) + (triplet ? 4 : 0);
}

void CFXHallora_BeatTimeEdit::buildMenu(float tempo, float minimum, float maximum)
{
    addLengths(kMenuNotes, 0, "", tempo, minimum, maximum);
    addSeparator();
    addLengths(kMenuNotes, kTripletTag, "T", tempo, minimum, maximum);
}

Tarsis::ParameterProperty* CFXHallora_BeatTimeEdit::getRangeParameter() const
{
    // Until a range parameter is set, the attached one supplies the range. That fits only while
    // the attached parameter is in milliseconds; in synchronised mode it holds a note index.
    return mRangeParameter ? mRangeParameter : mAttachedProperty;
}

void CFXHallora_BeatTimeEdit::applyChoice(Tarsis::ParameterProperty* parameter, long tag, float tempo)
{
    // The synchronised value is the note itself, so the tempo plays no part: a 1/8 triplet is
    // written as 6. The millisecond case needs the tempo and is left to the base.
    if (mSynced)
        parameter->setValue(float(syncIndexOfTag(tag)));
    else
        Meruv_BeatTimeEdit::applyChoice(parameter, tag, tempo);
}

// Editor

CFXHalloraEditor::CFXHalloraEditor(CFXHallora* effect)
    : CFXGenericEditor(effect), mHallora(effect), mMainThread(std::this_thread::get_id())
{
    // Must come before prepareControls, which leaves out knobs and switches whose image pointer is
    // null.
    EditorImages::take(kImages);
    // With a null effect both properties stay null, and the set-up and apply steps below return
    // early.
    if (mHallora) {
        mSyncProperty = mHallora->getParameterProperty(kPreDelaySync);
        mSendModeProperty = mHallora->getSendModeProperty();
    }
    setMouseEnabled(true);
    prepareControls();
    if (mSyncProperty)
        mSyncProperty->AddListener(this, false);
    if (mSendModeProperty)
        mSendModeProperty->AddListener(this, false);
    // Brings the views in line with the current values, without waiting for a first change.
    applySync();
    applySendMode();
}

CFXHalloraEditor::~CFXHalloraEditor()
{
    // Ends notifications first, because applySync and applySendMode work through raw pointers to
    // views that removeAll destroys.
    if (mSyncProperty)
        mSyncProperty->ForgetListener(this);
    if (mSendModeProperty)
        mSendModeProperty->ForgetListener(this);
    // The controls listen to the properties and draw the images: they go first.
    removeAll(true);
    EditorImages::release(kImages);
}

bool CFXHalloraEditor::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CFXHalloraEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

// The knob depends on the filmstrip, the value box does not: without the image only the box is
// added and *knob is left untouched, so a caller should initialise it.
void CFXHalloraEditor::createCorvaneDial(int x, int y, int tx, int ty, Tarsis::ParameterProperty* p,
                                         bool snap, bool beatTime, Meruv_AnimKnob** knob, bool wide)
{
    if (p == nullptr)
        return;
    if (gCorvaneDial) {
        Meruv_AnimKnob::CInfo info;
        fillKnobInfo(info, x, y, p, gCorvaneDial, kCorvaneFrames, snap);
        auto* created = static_cast<Meruv_AnimKnob*>(info.createObject());
        if (knob)
            *knob = created;
        addView(created);
    }
    const CRect boxRect(tx, ty, tx + (wide ? 80 : kValueBoxWidth), ty + kValueBoxHeight);
    Meruv_TextEdit* box = nullptr;
    if (beatTime) {
        box = new CFXHallora_BeatTimeEdit(boxRect, nullptr, 0, "", p);
        styleValueBox(box);
    } else {
        box = newValueBox(boxRect, 0, p);
    }
    addView(box);
}

void CFXHalloraEditor::prepareControls()
{
    if (mHallora == nullptr)
        return;
    const auto parameter = [this](int id) { return mHallora->getParameterProperty(id); };
    const auto addSwitch = [this](int x, int y, Tarsis::ParameterProperty* p) {
        if (gHorizDip && p)
            addView(new Meruv_ActionButton(CRect(x, y, x + 16, y + 22), p, gHorizDip, kDipFrameHeight, false,
                                           1.0f));
    };
    const auto addOnOff = [this](int x, int y, Tarsis::ParameterProperty* p) {
        if (!gOnOffButton || !p)
            return;
        const CRect rect(x, y, x + 32, y + 29);
        auto* button = new Meruv_ActionButton(rect, p, gOnOffButton, kOnOffFrameHeight, true, 1.0f);
        // Clicks count only in the middle of the button: 8 pixels off each side leave 16 by 13 of
        // its 32 by 29.
        button->setMouseableArea(CRect(rect.left + 8, rect.top + 8, rect.right - 8, rect.bottom - 8));
        addView(button);
    };

    addOnOff(127, 193, parameter(kPreDelaySync));

    // Picks the parameter the knob and box are created on; applySync makes the same choice again
    // whenever the mode changes.
    const bool synced = mSyncProperty && mSyncProperty->getCurrentValue() > 0.5f;
    Tarsis::ParameterProperty* preDelay = parameter(synced ? kPreDelaySynced : kPreDelay);
    if (gNormalDial && preDelay) {
        Meruv_AnimKnob::CInfo info;
        fillKnobInfo(info, 156, 197, preDelay, gNormalDial, kNormalDialFrames, false);
        mPreDelayKnob = static_cast<Meruv_AnimKnob*>(info.createObject());
        // One step for each sync index, 0 to 7. The steps are switched on and off by applySync.
        mPreDelayKnob->setNumSteps(8);
        addView(mPreDelayKnob);
    }
    if (preDelay) {
        mPreDelayBox = new CFXHallora_BeatTimeEdit(CRect(209, 205, 269, 219), nullptr, 0, "", preDelay);
        styleValueBox(mPreDelayBox);
        // The menu offers lengths in milliseconds in both modes: its range is the pre-delay's.
        mPreDelayBox->setRangeParameter(parameter(kPreDelay));
        mPreDelayBox->setSynchronised(synced);
        addView(mPreDelayBox);
    }

    mDisplay = new CFXHalloraDisplay(CRect(134, 61, 134 + 430, 61 + 129), mHallora);
    addView(mDisplay);

    createDial(291, 197, 344, 205, parameter(kDecay), false, false);
    createDial(426, 197, 479, 205, parameter(kSize), false, false);

    if (gBigDial && parameter(kMix)) {
        Meruv_AnimKnob::CInfo info;
        fillKnobInfo(info, 280, 234, parameter(kMix), gBigDial, kBigDialFrames, false);
        info.mHitRadius = kBigDialHitRadius;
        mMixDial = new CFXHallora_BigDial(&info, mSendModeProperty);
        addView(mMixDial);
    }
    if (parameter(kMix)) {
        Meruv_TextEdit::CInfo info;
        info.setRect(CRect(320, 357, 380, 371));
        info.mAttachedProperty = parameter(kMix);
        info.mMouseEnabled = true;
        info.mFont = kNormalFont;
        info.mFontSize = 12;
        info.mAlignment = kCenterText;
        info.mFontColor = kDisplayTextColor;
        info.mBackColor = kBlackCColor;
        info.mShowUnit = true;
        info.mPrecise = true;
        info.mTwoLines = false;
        info.mDraggable = false;
        info.mMaxTextLen = 200;
        info.mEditFontSize = 12;
        mMixBox = new CHalloraTextEdit(&info);
        addView(mMixBox);
    }

    createCorvaneDial(262, 254, 195, 257, parameter(kModulation), false, false, nullptr, false);
    addSwitch(177, 253, parameter(kModType));
    createCorvaneDial(251, 291, 184, 294, parameter(kDiffusion), false, false, nullptr, false);
    createCorvaneDial(261, 329, 194, 332, parameter(kDamping), false, false, nullptr, false);
    createCorvaneDial(416, 254, 443, 257, parameter(kERMix), false, false, nullptr, true);
    createCorvaneDial(427, 291, 454, 294, parameter(kMonoLevel), false, false, nullptr, false);
    createCorvaneDial(417, 329, 444, 332, parameter(kStereoLevel), false, false, nullptr, false);
    addSwitch(261, 364, parameter(kFilterMode));

    // All three rectangles are in the editor's coordinates, so moving the slider means shifting
    // each by the same amount.
    mCutSlider = new CDualSlider(CRect(196, 389, 196 + 311, 389 + 39), CRect(201, 390, 201 + 297, 390 + 18),
                                 CRect(208, 394, 208 + 288, 394 + 35), 4, 3, 3, parameter(kLowCut),
                                 parameter(kHighCut), gLedSlider, gSlider);
    addView(mCutSlider);

    addSwitch(423, 364, parameter(kMixMode));
    addOnOff(564, 50, mSendModeProperty);
}

void CFXHalloraEditor::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    if (parameter == mSyncProperty) {
        // Re-attaching listeners is the main thread's: automation waits for the idle tick.
        if (onMainThread())
            applySync();
        else
            mSyncStale.store(true);
    } else if (parameter == mSendModeProperty) {
        // The flag carries no value: applySendMode reads the property when it runs.
        if (onMainThread())
            applySendMode();
        else
            mSendModeStale.store(true);
    }
}

void CFXHalloraEditor::onIdle()
{
    // The flag is cleared before the work, so a change that arrives meanwhile raises it again and
    // is handled at the next tick.
    if (mSyncStale.exchange(false))
        applySync();
    if (mSendModeStale.exchange(false))
        applySendMode();
}

void CFXHalloraEditor::applySync()
{
    if (!mSyncProperty || !mPreDelayKnob || !mPreDelayBox || !mHallora)
        return;
    const bool synced = mSyncProperty->getCurrentValue() > 0.5f;
    mPreDelayKnob->setUseSteps(synced);
    Tarsis::ParameterProperty* shown = mHallora->getParameterProperty(synced ? kPreDelaySynced : kPreDelay);
    // The box's mode must change together with its parameter, since applyChoice uses it to decide
    // between writing an index and a length. The notification then makes the listeners take up the
    // current value of the parameter now shown.
    if (shown) {
        mPreDelayKnob->setAttachedProperty(shown);
        mPreDelayBox->setAttachedProperty(shown);
        mPreDelayBox->setSynchronised(synced);
        shown->notifyListeners();
    }
    mPreDelayKnob->setDirty(true);
}

void CFXHalloraEditor::applySendMode()
{
    if (!mSendModeProperty || !mMixBox)
        return;
    // The exact opposite of the dial's test for its notice, so at 0.5 both treat send mode as off.
    mMixBox->setEnabled(mSendModeProperty->getCurrentValue() <= 0.5f);
    mMixBox->setDirty(true);
}

}   // namespace Hallora
