// CFXEditorWrapper: preparing, opening and closing the editor, the meter hand-over and the idle tick.
// The layout of the views is in CFXEditorWrapperLayout.cpp.
#include "CFXEditorWrapper.h"

#include "AutoLock.h"
#include "CBitmap.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXGenericEditor.h"
#include "CFontDesc.h"
#include "CLEDVUMeter.h"
#include "CLimiterGainReductionVU.h"
#include "CPresetBrowser.h"
#include "CReadoutFrame.h"
#include "CSysPage.h"
#include "CTextLabel.h"
#include "DisplayColors.h"
#include "EditorImages.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_ParamDisplay.h"
#include "Meruv_TextEdit.h"
#include "ShellLayout.h"

#include <algorithm>
#include <cmath>

using Core::Threads::AutoLock;
using Meruv::CFXGenericEditor;

namespace Meruv {

CBitmap* gBackground = nullptr;
CBitmap* gLeftVU = nullptr;
CBitmap* gRightVU = nullptr;
CBitmap* gGainDial = nullptr;
CBitmap* gBypass = nullptr;
CBitmap* gGearWheel = nullptr;
CBitmap* gLimiterBtn = nullptr;
CBitmap* gSysPage = nullptr;
CBitmap* gArrowDwn = nullptr;
CBitmap* gArrowLeft = nullptr;
CBitmap* gArrowRight = nullptr;
CBitmap* gLimiterVU = nullptr;
CBitmap* gUpdateButton = nullptr;
CBitmap* gSupportButton = nullptr;

}   // namespace Meruv

namespace {

const EditorImages::Image kSharedImages[] = {
    {&Meruv::gBackground, "Background.png"},
    {&Meruv::gLeftVU, "VU_Left.png"},
    {&Meruv::gRightVU, "VU_Right.png"},
    {&Meruv::gGainDial, "GainDialsFilmstrip.png"},
    {&Meruv::gBypass, "BypassButton.png"},
    {&Meruv::gGearWheel, "Zahnrad.png"},
    {&Meruv::gLimiterBtn, "LimiterButton.png"},
    {&Meruv::gSysPage, "Syspage.png"},
    {&Meruv::gArrowDwn, "ArrowDownBig.png"},
    {&Meruv::gArrowLeft, "ArrowLeftBig.png"},
    {&Meruv::gArrowRight, "ArrowRightBig.png"},
    {&Meruv::gLimiterVU, "VU_Limiter_GR.png"},
    {&Meruv::gUpdateButton, "ButtonUpdateCheck.png"},
    {&Meruv::gSupportButton, "ButtonSupport.png"},
};

// The meters take a reading per 25 ms of audio.
constexpr float kReadingMs = 25.0f;

// Gives the view back, releasing the wrapper's reference, and clears the pointer.
template <class View> void forgetView(View*& view)
{
    if (view) {
        view->forget();
        view = nullptr;
    }
}

}   // namespace

CFXEditorWrapper::CFXEditorWrapper(CBrimoral_TarsisPlugin* plugin)
    : CMeruvineEditor(plugin), mShell(plugin), mUpdateSession(Pyxle::CPyxleSession::kDownloadInstaller)
{
    mUpdateSession.initialize("Quarvo Bexel2", "Bexel2", 0x00010009);
    if (plugin) {
        mUpdateSession.setWrapperType(plugin->getHostedPluginType());
    }
}

CFXEditorWrapper::~CFXEditorWrapper()
{
    if (mFrame || isOpen()) {
        close();
    }
    if (mHoldsImages) {
        EditorImages::release(kSharedImages);
    }
    forgetView(mReadoutLabel);
}

void CFXEditorWrapper::prepareEditor()
{
    if (mPrepared) {
        return;
    }
    mPrepared = true;
    mFxEditor = mShell ? mShell->getInsertFXEditor() : nullptr;
    // An effect without an editor view still gets the shell (gains, meters, bypass, limiter, system
    // page) at the background's size, rather than an empty editor the host cannot show.
    EditorImages::take(kSharedImages);
    mHoldsImages = true;
    if (Meruv::gBackground) {
        const int width = int(Meruv::gBackground->getWidth());
        const int height = int(Meruv::gBackground->getHeight());
        setSize(width, height);
        mFxViewRect = Meruv::CRect(0, 0, width, height);
        if (mFxEditor) {
            mFxEditor->setViewSize(mFxViewRect, true);
            mFxViewRect = mFxEditor->getViewSize();
        }
    }
    const ShellLayout::Box& line = ShellLayout::kReadoutLine;
    const double top = mFxViewRect.bottom - mFxViewRect.top + line.top;
    mReadoutLabel =
        new Meruv::CTextLabel(Meruv::CRect(line.left, top, line.right(), top + line.height), "", nullptr, 0);
    mReadoutLabel->setFont(Meruv::kNormalFont, 14);
    mReadoutLabel->setTextTransparency(true);
    mReadoutLabel->setTransparency(true);
    mReadoutLabel->setTxtFace(Meruv::kBoldFace);
    mReadoutLabel->setFontColor(kDisplayTextColor);
}

bool CFXEditorWrapper::getRect(Meruv::CRect** rect)
{
    prepareEditor();
    return CMeruvineEditor::getRect(rect);
}

bool CFXEditorWrapper::open(void* parentSystemView)
{
    prepareEditor();
    mPendingBypass = -1;   // the new button starts from the plug-in's state
    mNameRefreshRequested = false;
    if (mShell) {
        mShell->onEditorOpen();
    }
    const bool opened = CMeruvineEditor::open(parentSystemView);
    AutoLock lock(&mMeterLock);
    mMeterMailbox.open = true;
    mMeterMailbox.sysPageShown = false;
    mMeterMailbox.hasReading = false;
    return opened;
}

void CFXEditorWrapper::close()
{
    {
        // From here on the audio thread takes no reading, so no meter is fed after its deletion.
        AutoLock lock(&mMeterLock);
        mMeterMailbox.open = false;
        mMeterMailbox.sysPageShown = false;
        mMeterMailbox.hasReading = false;
    }
    if (mFxEditor) {
        mFxEditor->setVisible(true);
        mFxEditor->clearEditorOpen();
    }
    if (mSysPage) {
        mSysPage->setVisible(false);
    }
    if (mFrame) {
        mFrame->removeAll(false);
    }
    CMeruvineEditor::close();
    deleteViews();
    if (mReadoutLabel) {
        mReadoutLabel->setFrame(nullptr);
    }
}

void CFXEditorWrapper::deleteViews()
{
    // The preset interface outlives this opening's name field and browser.
    if (mFxEditor) {
        if (Meruv::CSingleFXPresetInterface* presets = mFxEditor->getPresetInterface()) {
            presets->setBrowser(nullptr);
            presets->setNameEdit(nullptr);
        }
    }
    forgetView(mSysPage);
    forgetView(mBypassButton);
    forgetView(mLimiterButton);
    forgetView(mInputKnob);
    forgetView(mInputDisplay);
    forgetView(mOutputKnob);
    forgetView(mOutputDisplay);
    forgetView(mSysPageButton);
    forgetView(mInputMeter);
    forgetView(mOutputMeter);
    forgetView(mPresetBrowser);
    forgetView(mNameField);
    forgetView(mGainReductionMeter);
    forgetView(mUpdateNotice);
    // The references taken for the frame by the two views that outlive it.
    if (mFxEditorInFrame) {
        mFxEditorInFrame = false;
        mFxEditor->forget();
    }
    if (mReadoutInFrame) {
        mReadoutInFrame = false;
        mReadoutLabel->forget();
    }
}

Meruv::CFrame* CFXEditorWrapper::getNewCreateFrame(const Meruv::CRect& rect, void* parentSystemView,
                                                   Meruv::CMeruvineEditor* editor)
{
    return new CReadoutFrame(rect, parentSystemView, editor, mReadoutLabel);
}

// Meters and idle tick

void CFXEditorWrapper::notifyProcessedSamples(int64_t sampleCount, double sampleRate)
{
    if (!mMeterLock.tryEnter()) {
        return;   // the main thread holds the mailbox: this reading is skipped, the peaks keep growing
    }
    if (!mMeterMailbox.open || !mShell) {
        mMeterLock.leave();
        return;
    }
    // The effect's view hears of processed audio from its effect, which counts it at its own rate.
    mSampleCounter += int32_t(sampleCount);
    const float readingSamples = kReadingMs * float(sampleRate);
    if (!(double(mSampleCounter) > double(readingSamples) * 0.001)) {
        mMeterLock.leave();
        return;
    }
    // A long block gives one reading; what lies beyond the 25 ms is not carried over.
    mSampleCounter = 0;
    float gain = 1.0f;
    float inputPeak[2] = {0.0f, 0.0f};
    float outputPeak[2] = {0.0f, 0.0f};
    mShell->getLimiterGR(gain);
    if (!std::isfinite(gain)) {
        gain = 1.0f;   // a gain that is no number shows no reduction rather than the deepest
    }
    const bool withLevels = !mMeterMailbox.sysPageShown;
    if (withLevels) {
        mShell->getInputVUValues(inputPeak);
        mShell->getOutputVUValues(outputPeak);
    }
    MeterMailbox& box = mMeterMailbox;
    if (!box.hasReading) {
        box.gain = gain;
        std::copy(inputPeak, inputPeak + 2, box.inputPeak);
        std::copy(outputPeak, outputPeak + 2, box.outputPeak);
        box.hasLevels = withLevels;
        box.hasReading = true;
    } else {
        // The main thread has not taken the last one yet: keep the deepest reduction and the peaks.
        box.gain = std::fmin(box.gain, gain);
        for (int channel = 0; channel < 2; ++channel) {
            box.inputPeak[channel] = std::fmax(box.inputPeak[channel], inputPeak[channel]);
            box.outputPeak[channel] = std::fmax(box.outputPeak[channel], outputPeak[channel]);
        }
        box.hasLevels = box.hasLevels || withLevels;
    }
    mMeterLock.leave();
}

void CFXEditorWrapper::onIdle()
{
    const int32_t bypass = mPendingBypass.exchange(-1);
    if (bypass != -1 && mBypassButton) {
        mBypassButton->setValue(bypass == 1 ? 1.0f : 0.0f);
        mBypassButton->setDirty(true);
    }
    if (mNameRefreshRequested.exchange(false)) {
        mNameProperty.notifyListeners();   // the name field reads the store again
    }

    MeterMailbox reading;
    {
        AutoLock lock(&mMeterLock);
        reading = mMeterMailbox;
        mMeterMailbox.hasReading = false;
    }
    if (reading.hasReading) {
        if (mGainReductionMeter) {
            mGainReductionMeter->setVUValue(&reading.gain, 1);
        }
        if (mSysPage && mSysPage->getVisibleFlag()) {
            mSysPage->setLimiterGR(reading.gain);
        } else if (reading.hasLevels) {
            if (mInputMeter) {
                mInputMeter->setVUValue(reading.inputPeak, 2);
            }
            if (mOutputMeter) {
                mOutputMeter->setVUValue(reading.outputPeak, 2);
            }
        }
    }
    if (mFxEditor) {
        mFxEditor->onIdle();
    }
}

void CFXEditorWrapper::setBypassState(bool bypassed)
{
    mPendingBypass = bypassed ? 1 : 0;
}

void CFXEditorWrapper::updateData()
{
    mNameRefreshRequested = true;
}

// System page

void CFXEditorWrapper::valueChanged(Meruv::CControl* control)
{
    if (control && control->getTag() == kTagSysPage) {
        setSysPageShown(control->getValue() > 0.5f);
    }
}

void CFXEditorWrapper::setSysPageShown(bool shown)
{
    if (mSysPage) {
        mSysPage->setVisible(shown);
    }
    if (mFxEditor) {
        mFxEditor->setVisible(!shown);
    }
    AutoLock lock(&mMeterLock);
    mMeterMailbox.sysPageShown = shown;
}
