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
#include "ShellLayout.h"

#include <cmath>

using Meruv::CRect;
using ShellLayout::Box;

namespace {

// Builds the views of a freshly opened editor. prepeareGUI is the entry: it takes the editor's
// size from the background image and hands the frame to one build method after another, each of
// which creates its views, adds them to the frame and keeps pointers to them in the wrapper's
// members. The order of those calls decides what covers what. Knobs, readouts and buttons are tied
// to the plug-in's parameter properties, while the name field and the preset browser share the
// wrapper's own name property. The small rectangle helpers turn left, top, width and height into
// the edges a CRect wants.
CRect rectAt(double left, double top, double width, double height)
{
    return CRect(left, top, left + width, top + height);
}

CRect rectOf(const Box& box)
{
    return rectAt(box.left, box.top, box.width, box.height);
}

// A box of the layout moved right by the background's extra width (right-hand views).
CRect movedRight(const Box& box, double shift)
{
    return rectAt(box.left + shift, box.top, box.width, box.height);
}

}   // namespace

void CFXEditorWrapper::prepeareGUI(Meruv::CFrame* frame)
{
    if (!frame) {
        return;
    }
    // Without a background image the editor keeps the size already held in mRect, so the layout
    // below still has usable numbers.
    const double width = Meruv::gBackground ? Meruv::gBackground->getWidth() : mRect.width();
    const double height = Meruv::gBackground ? Meruv::gBackground->getHeight() : mRect.height();

    setBackground(Meruv::gBackground);
    if (mFxEditor) {
        // The frame gives up a reference to each view it held when it goes. This extra one covers
        // that, so the effect's view outlives the frame, and the flag records that the reference
        // is out.
        mFxEditor->remember();   // the frame's reference; the effect keeps its own
        mFxEditorInFrame = true;
        mFxEditor->setVisible(true);
        // The effect's view fills the whole editor. It goes in first, so the meters, knobs and
        // buttons added below lie over it instead of vanishing behind it.
        mFxEditor->setViewSize(CRect(0, 0, width, height), true);
        frame->addView(mFxEditor);
    }
    buildMeters(frame, width);
    buildGainControls(frame, width);
    buildButtons(frame);
    if (mReadoutLabel) {
        // The readout line belongs to the wrapper and survives closing, so it needs the same extra
        // reference as the effect's view.
        mReadoutLabel->remember();
        mReadoutInFrame = true;
        frame->addView(mReadoutLabel);
    }
    // Added after the effect's view, meters and gain controls, so the page covers them where they
    // overlap. The gear button must come later, or the open page could hide the button that closes
    // it.
    buildSysPage(frame, width, height);

    // Sits in the bottom right corner at any background size. The image holds two frames, one
    // above the other, hence half its height per frame; a missing image gives a frame height of 0.
    mSysPageButton =
        new Meruv_ActionButton(rectAt(width - ShellLayout::kGearWidth, height - ShellLayout::kGearHeight,
                                      ShellLayout::kGearWidth, ShellLayout::kGearHeight),
                               this, kTagSysPage, Meruv::gGearWheel,
                               Meruv::gGearWheel ? int(Meruv::gGearWheel->getHeight() / 2.0) : 0, true, 1.0f);
    mSysPageButton->setKnobActionStyle(Meruv_ActionButton::kToggle);
    frame->addView(mSysPageButton);

    buildPresetStrip(frame);
    if (mFxEditor) {
        // This makes isEditorOpen() true, which the effect reads on the audio thread, so it waits
        // until the views above have been built.
        mFxEditor->notifyOpen();
    }
    mUpdateNotice =
        Pyxle::CUpdateNotification::createUpdateHandler(frame, Meruv::CPoint(2.0, 2.0), &mUpdateSession);
}

void CFXEditorWrapper::buildMeters(Meruv::CFrame* frame, double width)
{
    // Extra width in whole pixels, cut toward zero: with a layout width of 700, a background of
    // 760 gives 60 and one of 700 gives 0. A narrower background gives a negative shift and moves
    // the right-hand views left.
    const double shift = std::trunc(width - ShellLayout::kWidth);
    const auto makeMeter = [&](const CRect& rect) {
        auto* levels = new CLEDVUMeter(rect, 2, ShellLayout::kLedPitch, ShellLayout::kLedStartMargin,
                                       ShellLayout::kLedEndMargin, Meruv::gLeftVU, Meruv::gRightVU);
        levels->range = ShellLayout::kMeterRangeDb;
        frame->addView(levels);
        return levels;
    };
    mInputMeter = makeMeter(rectOf(ShellLayout::kInputMeter));
    mOutputMeter = makeMeter(movedRight(ShellLayout::kOutputMeter, shift));

    // Unlike the output meter this one is not shifted, so it keeps its place whatever the
    // background's width.
    mGainReductionMeter = new CLimiterGainReductionVU(
        rectOf(ShellLayout::kReductionMeter), 1, 1, ShellLayout::kReductionStartMargin,
        ShellLayout::kReductionEndMargin, Meruv::gLimiterVU, nullptr);
    mGainReductionMeter->knee = 1.0f;
    frame->addView(mGainReductionMeter);
    mGainReductionMeter->range = ShellLayout::kReductionRangeDb;
    mGainReductionMeter->headroom = 0.0f;
}

// Makes an input and an output pair, each a knob and a readout on the same parameter property.
// Only the output pair follows the background's width.
void CFXEditorWrapper::buildGainControls(Meruv::CFrame* frame, double width)
{
    const double shift = std::trunc(width - ShellLayout::kWidth);
    const double knobWidth = Meruv::gGainDial ? Meruv::gGainDial->getWidth() : 0.0;
    // Height of one frame of the vertical strip: 128 frames in an image 5120 pixels high give 40.
    // Without the image the knob is still created, but with an empty rectangle.
    const double frameHeight =
        Meruv::gGainDial ? Meruv::gGainDial->getHeight() / ShellLayout::kGainDialFrames : 0.0;
    const auto makeKnob = [&](double left, const char* parameterID) {
        Meruv::Meruv_AnimKnob::CInfo knob;
        knob.setRect(rectAt(left, ShellLayout::kGainKnobTop, knobWidth, frameHeight));
        knob.mFrameCount = ShellLayout::kGainDialFrames;
        knob.mFrameHeight = frameHeight;
        knob.mBitmap = Meruv::gGainDial;
        knob.mAttachedProperty = mShell->getParameterProperty(parameterID);
        // The knob catches at its middle position. The zone of 0.08 is a little narrower than the
        // 0.1 that CFXGenericEditor::fillKnobInfo gives the effects' knobs.
        knob.mSnapOn = true;
        knob.mSnapPoint = 0.5f;
        knob.mSnapSize = 0.08f;
        knob.mCircular = true;
        // createObject returns a plain view pointer; the cast holds because this CInfo is the knob
        // class's own.
        auto* created = static_cast<Meruv::Meruv_AnimKnob*>(knob.createObject());
        frame->addView(created);
        return created;
    };
    const auto makeReadout = [&](const CRect& rect, const char* parameterID) {
        auto* readout = new Meruv::Meruv_ParamDisplay(rect, nullptr, 0);
        readout->setTransparency(true);
        readout->setFont(Meruv::kNormalFont, 10);
        readout->setFontColor(kDisplayTextColor);
        readout->setTxtFace(Meruv::kBoldFace);
        readout->setAttachedProperty(mShell->getParameterProperty(parameterID));
        frame->addView(readout);
        return readout;
    };
    mInputKnob = makeKnob(ShellLayout::kInputKnobLeft, "_kInputGain");
    mInputDisplay = makeReadout(rectOf(ShellLayout::kInputReadout), "_kInputGain");
    mOutputKnob = makeKnob(ShellLayout::kOutputKnobLeft + shift, "_kOutputGain");
    mOutputDisplay = makeReadout(movedRight(ShellLayout::kOutputReadout, shift), "_kOutputGain");
}

void CFXEditorWrapper::buildButtons(Meruv::CFrame* frame)
{
    const int frameHeight = ShellLayout::kButtonFrameHeight;
    // The bypass button reports to the wrapper under its tag and is also tied to a parameter. The
    // limiter button below has only its parameter and no listener.
    mBypassButton = new Meruv_ActionButton(rectOf(ShellLayout::kBypassButton), this, kTagBypass,
                                           Meruv::gBypass, frameHeight, true, 1.0f);
    mBypassButton->setKnobActionStyle(Meruv_ActionButton::kToggle);
    // The second rectangle is the press area, set apart from the rectangle the button is drawn in.
    frame->addView(mBypassButton, rectOf(ShellLayout::kBypassPressArea));
    // The button is new at each opening, so it has to be given the plug-in's present bypass state
    // here.
    mBypassButton->setValue(mShell->getBypass() ? 1.0f : 0.0f);
    mBypassButton->setAttachedProperty(mShell->getParameterProperty("kBypass"));

    mLimiterButton = new Meruv_ActionButton(rectOf(ShellLayout::kLimiterButton),
                                            mShell->getParameterProperty("_kLimiterEnable"),
                                            Meruv::gLimiterBtn, frameHeight, true, 1.0f);
    mLimiterButton->setKnobActionStyle(Meruv_ActionButton::kToggle);
    frame->addView(mLimiterButton, rectOf(ShellLayout::kLimiterPressArea));
}

void CFXEditorWrapper::buildSysPage(Meruv::CFrame* frame, double width, double height)
{
    (void)width;
    // The last argument is a height, not a bottom edge: with a top of 30, an editor height of 500
    // and 80 to take off, the page runs from 30 to 450. Its width stays that of the layout, even
    // on a wider background.
    mSysPage = new Meruv::CSysPage(
        rectAt(0, ShellLayout::kSysPageTop, ShellLayout::kWidth, height - ShellLayout::kSysPageShorterBy),
        frame, mShell->getParameterProperty("_kLimiterRelease"), mShell->getFXName());
    // Hidden at first, so a reopened editor starts on the effect's view.
    mSysPage->setVisible(false);
    mSysPage->setBackground(Meruv::gSysPage);
    if (mFxEditor) {
        for (int index = 0; index < mFxEditor->getNumSyspageViews(); ++index) {
            // The effect makes new views for each opening and the page releases them. An index the
            // effect does not use returns null and is skipped.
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
    // The property points straight at the effect's 128-byte name store, so an edit in the name
    // field lands there without a copy. With no preset source it gets a null area of length 0.
    mNameProperty.setDataArea(presets ? presets->getPresetNamePTR() : nullptr, presets ? 128 : 0);

    const Box& strip = ShellLayout::kPresetStrip;
    Meruv::Meruv_TextEdit::CInfo name;
    // Narrower than the strip, which leaves the right end free for the browser's arrows.
    name.setRect(rectAt(strip.left, strip.top, strip.width - ShellLayout::kNameFieldShorterBy, strip.height));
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
    // The browser spans the whole strip, name field included, and is added after that field.
    browser.setRect(rectOf(strip));
    browser.mFrame = frame;
    browser.mPresetInterface = presets;
    browser.mNameProperty = &mNameProperty;
    browser.mLeftArrow = Meruv::gArrowLeft;
    browser.mRightArrow = Meruv::gArrowRight;
    browser.mDownArrow = Meruv::gArrowDwn;
    browser.mArrowOffsetX = strip.width - ShellLayout::kArrowsFromRight;
    browser.mArrowOffsetY = ShellLayout::kArrowsTop;
    browser.mNameField = mNameField;
    mPresetBrowser = static_cast<CPresetBrowser*>(browser.createObject());
    frame->addView(mPresetBrowser);
    if (presets) {
        // The preset interface belongs to the effect's view and outlives these two controls, so
        // every opening must hand it the new pointers.
        presets->setBrowser(mPresetBrowser);
        presets->setNameEdit(mNameField);
    }
    mPresetBrowser->setFrame(frame);
}
