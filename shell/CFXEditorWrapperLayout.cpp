// CFXEditorWrapper: the views of an open editor, added to the frame in drawing order (later ones
// lie on top). The layout is built for a background 700 pixels wide; the right-hand views follow
// the background's width, all else is fixed.
#include "CFXEditorWrapper.h"

#include "CBitmap.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXGenericEditor.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CLEDVUMeter.h"
#include "CLimiterGainReductionVU.h"
#include "CPresetBrowser.h"
#include "CSysPage.h"
#include "CTextLabel.h"
#include "CUpdateNotification.h"
#include "DisplayColors.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_ParamDisplay.h"
#include "Meruv_TextEdit.h"

#include <cmath>

using Meruv::CRect;

namespace {

constexpr double kLayoutWidth = 700.0;

// Level meters: 28 LEDs of 5 pixels with margins of 5 below and 2 above, 48 dB of range.
constexpr double kMeterTop = 78.0;
constexpr double kMeterWidth = 55.0;
constexpr double kMeterHeight = 147.0;
constexpr double kInputMeterLeft = 31.0;
constexpr double kOutputMeterFromRight = 86.0;
constexpr float kMeterRangeDb = 48.0f;

// Gain knobs (128 frames, unity in the middle) and their readouts.
constexpr int kGainDialFrames = 128;
constexpr double kGainKnobTop = 233.0;
constexpr double kInputKnobLeft = 14.0;
constexpr double kOutputKnobFromRight = 102.0;
constexpr double kGainReadoutTop = 272.0;
constexpr double kGainReadoutWidth = 52.0;
constexpr double kGainReadoutHeight = 13.0;

// Buttons of the top bar: two-frame images 49 pixels high, taking presses in part of their area.
constexpr int kButtonFrameHeight = 49;

// The preset strip: the name field left of three small buttons.
constexpr CRect kPresetRect(63, 13, 63 + 235, 13 + 21);
constexpr double kNameFieldShorterBy = 40.0;

// The system page lies between the top and bottom bars.
constexpr double kSysPageTop = 46.0;
constexpr double kSysPageShorterBy = 88.0;

CRect rectAt(double left, double top, double width, double height)
{
    return CRect(left, top, left + width, top + height);
}

}   // namespace

void CFXEditorWrapper::prepeareGUI(Meruv::CFrame* frame)
{
    if (!frame) {
        return;
    }
    const double width = Meruv::gBackground ? Meruv::gBackground->getWidth() : mRect.width();
    const double height = Meruv::gBackground ? Meruv::gBackground->getHeight() : mRect.height();

    setBackground(Meruv::gBackground);
    if (mFxEditor) {
        mFxEditor->remember();   // the frame's reference; the effect keeps its own
        mFxEditorInFrame = true;
        mFxEditor->setVisible(true);
        mFxEditor->setViewSize(CRect(0, 0, width, height), true);
        frame->addView(mFxEditor);
    }
    buildMeters(frame, width);
    buildGainControls(frame, width);
    buildButtons(frame);
    if (mReadoutLabel) {
        mReadoutLabel->remember();
        mReadoutInFrame = true;
        frame->addView(mReadoutLabel);
    }
    buildSysPage(frame, width, height);

    mSysPageButton = new Meruv_ActionButton(
        rectAt(width - 41.0, height - 42.0, 41.0, 42.0), this, kTagSysPage, Meruv::gGearWheel,
        Meruv::gGearWheel ? int(Meruv::gGearWheel->getHeight() / 2.0) : 0, true, 1.0f);
    mSysPageButton->setKnobActionStyle(Meruv_ActionButton::kToggle);
    frame->addView(mSysPageButton);

    buildPresetStrip(frame);
    if (mFxEditor) {
        mFxEditor->notifyOpen();
    }
    mUpdateNotice =
        Pyxle::CUpdateNotification::createUpdateHandler(frame, Meruv::CPoint(2.0, 2.0), &mUpdateSession);
}

void CFXEditorWrapper::buildMeters(Meruv::CFrame* frame, double width)
{
    const double shift = std::trunc(width - kLayoutWidth);
    mInputMeter = new CLEDVUMeter(rectAt(kInputMeterLeft, kMeterTop, kMeterWidth, kMeterHeight), 2, 5, 5, 2,
                                  Meruv::gLeftVU, Meruv::gRightVU);
    mInputMeter->range = kMeterRangeDb;
    frame->addView(mInputMeter);
    mOutputMeter = new CLEDVUMeter(
        rectAt(kLayoutWidth - kOutputMeterFromRight + shift, kMeterTop, kMeterWidth, kMeterHeight), 2, 5, 5,
        2, Meruv::gLeftVU, Meruv::gRightVU);
    mOutputMeter->range = kMeterRangeDb;
    frame->addView(mOutputMeter);

    // One pixel per dB of reduction, from 11 pixels below the top.
    mGainReductionMeter =
        new CLimiterGainReductionVU(rectAt(424, 0, 10, 46), 1, 1, 11, 10, Meruv::gLimiterVU, nullptr);
    mGainReductionMeter->knee = 1.0f;
    frame->addView(mGainReductionMeter);
    mGainReductionMeter->range = 24.0f;
    mGainReductionMeter->headroom = 0.0f;
}

void CFXEditorWrapper::buildGainControls(Meruv::CFrame* frame, double width)
{
    const double shift = std::trunc(width - kLayoutWidth);
    const double knobWidth = Meruv::gGainDial ? Meruv::gGainDial->getWidth() : 0.0;
    const double frameHeight = Meruv::gGainDial ? Meruv::gGainDial->getHeight() / kGainDialFrames : 0.0;
    const auto makeKnob = [&](double left, const char* parameterID) {
        Meruv::Meruv_AnimKnob::CInfo knob;
        knob.setRect(rectAt(left, kGainKnobTop, knobWidth, frameHeight));
        knob.mFrameCount = kGainDialFrames;
        knob.mFrameHeight = frameHeight;
        knob.mBitmap = Meruv::gGainDial;
        knob.mAttachedProperty = mShell->getParameterProperty(parameterID);
        knob.mSnapOn = true;
        knob.mSnapPoint = 0.5f;
        knob.mSnapSize = 0.08f;
        knob.mCircular = true;
        auto* created = static_cast<Meruv::Meruv_AnimKnob*>(knob.createObject());
        frame->addView(created);
        return created;
    };
    const auto makeReadout = [&](double left, const char* parameterID) {
        auto* readout = new Meruv::Meruv_ParamDisplay(
            rectAt(left, kGainReadoutTop, kGainReadoutWidth, kGainReadoutHeight), nullptr, 0);
        readout->setTransparency(true);
        readout->setFont(Meruv::kNormalFont, 10);
        readout->setFontColor(kDisplayTextColor);
        readout->setTxtFace(Meruv::kBoldFace);
        readout->setAttachedProperty(mShell->getParameterProperty(parameterID));
        frame->addView(readout);
        return readout;
    };
    mInputKnob = makeKnob(kInputKnobLeft, "_kInputGain");
    mInputDisplay = makeReadout(kInputMeterLeft, "_kInputGain");
    mOutputKnob = makeKnob(kLayoutWidth - kOutputKnobFromRight + shift, "_kOutputGain");
    mOutputDisplay = makeReadout(kLayoutWidth - kOutputMeterFromRight + shift, "_kOutputGain");
}

void CFXEditorWrapper::buildButtons(Meruv::CFrame* frame)
{
    mBypassButton = new Meruv_ActionButton(rectAt(291, 0, 107, kButtonFrameHeight), this, kTagBypass,
                                           Meruv::gBypass, kButtonFrameHeight, true, 1.0f);
    mBypassButton->setKnobActionStyle(Meruv_ActionButton::kToggle);
    frame->addView(mBypassButton, rectAt(313, 11, 63, 25));
    mBypassButton->setValue(mShell->getBypass() ? 1.0f : 0.0f);
    mBypassButton->setAttachedProperty(mShell->getParameterProperty("kBypass"));

    mLimiterButton = new Meruv_ActionButton(rectAt(347, 0, 107, kButtonFrameHeight),
                                            mShell->getParameterProperty("_kLimiterEnable"),
                                            Meruv::gLimiterBtn, kButtonFrameHeight, true, 1.0f);
    mLimiterButton->setKnobActionStyle(Meruv_ActionButton::kToggle);
    frame->addView(mLimiterButton, rectAt(378, 11, 44, 25));
}

void CFXEditorWrapper::buildSysPage(Meruv::CFrame* frame, double width, double height)
{
    (void)width;
    mSysPage = new Meruv::CSysPage(rectAt(0, kSysPageTop, kLayoutWidth, height - kSysPageShorterBy), frame,
                                   mShell->getParameterProperty("_kLimiterRelease"), mShell->getFXName());
    mSysPage->setVisible(false);
    mSysPage->setBackground(Meruv::gSysPage);
    if (mFxEditor) {
        for (int index = 0; index < mFxEditor->getNumSyspageViews(); ++index) {
            if (Meruv::CView* view = mFxEditor->getSyspageView(index)) {
                mSysPage->addView(view);
            }
        }
    }
    frame->addView(mSysPage);
}

void CFXEditorWrapper::buildPresetStrip(Meruv::CFrame* frame)
{
    Meruv::CSingleFXPresetInterface* presets = mFxEditor ? mFxEditor->getPresetInterface() : nullptr;
    mNameProperty.setUnitType(Tarsis::kUnitText);
    mNameProperty.setAutomationAllowed(false);   // no host parameter: its edits are not reported
    mNameProperty.setDataArea(presets ? presets->getPresetNamePTR() : nullptr, presets ? 128 : 0);

    Meruv::Meruv_TextEdit::CInfo name;
    name.setRect(CRect(kPresetRect.left, kPresetRect.top, kPresetRect.right - kNameFieldShorterBy,
                       kPresetRect.bottom));
    name.mAttachedProperty = &mNameProperty;
    name.mMouseEnabled = true;
    name.mFontColor = kDisplayTextColor;
    name.mBackColor = Meruv::CColor{0, 0, 0, 255};
    name.mFont = Meruv::kNormalFont;
    name.mAlignment = Meruv::kCenterText;
    name.mFontSize = 11;
    name.mShowUnit = true;
    name.mTwoLines = false;
    name.mPrecise = true;
    name.mMaxTextLen = 200;
    name.mEditFontSize = 11;
    name.mDraggable = false;
    mNameField = static_cast<Meruv::Meruv_TextEdit*>(name.createObject());
    mNameField->setTxtFace(Meruv::kBoldFace);
    frame->addView(mNameField);

    CPresetBrowser::CInfo browser;
    browser.setRect(kPresetRect);
    browser.mFrame = frame;
    browser.mPresetInterface = presets;
    browser.mNameProperty = &mNameProperty;
    browser.mLeftArrow = Meruv::gArrowLeft;
    browser.mRightArrow = Meruv::gArrowRight;
    browser.mDownArrow = Meruv::gArrowDwn;
    browser.mArrowOffsetX = kPresetRect.width() - 38.0;
    browser.mArrowOffsetY = 4.0;
    browser.mNameField = mNameField;
    mPresetBrowser = static_cast<CPresetBrowser*>(browser.createObject());
    frame->addView(mPresetBrowser);
    if (presets) {
        presets->setBrowser(mPresetBrowser);
        presets->setNameEdit(mNameField);
    }
    mPresetBrowser->setFrame(frame);
}
