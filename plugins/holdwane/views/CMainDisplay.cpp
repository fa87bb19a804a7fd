// The Holdwane main display: building the tabs, showing the active one and feeding its views.
#include "CMainDisplay.h"

#include "CDisplayTopMenu.h"
#include "CDrawContext.h"
#include "CEnvelopeDisplay.h"
#include "CFXHoldwane.h"
#include "CFreezStepEnvelope.h"
#include "CModView.h"
#include "CSideView.h"
#include "CStepSequencer.h"
#include "DisplayColors.h"
#include "HoldwaneViewGeometry.h"
#include "ParameterProperty.h"

#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Holdwane {

namespace {

constexpr double kTopMenuHeight = 20.0;
constexpr double kTabTop = 18.0;
constexpr double kModRowHeight = 30.0;

}   // namespace

// The constructing thread is recorded as the owner; later calls compare against it to decide
// between showing views at once and posting the change.
CMainDisplay::CMainDisplay(const CRect& size, CFXHoldwane* effect, CFrame* frame)
    : CViewContainer(size, frame, nullptr), mEffect(effect), mOwnerThread(std::this_thread::get_id())
{
    setTransparency(true);
    const double width = size.width();
    const double height = size.height();
    // Inset by half a pixel so that the 1 pixel frame line covers whole pixels inside the view: a
    // width of 500 gives 0.5 to 499.5.
    mBorder = CRect(0.5, 0.5, std::floor(width) - 0.5, std::floor(height) - 0.5);

    mTopMenu = new CDisplayTopMenu(CRect(0.0, 0.0, width - 3.0, kTopMenuHeight), frame, effect, this);
    addView(mTopMenu);

    mViews[0][kEnvelopeView] =
        new CStepSequencer(rectAt(0.0, kTabTop, width, height - kTabTop), effect, frame);
    addView(mViews[0][kEnvelopeView]);

    // The envelope editors leave a row for the mod dials below them; Time and Pitch have one dial
    // only, right of their editor, so these two reach the bottom edge.
    const double rowTop = double(float(height) - 48.0f);
    // The editors take four fifths of the width and the side view the rest. At 500 by 300,
    // editorWidth is 399, the side view spans 400 to 500, rowTop is 252 and the mod row lies at
    // 270 to 300. A Misc editor then ends at 270, a Time or Pitch editor at 300.
    const double editorWidth = double(0.8f * float(width) - 1.0f);
    for (int e = 0; e < kEnvelopes; ++e) {
        const int tab = e + 1;
        const double editorHeight = e < 2 ? rowTop + kModRowHeight : rowTop;
        mViews[tab][kModView] =
            new CModView(rectAt(0.0, kTabTop + rowTop, width, kModRowHeight), effect, this, e);
        addView(mViews[tab][kModView]);
        mViews[tab][kEnvelopeView] =
            new CEnvelopeDisplay(rectAt(0.0, kTabTop, editorWidth, editorHeight), effect, e);
        addView(mViews[tab][kEnvelopeView]);
        mViews[tab][kStepView] = new CFreezStepEnvelope(
            rectAt(2.0, kTabTop + 1.0, editorWidth - 2.0, editorHeight - 3.0), effect, e);
        addView(mViews[tab][kStepView]);
        mViews[tab][kSideView] =
            new CSideView(rectAt(1.0 + editorWidth, kTabTop + 1.0, width - 1.0 - editorWidth, rowTop), frame,
                          effect, this, e);
        addView(mViews[tab][kSideView]);
        if (effect != nullptr) {
            // Indexed by tab, not by envelope; entry 0 stays null because the sequencer tab has no
            // mode.
            mModeParameters[tab] = effect->getParameterProperty(kEnvelopeFirstRow[e] + kEnvMode);
            if (mModeParameters[tab] != nullptr)
                mModeParameters[tab]->AddListener(this, true);
        }
    }
    // Comes last, since it needs the views, the top menu and the mode parameters to be in place.
    showActiveTab();
}

CMainDisplay::~CMainDisplay()
{
    // The parameters belong to the effect, not to this display, so a listener left registered
    // would be called after the display is gone.
    for (Tarsis::ParameterProperty* mode : mModeParameters)
        if (mode != nullptr)
            mode->ForgetListener(this);
}

bool CMainDisplay::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CMainDisplay") == 0 || CViewContainer::isTypeOf(name));
}

// Views

CView* CMainDisplay::getView(int tab, int slot) const
{
    // Null for an index out of range and for a slot that the tab does not fill, such as the step
    // slot of tab 0. The envelope getters rely on this: envelope 6 asks for tab 7 and gets null.
    return tab >= 0 && tab < kTabCount && slot >= 0 && slot < kSlots ? mViews[tab][slot] : nullptr;
}

CStepSequencer* CMainDisplay::getStepSequencer() const
{
    // The casts here and below hold because the constructor puts one fixed view type into each
    // slot.
    return static_cast<CStepSequencer*>(mViews[0][kEnvelopeView]);
}

CEnvelopeDisplay* CMainDisplay::getEnvelopeDisplay(int envelope) const
{
    return static_cast<CEnvelopeDisplay*>(getView(envelope + 1, kEnvelopeView));
}

CFreezStepEnvelope* CMainDisplay::getStepEditor(int envelope) const
{
    return static_cast<CFreezStepEnvelope*>(getView(envelope + 1, kStepView));
}

CSideView* CMainDisplay::getSideView(int envelope) const
{
    return static_cast<CSideView*>(getView(envelope + 1, kSideView));
}

CModView* CMainDisplay::getModView(int envelope) const
{
    return static_cast<CModView*>(getView(envelope + 1, kModView));
}

// Tabs

void CMainDisplay::setActiveTab(int tab)
{
    // Stored before the change is posted, so the main thread finds the new tab once it sees the
    // posted flag.
    mActiveTab.store(tab, std::memory_order_release);
    if (isOwnerThread()) {
        showActiveTab();
        return;
    }
    mChangePosted.store(true, std::memory_order_release);
    postDirty();
}

void CMainDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    // Which parameter changed does not matter: showActiveTab reads all six modes again, and
    // several changes posted before one tick are applied together.
    if (isOwnerThread()) {
        showActiveTab();
        return;
    }
    mChangePosted.store(true, std::memory_order_release);
    postDirty();
}

void CMainDisplay::show(CView* view, bool visible)
{
    if (view != nullptr && view->getVisibleFlag() != visible)
        view->setVisible(visible);
}

void CMainDisplay::showActiveTab()
{
    const int active = getActiveTab();
    show(mViews[0][kEnvelopeView], active == 0);
    for (int tab = 1; tab < kTabCount; ++tab) {
        const bool shown = tab == active;
        // An envelope without a mode parameter counts as mode 0 and shows its multi-point display.
        const int mode = mModeParameters[tab] != nullptr ? int(mModeParameters[tab]->getCurrentValue()) : 0;
        const bool steps = shown && mode > 0;
        // Lowered before any visibility changes and raised again only after the step editor is
        // shown, so an update that starts in between does not feed an editor being switched.
        mStepEditorShown[tab - 1].store(false, std::memory_order_release);
        show(mViews[tab][kEnvelopeView], shown && mode <= 0);
        show(mViews[tab][kStepView], steps);
        mStepEditorShown[tab - 1].store(steps, std::memory_order_release);
        show(mViews[tab][kSideView], shown);
        show(mViews[tab][kModView], shown);
    }
    if (mTopMenu != nullptr) {
        mTopMenu->setActiveTab(active);
        mTopMenu->setDirty(true);
    }
    setDirty(true);
}

// A posted change is consumed only by setDirty(true); setDirty(false), as after a drawing, leaves
// it waiting for the next tick.
void CMainDisplay::setDirty(bool flag)
{
    // Taken before applying, so that the setDirty(true) calls made while applying do not apply again.
    if (flag && mChangePosted.exchange(false, std::memory_order_acq_rel))
        showActiveTab();
    CViewContainer::setDirty(flag);
}

void CMainDisplay::setVisible(bool flag)
{
    // The false keeps the flag from being passed on to the child views; passing it on would show
    // the views of every tab at once and undo what showActiveTab chose.
    CViewContainer::setVisible(flag, false);
}

// Audio thread

void CMainDisplay::update(int samples)
{
    if (auto* sequencer = getStepSequencer())
        sequencer->updateSequencerState(samples);
    // The view pointers are filled in by the constructor and not reassigned afterwards, so they
    // are read here without a lock; only the flags change while audio runs.
    for (int e = 0; e < kEnvelopes; ++e) {
        // The display feeds its history only while its own shown flag is set.
        if (CEnvelopeDisplay* display = getEnvelopeDisplay(e))
            display->updatePositionHistory(samples);
        if (mStepEditorShown[e].load(std::memory_order_acquire))
            if (CFreezStepEnvelope* editor = getStepEditor(e))
                editor->updateEnvelopeState(samples);
    }
    // One redraw request on the display covers the whole block, after all views have taken their
    // positions.
    postDirty();
}

// Drawing

void CMainDisplay::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    // The base class paints first so that the frame line ends up on top. The whole border is drawn
    // even when rect covers only part of the display.
    CViewContainer::drawBackgroundRect(context, rect);
    context->setFrameColor(kDisplayColor2);
    context->setLineWidth(1.0);
    context->drawRect(mBorder, kDrawStroked);
}

}   // namespace Holdwane
