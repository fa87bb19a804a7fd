// The Prismel's editor: layout, control routing, the idle refresh and the FFT-size row of the
// system page.
#include "CFXFEQ1Editor.h"

#include "AutoLock.h"
#include "AutoTryLock.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CEnvelopeDisplayContainer.h"
#include "CFEQMainBar.h"
#include "CFFTEditor.h"
#include "CFXFEQ1.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CLFODisplay.h"
#include "COptionMenu.h"
#include "CTextLabel.h"
#include "DisplayColors.h"
#include "EditorImages.h"
#include "Meruv_AnimKnob.h"
#include "PrismelSyncTimes.h"
#include "PrismelViewMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Meruv;

namespace Prismel {

// Builds the effect's editor view and keeps it in step with the effect. The constructor loads the
// shared images and then creates the child views, since the controls take the image pointers as
// they are made. Tagged controls report to valueChanged, which writes to the effect or its edit
// state, and __onButtonBarChanged turns the bar's selection into visible knobs and pages. In the
// other direction the audio side raises a flag that onIdle consumes, and a preset message makes
// the editor read the edit state again. The editor lock keeps the idle refresh out while the
// destructor takes the views down.
CBitmap* gCorvaneDial = nullptr;
CBitmap* gMainButtonBar = nullptr;
CBitmap* gRecordButton = nullptr;
CBitmap* gLFOOnOffButton = nullptr;
CBitmap* gButtonMixEnabled = nullptr;

namespace {

constexpr long kTagMorphMix = viewTag("morm");
constexpr long kTagFFTSize = viewTag("FFTS");
constexpr long kTagWindow = viewTag("WIND");
constexpr long kTagMainBar = viewTag("MBUT");
constexpr long kTagRecord = viewTag("MREC");
constexpr int kDialFrames = 128;
constexpr int kButtonFrameHeight = 26;

// The constructor takes and the destructor releases this same table, so an image added here is
// covered at both ends.
const EditorImages::Image kSharedImages[] = {
    {&gCorvaneDial, "DialFilmstrip.png"},
    {&gMainButtonBar, "ButtonbarDisplay.png"},
    {&gRecordButton, "ButtonRecord.png"},
    {&gLFOOnOffButton, "ButtonOnOffSymbol.png"},
    {&gButtonBarOverlay, "ButtonbarDisplayOverlay.png"},
    {&gButtonMixEnabled, "ButtonXYController.png"},
};

CRect box(double left, double top, double width, double height)
{
    return CRect(left, top, left + width, top + height);
}

// The captions of the knobs under the display, which the shared background does not carry.
struct caption_t
{
    double left, top, width;
    const char* text;
    CHoriTxtAlign align;
};
// One set serves all four filters, because their knobs are stacked at the same coordinates.
constexpr caption_t kCaptions[] = {
    {158, 399, 60, "HP", kCenterText},    {233, 399, 60, "LP", kCenterText},
    {308, 399, 60, "Sweep", kCenterText}, {205, 372, 48, "Slope", kCenterText},
    {372, 349, 50, "Offset", kRightText}, {372, 385, 50, "Rotate", kRightText},
};

// All four edges count as inside, so two rectangles that share an edge both contain a point on it.
bool inside(const CRect& rect, const CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}   // namespace

// -- Buttons ----------------------------------------------------------------------------------

void CSimpleButton::draw(CDrawContext* context)
{
    // The fade advances per draw, not per unit of time. Switching on takes 7 draws from 0 (40, 80,
    // up to 240, then clamped to 255); switching off takes 13 draws from 255.
    mAlpha = std::clamp(mAlpha + (mState ? 40 : -20), 0, 255);
    if (mBackground != nullptr && context != nullptr) {
        CRect destination = mSize;
        // Squeezes the picture from below by up to 7 pixels; at alpha 120 the bottom edge rises by
        // about 3.3.
        destination.bottom -= 7.0 * mAlpha / 255.0;
        // The off frame at the top of the bitmap fades out by the amount the on frame, one frame
        // height lower, fades in.
        mBackground->drawAlphaBlend(context, destination, CPoint(0, 0), uint8_t(255 - mAlpha));
        if (mAlpha > 0) {
            mBackground->drawAlphaBlend(context, destination, CPoint(0, mFrameHeight), uint8_t(mAlpha));
        }
    }
    // Staying dirty is what asks for the next fade step. At 0 or 255 the fade is done and
    // redrawing stops until something else marks the button.
    setDirty(mAlpha > 0 && mAlpha < 255);
}

void CSimpleButton::updateReadout()
{
    if (CFrame* frame = getFrame()) {
        frame->setDataReadOutText(mState ? "Disable Morph Mix" : "Enable Morph Mix");
    }
}

void CFEQRecordButton::updateReadout()
{
    if (CFrame* frame = getFrame()) {
        frame->setDataReadOutText(mState ? "stop record" : "start record");
    }
}

// -- FFT size row -----------------------------------------------------------------------------

CFEQ_FFTSize_Syspage::CFEQ_FFTSize_Syspage(const CRect& size, CFXFEQ1* effect, CControlListener* listener)
    : CView(size), mLabelRect(box(size.left, size.top + 2.0, 80.0, 15.0)),
      mValueRect(box(size.left + 80.0, size.top + 2.0, 80.0, 15.0)), mEffect(effect),
      mMenu(new COptionMenu(CRect(), listener, kTagFFTSize))
{
    // The entry order is the size index: readSize selects by it, and the editor's valueChanged
    // turns the chosen index back into a size with getFFTSizeFromIndex.
    for (const char* title : {"1024", "2048", "4096"}) {
        mMenu->addEntry(title);
    }
    // Comes after the entries exist, because it selects one of them.
    readSize();
}

CFEQ_FFTSize_Syspage::~CFEQ_FFTSize_Syspage()
{
    // The menu is not added to any view here, so the row gives up its own reference.
    mMenu->forget();
}

// Takes the size from the effect and brings the index, the text and the menu's selection into line
// with it. Without an effect the row shows index 0.
void CFEQ_FFTSize_Syspage::readSize()
{
    mSizeIndex = mEffect != nullptr ? CFXFEQ1::getFFTSizeIndex(mEffect->getFFTSize()) : 0;
    std::snprintf(mText, sizeof mText, "%s", CFXFEQ1::getFFTSizeString(mSizeIndex));
    mMenu->setCurrent(mSizeIndex);
    setDirty(true);
}

int64_t CFEQ_FFTSize_Syspage::notify(CBaseObject* sender, const char* message)
{
    // Messages are compared by address, not by text, so a sender has to pass the shared constant
    // itself.
    if (message == kNotifyPresetChanged) {
        readSize();
    }
    return CView::notify(sender, message);
}

void CFEQ_FFTSize_Syspage::draw(CDrawContext* context)
{
    context->setFont(kNormalFont, 12, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString("FFT Size", mLabelRect);

    context->setFillColor(kDisplayColor1);
    context->setFrameColor(kDisplayColor3);
    context->setLineWidth(0.5);
    // Moves the edges to half-pixel positions for the thin outline. In the row made by
    // getSyspageView the box spans 255 to 335, so its outline runs from 255.5 to 334.5.
    const CRect valueBox(std::floor(mValueRect.left) + 0.5, std::floor(mValueRect.top) + 0.5,
                         std::floor(mValueRect.right) - 0.5, std::floor(mValueRect.bottom) - 0.5);
    context->drawRoundRect(valueBox, 2.0f, inside(mValueRect, mMouse) ? kDrawFilledAndStroked : kDrawStroked);
    context->setFont(kNormalFont, 10, 0);
    context->drawString(mText, mValueRect);

    // The corners are fractions of the 6 by 8 box passed below; the tip at (0.5, 1) makes the
    // arrow point down.
    static const CPoint kTriangle[3] = {CPoint(0, 0), CPoint(1, 0), CPoint(0.5, 1)};
    context->setFillColor(kDisplayColor3);
    context->drawVectorShape(kTriangle, 3, box(mSize.left + 150.0, mSize.top + 6.0, 6.0, 8.0), kDrawFilled);
    context->setFrameColor(kDisplayColor3);
    context->setLineWidth(0.5);
    context->line(mSize.left, mSize.bottom - 0.5, mSize.right, mSize.bottom - 0.5);
    setDirty(false);
}

int64_t CFEQ_FFTSize_Syspage::onMouseDown(const CPoint&, int64_t)
{
    CFrame* frame = getFrame();
    if (frame == nullptr) {
        return kMouseDownCaptured;
    }
    // The value box is in the parent's coordinates, while the menu is opened in the frame, so both
    // corners are converted first.
    CPoint topLeft(mValueRect.left, mValueRect.top);
    CPoint bottomRight(mValueRect.right, mValueRect.bottom);
    if (CView* parent = getParentView()) {
        parent->localToFrame(topLeft);
        parent->localToFrame(bottomRight);
    }
    mMenu->setFrame(frame);
    mMenu->setViewSize(CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y), false);
    const bool chosen = mMenu->popUp();
    frame->setFocusView(nullptr);
    // The choice itself is handled by the menu's listener, which stores it in the effect. The row
    // then reads the effect back, so it shows the size actually in use.
    if (chosen) {
        readSize();
    }
    return kMouseDownCaptured;
}

int64_t CFEQ_FFTSize_Syspage::onMouseMoved(const CPoint& where, int64_t)
{
    mMouse = where;
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CFEQ_FFTSize_Syspage::onMouseExited(const CPoint&, int64_t)
{
    setDirty(true);
    return kMouseDownCaptured;
}

// -- Editor -----------------------------------------------------------------------------------

CFXFEQ1Editor::CFXFEQ1Editor(CFXFEQ1* effect) : CFXGenericEditor(effect), mFXEffect(effect), mRecorder(effect)
{
    // Has to precede prepareControls: __create_small_dial makes nothing while the dial bitmap is
    // null, and the buttons are handed their bitmap pointers on creation.
    EditorImages::take(kSharedImages);
    setMouseEnabled(true);
    prepareControls();
}

CFXFEQ1Editor::~CFXFEQ1Editor()
{
    {
        // While this is held the try-lock in onIdle fails, so no refresh runs over views that are
        // being removed.
        Core::Threads::AutoLock lock(&mEditorLock);
        removeAll(true);
        // Cleared under the lock because onIdle and __onButtonBarChanged take a null pointer to
        // mean that the view is gone.
        mFilterDisplay = nullptr;
        mMainBar = nullptr;
        mMorphPad = nullptr;
        mEnvelopePage = nullptr;
        mLFOPage = nullptr;
        // Follows removeAll so that the views drawing these bitmaps are out of the editor first.
        EditorImages::release(kSharedImages);
    }
    // The recorder's own destructor leaves the timer list; a running recording is dropped.
}

CView* CFXFEQ1Editor::__create_small_dial(int x, int y, Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || gCorvaneDial == nullptr) {
        return nullptr;
    }
    // The strip holds its frames one above the other, so a strip 3840 pixels high would give
    // frames of 30.
    const double frameHeight = gCorvaneDial->getHeight() / double(kDialFrames);
    Meruv_AnimKnob::CInfo info;
    info.setRect(box(x, y, gCorvaneDial->getWidth(), frameHeight));
    info.mBitmap = gCorvaneDial;
    info.mFrameCount = kDialFrames;
    info.mFrameHeight = frameHeight;
    info.mSnapOn = false;
    info.mSnapSize = 0.1f;
    info.mSnapPoint = 0.5f;
    info.mZoomFactor = 10.0f;
    info.mSteps = 10;
    // Parameters of this unit type move in whole values with both ends counted: a range of 0 to 3
    // gives 4 steps. The others keep the continuous settings above.
    if (parameter->getUnitType() == 13) {
        info.mStepped = true;
        info.mSteps = int(parameter->getMax() - parameter->getMin()) + 1;
    }
    info.mAttachedProperty = parameter;
    CView* knob = info.createObject();
    addView(knob);
    return knob;
}

void CFXFEQ1Editor::prepareControls()
{
    CFXFEQ1* effect = mFXEffect;
    mFilterDisplay = new CFFTEditor(box(140, 66, 420, 229), effect, getFrame());
    addView(mFilterDisplay);

    for (int k = 0; k < kNumFilters; ++k) {
        // Slots 0 and 1 belong to the low-pass, 2 and 3 to the high-pass, 4 and 5 to the sweep and
        // 6 to the slope. The high-pass sits leftmost on screen although its slots come second.
        CView** controls = mFilterControls[k];
        // Each filter owns a block of kRowsPerFilter consecutive parameters, and the kFilter
        // constants are offsets within that block.
        const int row = kRowsPerFilter * k;
        createDial(&controls[2], &controls[3], 161, 332, 158, 384,
                   effect->getParameterProperty(row + kFilterHighPass), false, false);
        createDial(&controls[0], &controls[1], 247, 332, 233, 384,
                   effect->getParameterProperty(row + kFilterLowPass), false, false);
        createDial(&controls[4], &controls[5], 317, 332, 308, 384,
                   effect->getParameterProperty(row + kFilterSweep), false, false);
        controls[6] = __create_small_dial(215, 343, effect->getParameterProperty(row + kFilterSlope));
    }
    for (const caption_t& caption : kCaptions) {
        auto* label = new CTextLabel(box(caption.left, caption.top, caption.width, 12), caption.text);
        label->setFont(kNormalFont, 9);
        label->setFontColor(kDisplayColor5);
        label->setHoriAlign(caption.align);
        label->setTransparency(true);
        // Keeps a caption from taking clicks meant for the view behind it.
        label->setMouseEnabled(false);
        addView(label);
    }
    __create_small_dial(426, 345, effect->getParameterProperty(kMorphOffset));
    __create_small_dial(426, 381, effect->getParameterProperty(kMorphRotate));

    mMorphMixButton = new CSimpleButton(box(122, 305, 46, 26), this, kTagMorphMix, gButtonMixEnabled,
                                        kButtonFrameHeight, true, 1.0f);
    // This state lives in the edit state and not in a parameter, so it is copied here and again in
    // notify when a preset arrives.
    mMorphMixButton->setValue(effect->getEditState()->morphMixActive.load() != 0 ? 1.0f : 0.0f);
    addView(mMorphMixButton);

    Meruv_ButtonBar::CInfo bar;
    bar.setRect(box(151, 307, 250, 25));
    bar.mBitmap = gMainButtonBar;
    bar.mFrameHeight = 25.0;
    bar.mCount = 6;
    bar.mFrameCount = 6;
    bar.mFlag = true;
    mMainBar = new CFEQMainBar(&bar);
    // The clickable strip is smaller than the picture: it starts 5 pixels inside the left and top
    // edges and ends 6 short of the right and 8 short of the bottom.
    mMainBar->setMouseableArea(box(156, 312, 239, 12));
    mMainBar->setTag(kTagMainBar);
    mMainBar->setListener(this);
    addView(mMainBar);

    // The pad gets a pointer to the editor's recorder member. The destructor removes the views in
    // its body, before members are destroyed, so the recorder is still there at that point.
    mMorphPad = new CMorphController(box(475, 307, 85, 85), effect, &mRecorder);
    addView(mMorphPad);

    mRecordButton =
        new CFEQRecordButton(box(475, 394, 46, 26), this, kTagRecord, gRecordButton, kButtonFrameHeight);
    mRecordButton->setMouseableArea(box(478, 401, 39, 12));
    addView(mRecordButton);

    auto* morphLFO = new Meruv_ActionButton(box(515, 394, 46, 26), effect->getParameterProperty(kMorphEnable),
                                            gLFOOnOffButton, kButtonFrameHeight, true, 1.0f);
    // The pictures of this button and the record button overlap between x 515 and 521. Their
    // clickable areas do not: the record button's ends at 517 and this one starts at 518.
    morphLFO->setMouseableArea(box(518, 401, 39, 12));
    addView(morphLFO);

    auto* speedMenu =
        new COptionMenu(box(406, 310, 61, 15), effect->getParameterProperty(kMorphSpeed), nullptr, 0);
    // Entries follow the order of the sync table, so a menu index is also a table index.
    for (int i = 0; i < gSyncTimesRef->getCount(); ++i) {
        speedMenu->addEntry(gSyncTimesRef->getEntry(i)->name);
    }
    speedMenu->setFont(kNormalFont, 12);
    speedMenu->setFontColor(kDisplayTextColor);
    speedMenu->setTransparency(true);
    // Splits the list into three columns; a table of 33 entries would give 11 per column.
    speedMenu->setNbItemsPerColumn(gSyncTimesRef->getCount() / 3);
    if (Tarsis::ParameterProperty* speed = effect->getParameterProperty(kMorphSpeed)) {
        speedMenu->setValue(speed->getCurrentValue());
    }
    addView(speedMenu);

    mEnvelopePage = createEnvelopeContainer(effect);
    if (mEnvelopePage != nullptr) {
        addView(mEnvelopePage);
    }
    // Covers the same rectangle as the filter display and is added after it, so its visibility
    // decides which of the two is seen.
    mLFOPage = new CLFODisplay(box(140, 66, 420, 229), effect);
    addView(mLFOPage);

    // Runs last because it needs the bar, the knobs and both pages. Until then the stacked knob
    // sets of all four filters are still visible.
    __onButtonBarChanged();
}

bool CFXFEQ1Editor::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CFXFEQ1Editor") == 0 || CFXGenericEditor::isTypeOf(name);
}

void CFXFEQ1Editor::setVisible(bool visible)
{
    // Names CView directly to pass over any container version. The children's own flags record
    // which filter and page are selected, and setting them all would show the four stacked knob
    // sets together.
    CView::setVisible(visible);
}

CView* CFXFEQ1Editor::getSyspageView(int)
{
    // Makes a new row on each call. The editor is its menu's listener, so a chosen size arrives in
    // valueChanged.
    return new CFEQ_FFTSize_Syspage(box(175, 146, 350, 21), mFXEffect, this);
}

void CFXFEQ1Editor::notifyProcessedSamples(long samples)
{
    // About one millisecond of audio: 44 samples at 44100 Hz. The lower bound of 1 keeps the
    // modulo below from dividing by zero when the sample rate is under 1000 or not yet set.
    const int64_t threshold = std::max<int64_t>(1, int64_t(mFXEffect->getSampleRate() * 0.001f));
    mProcessedSamples += samples;
    if (mProcessedSamples >= threshold) {
        mNewAudio.store(true);
        // Keeps the remainder so the count cannot grow without limit: a block of 512 at a
        // threshold of 44 leaves 28. Several blocks between two idle ticks merge into one refresh.
        mProcessedSamples %= threshold;
    }
}

void CFXFEQ1Editor::onIdle()
{
    Core::Threads::AutoTryLock lock(&mEditorLock);
    if (!lock.isEntered()) {
        return;
    }
    // Stands outside the new-audio test, so size, preset and tempo changes reach the views even
    // when no audio is running.
    applyEffectNotifications();
    // The flag is cleared only when there is a display to refresh; audio arriving after the
    // exchange sets it again for the next tick.
    if (mFilterDisplay != nullptr && mNewAudio.exchange(false)) {
        mFilterDisplay->updateFFTData();
        if (mMainBar != nullptr) {
            for (int k = 0; k < kNumFilters; ++k) {
                const float remaining = 1.0f - std::clamp(mFXEffect->getMorphWeight(k), 0.0f, 1.0f);
                // An ease-out curve up to 128, so small weights already glow clearly: weight 0.5
                // gives 128 * (1 - 0.25) = 96, and weight 1 gives 128.
                mMainBar->setGlowLevel(k, int(128.0f * (1.0f - remaining * remaining)));
            }
            mMainBar->setDirty(true);
        }
        if (mEnvelopePage != nullptr) {
            mEnvelopePage->updateEnvelopeState();
        }
    }
}

void CFXFEQ1Editor::applyEffectNotifications()
{
    // A size change (system page, chunk or preset) reaches the display here, on the main thread.
    if (mFilterDisplay != nullptr && mFilterDisplay->getShownFFTSize() != mFXEffect->getFFTSize()) {
        setFFTSize();
    }
    if (mFXEffect->takeStateLoaded()) {
        // These calls go to the base container's notify and skip this class's override, which acts
        // on the preset message alone.
        CViewContainer::notify(nullptr, kEditModeChanged);
        CViewContainer::notify(nullptr, kEnvelopeChanged);
        CViewContainer::notify(nullptr, kMorphLFOChanged);
        // With the editor closed the preset message is not sent here; notifyOpen sends it at the
        // next opening.
        if (CFrame* frame = getFrame(); frame != nullptr && isEditorOpen()) {
            frame->notify(nullptr, kNotifyPresetChanged);
        }
        setDirty(true);
    }
    if (mFXEffect->takeBPMChanged()) {
        CViewContainer::notify(nullptr, kNotifyBPMChanged);
    }
}

void CFXFEQ1Editor::notifyOpen()
{
    CFXGenericEditor::notifyOpen();
    // What a chunk loaded while the editor was closed announced is read again here.
    mFXEffect->takeStateLoaded();
    if (mMainBar != nullptr) {
        valueChanged(mMainBar);
    }
    // Going through the frame lets its other views hear the message too; without a frame the
    // editor tells itself.
    if (CFrame* frame = getFrame()) {
        frame->notify(nullptr, kNotifyPresetChanged);
    } else {
        notify(nullptr, kNotifyPresetChanged);
    }
}

int64_t CFXFEQ1Editor::notify(CBaseObject* sender, const char* message)
{
    // Both controls are needed below, and a message can arrive when one of them does not exist.
    if (message == kNotifyPresetChanged && mMorphMixButton != nullptr && mMainBar != nullptr) {
        mMorphMixButton->setValue(mFXEffect->getEditState()->morphMixActive.load() != 0 ? 1.0f : 0.0f);
        const int selected = mFXEffect->getEditState()->selectedFilter.load();
        // Rewrites the filter items alone and leaves the envelope and LFO items as they are. If
        // the stored number matches no item, __onButtonBarChanged falls back to filter 0 and
        // stores that.
        for (int k = 0; k < CFEQMainBar::kFilterItems; ++k) {
            mMainBar->setSelected(k, k == selected);
        }
        valueChanged(mMainBar);
        mMainBar->setDirty(true);
    }
    return CFXGenericEditor::notify(sender, message);
}

void CFXFEQ1Editor::setFFTSize(int)
{
    if (mFilterDisplay != nullptr) {
        mFilterDisplay->setFFTSize();
    }
}

// Routes by tag. The casts to COptionMenu rely on the two menu tags being given to menus and
// nothing else.
void CFXFEQ1Editor::valueChanged(CControl* control)
{
    if (control == nullptr) {
        return;
    }
    const long tag = control->getTag();
    if (tag == kTagMorphMix) {
        const bool on = control->getValue() > 0.5f;
        // Stored before the frame is told, so a view that reads the state while handling the
        // message sees the new value.
        mFXEffect->getEditState()->morphMixActive.store(on ? 1 : 0);
        if (CFrame* frame = getFrame()) {
            frame->notify(this, on ? kMorphMixEnabled : kMorphMixDisabled);
        }
    } else if (tag == kTagFFTSize) {
        auto* menu = static_cast<COptionMenu*>(control);
        if (menu->getCurrent() != nullptr) {
            mFXEffect->setFFTSize(CFXFEQ1::getFFTSizeFromIndex(int(menu->getCurrentIndex())));
            // Updates the display at once; the size comparison in applyEffectNotifications then
            // finds nothing left to do.
            setFFTSize();
        }
    } else if (tag == kTagWindow) {
        auto* menu = static_cast<COptionMenu*>(control);
        if (menu->getCurrent() != nullptr) {
            mFXEffect->setWindowType(int(menu->getCurrentIndex()));
        }
    } else if (tag == kTagMainBar) {
        __onButtonBarChanged();
    } else if (tag == kTagRecord) {
        if (control->getValue() > 0.5f) {
            // Recording and the morph LFO are not left running together: the LFO's enable
            // parameter is switched off first. The begin, perform and end calls bracket the change
            // as one edit for the host; without a frame the value still changes.
            Tarsis::ParameterProperty* enable = mFXEffect->getParameterProperty(kMorphEnable);
            if (enable != nullptr && enable->getCurrentValue_asBOOL()) {
                CFrame* frame = getFrame();
                if (frame != nullptr) {
                    frame->beginEdit(enable);
                }
                enable->setValue(0.0f);
                if (frame != nullptr) {
                    frame->performEdit(enable);
                    frame->endEdit(enable);
                }
            }
            mRecorder.start_record(control);
        } else {
            mRecorder.stop_record(control);
        }
    }
}

void CFXFEQ1Editor::__onButtonBarChanged()
{
    if (mMainBar == nullptr) {
        return;
    }
    // The first selected filter item wins, and filter 0 stands in when none is selected.
    int selected = 0;
    for (int k = 0; k < CFEQMainBar::kFilterItems; ++k) {
        if (mMainBar->isSelected(k)) {
            selected = k;
            break;
        }
    }
    const bool envelopePage = mMainBar->isSelected(CFEQMainBar::kEnvelopeItem);
    const bool lfoPage = mMainBar->isSelected(CFEQMainBar::kLFOItem);
    mFXEffect->getEditState()->selectedFilter.store(selected);
    for (int j = 0; j < kNumFilters; ++j) {
        for (CView* view : mFilterControls[j]) {
            // A slot can be null, for instance when __create_small_dial had no parameter or
            // bitmap.
            if (view != nullptr) {
                view->setVisible(j == selected);
            }
        }
    }
    if (mFilterDisplay != nullptr) {
        // While the envelope or LFO page is open the display gets 5, which is no filter index, in
        // place of the selected filter.
        mFilterDisplay->onButtonBarChanged(envelopePage || lfoPage ? 5 : selected);
    }
    if (mEnvelopePage != nullptr) {
        mEnvelopePage->setVisible(envelopePage);
    }
    if (mLFOPage != nullptr) {
        mLFOPage->setVisible(lfoPage);
    }
    if (CFrame* frame = getFrame()) {
        // Sent last, when the stored selection and all visibility flags already agree.
        frame->notify(this, kNotifyActiveFFT[selected]);
    }
}

}   // namespace Prismel

namespace Prismel {

Meruv::CFXGenericEditor* CFXFEQ1::getEditor()
{
    Meruv::CFXGenericEditor* editor = mEditor.load();
    if (editor == nullptr) {
        // The pointer is stored after construction has finished, with release order, so a thread
        // that loads it sees a complete editor. Until then mEditor is null, so nothing in the
        // constructor may call getEditor, or it would start building a second one.
        editor = new CFXFEQ1Editor(this);
        mEditor.store(editor, std::memory_order_release);
    }
    return editor;
}

}   // namespace Prismel
